#pragma once
// GET /dashboard/game/status: a fresh server pill, game card and header play button as an HTML fragment, which the
// pages' script swaps in place while they are open, with the notice of an editor that ended right after it started
// (taken here when no page took it first). It asks no web service and takes neither the flash nor the launch
// question.
#include "core/page/page_frame.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::game {

struct GameStatusView {
    web::page::PageFrame frame;
};

// 200 with the fragment; `next` (a safe local path, else "/dashboard/game") is the cards' forms' return path.
web::Response status(const state::AppState& state, web::Request& request);

} // namespace routes::game
