#pragma once
// One row of the web service's language list, as far as the localizers and the registry use it. Reading it from
// the service's JSON belongs to the API client; this is the plain record the registry is built from.
#include <cstdint>
#include <optional>
#include <string>

namespace i18n {

enum class LocaleStatus {
    Disabled, // "disabled": listed, but no localizer is built for it
    Hidden,   // "hidden": served, shown as a preview
    Public,   // "public"
};

struct LocaleInfo {
    std::string code;          // key of the row and of its localizer; compared exactly
    std::string native_name;   // the language's own name
    std::string format_locale; // BCP 47 locale of numbers, dates and plural rules
    LocaleStatus status = LocaleStatus::Public;
    std::optional<std::string> fallback; // next code of the fallback chain
    std::int32_t sort_order = 0;

    friend bool operator==(const LocaleInfo&, const LocaleInfo&) = default;
};

} // namespace i18n
