#pragma once
// Reading records through a table of their members. A record is read from an object whose members may come in any
// order: names match byte for byte, a known member given twice fails with "duplicate field `x`" before its value is
// looked at, a member's value is read at once by the member's reader and a failure leaves with the member's name on
// its path, unknown members are skipped (or handed to the record's rest member), and after the last member the
// first missing required member in declared order fails with "missing field `x`". A record that allows it is also
// read from an array holding its members in declared order.
//
//     struct TeamRef {
//         Uuid id;
//         std::optional<std::string> name;
//     };
//     constexpr base::json::Record team_ref_record{"TeamRef", {
//         base::json::required<&TeamRef::id, read_uuid>("id"),
//         base::json::optional<&TeamRef::name, base::json::read_text>("name"),
//     }, {.array_form = base::json::ArrayForm::accepted}};
//     auto team = team_ref_record.read(value); // Result<TeamRef, RawError>
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace base::json {

enum class Presence : std::uint8_t {
    // Missing fails with "missing field `x`"; null goes to the reader, which refuses it like any wrong kind.
    required,
    // Missing or null leaves the member absent (the field is a std::optional); in the array form its element must
    // be there, null allowed.
    optional,
    // As optional, and the array form may end before it.
    optional_trailing,
    // Missing keeps the field's initial value (the record's default member initialiser); null goes to the reader;
    // the array form may end before it.
    defaulted,
    // Not a named member: receives every member whose name the table does not know, in document order.
    rest,
};

enum class ArrayForm : std::uint8_t {
    refused, // only an object is a record
    accepted, // an array holding the members in declared order is one too
};

// How a value that is no record is named in the type error when it is a number.
enum class FoundNumber : std::uint8_t {
    classified, // by the number rule: "integer `7`" for a whole number, "floating point `7.5`" otherwise
    as_float, // always as a double, "floating point `7.0`": a record whose reader looks at no member it does not know
};

struct RecordOptions {
    ArrayForm array_form = ArrayForm::refused;
    FoundNumber found_number = FoundNumber::classified;
};

namespace detail {

using ReadField = Result<void, RawError> (*)(const RawValue& value, void* record);
using KeepMember = Result<void, RawError> (*)(const RawMember& member, void* record);

struct FieldData {
    std::string_view name;
    std::string_view alias; // a second name that selects the same member, or empty
    Presence presence = Presence::required;
    ReadField read = nullptr;
    KeepMember keep = nullptr; // for Presence::rest
};

template <typename M> struct member_pointer;
template <typename R, typename F> struct member_pointer<F R::*> {
    using record = R;
    using field = F;
};

template <auto Member, auto Reader> Result<void, RawError> read_field(const RawValue& value, void* record)
{
    using Record = typename member_pointer<decltype(Member)>::record;
    auto read = Reader(value);
    if (!read)
        return base::unexpected(read.release_error());
    static_cast<Record*>(record)->*Member = read.release_value();
    return {};
}

template <auto Member, auto Keep> Result<void, RawError> keep_member(const RawMember& member, void* record)
{
    using Record = typename member_pointer<decltype(Member)>::record;
    return Keep(member, static_cast<Record*>(record)->*Member);
}

Result<void, RawError> read_record(const RawValue& value, std::string_view record_name,
    std::span<const FieldData> fields, RecordOptions options, void* record);
// The same for a table where no name or alias is given to two rows (names_differ), so that a member that has the
// name of the row after the last one matched is that row's without looking at the others: members mostly come in
// the table's order.
Result<void, RawError> read_record_of_distinct_names(const RawValue& value, std::string_view record_name,
    std::span<const FieldData> fields, RecordOptions options, void* record);

// Whether no name or alias of a row other than the rest row is that of another row.
constexpr bool names_differ(std::span<const FieldData> fields)
{
    auto names_of = [](const FieldData& field, std::string_view* names) {
        std::size_t count = 0;
        if (field.presence == Presence::rest)
            return count;
        names[count++] = field.name;
        if (!field.alias.empty())
            names[count++] = field.alias;
        return count;
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view mine[2];
        std::size_t my_count = names_of(fields[i], mine);
        if (my_count == 2 && mine[0] == mine[1])
            return false;
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            std::string_view theirs[2];
            std::size_t their_count = names_of(fields[j], theirs);
            for (std::size_t a = 0; a < my_count; ++a) {
                for (std::size_t b = 0; b < their_count; ++b) {
                    if (mine[a] == theirs[b])
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace detail

// One row of a record's table. Made by required(), optional(), optional_trailing(), defaulted() and rest().
template <typename R> struct Field {
    detail::FieldData data;

    // The same member under a second name; a repetition through either name is a duplicate of the member.
    constexpr Field also(std::string_view alias) const
    {
        Field copy = *this;
        copy.data.alias = alias;
        return copy;
    }
};

template <auto Member> using record_of_t = typename detail::member_pointer<decltype(Member)>::record;

// `Member` is a pointer to the record's field; `Reader` a function (const RawValue&) -> Result<T, RawError> whose T
// can be assigned to the field.
template <auto Member, auto Reader> constexpr Field<record_of_t<Member>> required(std::string_view name)
{
    return { { name, {}, Presence::required, &detail::read_field<Member, Reader>, nullptr } };
}
template <auto Member, auto Reader> constexpr Field<record_of_t<Member>> optional(std::string_view name)
{
    return { { name, {}, Presence::optional, &detail::read_field<Member, Reader>, nullptr } };
}
template <auto Member, auto Reader> constexpr Field<record_of_t<Member>> optional_trailing(std::string_view name)
{
    return { { name, {}, Presence::optional_trailing, &detail::read_field<Member, Reader>, nullptr } };
}
template <auto Member, auto Reader> constexpr Field<record_of_t<Member>> defaulted(std::string_view name)
{
    return { { name, {}, Presence::defaulted, &detail::read_field<Member, Reader>, nullptr } };
}
// `Keep` is a function (const RawMember&, Field&) -> Result<void, RawError> that stores an unknown member in the
// field, for example keep_json_member (base/json/value.h).
template <auto Member, auto Keep> constexpr Field<record_of_t<Member>> rest()
{
    return { { {}, {}, Presence::rest, nullptr, &detail::keep_member<Member, Keep> } };
}

// A record's table. Meant to be a constexpr constant beside the record's reader.
template <typename R, std::size_t N> class Record {
public:
    static_assert(N <= 64, "a record table holds at most 64 members");

    constexpr Record(std::string_view name, const Field<R> (&fields)[N], RecordOptions options = {})
        : name_(name)
        , options_(options)
    {
        for (std::size_t i = 0; i < N; ++i)
            fields_[i] = fields[i].data;
        names_differ_ = detail::names_differ(fields_);
    }

    // The record read from `value`: the record's initial values, then the members read. Any other kind of value
    // than an object (or an array, where allowed) fails with "invalid type: ..., expected struct <name>".
    Result<R, RawError> read(const RawValue& value) const
    {
        R record {};
        auto read = read_into(value, record);
        if (!read)
            return base::unexpected(read.release_error());
        return record;
    }
    // The members read into an existing record; on failure the record holds the members read so far.
    Result<void, RawError> read_into(const RawValue& value, R& record) const
    {
        if (names_differ_)
            return detail::read_record_of_distinct_names(value, name_, fields_, options_, &record);
        return detail::read_record(value, name_, fields_, options_, &record);
    }

    std::string_view name() const { return name_; }

private:
    std::string_view name_;
    detail::FieldData fields_[N];
    RecordOptions options_;
    bool names_differ_ = false;
};

} // namespace base::json
