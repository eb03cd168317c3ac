#pragma once
// The second back-end of the arena's record tables: each value type read from a parsed JSON value (value/input.h)
// with this path's wording and no member path. Codec<T> has one static operation:
//
//     ValueResult<T> read(Input);   // the first error, its message alone
//
// Records use the primary template, defined beside the strict one in raw/record_table.h from the same member
// tables; the specialisations here cover the scalar, list and array types and the few types whose reading differs
// from a plain record: V3 (also three numbers in an array), steps, recordings (checked) and event actions (parsed).
#include "arena-format/enums.h"
#include "arena-format/raw/record_room.h"
#include "arena-format/value/error.h"
#include "arena-format/value/input.h"
#include "arena-format/values.h"

#include "base/json/enum_reader.h"
#include "base/json/value.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace arena {
struct EventAction;
struct FramesJson;
struct Step;
} // namespace arena

namespace arena::value {

template <typename T> struct Codec {
    static ValueResult<T> read(Input value);
};

// A string, copied; "a string".
template <> struct Codec<std::string> {
    static ValueResult<std::string> read(Input value);
};

// true or false; "a boolean".
template <> struct Codec<bool> {
    static ValueResult<bool> read(Input value);
};

// Any number, an integer as the nearest double; "f64".
template <> struct Codec<double> {
    static ValueResult<double> read(Input value);
};

// An integer of the range; an integer outside it is an invalid value, a floating-point number (2.0 included) an
// invalid type; "i32".
template <> struct Codec<std::int32_t> {
    static ValueResult<std::int32_t> read(Input value);
};

// As i32, for "u32".
template <> struct Codec<std::uint32_t> {
    static ValueResult<std::uint32_t> read(Input value);
};

// A non-negative integer; a negative one is an invalid value; "u64".
template <> struct Codec<std::uint64_t> {
    static ValueResult<std::uint64_t> read(Input value);
};

// Any value, copied as free JSON.
template <> struct Codec<base::json::Value> {
    static ValueResult<base::json::Value> read(Input value);
};

// true or a text; false fails with "false is not a value here: use true or a string", other kinds with "true or a
// string".
template <> struct Codec<TrueOrText> {
    static ValueResult<TrueOrText> read(Input value);
};

// Two numbers in an array ("tuple struct NumRange").
template <> struct Codec<NumRange> {
    static ValueResult<NumRange> read(Input value);
};

// Two unsigned 32-bit integers in an array ("tuple struct PathSpan").
template <> struct Codec<PathSpan> {
    static ValueResult<PathSpan> read(Input value);
};

// An unsigned 64-bit integer and two numbers in an array ("tuple struct InputTick").
template <> struct Codec<InputTick> {
    static ValueResult<InputTick> read(Input value);
};

// An object with X, Y and Z (other members dropped), or an array of exactly three numbers; "struct V3".
template <> struct Codec<V3> {
    static ValueResult<V3> read(Input value);
};

// The variant an enumeration value names: a string, or an object of exactly one member whose name names the variant
// and whose value is the variant's data; `data` is none for the string form.
struct VariantChoice {
    std::size_t variant = 0;
    std::optional<Input> data;
};
ValueResult<VariantChoice> read_variant_choice(Input value, std::span<const base::json::EnumVariant> variants);
// The same for an enumeration without data: the object form's value must be null ("unit").
ValueResult<std::size_t> read_unit_variant(Input value, std::span<const base::json::EnumVariant> variants);

template <typename E>
requires std::is_enum_v<E>
struct Codec<E> {
    static ValueResult<E> read(Input value)
    {
        auto variant = read_unit_variant(value, EnumNames<E>::variants);
        if (!variant)
            return base::unexpected(variant.release_error());
        return static_cast<E>(*variant);
    }
};

namespace detail {

// Lists reserve at most this many bytes ahead, however long the array says it is.
inline constexpr std::size_t max_reserved_bytes = 1 << 20;

ValueError short_array(std::size_t count, std::string_view expected);
ValueError long_array(std::size_t count);

} // namespace detail

// Exactly N numbers in an array ("an array of length N").
template <std::size_t N> struct Codec<std::array<double, N>> {
    static ValueResult<std::array<double, N>> read(Input value)
    {
        static const std::string length = "an array of length " + std::to_string(N);
        if (value.kind() != Kind::array)
            return base::unexpected(ValueError::invalid_type(value, length));
        std::array<double, N> numbers {};
        std::size_t count = value.size();
        for (std::size_t i = 0; i < N; ++i) {
            if (i == count)
                return base::unexpected(detail::short_array(i, length));
            numbers[i] = TRY(Codec<double>::read(value.element(i)));
        }
        if (count > N)
            return base::unexpected(detail::long_array(count));
        return numbers;
    }
};

// An array read element by element; the first failing element's error unchanged; "a sequence".
template <typename T> struct Codec<std::vector<T>> {
    static ValueResult<std::vector<T>> read(Input value)
    {
        if (value.kind() != Kind::array)
            return base::unexpected(ValueError::invalid_type(value, "a sequence"));
        std::size_t count = value.size();
        if (auto charged = raw::charge_records(count, sizeof(T)); !charged)
            return base::unexpected(ValueError::custom(charged.error().to_string()));
        std::vector<T> list;
        list.reserve(std::min(count, detail::max_reserved_bytes / sizeof(T)));
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(TRY(Codec<T>::read(value.element(i))));
        return list;
    }
};

// A step: an object of one member named after its kind, holding the step's data; the string form fails with
// "invalid type: unit variant, expected newtype variant".
template <> struct Codec<Step> {
    static ValueResult<Step> read(Input value);
};

// A recording, read as its record and then checked; a refused check's text becomes the message.
template <> struct Codec<FramesJson> {
    static ValueResult<FramesJson> read(Input value);
};

// An event action: its object read as ActionJson, then parsed; a refused parse's text becomes the message.
template <> struct Codec<EventAction> {
    static ValueResult<EventAction> read(Input value);
};

} // namespace arena::value
