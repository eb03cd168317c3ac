#pragma once
// One row of the language list the localizers and the registry are built from: a language the service offers, how
// visible it is, the locale its numbers and dates follow and the language its missing texts come from. The web
// API's record of the same list converts into it where the launcher reads that list.
#include <cstdint>
#include <optional>
#include <string>

namespace i18n {

enum class LocaleStatus { disabled, hidden, public_ };

struct LocaleInfo {
    std::string code;
    std::string native_name;
    std::string format_locale; // the locale tag numbers and dates are formatted by
    LocaleStatus status = LocaleStatus::disabled;
    std::optional<std::string> fallback;
    std::int32_t sort_order = 0;
    friend bool operator==(const LocaleInfo&, const LocaleInfo&) = default;
};

} // namespace i18n
