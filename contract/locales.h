#pragma once
// The languages the service offers.
#include "contract/json_reading.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

ReadResult<LocaleStatus> read_json(const JsonValue& value, std::type_identity<LocaleStatus>);
ReadResult<LocaleInfo> read_json(const JsonValue& value, std::type_identity<LocaleInfo>);
// The answer of GET "v1/i18n/locales": an array of languages.
ReadResult<std::vector<LocaleInfo>> read_json(const JsonValue& value, std::type_identity<std::vector<LocaleInfo>>);

} // namespace contract
