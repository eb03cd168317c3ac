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
#include <utility>
#include <variant>
#include <vector>

namespace web::forms {

// Decoded (key, value) pairs in input order.
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A field whose key must be present (its value may be empty).
template <typename Record>
struct Required {
    std::string Record::*member;
};

template <typename Record>
struct Field {
    using Member = std::variant<std::string Record::*, std::optional<std::string> Record::*, Required<Record>,
                                std::uint64_t Record::*, std::int32_t Record::*>;
    std::string_view name;
    Member member;
    // A second key that also names this field; failures still use `name`.
    std::string_view alias = {};
};

// "cannot parse integer from empty string", "invalid digit found in string", "number too large to fit in target
// type" or "number too small to fit in target type".
enum class NumberError { Empty, InvalidDigit, TooLarge, TooSmall };
std::string_view to_string(NumberError error);

// An optional "+" and decimal digits within 0..2^64-1.
base::Result<std::uint64_t, NumberError> parse_unsigned(std::string_view text);
// An optional "+" or "-" and decimal digits within -2^31..2^31-1.
base::Result<std::int32_t, NumberError> parse_signed(std::string_view text);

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
        std::optional<NumberError> failure;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, std::string Record::*>) {
                    record.*member = value;
                } else if constexpr (std::is_same_v<M, std::optional<std::string> Record::*>) {
                    record.*member = value;
                } else if constexpr (std::is_same_v<M, Required<Record>>) {
                    record.*(member.member) = value;
                } else if constexpr (std::is_same_v<M, std::uint64_t Record::*>) {
                    auto number = parse_unsigned(value);
                    if (number)
                        record.*member = *number;
                    else
                        failure = number.error();
                } else {
                    auto number = parse_signed(value);
                    if (number)
                        record.*member = *number;
                    else
                        failure = number.error();
                }
            },
            field.member);
        if (failure)
            return base::unexpected(std::string(field.name) + ": " + std::string(to_string(*failure)));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!seen[i] && std::holds_alternative<Required<Record>>(fields[i].member))
            return base::unexpected("missing field `" + std::string(fields[i].name) + "`");
    }
    return record;
}

} // namespace web::forms
