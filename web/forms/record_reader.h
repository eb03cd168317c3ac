#pragma once
// Reading of form bodies and queries into fixed records: each record lists its fields (name, kind, member), and
// one reader applies the same rules to all of them: unknown keys are skipped, a repeated field is refused,
// absent fields take their defaults, numbers are read strictly, and the first failure ends the reading.
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace web::forms {

// Decoded (key, value) pairs in input order.
using Pairs = std::vector<std::pair<std::string, std::string>>;

// "cannot parse integer from empty string", "invalid digit found in string", "number too large to fit in target
// type" or "number too small to fit in target type".
enum class NumberError { Empty, InvalidDigit, TooLarge, TooSmall };
std::string_view to_string(NumberError error);

// An optional "+" and decimal digits within 0..2^64-1.
base::Result<std::uint64_t, NumberError> parse_unsigned(std::string_view text);
// An optional "+" or "-" and decimal digits within -2^31..2^31-1.
base::Result<std::int32_t, NumberError> parse_signed(std::string_view text);

namespace detail {
template <typename M>
struct MemberOf;
template <typename C, typename T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};
} // namespace detail

// Takes a value into the member by the member's kind: text and optional text as they are, numbers strictly.
template <auto Member>
std::optional<NumberError> assign(typename detail::MemberOf<decltype(Member)>::Class& record, const std::string& value)
{
    using T = typename detail::MemberOf<decltype(Member)>::Type;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        record.*Member = value;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        auto number = parse_unsigned(value);
        if (!number)
            return number.error();
        record.*Member = *number;
        return std::nullopt;
    } else {
        static_assert(std::is_same_v<T, std::int32_t>, "a field is text, optional text, u64 or i32");
        auto number = parse_signed(value);
        if (!number)
            return number.error();
        record.*Member = *number;
        return std::nullopt;
    }
}

enum class Presence { Optional, Required };

template <typename Record>
struct Field {
    std::string_view name;
    std::optional<NumberError> (*take)(Record&, const std::string&);
    // A required field's key must be sent (its value may be empty).
    Presence presence = Presence::Optional;
    // A second key that also names this field; failures still use `name`.
    std::string_view alias = {};
};

// Fills a record from pairs by its field table. The failure texts: "duplicate field `<name>`", "missing field
// `<name>`" and "<name>: <number error>".
template <typename Record>
base::Result<Record, std::string> read_record(const Pairs& pairs, std::span<const Field<Record>> fields)
{
    Record record{};
    std::vector<bool> seen(fields.size(), false);
    for (const auto& [key, value] : pairs) {
        std::size_t index = 0;
        while (index < fields.size() && fields[index].name != key &&
               (fields[index].alias.empty() || fields[index].alias != key))
            ++index;
        if (index == fields.size())
            continue;
        const Field<Record>& field = fields[index];
        if (seen[index])
            return base::unexpected("duplicate field `" + std::string(field.name) + "`");
        seen[index] = true;
        if (auto failure = field.take(record, value))
            return base::unexpected(std::string(field.name) + ": " + std::string(to_string(*failure)));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!seen[i] && fields[i].presence == Presence::Required)
            return base::unexpected("missing field `" + std::string(fields[i].name) + "`");
    }
    return record;
}

} // namespace web::forms
