#pragma once
// The dashboard's own pages: the overview a signed-in player sees first, and the page of a navigation section that
// is not open yet. Each record holds the loaded page's frame and account beside its own data.
#include "core/cards/set_cards.h"
#include "core/page/loading.h"
#include "core/page/page_frame.h"
#include "core/page/sections.h"
#include "web/web_error.h"

#include "contract/account.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <vector>

namespace web::page {

struct DashboardPage {
    PageFrame frame;
    contract::Me me;
    std::vector<training::sets::SetCard> sets; // the official sets shown, at most three, in the service's order
    std::string section;                       // always empty: the dashboard's own navigation entry
    std::optional<std::string> referral_discount; // the discount of the account's referral code, when it has one
};

struct SectionSoonPage {
    PageFrame frame;
    contract::Me me;
    std::string section; // the section's word, marked as the current page in the navigation
    DashboardSection soon;
};

// The overview with the given set cards and the account's referral discount, as one HTML text; the template's failure is Unexpected (logged).
base::Result<std::string, WebError> render_dashboard(LoadedPage page, std::vector<training::sets::SetCard> sets);

// The "coming soon" page of the section, as one HTML text; the template's failure is Unexpected (logged). Any
// section may be given: pages that are not built yet show it too.
base::Result<std::string, WebError> render_section_soon(LoadedPage page, const DashboardSection& section);

} // namespace web::page
