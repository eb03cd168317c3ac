/*
 * Picks the message id for a refused web API call, or none when the caller has to handle the error
 * itself.
 */
#include "core/http/flash_for_api_error.h"

#include "i18n/localizer.h"

#include <algorithm>

std::optional<std::string> web::flash_for_api_error(const contract::ApiError& error,
                                                    std::span<const std::string_view> accepted)
{
    const auto* refused = error.get_if<contract::ApiError::Api>();
    if (!refused)
        return std::nullopt;
    // Tested before the accepted list, so callers need not list a code for rate limiting.
    if (refused->status == 429)
        return i18n::localizer::error_id("rate_limited");
    if (std::find(accepted.begin(), accepted.end(), refused->problem.code) != accepted.end())
        return i18n::localizer::error_id(refused->problem.code);
    return std::nullopt;
}
