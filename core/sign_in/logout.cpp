/*
 * Signs out in two stages: the service is asked to end the session while its token is still held,
 * then the local state is torn down whether or not that call worked.
 */
#include "core/sign_in/logout.h"

#include "core/sign_in/best_effort.h"
#include "core/server/shutdown.h"
#include "core/frame/ticket_badge.h"
#include "core/http/api_context.h"
#include "web/header_text.h"
#include "core/page/language_context.h"

#include "contract/client/account.h"
#include "contract/client/api_client.h"
#include "i18n/texts.h"

web::Response routes::auth::logout(const state::AppState& state, web::Request& request)
{
    if (std::optional<std::string> token = state.session->token()) {
        auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
        // The move spends only this local token; the session keeps its own until sign_out below.
        auto api = web::api_context(language.code, std::move(token), web::request_id(request.headers()),
                                    state.visitor_country);
        auto ended = contract::client::logout(*state.api, api);
        if (!ended)
            report_best_effort_failure(ended.error(), "auth.logout: API logout failed; clearing the session anyway");
    }
    state.session->sign_out();
    support::badge::clear(state);
    state::take_launch_ask(state);
    server::shutdown_all(state);
    // The login page finds no token now, so it draws itself and its frame takes this flash.
    state::set_flash(state, {"flash-signed-out", false});
    return web::Response::see_other("/login");
}
