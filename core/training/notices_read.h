#pragma once
// POST /dashboard/notices/read: marks one staff notice about the player's training content, or all of them, as
// read, forgets the cached notices so that the next page asks again, and goes back to the page it came from.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::training::notices {

web::Response mark_read(const state::AppState& state, web::Request& request);

} // namespace routes::training::notices
