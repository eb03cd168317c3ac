#pragma once
// Private to the replay library: the pieces that every match record's JSON form is built from. A record is mapped
// once, by a RecordMap whose rows (required, optional, defaulted below) read a member and write it back; writing
// dispatches on the member's type. Reading adapts element readers to lists, roster pairs and nullable elements.
//
//     constexpr RecordMap<Roster, 1> roster_record { "Roster", { required<&Roster::name, read_text>("name") } };
//     void replay::write_json(json::Writer& out, const Roster& roster) { write_record(out, roster_record, roster); }
#include "replay/enums.h"

#include "base/json/parse.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/record_map.h"
#include "base/json/walk.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace replay::detail {

template <typename T> struct is_vector : std::false_type {
};
template <typename T> struct is_vector<std::vector<T>> : std::true_type {
};
template <typename T> struct is_array : std::false_type {
};
template <typename T, std::size_t N> struct is_array<std::array<T, N>> : std::true_type {
};
template <typename T> struct is_optional : std::false_type {
};
template <typename T> struct is_optional<std::optional<T>> : std::true_type {
};

// One value in its JSON form: integers plain, a float in its 32-bit shortest form, an enumeration by its wire name,
// an empty optional as null, lists and pairs as arrays, and every record through its write_json (found by ADL).
template <typename T> void write_value(base::json::Writer& out, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        out.boolean(value);
    } else if constexpr (std::is_integral_v<T>) {
        out.integer(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out.number_f32(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out.number(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.string(wire_name(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.string(value);
    } else if constexpr (is_optional<T>::value) {
        if (value)
            write_value(out, *value);
        else
            out.null();
    } else if constexpr (is_vector<T>::value || is_array<T>::value) {
        out.begin_array();
        for (const auto& element : value)
            write_value(out, element);
        out.end_array();
    } else {
        write_json(out, value);
    }
}

// A member: its name, then its value.
template <typename T> void write_member(base::json::Writer& out, std::string_view name, const T& value)
{
    out.key(name);
    write_value(out, value);
}

// The elements of a positional row, in order, as one array.
template <typename... T> void write_row(base::json::Writer& out, const T&... elements)
{
    out.begin_array();
    (write_value(out, elements), ...);
    out.end_array();
}

// A record's table, which reads it and writes it; its rows are made by the functions below.
template <typename R> using Row = base::json::MappedField<R, base::json::Writer>;
template <typename R, std::size_t N> using RecordMap = base::json::RecordMap<R, base::json::Writer, N>;

template <auto M> void write_field(const base::json::record_of_t<M>& record, std::string_view name,
    base::json::Writer& out)
{
    write_member(out, name, record.*M);
}

template <auto M> void write_unless_initial(const base::json::record_of_t<M>& record, std::string_view name,
    base::json::Writer& out)
{
    static const base::json::record_of_t<M> initial {};
    if (!(record.*M == initial.*M))
        write_member(out, name, record.*M);
}

// A member that must be there; always written.
template <auto M, auto Reader> constexpr Row<base::json::record_of_t<M>> required(std::string_view name)
{
    return { base::json::required<M, Reader>(name), &write_field<M> };
}

// A std::optional member that may be missing or null; written as null when absent, so that the text shows it.
template <auto M, auto Reader> constexpr Row<base::json::record_of_t<M>> optional(std::string_view name)
{
    return { base::json::optional<M, Reader>(name), &write_field<M> };
}

// A member that keeps the record's initial value when missing; left out of the text while it holds that value.
template <auto M, auto Reader> constexpr Row<base::json::record_of_t<M>> defaulted(std::string_view name)
{
    return { base::json::defaulted<M, Reader>(name), &write_unless_initial<M> };
}

// The record as an object of its table's members, in table order.
template <typename R, std::size_t N> void write_record(base::json::Writer& out, const RecordMap<R, N>& map,
    const R& record)
{
    out.begin_object();
    map.write_members(record, out);
    out.end_object();
}

// Whole records are parsed with repeated names kept, so that the record tables decide: a known member given twice
// fails, an unknown one is skipped like any unknown member.
inline constexpr base::json::ParseOptions record_parse_options {
    .max_depth = 128,
    .duplicates = base::json::DuplicateNames::allow,
};
// Records are written only as their reader takes them: a round of every player at the longest the converter keeps
// holds more values than the reader counts, and is refused as it is written rather than at every read.
inline constexpr base::json::WriteOptions record_write_options { .max_values = record_parse_options.max_values };

template <typename Reader> using read_t = base::json::read_type_t<Reader>;

// Readers built from a reader, usable as constants in record tables.
template <auto Reader>
base::Result<std::vector<read_t<decltype(Reader)>>, base::json::RawError> list_of(const base::json::RawValue& value)
{
    return base::json::read_list(value, Reader);
}

template <auto Reader>
base::Result<std::array<read_t<decltype(Reader)>, 2>, base::json::RawError> pair_of(const base::json::RawValue& value)
{
    return base::json::read_fixed_array<2>(value, Reader);
}

// The reader of a record table (a constant of static storage), as a plain function for other tables.
template <const auto& Table> auto read_record(const base::json::RawValue& value)
{
    return Table.read(value);
}

template <auto Reader>
base::Result<std::optional<read_t<decltype(Reader)>>, base::json::RawError> nullable(const base::json::RawValue& value)
{
    if (value.is_null())
        return std::optional<read_t<decltype(Reader)>>();
    auto read = Reader(value);
    if (!read)
        return base::unexpected(read.release_error());
    return std::optional<read_t<decltype(Reader)>>(read.release_value());
}

} // namespace replay::detail
