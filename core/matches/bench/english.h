#pragma once
// The launcher's words in English alone, for the benches that draw the Matches page as a player of that language
// sees it.
#include "i18n/resources.h"
#include "i18n/texts.h"

#include <memory>
#include <vector>

namespace matches::bench {

inline std::shared_ptr<const i18n::LanguageRegistry> english_registry()
{
    std::vector<i18n::LocaleInfo> rows(1);
    rows[0].code = "en";
    rows[0].native_name = "English";
    rows[0].format_locale = "en";
    rows[0].status = i18n::LocaleStatus::public_;
    return i18n::texts::build_registry(i18n::resources(), i18n::texts::with_base_language(rows));
}

} // namespace matches::bench
