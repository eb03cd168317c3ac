/*
 * Reads the JSON values that are not records (text, booleans, numbers, general values,
 * true-or-text and short arrays of fixed length) and writes some of them back. The record tables
 * reach these functions through the Codec of each member's type. The readers of plain strings and
 * of general values charge the thread's record room before they build anything, so a refusal comes
 * before the memory is taken. The array readers share TupleWalk: one next() for each element in
 * order, then finish(), with the first error ending the read.
 */
#include "arena-format/raw/codec.h"

#include "arena-format/json/names.h"

#include "base/json/readers.h"
#include "base/json/walk.h"

#include <cstdint>
#include <string_view>

namespace {

using arena::raw::ReadResult;
using base::json::ElementWalk;
using base::json::RawError;
using base::json::RawValue;

// Reads a tuple of fixed length from an array: each element by its reader, a failing element with its position,
// "invalid length k, expected tuple struct Name with n elements" when the array runs out, and "invalid length m,
// expected fewer elements" for elements left over.
class TupleWalk {
public:
    // The length serves the error text only; the number of next() calls decides how many elements
    // are read, so the two must agree. The name is held as a view and must outlive the walk.
    TupleWalk(const RawValue& array, std::string_view name, std::size_t length)
        : walk_(array)
        , name_(name)
        , length_(length)
    {
    }

    // Two failures are told apart: the outer result holds an element's own error, while an empty
    // optional inside it means that the array has ended. For [5] read as a NumRange, the second
    // call fails with length 1, expected tuple struct NumRange with 2 elements.
    template <typename Reader> auto next(Reader&& reader) -> ReadResult<base::json::read_type_t<Reader>>
    {
        // Taken before the step, so that it counts the elements already read.
        std::size_t position = walk_.position();
        auto item = walk_.next(reader);
        if (!item)
            return base::unexpected(item.release_error());
        if (!item->has_value())
            return base::unexpected(RawError::invalid_length(position, expected_length()));
        return std::move(**item);
    }

    // Must follow the last next(): without it [1, 2, 3] would pass as a pair and lose its third
    // element.
    base::Result<void, RawError> finish() const { return walk_.finish(); }

private:
    std::string expected_length() const
    {
        return "tuple struct " + std::string(name_) + " with " + std::to_string(length_) + " elements";
    }

    ElementWalk walk_;
    std::string_view name_;
    std::size_t length_;
};

RawError not_a_tuple(const RawValue& value, std::string_view name)
{
    return RawError::invalid_type(value, "tuple struct " + std::string(name));
}

// Gives read_integer the one-argument form that TupleWalk calls, with minus zero taken as 0.
ReadResult<std::uint32_t> read_u32(const RawValue& value)
{
    return base::json::read_integer<std::uint32_t>(value, base::json::MinusZero::is_zero);
}

} // namespace

ReadResult<std::string> arena::raw::Codec<std::string>::read(const RawValue& value)
{
    // In a read with a room, "a<b" is charged 16 bytes: 1 + 6 + 1 escaped, for two written texts.
    // A value that is not a string is charged nothing and goes on to read_text.
    if (auto charged = charge_text(value); !charged)
        return base::unexpected(charged.release_error());
    if (!value.is_string())
        return base::json::read_text(value);
    return arena::kept_text(value.string());
}

ReadResult<bool> arena::raw::Codec<bool>::read(const RawValue& value)
{
    return base::json::read_bool(value);
}

ReadResult<double> arena::raw::Codec<double>::read(const RawValue& value)
{
    return base::json::read_number(value);
}

ReadResult<std::int32_t> arena::raw::Codec<std::int32_t>::read(const RawValue& value)
{
    return base::json::read_integer<std::int32_t>(value, base::json::MinusZero::is_zero);
}

ReadResult<std::uint64_t> arena::raw::Codec<std::uint64_t>::read(const RawValue& value)
{
    return base::json::read_u64(value);
}

// The charge counts containers as well as what they hold: [1, 2] costs three times
// kept_value_bytes.
ReadResult<base::json::Value> arena::raw::Codec<base::json::Value>::read(const RawValue& value)
{
    // A member held as a general value (a recording's key lists) takes the room of its values as a kept member does.
    if (auto charged = charge_json_value(value); !charged)
        return base::unexpected(charged.release_error());
    // cut_texts works on the finished tree in place, so it is called only when there is one.
    auto read = base::json::read_json_value(value);
    if (read)
        arena::json::cut_texts(*read);
    return read;
}

// is_true tells the two forms apart, not the text: an empty string is still the text form. The
// boolean false gets its own message, since a type error would not say which boolean is accepted.
ReadResult<arena::TrueOrText> arena::raw::Codec<arena::TrueOrText>::read(const RawValue& value)
{
    if (value.is_boolean()) {
        if (!value.boolean())
            return base::unexpected(RawError::custom("false is not a value here: use true or a string"));
        return TrueOrText { .is_true = true, .text = {} };
    }
    if (value.is_string())
        return TrueOrText { .is_true = false, .text = arena::kept_text(value.string()) };
    return base::unexpected(RawError::invalid_type(value, "true or a string"));
}

arena::WriterValue arena::raw::Codec<arena::TrueOrText>::write(const TrueOrText& value)
{
    if (value.is_true)
        return WriterValue(true);
    return WriterValue(value.text);
}

ReadResult<arena::NumRange> arena::raw::Codec<arena::NumRange>::read(const RawValue& value)
{
    // Checked first because TupleWalk walks the elements of an array.
    if (!value.is_array())
        return base::unexpected(not_a_tuple(value, "NumRange"));
    TupleWalk walk(value, "NumRange", 2);
    NumRange range;
    range.first = TRY(walk.next(base::json::read_number));
    range.second = TRY(walk.next(base::json::read_number));
    TRY(walk.finish());
    return range;
}

arena::WriterValue arena::raw::Codec<arena::NumRange>::write(const NumRange& value)
{
    return WriterValue(WriterValue::Array { WriterValue(value.first), WriterValue(value.second) });
}

ReadResult<arena::PathSpan> arena::raw::Codec<arena::PathSpan>::read(const RawValue& value)
{
    if (!value.is_array())
        return base::unexpected(not_a_tuple(value, "PathSpan"));
    TupleWalk walk(value, "PathSpan", 2);
    PathSpan span;
    // Each end must fit in 32 bits, so 4294967296 is refused. The two are not compared here: [5,
    // 2] is read as it stands.
    span.first = TRY(walk.next(read_u32));
    span.second = TRY(walk.next(read_u32));
    TRY(walk.finish());
    return span;
}

arena::WriterValue arena::raw::Codec<arena::PathSpan>::write(const PathSpan& value)
{
    // Widened without loss to the unsigned 64-bit form, so that the ends are written as whole
    // numbers.
    return WriterValue(WriterValue::Array {
        WriterValue(static_cast<std::uint64_t>(value.first)), WriterValue(static_cast<std::uint64_t>(value.second)) });
}

ReadResult<arena::InputTick> arena::raw::Codec<arena::InputTick>::read(const RawValue& value)
{
    if (!value.is_array())
        return base::unexpected(not_a_tuple(value, "InputTick"));
    TupleWalk walk(value, "InputTick", 3);
    InputTick tick;
    // The tick is read as a whole number and the two values after it as doubles, in the order that
    // write puts them back.
    tick.tick = TRY(walk.next(base::json::read_u64));
    tick.first = TRY(walk.next(base::json::read_number));
    tick.second = TRY(walk.next(base::json::read_number));
    TRY(walk.finish());
    return tick;
}

arena::WriterValue arena::raw::Codec<arena::InputTick>::write(const InputTick& value)
{
    return WriterValue(
        WriterValue::Array { WriterValue(value.tick), WriterValue(value.first), WriterValue(value.second) });
}
