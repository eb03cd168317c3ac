#pragma once
// The language menu's switch: changes the page language of the launcher at once and keeps the choice in the
// player's account, so that it comes back at the next start and on other devices. Saving it never blocks the switch.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "i18n/texts.h"

#include <string_view>

namespace routes::locale {

// Whether the menu may switch to the code: "pl", or a language the registry lists as public (hidden preview
// languages and disabled ones are not chosen here). Codes compare byte for byte.
bool can_switch_to(const i18n::LanguageRegistry& registry, std::string_view code);

// POST /locale with the LocaleForm: a form that does not read is refused (the page language stays). A code that
// cannot be switched to changes nothing. Otherwise the page language becomes the code, and when a player is signed
// in the account's language is set too (PATCH v1/me); a failure of that is logged, never shown. Answers 303 to the
// form's `next` when it is a safe path, else to "/".
web::Response switch_locale(const state::AppState& state, web::Request& request);

} // namespace routes::locale
