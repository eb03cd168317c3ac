#pragma once
// The reading error of the readers of parsed JSON values: one message, with no member path and no position, passed
// up unchanged from the innermost reader. Its found parts name values by their kind in the JSON value: "null",
// "boolean `true`", "integer `7`", "floating point `2.5`", "string \"x\"", "sequence", "map".
#include "arena-format/value/input.h"
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace arena::value {

struct ValueError {
    std::string message;

    const std::string& to_string() const { return message; }
    bool operator==(const ValueError&) const = default;

    static ValueError custom(std::string message) { return { std::move(message) }; }
    // "invalid type: <found>, expected <expected>"
    static ValueError invalid_type(Input found, std::string_view expected);
    static ValueError invalid_type(std::string_view found, std::string_view expected);
    // "invalid value: <found>, expected <expected>"
    static ValueError invalid_value(std::string_view found, std::string_view expected);
    // "invalid length <count>, expected <expected>"
    static ValueError invalid_length(std::uint64_t count, std::string_view expected);
    static ValueError missing_field(std::string_view name);
    static ValueError duplicate_field(std::string_view name);
    // "unknown variant `x`, expected `a`", "... `a` or `b`", "... one of `a`, `b`, `c`".
    static ValueError unknown_variant(std::string_view name, std::span<const std::string_view> known);
};

template <typename T> using ValueResult = base::Result<T, ValueError>;

// How the messages name a value.
std::string found(Input value);
// A floating-point number as the messages write it: the shortest digits that read back the same; plain decimal for
// sizes from 0.00001 up to below 10^16 with ".0" on a whole number ("2.0"), otherwise the exponent form ("1e+16",
// "1.5e-7"); zero is "0.0". Differs from the strict reader's "floating point" text, which never uses an exponent.
std::string float_text(double value);

} // namespace arena::value
