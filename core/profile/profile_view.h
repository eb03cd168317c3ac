#pragma once
// The profile page's record: the account's e-mail addresses and the e-mail change form with its messages.
#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "core/page/page_frame.h"

#include "core/profile/currency.h"

#include "contract/account.h"

#include <string>
#include <vector>

namespace routes::profile {

struct ProfilePage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string new_email;          // the address typed into a refused change; empty on a plain visit
    web::error::FormErrors errors;  // the refused change's messages; empty on a plain visit
    std::vector<::profile::CurrencyRow> currencies; // the offered currencies, the account's choice selected
    web::error::FormErrors currency_errors;       // a refused currency choice's messages
    std::string section = "profile";
};

// The record of a plain visit: the loaded page's frame and account, the currency rows, empty forms. Never fails.
ProfilePage render_profile(web::page::LoadedPage page);

} // namespace routes::profile
