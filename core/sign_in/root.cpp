#include "core/sign_in/root.h"

#include "core/http/api_context.h"
#include "core/error/api_errors.h"
#include "core/error/error_redirects.h"
#include "web/header_text.h"
#include "core/page/language_context.h"
#include "core/page/offered_language.h"

#include "contract/client/account.h"
#include "contract/client/api_client.h"
#include "i18n/texts.h"

web::Response routes::root::index(const state::AppState& state, web::Request& request)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return web::Response::see_other("/login");
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    auto api = web::api_context(language.code, std::move(token), web::request_id(request.headers()),
                                state.visitor_country);
    auto me = contract::client::get_me(*state.api, api);
    if (!me) {
        web::WebError error = web::error::from_api_error(me.error());
        // Only an answer that asks something of the player (to sign in again, to update) is followed. However else
        // the service fails (it refuses, gives no answer, breaks the connection, answers a page or a redirect), a
        // start opens the dashboard without the account, its note saying how, with the player's matches and local
        // server: one start lands where another with the same fault does.
        if (!std::holds_alternative<web::Unauthorized>(error) && !std::holds_alternative<web::UpdateRequired>(error))
            return web::Response::see_other("/dashboard");
        return web::into_response(std::move(error));
    }
    state::set_locale(state, web::page::offered_language(*state.texts, me->locale));
    return web::Response::see_other("/dashboard");
}
