#include "core/sign_in/locale.h"

#include "core/state/language_memory.h"

#include "core/sign_in/best_effort.h"
#include "core/http/api_context.h"
#include "web/forms/extract.h"
#include "core/sign_in/forms.h"
#include "web/header_text.h"
#include "core/page/language_context.h"
#include "web/safe_back_path.h"

#include "contract/client/account.h"
#include "contract/client/api_client.h"
#include "i18n/texts.h"

bool routes::locale::can_switch_to(const i18n::LanguageRegistry& registry, std::string_view code)
{
    return i18n::texts::is_offered(registry.locales, code, i18n::texts::CodeSource::menu);
}

web::Response routes::locale::switch_locale(const state::AppState& state, web::Request& request)
{
    auto form = web::forms::read_form<web::forms::LocaleForm>(request);
    if (!form)
        return std::move(form).error();
    std::string back = web::safe_back_path(form->next).value_or("/");
    auto registry = i18n::texts::current_texts(*state.texts);
    if (!can_switch_to(*registry, form->locale))
        return web::Response::see_other(back);

    // The page language first: a page the webview asks for while the account is saved is already in it.
    state::set_locale(state, form->locale);
    // A choice the next start will not find is said so: the pages speak it only until the launcher closes.
    if (!state::remember_language(state, form->locale))
        state::set_flash(state, {"flash-error-language-not-kept", false});
    std::optional<std::string> token = state.session->token();
    if (!token)
        return web::Response::see_other(back);
    auto chosen = web::page::language_context(std::move(registry), form->locale);
    auto api = web::api_context(chosen.code, std::move(token), web::request_id(request.headers()),
                                state.visitor_country);
    auto saved = contract::client::update_me(*state.api, api, form->locale);
    if (!saved)
        report_best_effort_failure(saved.error(),
                                   "locale.switch: saving the account language failed; switching anyway");
    return web::Response::see_other(back);
}
