/*
 * Turns parsed JSON values into typed ones, giving either the value or the first error met. A
 * reader that accepts only certain kinds tests the kind before it touches the content, because the
 * accessors of Input may be called only for the matching kind. The integer readers share one range
 * check, the fixed-length tuples share a cursor that reads elements through the element type's own
 * reader, and enumerations are matched by name against a table of variants. Errors travel upwards
 * unchanged, so the order of the tests decides which message comes out.
 */
#include "arena-format/value/codec.h"

#include "arena-format/json/names.h"

#include <fmt/format.h>

#include <limits>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using arena::value::Input;
using arena::value::Kind;
using arena::value::ValueError;
using arena::value::ValueResult;

// An integer of [min, max]: an integer outside it is an invalid value, a floating-point number an invalid type.
template <typename T> ValueResult<T> read_integer(Input value, std::string_view name)
{
    if (value.kind() != Kind::number)
        return base::unexpected(ValueError::invalid_type(value, name));
    auto number = value.number();
    if (const auto* u = std::get_if<std::uint64_t>(&number)) {
        // Non-negative integers arrive as uint64_t, so this is the one upper bound check. For
        // int32_t, 2147483647 is accepted and 2147483648 fails with "invalid value: integer
        // `2147483648`, expected i32".
        if (*u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return base::unexpected(ValueError::invalid_value(fmt::format("integer `{}`", *u), name));
        return static_cast<T>(*u);
    }
    if (const auto* i = std::get_if<std::int64_t>(&number)) {
        // The signed alternative stands for negative integers, so an unsigned T refuses it
        // outright. Deciding this at compile time also keeps the lower bound comparison out of the
        // unsigned versions.
        if constexpr (std::is_unsigned_v<T>) {
            return base::unexpected(ValueError::invalid_value(fmt::format("integer `{}`", *i), name));
        } else {
            // No upper check is needed for a negative number. For int32_t, -2147483648 is accepted
            // and -2147483649 refused.
            if (*i < static_cast<std::int64_t>(std::numeric_limits<T>::min()))
                return base::unexpected(ValueError::invalid_value(fmt::format("integer `{}`", *i), name));
            return static_cast<T>(*i);
        }
    }
    return base::unexpected(ValueError::invalid_type(value, name));
}

// Reads the elements of a tuple record in order while the array has them: "invalid length i, expected tuple struct
// <name> with <n> elements" when it ends early, "invalid length n, expected fewer elements in array" for more.
class TupleWalk {
public:
    // `array` must already be known to be an array, since size() and element() do not test for it.
    // `name` is kept as a view, so its text must outlive the walk; the readers below pass
    // literals.
    TupleWalk(Input array, std::string_view name, std::size_t length)
        : array_(array)
        , name_(name)
        , length_(length)
    {
    }

    template <typename T> ValueResult<T> next()
    {
        // position_ is also the number of elements read so far, hence the length to report: [5]
        // read as a NumRange gives "invalid length 1, expected tuple struct NumRange with 2
        // elements".
        if (position_ == array_.size())
            return base::unexpected(arena::value::detail::short_array(
                position_, fmt::format("tuple struct {} with {} elements", name_, length_)));
        // The position moves on even when the element fails to read, so a walk must not be
        // continued after an error; the readers below return at once.
        return arena::value::Codec<T>::read(array_.element(position_++));
    }

    // To be called after the last next(). It finds surplus elements only, as next() has already
    // reported missing ones: [1, 2, 3] as a NumRange gives "invalid length 3, expected fewer
    // elements in array".
    ValueResult<void> finish() const
    {
        if (array_.size() > length_)
            return base::unexpected(arena::value::detail::long_array(array_.size()));
        return {};
    }

private:
    Input array_;
    std::string_view name_;
    std::size_t length_;
    std::size_t position_ = 0;
};

// Has to succeed before a TupleWalk uses the value: on another kind, size() or element() would
// reach for an array that is not there.
ValueResult<void> tuple_kind(Input value, std::string_view name)
{
    if (value.kind() != Kind::array)
        return base::unexpected(ValueError::invalid_type(value, fmt::format("tuple struct {}", name)));
    return {};
}

ValueError unknown_variant(std::string_view name, std::span<const base::json::EnumVariant> variants)
{
    // The error builder takes bare names, so they are gathered from the table first. The views
    // borrow the table's text and are needed only until the message is built.
    std::vector<std::string_view> names;
    names.reserve(variants.size());
    for (const auto& variant : variants)
        names.push_back(variant.name);
    return ValueError::unknown_variant(name, names);
}

} // namespace

ValueError arena::value::detail::short_array(std::size_t count, std::string_view expected)
{
    return ValueError::invalid_length(count, expected);
}

ValueError arena::value::detail::long_array(std::size_t count)
{
    return ValueError::invalid_length(count, "fewer elements in array");
}

ValueResult<std::string> arena::value::Codec<std::string>::read(Input value)
{
    if (value.kind() != Kind::string)
        return base::unexpected(ValueError::invalid_type(value, "a string"));
    return arena::kept_text(value.string());
}

ValueResult<base::json::Value> arena::value::Codec<base::json::Value>::read(Input value)
{
    // The cutting works on this copy, so the input stays as it was.
    base::json::Value read = value.to_json();
    arena::json::cut_texts(read);
    return read;
}

ValueResult<bool> arena::value::Codec<bool>::read(Input value)
{
    if (value.kind() != Kind::boolean)
        return base::unexpected(ValueError::invalid_type(value, "a boolean"));
    return value.boolean();
}

ValueResult<double> arena::value::Codec<double>::read(Input value)
{
    if (value.kind() != Kind::number)
        return base::unexpected(ValueError::invalid_type(value, "f64"));
    // Integers above 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    return std::visit([](auto number) { return static_cast<double>(number); }, value.number());
}

ValueResult<std::int32_t> arena::value::Codec<std::int32_t>::read(Input value)
{
    return read_integer<std::int32_t>(value, "i32");
}

ValueResult<std::uint32_t> arena::value::Codec<std::uint32_t>::read(Input value)
{
    return read_integer<std::uint32_t>(value, "u32");
}

ValueResult<std::uint64_t> arena::value::Codec<std::uint64_t>::read(Input value)
{
    return read_integer<std::uint64_t>(value, "u64");
}

ValueResult<arena::TrueOrText> arena::value::Codec<arena::TrueOrText>::read(Input value)
{
    switch (value.kind()) {
    case Kind::boolean:
        if (!value.boolean())
            return base::unexpected(ValueError::custom("false is not a value here: use true or a string"));
        return TrueOrText { .is_true = true, .text = {} };
    case Kind::string:
        return TrueOrText { .is_true = false, .text = arena::kept_text(value.string()) };
    default:
        return base::unexpected(ValueError::invalid_type(value, "true or a string"));
    }
}

ValueResult<arena::NumRange> arena::value::Codec<arena::NumRange>::read(Input value)
{
    TRY(tuple_kind(value, "NumRange"));
    TupleWalk walk(value, "NumRange", 2);
    NumRange range;
    // Elements are read in order and surplus is judged last, so [1, "x", 3] fails for the string
    // in second place and not for its length.
    range.first = TRY(walk.next<double>());
    range.second = TRY(walk.next<double>());
    TRY(walk.finish());
    return range;
}

ValueResult<arena::PathSpan> arena::value::Codec<arena::PathSpan>::read(Input value)
{
    TRY(tuple_kind(value, "PathSpan"));
    TupleWalk walk(value, "PathSpan", 2);
    PathSpan span;
    span.first = TRY(walk.next<std::uint32_t>());
    span.second = TRY(walk.next<std::uint32_t>());
    TRY(walk.finish());
    return span;
}

ValueResult<arena::InputTick> arena::value::Codec<arena::InputTick>::read(Input value)
{
    TRY(tuple_kind(value, "InputTick"));
    TupleWalk walk(value, "InputTick", 3);
    InputTick tick;
    // The tick goes through the integer reader, unlike the two numbers after it: 3.0 or -1 is
    // refused here, while both would be accepted as `first`.
    tick.tick = TRY(walk.next<std::uint64_t>());
    tick.first = TRY(walk.next<double>());
    tick.second = TRY(walk.next<double>());
    TRY(walk.finish());
    return tick;
}

ValueResult<arena::value::VariantChoice> arena::value::read_variant_choice(
    Input value, std::span<const base::json::EnumVariant> variants)
{
    std::string_view name;
    // Stays empty for the string form, which lets a caller tell "a" from {"a": null}.
    std::optional<Input> data;
    switch (value.kind()) {
    case Kind::string:
        name = value.string();
        break;
    case Kind::object:
        // The size is judged before any name is looked at.
        if (value.size() != 1)
            return base::unexpected(ValueError::invalid_value("map", "map with a single key"));
        // Exactly one member exists here. A tree that holds the same name twice has size 2 and has
        // been refused above.
        name = value.member_name(0);
        data = value.member_value(0);
        break;
    default:
        return base::unexpected(ValueError::invalid_type(value, "string or map"));
    }
    // Names must match exactly, case included. The index found is the result, and Codec<E> casts
    // it straight to the enumeration, so the order of a variant table must follow the enumerators'
    // values.
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].name == name)
            return VariantChoice { .variant = i, .data = data };
    }
    return base::unexpected(unknown_variant(name, variants));
}

ValueResult<std::size_t> arena::value::read_unit_variant(Input value, std::span<const base::json::EnumVariant> variants)
{
    auto choice = TRY(read_variant_choice(value, variants));
    // An unknown name has already been reported, whatever its data. "a" and {"a": null} both pass,
    // while {"a": 1} fails with "invalid type: integer `1`, expected unit".
    if (choice.data && !choice.data->is_null())
        return base::unexpected(ValueError::invalid_type(*choice.data, "unit"));
    return choice.variant;
}
