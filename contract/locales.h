#pragma once
// The languages the service offers.
#include <cstdint>
#include <optional>
#include <string>

namespace contract {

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

} // namespace contract
