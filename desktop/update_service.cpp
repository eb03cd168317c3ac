#include "desktop/update_service.h"

std::optional<std::string> desktop::UpdateService::install()
{
    if (!address_)
        return "updates are off in this launcher";
    return "no launcher update is known";
}
