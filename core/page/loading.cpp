#include "core/page/loading.h"

#include "core/page/editor_notice.h"

#include "core/frame/ticket_badge.h"
#include "core/frame/notices.h"
#include "core/http/api_context.h"
#include "core/error/api_errors.h"
#include "core/error/error_page.h"
#include "core/config/core_config.h"
#include "web/header_text.h"

#include "contract/client/account.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

namespace {

web::page::LanguageContext page_language(const state::AppState& state)
{
    return web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
}

// The context of the page's web API calls, for the session's token.
contract::client::RequestContext page_api(const web::Request& request, const state::AppState& state,
                                          std::string token)
{
    std::string code = page_language(state).code;
    auto api = web::api_context(code, std::move(token), web::request_id(request.headers()), state.visitor_country);
    // The page's calls are abandoned with the request when its time limit passes; work that outlives the request
    // copies the context without it (digested_api_context).
    api.cancel = request.stop_token();
    return api;
}

std::int64_t steady_now_ns()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Never 0, which says that no silence is known.
    return std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Whether a page whose content is on this computer opens without the account after the failure: whenever the
// service could not say who the player is, however it failed (refused, silent, down, another program answering
// in its place). Only an answer that asks something of the player (to sign in again, to update) is followed.
bool leaves_the_local_pages_open(const web::WebError& error)
{
    return !std::holds_alternative<web::Unauthorized>(error) && !std::holds_alternative<web::UpdateRequired>(error);
}

// The signed-in player, asked for within `wait` when one is given, else within the client's own time-out. With a
// `wait`, a service that cannot say who the player is leaves the account unavailable.
base::Result<web::page::PageContext, web::WebError> ask_context(const web::Request& request,
                                                               const state::AppState& state,
                                                               std::optional<std::chrono::milliseconds> wait)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return base::unexpected(web::Unauthorized{});
    auto api = page_api(request, state, std::move(*token));
    auto me = wait ? contract::client::get_me(*state.api, api, *wait) : contract::client::get_me(*state.api, api);
    if (me) {
        state.account_silent_since->store(0);
        return web::page::PageContext{std::move(*me), std::move(api)};
    }
    web::WebError error = web::error::from_api_error(me.error());
    const auto* unreachable = std::get_if<web::ApiUnreachable>(&error);
    const bool silent = unreachable && unreachable->why == web::ApiUnreachable::Why::no_answer;
    // Any other answer, a refusal among them, says the service is not silent. A silence is dated only by a call
    // given the whole wait: a shortened one that ends unanswered leaves the date, so that a minute on, one page
    // waits the whole time again and a service that answers only slowly gets its account back.
    if (!silent)
        state.account_silent_since->store(0);
    else if (!wait || *wait >= web::page::local_page_account_wait)
        state.account_silent_since->store(steady_now_ns());
    if (!wait || !leaves_the_local_pages_open(error))
        return base::unexpected(std::move(error));
    spdlog::warn("page.load: the service does not answer; the page is shown without the account path={} error={}",
                 web::page::current_path(request), std::visit([](const auto& kind) { return kind.to_string(); }, error));
    return web::page::PageContext{contract::Me{}, std::move(api), true, std::move(error)};
}

// The note of a page shown without the account: how the service failed, in the words every page gives it, then
// what that leaves out and what works on.
std::string account_unavailable_text(const i18n::Localizer& localizer, const web::WebError& failure, bool service_here)
{
    const auto* unreachable = std::get_if<web::ApiUnreachable>(&failure);
    if (unreachable && unreachable->why == web::ApiUnreachable::Why::no_answer)
        return i18n::localizer::text(localizer, "dashboard-account-unavailable");
    return i18n::localizer::text(localizer, web::error::failure_texts(failure, service_here).body) + " " +
           i18n::localizer::text(localizer, "dashboard-account-parts-unavailable");
}

// The full frame of a dashboard page for the loaded context.
web::page::LoadedPage dashboard_page(const web::Request& request, const state::AppState& state,
                                     web::page::PageContext context, bool takes_one_shots = true)
{
    using namespace web::page;
    LanguageContext language = page_language(state);
    // A failed page's card leaves the one-shot values for the page that follows, as a redraw does.
    bool redraw = is_redraw(request) || !takes_one_shots;
    std::optional<state::Flash> flash;
    if (!redraw)
        flash = state::take_flash(state);
    std::optional<std::string> name;
    if (!context.account_unavailable)
        name = context.me.display_name;
    PageFrame frame = page_frame(std::move(language), std::move(flash), std::move(name), current_path(request),
                                 state.config->version, update_offer(*state.updates));
    if (!redraw)
        take_launcher_notices(frame, state);
    frame.desktop = state.server_play->supported();
    frame.account_unavailable = context.account_unavailable;
    const i18n::Localizer& localizer = *frame.language.localizer;
    if (context.account_unavailable)
        frame.account_unavailable_text = account_unavailable_text(
            localizer, context.account_failure.value_or(web::WebError(web::ApiUnreachable{web::ApiUnreachable::Why::no_answer})),
            config::service_on_this_computer(state.config->api_url));

    // With the account unavailable the notices would only wait on the same service.
    training::notices::NoticeList notices;
    if (!context.account_unavailable)
        notices = training::notices::unread_notices(state, context.api);
    if (notices)
        frame.notices = training::notices::notice_views(*notices, localizer);
    else
        frame.notices_failed = true;

    // As the cell holds it: a page never waits for the service to count, the badge's refreshes fill it.
    auto badge = support::badge::unread_count(state);
    frame.ticket_badge = {badge.count, badge.known};
    frame.play_pill = play_pill(state, localizer, state.setup->current());
    bool by_command = state.server->connects_by_command();
    frame.launch_label = launch_label(&*frame.play_pill, by_command, localizer);
    frame.launch_held = launch_held(&*frame.play_pill);
    frame.editor_installing = state.editor_installing->load();
    if (!redraw) {
        if (auto ask = state::take_launch_ask(state))
            frame.launch_ask = launch_ask_view(*ask, by_command, localizer);
        frame.editor_notice = take_editor_notice(state, localizer);
    }
    return LoadedPage{std::move(context), std::move(frame)};
}

} // namespace

void web::page::take_launcher_notices(PageFrame& frame, const state::AppState& state)
{
    for (const state::Flash& notice : state::take_launcher_notices(state))
        frame.launcher_notices.push_back(flash_view(*frame.language.localizer, notice));
}

bool web::page::is_redraw(const Request& request)
{
    return request.headers().contains("x-showcase-redraw");
}

bool web::page::from_page_script(const Request& request)
{
    if (request.headers().contains("x-page-script"))
        return true;
    std::optional<std::string_view> mode = request.headers().get("sec-fetch-mode");
    return mode && *mode != "navigate";
}

web::page::PageFrame web::page::guest_page(const Request& request, const state::AppState& state)
{
    LanguageContext language = page_language(state);
    std::optional<state::Flash> flash;
    if (!from_page_script(request))
        flash = state::take_flash(state);
    PageFrame frame = page_frame(std::move(language), std::move(flash), std::nullopt, current_path(request),
                                 state.config->version, update_offer(*state.updates));
    if (!from_page_script(request))
        take_launcher_notices(frame, state);
    frame.desktop = state.server_play->supported();
    return frame;
}

base::Result<web::page::PageContext, web::WebError> web::page::load_context(const Request& request,
                                                                             const state::AppState& state)
{
    return ask_context(request, state, std::nullopt);
}

std::chrono::milliseconds web::page::local_account_wait(const state::AppState& state)
{
    const std::int64_t since = state.account_silent_since->load();
    if (since == 0)
        return local_page_account_wait;
    const auto ago = std::chrono::nanoseconds(steady_now_ns() - since);
    return ago < account_silence_memory ? local_page_account_wait_while_silent : local_page_account_wait;
}

base::Result<web::page::PageContext, web::WebError> web::page::load_local_context(const Request& request,
                                                                                   const state::AppState& state)
{
    return ask_context(request, state, local_account_wait(state));
}

base::Result<web::page::LoadedPage, web::WebError> web::page::load_page_with_notices(const Request& request,
                                                                                     const state::AppState& state)
{
    return dashboard_page(request, state, TRY(load_context(request, state)));
}

web::page::LoadedPage web::page::page_without_account(const Request& request, const state::AppState& state,
                                                     WebError failure)
{
    PageContext context{contract::Me{}, page_api(request, state, state.session->token().value_or("")), true,
                        std::move(failure)};
    return dashboard_page(request, state, std::move(context), false);
}

base::Result<web::page::LoadedPage, web::WebError> web::page::load_local_page(const Request& request,
                                                                              const state::AppState& state)
{
    return dashboard_page(request, state, TRY(load_local_context(request, state)));
}
