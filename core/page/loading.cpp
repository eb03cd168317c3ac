#include "core/page/loading.h"

#include "core/page/editor_notice.h"

#include "core/frame/ticket_badge.h"
#include "core/frame/notices.h"
#include "core/http/api_context.h"
#include "core/error/api_errors.h"
#include "web/header_text.h"

#include "contract/client/account.h"

namespace {

web::page::LanguageContext page_language(const state::AppState& state)
{
    return web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
}

} // namespace

bool web::page::is_redraw(const Request& request)
{
    return request.headers().contains("x-showcase-redraw");
}

web::page::PageFrame web::page::guest_page(const Request& request, const state::AppState& state)
{
    LanguageContext language = page_language(state);
    std::optional<state::Flash> flash = state::take_flash(state);
    PageFrame frame = page_frame(std::move(language), std::move(flash), std::nullopt, current_path(request),
                                 state.config->version, state.updates->available_version());
    frame.desktop = state.server_play->supported();
    return frame;
}

base::Result<web::page::PageContext, web::WebError> web::page::load_context(const Request& request,
                                                                             const state::AppState& state)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return base::unexpected(Unauthorized{});
    std::string code = page_language(state).code;
    auto api = web::api_context(code, std::move(token), request_id(request.headers()), state.visitor_country);
    // The page's calls are abandoned with the request when its time limit passes; work that outlives the request
    // copies the context without it (digested_api_context).
    api.cancel = request.stop_token();
    auto me = contract::client::get_me(*state.api, api);
    if (!me)
        return base::unexpected(error::from_api_error(me.error()));
    return PageContext{std::move(*me), std::move(api)};
}

base::Result<web::page::LoadedPage, web::WebError> web::page::load_page_with_notices(const Request& request,
                                                                                     const state::AppState& state)
{
    PageContext context = TRY(load_context(request, state));
    LanguageContext language = page_language(state);
    bool redraw = is_redraw(request);
    std::optional<state::Flash> flash;
    if (!redraw)
        flash = state::take_flash(state);
    PageFrame frame = page_frame(std::move(language), std::move(flash), context.me.display_name, current_path(request),
                                 state.config->version, state.updates->available_version());
    frame.desktop = state.server_play->supported();
    const i18n::Localizer& localizer = *frame.language.localizer;

    if (auto notices = training::notices::unread_notices(state, context.api))
        frame.notices = training::notices::notice_views(*notices, localizer);
    else
        frame.notices_failed = true;

    auto badge = support::badge::page_count(state, context.api);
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
