#include "core/launcher/deep_link_handle.h"

#include "core/sign_in/auth.h"
#include "core/error/api_errors.h"
#include "core/error/error_page.h"
#include "core/error/error_redirects.h"
#include "core/http/api_context.h"
#include "core/page/language_context.h"

#include "contract/client/account.h"
#include "contract/client/creator.h"

#include "i18n/localizer.h"
#include "i18n/texts.h"

#include "base/overloaded.h"
#include "contract/client/api_client.h"
#include "core/ports/desktop_services.h"

#include <spdlog/spdlog.h>

namespace {

using contract::ApiError;

void flash(const state::AppState& state, std::string id)
{
    state::set_flash(state, {std::move(id), false});
}

// Equality that takes the same time for every pair of texts of one length, so that a forged state learns
// nothing from how long the comparison took.
bool same_state(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char differences = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differences |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differences == 0;
}

// The web API call context of the language the pages are served in, which for a setting without texts is Polish,
// not the setting itself: no request id, the visitor country of the state.
contract::client::RequestContext call_context(const state::AppState& state, std::optional<std::string> token,
                                              web::page::LanguageContext& language)
{
    language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    return web::api_context(language.code, std::move(token), std::nullopt, state.visitor_country);
}

// The flash of a refused request: the error's own message when the page language has one.
std::string problem_flash(const web::page::LanguageContext& language, const ApiError::Api& refused)
{
    if (refused.status == 429)
        return i18n::localizer::error_id("rate_limited");
    std::string id = i18n::localizer::error_id(refused.problem.code);
    return i18n::localizer::has_message(*language.localizer, id) ? id : "error-unknown";
}

std::string team_join(const state::AppState& state, const deeplink::TeamJoin& link)
{
    std::string path = "/team/join/" + link.code;
    if (state.session->token())
        return path;
    state.pending->lock()->after_sign_in = std::move(path);
    return "/login";
}

std::string steam_sign_in(const state::AppState& state, const deeplink::SteamSignIn& link)
{
    std::optional<state::SteamSignIn> started;
    std::swap(started, state.pending->lock()->steam_sign_in);
    if (!started || state.clock->now() - started->started > deeplink::sign_in_lifetime) {
        // A link opened again after its sign-in went through: the player is signed in and has nothing to redo.
        if (!started && state.session->token()) {
            spdlog::info("deeplink.sign_in: a sign-in link came while signed in; it was not taken");
            flash(state, "launcher-steam-link-used");
            return "/dashboard";
        }
        spdlog::info("deeplink.sign_in: a sign-in link came with no sign-in under way; it was not taken reason={}",
                     started ? "expired" : "none started");
        flash(state, "launcher-steam-expired");
        return "/login";
    }

    web::page::LanguageContext language;
    auto context = call_context(state, std::nullopt, language);
    auto session = contract::client::redeem_launcher_code(*state.api, context, link.code, started->verifier);
    if (session)
        return routes::auth::finish_sign_in(state, *session);

    const ApiError& error = session.error();
    if (error.get_if<ApiError::Transport>()) {
        // Said as the pages say it: refused, no answer in its time, an answer this launcher cannot read.
        web::WebError failed = web::error::from_api_error(error);
        if (auto page = web::error::failure_page(failed, "/login"))
            return *page;
        state::set_flash(state, {std::string(web::error::failure_texts(failed, false).body), true});
        return "/login";
    }
    // A redirect (a network's sign-in page, a proxy) and an answer of another form are said as such.
    if (const auto* status = error.get_if<ApiError::UnexpectedStatus>(); status && status->status >= 300 &&
                                                                          status->status <= 399) {
        web::WebError failed = web::error::from_api_error(error);
        state::set_flash(state, {std::string(web::error::failure_texts(failed, false).body), true});
        return "/login";
    }
    if (const auto* refused = error.get_if<ApiError::Api>(); refused && refused->status == 426) {
        return *web::error::failure_page(web::error::from_api_error(error), "/login");
    }
    if (const auto* refused = error.get_if<ApiError::Api>()) {
        flash(state, problem_flash(language, *refused));
        return "/login";
    }
    // A limit set in front of the service answers without a problem document; it is still a limit.
    if (const auto* status = error.get_if<ApiError::UnexpectedStatus>(); status && status->status == 429) {
        flash(state, i18n::localizer::error_id("rate_limited"));
        return "/login";
    }
    spdlog::error("deeplink.redeem: unexpected API response during Steam redeem error={}", error.to_string());
    flash(state, "error-unknown");
    return "/login";
}

// The flash of a failed completion, or nothing when the failure is an unexpected one.
std::optional<std::string> completion_flash(const ApiError& error)
{
    const auto* refused = error.get_if<ApiError::Api>();
    if (!refused)
        return std::nullopt;
    switch (refused->status) {
    case 400:
        return "flash-error-creator-state";
    case 409:
        return "flash-error-creator-taken";
    case 422:
        if (refused->problem.code == "creator.scope_missing")
            return "flash-error-creator-scope";
        return std::nullopt;
    case 429:
        return "flash-error-rate-limited";
    case 502:
    case 503:
        return "flash-error-creator-platform";
    default:
        return std::nullopt;
    }
}

std::string creator_callback(const state::AppState& state, const deeplink::CreatorCallback& link)
{
    const std::string destination = "/dashboard/creator";
    std::optional<state::CreatorConnect> started;
    std::swap(started, state.pending->lock()->creator_connect);

    if (link.error || !link.code) {
        spdlog::info("deeplink.creator: a connection link came back without a code; it was not taken reason={}",
                     link.error ? "the platform sent an error" : "no code");
        flash(state, "flash-error-creator-cancelled");
        return destination;
    }
    if (!link.state || !started || started->platform != contract::to_text(link.platform) ||
        !same_state(started->state, *link.state)) {
        spdlog::info("deeplink.creator: a connection link matched no connection under way; it was not taken");
        flash(state, "flash-error-creator-state");
        return destination;
    }

    web::page::LanguageContext language;
    auto context = call_context(state, state.session->token(), language);
    auto connection =
        contract::client::complete_creator_connection(*state.api, context, link.platform, *link.code, *link.state);
    if (connection) {
        flash(state, "flash-creator-connected");
        return destination;
    }
    if (auto id = completion_flash(connection.error())) {
        flash(state, std::move(*id));
        return destination;
    }
    spdlog::error("deeplink.creator: unexpected API response during creator connect complete error={}",
                  connection.error().to_string());
    flash(state, "error-unknown");
    return destination;
}

} // namespace

std::string deeplink::not_understood(const state::AppState& state)
{
    // The link itself may carry a one-time code: it is not logged.
    spdlog::info("deeplink.open: ignored deep link");
    state::set_flash(state, {"launcher-link-unread", true});
    return "/";
}

std::string deeplink::handle(const state::AppState& state, const DeepLink& link)
{
    return std::visit(base::Overloaded{
                          [&](const SteamSignIn& sign_in) { return steam_sign_in(state, sign_in); },
                          [&](const CreatorCallback& callback) { return creator_callback(state, callback); },
                          [&](const TeamJoin& join) { return team_join(state, join); },
                      },
                      link);
}
