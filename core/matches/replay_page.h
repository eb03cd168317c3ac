#pragma once
// The view record of the replay page's template.
#include "core/matches/replay_view.h"

#include "core/page/page_frame.h"

#include <string>

namespace routes::matches {

struct ReplayPage {
    web::page::PageFrame frame;
    ::matches::replay_view::ReplayView view;
    std::string section; // "matches", the navigation's current entry
};

} // namespace routes::matches
