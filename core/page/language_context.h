#pragma once
// The language of one request: the localizer that formats its texts and the registry it came from, shared by
// reference count so that a page holds both even when the language list changes while it renders.
#include "i18n/texts.h"

#include <memory>
#include <string>
#include <string_view>

namespace web::page {

struct LanguageContext {
    std::string code;        // the code served: the asked one when the registry offers it, else "pl"
    std::string link_prefix; // put before the site's own links; always empty in the launcher
    std::shared_ptr<const i18n::Localizer> localizer;
    std::shared_ptr<const i18n::LanguageRegistry> registry;
    bool hidden = false; // the registry's row of the code has the status "hidden"
};

// The context of `code` in the registry; a code the registry does not serve gets "pl". Never fails.
LanguageContext language_context(std::shared_ptr<const i18n::LanguageRegistry> registry, std::string_view code);

} // namespace web::page
