#pragma once
// How each value type of the arena document is read from the strict reader's tree and written into the writer's
// value tree. Codec<T> has two static operations:
//
//     base::Result<T, RawError> read(const RawValue&);   // the first error, with the path below the value
//     WriterValue write(const T&);                       // infallible
//
// Records (every type with a member table, see record_table.h) use the primary template, whose operations are
// defined beside each record's table; the specialisations here cover the scalar and list types.
#include "arena-format/enums.h"
#include "arena-format/values.h"
#include "arena-format/writer_value.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/readers.h"
#include "base/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace arena {
struct EventAction;
struct FramesJson;
struct Step;
} // namespace arena

namespace arena::raw {

using base::json::RawError;
using base::json::RawValue;

template <typename T> using ReadResult = base::Result<T, RawError>;

// Records: read by their member table, written as an object of their members in table order, then their kept
// members.
template <typename T> struct Codec {
    static ReadResult<T> read(const RawValue& value);
    static WriterValue write(const T& value);
};

// A string, copied; refused with "a string".
template <> struct Codec<std::string> {
    static ReadResult<std::string> read(const RawValue& value);
    static WriterValue write(const std::string& value) { return WriterValue(value); }
};

// true or false; refused with "a boolean".
template <> struct Codec<bool> {
    static ReadResult<bool> read(const RawValue& value);
    static WriterValue write(bool value) { return WriterValue(value); }
};

// Any number as the nearest double (beyond a double's range: infinity); refused with "f64".
template <> struct Codec<double> {
    static ReadResult<double> read(const RawValue& value);
    static WriterValue write(double value) { return WriterValue(value); }
};

// A whole number within -2147483648..2147483647, "-0" reading as 0; "i32".
template <> struct Codec<std::int32_t> {
    static ReadResult<std::int32_t> read(const RawValue& value);
    static WriterValue write(std::int32_t value) { return WriterValue(static_cast<std::int64_t>(value)); }
};

// Digits only, up to 18446744073709551615; "u64".
template <> struct Codec<std::uint64_t> {
    static ReadResult<std::uint64_t> read(const RawValue& value);
    static WriterValue write(std::uint64_t value) { return WriterValue(value); }
};

// Any value, as free JSON (base/json/value.h): written with every object member free.
template <> struct Codec<base::json::Value> {
    static ReadResult<base::json::Value> read(const RawValue& value);
    static WriterValue write(const base::json::Value& value) { return from_json(value); }
};

// True or a text; false fails with "false is not a value here: use true or a string", other kinds with "true or a
// string".
template <> struct Codec<TrueOrText> {
    static ReadResult<TrueOrText> read(const RawValue& value);
    static WriterValue write(const TrueOrText& value);
};

// [first, second] of two numbers ("tuple struct NumRange").
template <> struct Codec<NumRange> {
    static ReadResult<NumRange> read(const RawValue& value);
    static WriterValue write(const NumRange& value);
};

// [first, second] of two unsigned 32-bit integers ("tuple struct PathSpan").
template <> struct Codec<PathSpan> {
    static ReadResult<PathSpan> read(const RawValue& value);
    static WriterValue write(const PathSpan& value);
};

// [tick, first, second]: an unsigned 64-bit integer and two numbers ("tuple struct InputTick").
template <> struct Codec<InputTick> {
    static ReadResult<InputTick> read(const RawValue& value);
    static WriterValue write(const InputTick& value);
};

// An enumeration: a variant's name, or an object of one member named after it whose value is null.
template <typename E>
requires std::is_enum_v<E>
struct Codec<E> {
    static ReadResult<E> read(const RawValue& value) { return base::json::read_enum<E>(value, EnumNames<E>::variants); }
    static WriterValue write(E value) { return WriterValue(enum_name(value)); }
};

// Exactly N numbers ("an array of length N").
template <std::size_t N> struct Codec<std::array<double, N>> {
    static ReadResult<std::array<double, N>> read(const RawValue& value)
    {
        return base::json::read_number_array<N>(value);
    }
    static WriterValue write(const std::array<double, N>& value)
    {
        WriterValue::Array out;
        out.reserve(N);
        for (double number : value)
            out.emplace_back(number);
        return WriterValue(std::move(out));
    }
};

// An array read element by element; anything else is refused with "a sequence", a failing element carries its
// position.
template <typename T> struct Codec<std::vector<T>> {
    static ReadResult<std::vector<T>> read(const RawValue& value)
    {
        return base::json::read_list(value, &Codec<T>::read);
    }
    static WriterValue write(const std::vector<T>& list)
    {
        WriterValue::Array out;
        out.reserve(list.size());
        for (const T& item : list)
            out.push_back(Codec<T>::write(item));
        return WriterValue(std::move(out));
    }
};

// A step: an object of one member named after the step's kind, holding the step's data.
template <> struct Codec<Step> {
    static ReadResult<Step> read(const RawValue& value);
    static WriterValue write(const Step& value);
};

// A recording, read as its record and then checked (recording/check_frames.h); a refused check gives an error whose
// message is the check's text, with an empty path.
template <> struct Codec<FramesJson> {
    static ReadResult<FramesJson> read(const RawValue& value);
    static WriterValue write(const FramesJson& value);
};

// An event action: its object read as ActionJson, then parsed (events/parse_action.h); a refused parse gives an
// error whose message is the parser's text, with an empty path.
template <> struct Codec<EventAction> {
    static ReadResult<EventAction> read(const RawValue& value);
    static WriterValue write(const EventAction& value);
};

} // namespace arena::raw
