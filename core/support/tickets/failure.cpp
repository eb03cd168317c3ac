/*
 * Sorts a failed API call into one of four outcomes and builds the page answers for them.
 * refused_page is the entry for ticket pages: it classifies the error, then visits the outcome to
 * choose the tickets-off page, the rate-limit page or a general error answer. The two status pages
 * both go through status_page, which takes over the loaded page's frame and player.
 */
#include "core/support/tickets/failure.h"

#include "core/support/tickets/views.h"
#include "core/support/templates/ticket_status.h"

#include "core/error/api_errors.h"
#include "core/frame/ticket_badge.h"
#include "core/page/render.h"

#include "base/overloaded.h"

#include <spdlog/spdlog.h>

namespace {

bool is_refusal(std::uint16_t status)
{
    return status == 409 || status == 413 || status == 415 || status == 422 || status == 429;
}

} // namespace

tickets::TicketFailure tickets::classify_failure(contract::ApiError error)
{
    using contract::ApiError;
    // Captures error by reference and copies nothing, so it may only run while error has not been
    // moved from.
    auto local = [&] { return TicketFailure(Web{web::error::from_api_error(error)}); };
    if (const auto* api = error.get_if<ApiError::Api>()) {
        if (is_refusal(api->status))
            return Refused{api->status, api->problem, api->retry_after};
        // Must come before the 5xx range, which would otherwise take this 503 as Unavailable. A
        // 503 with another code does fall through to it.
        if (api->status == 503 && api->problem.code == "support.disabled")
            return Off{};
        if (api->status >= 500 && api->status <= 599)
            return Unavailable{std::move(error)};
        return local();
    }
    if (error.get_if<ApiError::Transport>())
        return Unavailable{std::move(error)};
    // These carry a status but no problem to read a code from, so a 503 here is Unavailable and
    // can never be Off.
    if (const auto* unexpected = error.get_if<ApiError::UnexpectedStatus>()) {
        if (unexpected->status >= 500 && unexpected->status <= 599)
            return Unavailable{std::move(error)};
        return local();
    }
    return local();
}

web::Response tickets::status_page(web::page::LoadedPage loaded, unsigned status, std::string title, std::string text)
{
    TicketStatusPage view{std::move(loaded.frame), std::move(loaded.context.me), "tickets", std::move(title),
                          std::move(text)};
    return web::page::render_answer(::support::templates::render_ticket_status, view, status);
}

web::Response tickets::tickets_off_page(const state::AppState& state, web::page::LoadedPage loaded)
{
    // Switched off before the count is read, so that the frame of this very page already shows the
    // new badge state.
    support::badge::switch_off(state);
    auto badge = support::badge::unread_count(state);
    loaded.frame.ticket_badge = {badge.count, badge.known};
    // Both texts are looked up through the frame, so they are taken before loaded is moved into
    // status_page.
    std::string title = loaded.frame.t("tickets-off-title");
    std::string text = loaded.frame.t("tickets-off");
    return status_page(std::move(loaded), 503, std::move(title), std::move(text));
}

web::Response tickets::refused_page(const state::AppState& state, web::page::LoadedPage loaded,
                                    contract::ApiError error)
{
    TicketFailure failure = classify_failure(std::move(error));
    return std::visit(
        base::Overloaded{
            [&](Off&) { return tickets_off_page(state, std::move(loaded)); },
            [&](Refused& refused) {
                // The one refusal a player can wait out, so it gets a page with the problem's
                // message and the retry time. The other refusals, such as 409 or 422, are logged
                // and answered as an unexpected error.
                if (refused.status == 429) {
                    std::string title = loaded.frame.t("tickets-title");
                    std::string text = web::error::problem_message(refused.problem, refused.retry_after,
                                                                   *loaded.frame.language.localizer);
                    return status_page(std::move(loaded), 429, std::move(title), std::move(text));
                }
                spdlog::warn("routes.tickets: a ticket page was refused status={} code={}", refused.status,
                             refused.problem.code);
                return web::into_response(web::Unexpected{});
            },
            [&](Unavailable& unavailable) {
                return web::into_response(web::error::from_api_error(unavailable.error));
            },
            [&](Web& local) { return web::into_response(std::move(local.error)); },
        },
        failure);
}
