#pragma once
// How each value type of the arena document is read from the strict reader's tree and written into the writer's
// value tree. Codec<T> has two static operations:
//
//     base::Result<T, RawError> read(const RawValue&);   // the first error, with the path below the value
//     WriterValue write(const T&);                       // infallible
//
// Records (every type with a member table, see record_table.h) use the primary template, whose operations are
// defined beside each record's table; the specialisations here cover the scalar and list types. pretty_value writes
// the pretty text of any of them as doc::write_pretty(Codec<T>::write(value), ...) would, without the tree.
#include "arena-format/doc/pretty_object.h"
#include "arena-format/doc/pretty_text.h"
#include "arena-format/enums.h"
#include "arena-format/raw/record_room.h"
#include "arena-format/raw/side_work.h"
#include "arena-format/values.h"
#include "arena-format/writer_value.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/readers.h"
#include "base/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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
    // The pretty text of write(value) guided by `guide`, written straight from the record.
    static doc::PrettyResult pretty(const T& value, const RawValue* guide, std::size_t depth, std::string& out);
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
        std::vector<side::Piece> pieces = side::cut(value);
        // Read in pieces, the list is made twice over: each piece's, then the whole one they are moved into.
        if (value.is_array()) {
            if (auto charged = charge_records(value, sizeof(T) * (pieces.size() < 2 ? 1 : 2)); !charged)
                return base::unexpected(charged.release_error());
        }
        if (pieces.size() < 2)
            return base::json::read_list(value, &Codec<T>::read);
        auto elements = value.elements();
        std::vector<std::optional<ReadResult<std::vector<T>>>> parts(pieces.size());
        side::run_pieces(pieces.size(), [&](std::size_t p) {
            parts[p] = base::json::read_elements(
                elements.subspan(pieces[p].begin, pieces[p].end - pieces[p].begin), pieces[p].begin, &Codec<T>::read);
        });
        std::vector<T> list;
        list.reserve(elements.size());
        for (std::optional<ReadResult<std::vector<T>>>& part : parts) {
            if (!*part)
                return base::unexpected(part->release_error());
            for (T& item : **part)
                list.push_back(std::move(item));
        }
        return list;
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
    static doc::PrettyResult pretty(const FramesJson& value, const RawValue* guide, std::size_t depth, std::string& out);
};

// An event action: its object read as ActionJson, then parsed (events/parse_action.h); a refused parse gives an
// error whose message is the parser's text, with an empty path.
template <> struct Codec<EventAction> {
    static ReadResult<EventAction> read(const RawValue& value);
    static WriterValue write(const EventAction& value);
};

namespace detail {

template <typename T> struct IsList : std::false_type { };
template <typename T> struct IsList<std::vector<T>> : std::true_type { };
template <std::size_t N> struct IsList<std::array<double, N>> : std::true_type { };
template <typename T> struct IsVector : std::false_type { };
template <typename T> struct IsVector<std::vector<T>> : std::true_type { };

} // namespace detail

template <typename T>
doc::PrettyResult pretty_value(const T& value, const RawValue* guide, std::size_t depth, std::string& out);

namespace detail {

// A long list written in pieces, the first straight after the opening bracket, each other one into a text of its own,
// the texts then joined in order: the first piece's text is not copied again, nor made in fresh memory.
template <typename T>
doc::PrettyResult pretty_list_in_pieces(const std::vector<T>& list, const RawValue& guide, std::size_t depth,
    std::string& out, const std::vector<side::Piece>& pieces)
{
    auto elements = guide.elements();
    std::vector<std::string> texts(pieces.size());
    std::vector<doc::PrettyResult> written(pieces.size());
    out.push_back('[');
    side::run_pieces(pieces.size(), [&](std::size_t p) {
        const side::Piece& piece = pieces[p];
        std::string& text = p == 0 ? out : texts[p];
        if (p > 0 && piece.end > piece.begin) {
            std::size_t span = elements[piece.end - 1].end_offset() - elements[piece.begin].offset();
            text.reserve(span + span / 4 + 64);
        }
        written[p] = doc::write_pretty_elements(piece.begin, piece.end, depth, text,
            [&](std::size_t i) { return pretty_value(list[i], &elements[i], depth + 1, text); });
    });
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (!written[p])
            return written[p];
        if (p > 0)
            out += texts[p];
    }
    if (!list.empty())
        doc::new_line(depth, out);
    out.push_back(']');
    return {};
}

} // namespace detail

// Appends the pretty text of Codec<T>::write(value) guided by `guide` at `depth`: scalars and lists directly,
// records through their tables, the other kinds through their tree. Fails only for a number that is not finite.
template <typename T>
doc::PrettyResult pretty_value(const T& value, const RawValue* guide, std::size_t depth, std::string& out)
{
    if constexpr (std::is_same_v<T, double>) {
        return doc::write_pretty_number(value, guide, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
        return {};
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        doc::write_pretty_integer(static_cast<std::int64_t>(value), out);
        return {};
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        doc::write_pretty_integer(value, out);
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        doc::write_pretty_string(value, out);
        return {};
    } else if constexpr (std::is_enum_v<T>) {
        doc::write_pretty_string(enum_name(value), out);
        return {};
    } else if constexpr (detail::IsList<T>::value) {
        // A list read from the guide has one guide element per element; only such a list is cut by its guide.
        if constexpr (detail::IsVector<T>::value) {
            if (guide != nullptr && guide->is_array() && guide->elements().size() == value.size()) {
                std::vector<side::Piece> pieces = side::cut(*guide);
                if (pieces.size() > 1)
                    return detail::pretty_list_in_pieces(value, *guide, depth, out, pieces);
            }
        }
        return doc::write_pretty_array(value.size(), depth, out, [&](std::size_t i) {
            return pretty_value(value[i], doc::element_guide(guide, i), depth + 1, out);
        });
    } else if constexpr (requires { Codec<T>::pretty(value, guide, depth, out); }) {
        return Codec<T>::pretty(value, guide, depth, out);
    } else {
        return doc::write_pretty(Codec<T>::write(value), guide, depth, out);
    }
}

} // namespace arena::raw
