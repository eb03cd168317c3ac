/*
 * Passes over a 401, which can arrive in either of two error forms, and turns every other error
 * into one warning line that starts with the caller's event text.
 */
#include "core/sign_in/best_effort.h"

#include <spdlog/spdlog.h>

namespace {

bool unauthorized(const contract::ApiError& error)
{
    if (const auto* api = error.get_if<contract::ApiError::Api>())
        return api->status == 401;
    if (const auto* status = error.get_if<contract::ApiError::UnexpectedStatus>())
        return status->status == 401;
    return false;
}

} // namespace

void routes::report_best_effort_failure(const contract::ApiError& error, std::string_view event)
{
    if (unauthorized(error))
        return;
    spdlog::warn("{} error={}", event, error.to_string());
}
