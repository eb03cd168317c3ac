/*
 * Turns the result of a vote or a report into the answer for the browser. Both functions sort a
 * failure the same way: understood looks for a message to flash, and what it does not know becomes
 * an error answer. They differ in their fallback page, their list of codes and in success, which
 * is silent for a vote and flashed for a report.
 */
#include "core/training/outcomes.h"

#include "core/error/api_errors.h"
#include "core/http/redirect_with_flash.h"
#include "web/safe_back_path.h"

#include "i18n/localizer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The flash of a refusal the player can act on: a 429, or one of the listed problem codes.
template <std::size_t N>
std::optional<std::string> understood(const contract::ApiError& error, const std::array<std::string_view, N>& codes)
{
    // Only an error the service itself answered with carries a status and a problem code; any
    // other kind has no flash.
    const auto* api = error.get_if<contract::ApiError::Api>();
    if (!api)
        return std::nullopt;
    // Tested before the codes, so a 429 gives the rate limit message whatever code came with it.
    if (api->status == 429)
        return i18n::localizer::error_id("rate_limited");
    if (std::find(codes.begin(), codes.end(), api->problem.code) != codes.end())
        return i18n::localizer::error_id(api->problem.code);
    return std::nullopt;
}

// The count must match the list: a larger one would leave empty entries at the end, which a
// refusal with an empty problem code would then match.
constexpr std::array<std::string_view, 5> vote_codes{"vote.own", "vote.invalid", "set.not_found", "vote.not_played",
                                                     "arena.not_found"};
constexpr std::array<std::string_view, 4> report_codes{"report.own", "set.not_found", "report.invalid",
                                                       "arena.not_found"};

} // namespace

web::Response routes::training::votes::vote_redirect(const state::AppState& state,
                                                     const base::Result<void, contract::ApiError>& outcome,
                                                     const std::optional<std::string>& return_path)
{
    constexpr std::string_view fallback = "/dashboard/arenas";
    if (outcome) {
        // No flash is set here, so the return path is checked on the spot; a missing or refused
        // one leads to the fallback.
        std::optional<std::string> back = return_path ? web::safe_back_path(*return_path) : std::nullopt;
        return web::Response::see_other(back.value_or(std::string(fallback)));
    }
    if (auto flash = understood(outcome.error(), vote_codes))
        return web::redirect_with_flash(state, *flash, return_path, fallback);
    return web::into_response(web::error::from_api_error(outcome.error()));
}

web::Response routes::training::reports::report_redirect(const state::AppState& state,
                                                         const base::Result<void, contract::ApiError>& outcome,
                                                         const std::optional<std::string>& return_path)
{
    constexpr std::string_view fallback = "/dashboard/sets";
    if (outcome)
        return web::redirect_with_flash(state, "report-sent", return_path, fallback);
    // The lists are kept apart: "vote.own" is flashed after a vote, but as the outcome of a report
    // it would end in the error answer below.
    if (auto flash = understood(outcome.error(), report_codes))
        return web::redirect_with_flash(state, *flash, return_path, fallback);
    return web::into_response(web::error::from_api_error(outcome.error()));
}
