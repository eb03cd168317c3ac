#pragma once
// Readers of the common value types: text, boolean, numbers, fixed-width integers, lists and fixed-length arrays.
// Each takes a RawValue and gives the value or a RawError whose message names what was found and what was wanted
// ("invalid type: integer `5`, expected a string"); errors of elements carry the element's position.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/walk.h"
#include "base/result.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace base::json {

// A string, copied; anything else is refused with "a string".
Result<std::string, RawError> read_text(const RawValue& value);
// true or false; anything else is refused with "a boolean".
Result<bool, RawError> read_bool(const RawValue& value);
// Any number as the nearest double (beyond a double's range: infinity); anything else is refused with "f64".
Result<double, RawError> read_number(const RawValue& value);
// As read_number, but a number beyond a double's range is refused ("invalid value: floating point `inf`, expected
// a finite f64").
Result<double, RawError> read_finite_number(const RawValue& value);
// Any number as the nearest 32-bit float, rounded once from its text (beyond a float's range: infinity); anything
// else is refused with "f32".
Result<float, RawError> read_f32(const RawValue& value);
// Digits only, up to 18446744073709551615. A fraction, an exponent, a leading '-' (also "-0") or a larger value is
// refused as the floating point it reads as; another kind with "u64".
Result<std::uint64_t, RawError> read_u64(const RawValue& value);

// How an integer reader takes the text "-0": as the floating point -0.0 it reads as by the number rule (refused), or
// as the integer 0.
enum class MinusZero { is_float, is_zero };

// The name of an integer type in errors: "u8" ... "u64", "i8" ... "i64".
template <std::integral T> constexpr std::string_view integer_name()
{
    constexpr bool is_signed = std::is_signed_v<T>;
    switch (sizeof(T)) {
    case 1:
        return is_signed ? "i8" : "u8";
    case 2:
        return is_signed ? "i16" : "u16";
    case 4:
        return is_signed ? "i32" : "u32";
    default:
        return is_signed ? "i64" : "u64";
    }
}

namespace detail {

Result<std::int64_t, RawError> read_signed(
    const RawValue& value, std::int64_t min, std::int64_t max, std::string_view name, MinusZero minus_zero);
Result<std::uint64_t, RawError> read_unsigned(
    const RawValue& value, std::uint64_t max, std::string_view name, MinusZero minus_zero);
RawError fixed_array_refused(const RawValue& value, std::size_t length);
RawError fixed_array_short(const RawValue& value, std::size_t count, std::size_t length);
RawError tuple_refused(const RawValue& value, std::size_t size);
RawError tuple_short(const RawValue& value, std::size_t count, std::size_t size);

template <typename Tuple, typename... Readers, std::size_t... I>
Result<void, RawError> read_tuple_elements(
    const RawValue& value, Tuple& items, std::index_sequence<I...>, Readers&... readers)
{
    ElementWalk walk(value);
    Result<void, RawError> result;
    auto take = [&](auto& slot, auto& reader) {
        auto item = walk.next(reader);
        if (!item) {
            result = base::unexpected(item.release_error());
            return false;
        }
        if (!item->has_value()) {
            result = base::unexpected(tuple_short(value, walk.size(), sizeof...(I)));
            return false;
        }
        slot = std::move(**item);
        return true;
    };
    if (!(take(std::get<I>(items), readers) && ...))
        return result;
    return walk.finish();
}

} // namespace detail

// A number without fraction or exponent within T's range. Out of range (also negative for an unsigned T): "invalid
// value: integer `n`, expected u16"; a fraction, an exponent or a value beyond 64 bits: "invalid type: floating
// point `x`, expected u16"; another kind (null included): "invalid type: ..., expected u16".
template <std::integral T>
requires(!std::same_as<T, bool>) Result<T, RawError> read_integer(
    const RawValue& value, MinusZero minus_zero = MinusZero::is_float)
{
    if constexpr (std::is_signed_v<T>) {
        auto read = detail::read_signed(
            value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), integer_name<T>(), minus_zero);
        if (!read)
            return base::unexpected(read.release_error());
        return static_cast<T>(*read);
    } else {
        auto read = detail::read_unsigned(value, std::numeric_limits<T>::max(), integer_name<T>(), minus_zero);
        if (!read)
            return base::unexpected(read.release_error());
        return static_cast<T>(*read);
    }
}

// Plain-function forms of read_integer, for reader tables.
template <std::integral T> Result<T, RawError> read_int(const RawValue& value)
{
    return read_integer<T>(value);
}

// For formats whose integers are plain whole numbers, where "-0" is the integer 0 like "0"; a fraction, an exponent
// or a value out of range is refused as by read_integer.
template <std::integral T> Result<T, RawError> read_whole_number(const RawValue& value)
{
    return read_integer<T>(value, MinusZero::is_zero);
}

// Elements of an array read in order, the first at `first_position` of the array; the first failing element ends the
// reading with its position on the path.
template <typename Reader>
Result<std::vector<read_type_t<Reader>>, RawError> read_elements(
    std::span<const RawValue> elements, std::size_t first_position, Reader&& reader)
{
    using T = read_type_t<Reader>;
    // Room for at most 1 MiB of elements up front: an element of the text may be two bytes while a read one is large,
    // so room for all of them before any has been read would let a short text ask for a great deal of memory.
    constexpr std::size_t most_reserved = std::max<std::size_t>((std::size_t { 1 } << 20) / sizeof(T), 1);
    std::vector<T> list;
    list.reserve(std::min(elements.size(), most_reserved));
    std::size_t position = first_position;
    for (const RawValue& element : elements) {
        auto item = reader(element);
        if (!item)
            return base::unexpected(std::move(item.error()).in_element(position).at(element.offset()));
        list.push_back(item.release_value());
        ++position;
    }
    return list;
}

// An array read element by element in order; anything else is refused with `expected`. The first failing element
// ends the reading with its position on the path.
template <typename Reader>
Result<std::vector<read_type_t<Reader>>, RawError> read_list(
    const RawValue& value, Reader&& reader, std::string_view expected = "a sequence")
{
    if (!value.is_array())
        return base::unexpected(RawError::invalid_type(value, expected));
    return read_elements(value.elements(), 0, reader);
}

// An array of exactly N elements ("an array of length N"): fewer give "invalid length <count>, expected an array of
// length N"; more give "invalid length <count>, expected fewer elements" once the first N have read.
template <std::size_t N, typename Reader>
Result<std::array<read_type_t<Reader>, N>, RawError> read_fixed_array(const RawValue& value, Reader&& reader)
{
    if (!value.is_array())
        return base::unexpected(detail::fixed_array_refused(value, N));
    ElementWalk walk(value);
    std::array<read_type_t<Reader>, N> items {};
    for (std::size_t i = 0; i < N; ++i) {
        auto item = walk.next(reader);
        if (!item)
            return base::unexpected(item.release_error());
        if (!item->has_value())
            return base::unexpected(detail::fixed_array_short(value, i, N));
        items[i] = std::move(**item);
    }
    auto finished = walk.finish();
    if (!finished)
        return base::unexpected(finished.release_error());
    return items;
}

// A positional array of exactly one element per reader, each element read by its reader in order ("a tuple of size
// N"): fewer give "invalid length <count>, expected a tuple of size N" once the elements there have read; more give
// "invalid length <count>, expected fewer elements".
//     auto [tick, player] = TRY(read_tuple(value, read_int<std::uint32_t>, read_u64));
template <typename... Readers>
Result<std::tuple<read_type_t<Readers>...>, RawError> read_tuple(const RawValue& value, Readers&&... readers)
{
    if (!value.is_array())
        return base::unexpected(detail::tuple_refused(value, sizeof...(Readers)));
    std::tuple<read_type_t<Readers>...> items {};
    auto read = detail::read_tuple_elements(value, items, std::index_sequence_for<Readers...> {}, readers...);
    if (!read)
        return base::unexpected(read.release_error());
    return items;
}

// Exactly N numbers as doubles.
template <std::size_t N> Result<std::array<double, N>, RawError> read_number_array(const RawValue& value)
{
    return read_fixed_array<N>(value, read_number);
}

// A list of texts.
Result<std::vector<std::string>, RawError> read_text_list(const RawValue& value);

} // namespace base::json
