#pragma once
// The academy's lesson: its page with the video player, the video's fresh addresses for the player, and the
// player's progress sent on to the service.
#include "core/academy/views.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "contract/academy.h"

#include <string_view>

namespace routes::academy::lesson {

// The parts of the lesson page that come from the lesson itself: titles, links (each after `link_prefix`), the
// player when the lesson has a video, the programme with the lesson marked current and its module open, and the
// neighbours. The frame, account and rendered content are the caller's.
void fill_lesson_page(LessonPage& page, const contract::LessonView& lesson);

// GET /dashboard/academy/{course}/{lesson}. Malformed slugs are not found without asking the service.
web::Response lesson_page(const state::AppState& state, web::Request& request);

// GET /dashboard/academy/{course}/{lesson}/sources: {"sources":[...],"poster":...}; the service's 403 or 404 as
// that status with {"code":...}; other failures answer their WebError.
web::Response sources(const state::AppState& state, web::Request& request);

// POST /dashboard/academy-progress/{lesson_id}: a form (303 back to the lesson with a flash) or JSON from the
// player (204; 400 for a body that does not read). An expired session or a launcher too old answers its WebError
// in both modes; other failures of the service are logged at debug level only.
web::Response save_progress(const state::AppState& state, web::Request& request);

} // namespace routes::academy::lesson
