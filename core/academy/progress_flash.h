#pragma once
// The message left for the next page when saving a lesson's progress failed.
#include "core/state/app_state.h"

#include "contract/api_error.h"

#include <string>

namespace routes::academy {

// The message of the service's problem code when the page language has one; else "flash-error-lesson-progress".
std::string progress_flash(const state::AppState& state, const contract::ApiError& error);

} // namespace routes::academy
