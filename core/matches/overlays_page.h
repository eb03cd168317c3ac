#pragma once
// The view record of the match overlays page's template.
#include "core/matches/opening.h"
#include "core/matches/overlays_view.h"

#include "core/page/page_frame.h"

#include "contract/account.h"

#include <optional>
#include <string>

namespace routes::matches {

struct OverlaysPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "matches"
    std::optional<::matches::overlay::OverlaysView> view; // none when the library has no map
    // While the library's index is read: the reading line the page shows in place of the maps, not known yet.
    std::optional<::matches::OpeningLine> opening = std::nullopt;
};

} // namespace routes::matches
