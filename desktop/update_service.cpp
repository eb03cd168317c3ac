/*
 * Refuses each install request, with a reason that depends on the address.
 */
#include "desktop/update_service.h"

base::Result<void, ports::UpdateInstallError> desktop::UpdateService::install()
{
    if (!address_)
        return base::unexpected(ports::UpdatesOff{});
    return base::unexpected(ports::NoUpdateKnown{});
}
