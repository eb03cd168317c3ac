#pragma once
// Reading enumerations: a value is a string naming a variant, or an object of exactly one member whose name names
// the variant and whose value is the variant's content (null for a variant without content). Names match byte for
// byte; an enumeration may name a catch-all variant that takes every unknown name.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace base::json {

struct EnumVariant {
    std::string_view name;
    bool has_content = false;
};

// The variant a value names, and for the object form the member that holds its content.
struct EnumChoice {
    std::size_t variant = 0;
    const RawMember* content = nullptr; // null for the string form
};

// The variant named by `value`, by these rules:
// - a string names a variant without content; a variant with content named so fails with "invalid type: unit
//   variant, expected newtype variant";
// - an object of exactly one member names the variant by the member's name; for a variant without content the
//   member's value must be null ("invalid type: ..., expected null", with the member's name on the path);
// - an unknown name gives the catch-all variant when there is one, else "unknown variant `x`, expected ...";
// - an object of another size fails with "invalid value: map, expected an object with exactly one key";
// - any other value fails with "invalid type: ..., expected a string or an object with one key" (numbers
//   described as floating point).
Result<EnumChoice, RawError> visit_enum_value(
    const RawValue& value, std::span<const EnumVariant> variants, std::optional<std::size_t> catch_all = std::nullopt);

// The content of a variant chosen in the object form, read by `reader`; a failure carries the member's name.
template <typename Reader>
auto read_enum_content(const EnumChoice& choice, Reader&& reader) -> std::invoke_result_t<Reader, const RawValue&>
{
    auto value = std::forward<Reader>(reader)(choice.content->value);
    if (!value)
        return base::unexpected(
            std::move(value.error()).in_member(choice.content->name()).at(choice.content->value.offset()));
    return value;
}

// An enumeration without content whose variants are listed in the order of E's values (0, 1, ...).
template <typename E>
Result<E, RawError> read_enum(
    const RawValue& value, std::span<const EnumVariant> variants, std::optional<E> catch_all = std::nullopt)
{
    std::optional<std::size_t> catch_all_index;
    if (catch_all)
        catch_all_index = static_cast<std::size_t>(*catch_all);
    auto choice = visit_enum_value(value, variants, catch_all_index);
    if (!choice)
        return base::unexpected(choice.release_error());
    return static_cast<E>(choice->variant);
}

// The name of an enumeration value listed as for read_enum.
template <typename E> std::string_view enum_name(E value, std::span<const EnumVariant> variants)
{
    return variants[static_cast<std::size_t>(value)].name;
}

} // namespace base::json
