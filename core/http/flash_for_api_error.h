#pragma once
// The one-shot message of a form post whose web API call was refused: what the next page tells the player.
#include "contract/api_error.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace web {

// For the service's own refusal only (a status with a problem body): "error-rate_limited" for 429 whatever the
// code, else "error-" and the code (dots as dashes) when the code is one the caller accepts. None for any other
// failure; the caller then answers its page error.
std::optional<std::string> flash_for_api_error(const contract::ApiError& error,
                                               std::span<const std::string_view> accepted);

} // namespace web
