#include "contract/account.h"

std::string contract::default_locale()
{
    return "pl";
}
