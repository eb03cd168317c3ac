#pragma once
// The answer of a form post that goes back to a page with a one-shot message.
#include "core/state/app_state.h"
#include "web/response.h"

#include <optional>
#include <string>
#include <string_view>

namespace web {

// Stores the flash (no error marker) and answers 303 to the return path when it is a same-site path, else to
// `default_path`.
Response redirect_with_flash(const state::AppState& state, std::string_view flash_id,
                             const std::optional<std::string>& return_path, std::string_view default_path);

} // namespace web
