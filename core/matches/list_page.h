#pragma once
// The view record of the Matches page's template.
#include "core/matches/list_view.h"

#include "core/page/page_frame.h"

#include "contract/account.h"

#include <string>

namespace routes::matches {

struct MatchListPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "matches", the navigation's current entry
    ::matches::MatchListView view;
};

} // namespace routes::matches
