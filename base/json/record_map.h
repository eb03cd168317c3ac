#pragma once
// Records mapped both ways by one table: each row knows its member's name, its presence and reader (a Field, read
// as base/json/record.h does) and how the member is written into the writer's output `Out`. The order of the rows
// is the order the members are written in, so a record lists its members once for reading and writing.
//
// The rows are made by the library that owns the records, because it decides how its values are written (a
// document tree, a streamed writer) and when an absent or default member is left out; this header only holds the
// rows together:
//
//     constexpr base::json::RecordMap<Roster, base::json::Writer, 1> roster_map{"Roster", {
//         mapped(base::json::required<&Roster::name, base::json::read_text>("name"), &write_name),
//     }};
//     auto roster = roster_map.read(value);  // Result<Roster, RawError>
//     roster_map.write_members(roster, out); // the present members, in table order
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/record.h"
#include "base/result.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace base::json {

template <typename R, typename Out> struct MappedField {
    Field<R> field;
    // Writes the member into `out` under `name`, or nothing when the member is left out.
    void (*write)(const R& record, std::string_view name, Out& out) = nullptr;
};

template <typename R, typename Out> constexpr MappedField<R, Out> mapped(Field<R> field,
    void (*write)(const R& record, std::string_view name, Out& out))
{
    return { field, write };
}

// A record's two-way table. Meant to be a constexpr constant beside the record's reader and writer.
template <typename R, typename Out, std::size_t N> class RecordMap {
public:
    static_assert(N <= 64, "a record table holds at most 64 members");

    constexpr RecordMap(std::string_view name, const MappedField<R, Out> (&rows)[N], RecordOptions options = {})
        : name_(name)
        , options_(options)
    {
        for (std::size_t i = 0; i < N; ++i)
            set_row(i, rows[i]);
    }
    constexpr RecordMap(std::string_view name, const std::array<MappedField<R, Out>, N>& rows,
        RecordOptions options = {})
        : name_(name)
        , options_(options)
    {
        for (std::size_t i = 0; i < N; ++i)
            set_row(i, rows[i]);
    }

    // The record read from `value`, as Record::read: any other kind of value than an object (or an array, where
    // allowed) fails with "invalid type: ..., expected struct <name>", a member with its reader's error.
    Result<R, RawError> read(const RawValue& value) const
    {
        R record {};
        auto read = detail::read_record(value, name_, fields_, options_, &record);
        if (!read)
            return base::unexpected(read.release_error());
        return record;
    }

    // Each row's member written into `out`, in table order (the rest row, if any, where it stands).
    void write_members(const R& record, Out& out) const
    {
        for (std::size_t i = 0; i < N; ++i)
            writers_[i](record, fields_[i].name, out);
    }

    std::string_view name() const { return name_; }

private:
    constexpr void set_row(std::size_t i, const MappedField<R, Out>& row)
    {
        fields_[i] = row.field.data;
        writers_[i] = row.write;
    }

    std::string_view name_;
    detail::FieldData fields_[N];
    void (*writers_[N])(const R&, std::string_view, Out&) = {};
    RecordOptions options_;
};

} // namespace base::json
