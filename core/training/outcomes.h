#pragma once
// The answers to a vote or a report on an arena or set: back to the page with a message the player understands,
// or the page's error for anything else.
#include "core/state/app_state.h"
#include "web/response.h"

#include "contract/api_error.h"

#include "base/result.h"

#include <optional>
#include <string>

namespace routes::training::votes {

// Success: 303 to the return path (when same-site) or "/dashboard/arenas", without a message. A 429 or a refusal
// the player can understand: the same redirect with its flash. Any other failure: the page's error.
web::Response vote_redirect(const state::AppState& state, const base::Result<void, contract::ApiError>& outcome,
                            const std::optional<std::string>& return_path);

} // namespace routes::training::votes

namespace routes::training::reports {

// Success: "report-sent" and 303 to the return path or "/dashboard/sets". A 429 or a refusal the player can
// understand: its flash and the same redirect. Any other failure: the page's error.
web::Response report_redirect(const state::AppState& state, const base::Result<void, contract::ApiError>& outcome,
                              const std::optional<std::string>& return_path);

} // namespace routes::training::reports
