#pragma once
// The service's language list as the tests use it: the launcher's eleven languages, all public, in one order; and
// localizers of the compiled-in texts.
#include "i18n/localizer.h"
#include "i18n/resources.h"
#include "i18n/texts.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

inline constexpr std::array<std::string_view, 11> language_codes{"pl", "en", "de", "fr", "es", "ru",
                                                                 "uk", "it", "cs", "sv", "sk"};

// The languages the headless browser drives most pages in: the fallback and one other. Their scripts and the
// controls' behaviour do not depend on which texts fill the page; that every language's texts are finished (no raw
// message ids, no unresolved placeables) is checked over plain HTTP in all eleven. A page whose narrow bars only just
// hold their texts (the replay's) is driven in all eleven, since whether a text fits depends on its language.
inline constexpr std::array<std::string_view, 2> browser_language_codes{"pl", "de"};

// Each language's own name, in the order of language_codes.
inline constexpr std::array<std::string_view, 11> native_names{"Polski",   "English",  "Deutsch",    "Français",
                                                               "Español",  "Русский",  "Українська", "Italiano",
                                                               "Čeština",  "Svenska",  "Slovenčina"};

inline std::vector<i18n::LocaleInfo> public_languages()
{
    std::vector<i18n::LocaleInfo> rows;
    for (std::size_t i = 0; i < language_codes.size(); ++i)
        rows.push_back({std::string(language_codes[i]), std::string(native_names[i]), std::string(language_codes[i]),
                        i18n::LocaleStatus::public_, std::nullopt, static_cast<std::int32_t>(i)});
    return rows;
}

// A registry of the rows over the compiled-in resources.
inline std::shared_ptr<const i18n::LanguageRegistry> registry_of(std::vector<i18n::LocaleInfo> rows)
{
    return i18n::texts::build_registry(i18n::resources(), i18n::texts::with_base_language(std::move(rows)));
}

// A localizer of the compiled-in texts in `code`, formatting numbers and dates as `format_locale` does.
inline std::shared_ptr<const i18n::Localizer> localizer_of(std::string code, std::string format_locale)
{
    i18n::LocaleInfo row;
    row.code = code;
    row.native_name = code;
    row.format_locale = std::move(format_locale);
    return i18n::localizer::new_localizer(i18n::resources(), i18n::texts::with_base_language({row}), code);
}

inline std::shared_ptr<const i18n::Localizer> english_localizer()
{
    return localizer_of("en", "en-US");
}

} // namespace test
