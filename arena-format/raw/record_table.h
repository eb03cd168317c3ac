#pragma once
// The member tables of the arena's records. A record's table lists its members in declaration order (the order the
// writer writes them); each row knows its name, whether it is required, how its value is read (the Codec of its
// type) and how it is written. Reading follows base/json/record.h: names matched byte for byte, a repeated known
// member refused before its value is looked at, a required member's null handed to its reader, an optional member's
// null read as absent, unknown members kept (or skipped by a record without a kept row), and the first missing
// required member reported after the last member.
//
// The same tables drive the second back-end, the readers of parsed JSON values (value/codec.h): the same names,
// required members and kept members, read from a value with that path's wording and no member path.
//
// A record type R gets its table by a specialisation of RecordTable<R> in the .cpp file that also instantiates
// Codec<R> and value::Codec<R> with `template struct arena::raw::Codec<R>;` and
// `template struct arena::value::Codec<R>;`:
//
//     template <> struct arena::raw::RecordTable<Spawn> {
//         static constexpr std::string_view name = "Spawn"; // "struct Spawn" in type errors
//         static constexpr std::array members { member<&Spawn::id>("Id"), ..., kept<&Spawn::extra_members>() };
//     };
#include "arena-format/raw/codec.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/revision/canonical.h"
#include "arena-format/value/codec.h"
#include "arena-format/writer_value.h"
#include "base/json/record.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace arena::raw {

using base::json::record_of_t;

template <typename R> struct RecordTable;

template <typename R> struct Member {
    base::json::Field<R> field;
    // Appends the member to the record's object when it is present.
    void (*write)(const R& record, std::string_view name, WriterValue::Object& out) = nullptr;
    // The value back-end: reads a named member's value (null never reaches it for an optional member), or keeps a
    // member of another name.
    value::ValueResult<void> (*read_value)(value::Input value, R& record) = nullptr;
    void (*keep_value)(std::string_view name, value::Input value, R& record) = nullptr;
    // The pretty text: a named member starts its member of the object and writes its value when it is present; the
    // kept row gives its members, which the record writes after the named ones.
    doc::PrettyResult (*pretty)(const R& record, std::string_view name, bool plain_name, doc::GuideMembers& guides,
        doc::PrettyObject& object)
        = nullptr;
    const base::json::Object* (*kept_members)(const R& record) = nullptr;
    // Whether the name is written as it is between its quotes: known when the table is made, not asked for each
    // member of each record written.
    bool plain_name = false;
};

namespace detail {

template <typename F> struct FieldShape {
    using value = F;
    static constexpr bool optional = false;
};
template <typename T> struct FieldShape<std::optional<T>> {
    using value = T;
    static constexpr bool optional = true;
};

template <auto M> using field_t = typename base::json::detail::member_pointer<decltype(M)>::field;

template <typename V> void append_member(std::string_view name, const V& value, WriterValue::Object& out)
{
    // Made in place, not moved in: the tree of a large document holds hundreds of thousands of members.
    WriterMember& member = out.emplace_back();
    member.name.assign(name.data(), name.size());
    member.value = Codec<V>::write(value);
    // Only free JSON can arrive as loose key objects; typed members are written in their own form already.
    if constexpr (std::is_same_v<V, base::json::Value>)
        retype_key_list(name, member.value, value);
}

template <auto M> void write_field(const record_of_t<M>& record, std::string_view name, WriterValue::Object& out)
{
    using F = field_t<M>;
    if constexpr (FieldShape<F>::optional) {
        if (record.*M)
            append_member(name, *(record.*M), out);
    } else {
        append_member(name, record.*M, out);
    }
}

template <auto M> void write_kept(const record_of_t<M>& record, std::string_view, WriterValue::Object& out)
{
    append_kept_members(record.*M, out);
}

// The pretty form of what append_member appends, in the same order of guide lookups.
template <typename V>
doc::PrettyResult pretty_member(std::string_view name, bool plain_name, const V& value, doc::GuideMembers& guides,
    doc::PrettyObject& object)
{
    if constexpr (std::is_same_v<V, base::json::Value>) {
        WriterValue node = Codec<V>::write(value);
        retype_key_list(name, node, value);
        object.start_member(name, plain_name);
        return doc::write_pretty(node, guides.find_new(name), object.member_depth(), object.out());
    } else {
        object.start_member(name, plain_name);
        return pretty_value(value, guides.find_new(name), object.member_depth(), object.out());
    }
}

template <auto M>
doc::PrettyResult pretty_field(const record_of_t<M>& record, std::string_view name, bool plain_name,
    doc::GuideMembers& guides, doc::PrettyObject& object)
{
    using F = field_t<M>;
    if constexpr (FieldShape<F>::optional) {
        if (!(record.*M))
            return {};
        return pretty_member(name, plain_name, *(record.*M), guides, object);
    } else {
        return pretty_member(name, plain_name, record.*M, guides, object);
    }
}

template <auto M> const base::json::Object* kept_members_of(const record_of_t<M>& record)
{
    return &(record.*M);
}

template <auto M> value::ValueResult<void> read_value_field(value::Input value, record_of_t<M>& record)
{
    using V = typename FieldShape<field_t<M>>::value;
    record.*M = TRY(value::Codec<V>::read(value));
    return {};
}

template <auto M> void keep_value_member(std::string_view name, value::Input value, record_of_t<M>& record)
{
    (record.*M).insert_or_assign(std::string(name), value.to_json());
}

// Whether no two named rows of a table share a name: each row then looks its name up once in a guide.
template <typename R, std::size_t N> constexpr bool names_differ(const std::array<Member<R>, N>& members)
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (members[i].field.data.presence != base::json::Presence::rest
                && members[j].field.data.presence != base::json::Presence::rest
                && members[i].field.data.name == members[j].field.data.name)
                return false;
        }
    }
    return true;
}

template <typename T, std::size_t N> struct FixedArray {
    T items[N];
};

template <typename R, std::size_t N>
constexpr FixedArray<base::json::Field<R>, N> fields_of(const std::array<Member<R>, N>& members)
{
    FixedArray<base::json::Field<R>, N> fields {};
    for (std::size_t i = 0; i < N; ++i)
        fields.items[i] = members[i].field;
    return fields;
}

} // namespace detail

// A named member: required unless the field is a std::optional.
template <auto M> constexpr Member<record_of_t<M>> member(std::string_view name)
{
    using F = detail::field_t<M>;
    using V = typename detail::FieldShape<F>::value;
    if constexpr (detail::FieldShape<F>::optional)
        return { base::json::optional<M, &Codec<V>::read>(name), &detail::write_field<M>,
            &detail::read_value_field<M>, nullptr, &detail::pretty_field<M>, nullptr, revision::is_plain_text(name) };
    else
        return { base::json::required<M, &Codec<V>::read>(name), &detail::write_field<M>,
            &detail::read_value_field<M>, nullptr, &detail::pretty_field<M>, nullptr, revision::is_plain_text(name) };
}

// The row that keeps members of other names (a KeptMembers field), written after the named members; what they take
// is charged to the read's room of records before it is made.
template <auto M> constexpr Member<record_of_t<M>> kept()
{
    return { base::json::rest<M, &keep_member_in_room>(), &detail::write_kept<M>, nullptr,
        &detail::keep_value_member<M>, nullptr, &detail::kept_members_of<M> };
}

namespace detail {

template <typename R, std::size_t N> constexpr bool keeps_members(const std::array<Member<R>, N>& members)
{
    for (const Member<R>& row : members) {
        if (row.field.data.presence == base::json::Presence::rest)
            return true;
    }
    return false;
}

} // namespace detail

// The record read by its table; anything but an object fails with "invalid type: ..., expected struct <name>". A
// record that keeps its unknown members buffers what it reads and so tells a whole number ("integer `7`") from
// another; one without a kept row reads its numbers as doubles only and names any number as one ("floating point
// `7.0`").
template <typename R> ReadResult<R> read_record(const RawValue& value)
{
    using Table = RecordTable<R>;
    constexpr std::size_t count = std::tuple_size_v<decltype(Table::members)>;
    static constexpr auto fields = detail::fields_of(Table::members);
    static constexpr base::json::RecordOptions options { .found_number = detail::keeps_members(Table::members)
            ? base::json::FoundNumber::classified
            : base::json::FoundNumber::as_float };
    static constexpr base::json::Record<R, count> record { Table::name, fields.items, options };
    return record.read(value);
}

// The record's object: its present members in table order, not free, then its kept members, free.
template <typename R> WriterValue write_record(const R& value)
{
    WriterValue::Object out;
    out.reserve(RecordTable<R>::members.size());
    for (const Member<R>& row : RecordTable<R>::members)
        row.write(value, row.field.data.name, out);
    return WriterValue(std::move(out));
}

// write_record(value), except that each member that write_instead(value, name, out) takes (it returns true) is
// written by it instead: in its place, or not at all where it appends nothing.
template <typename R, typename Instead> WriterValue write_record_with(const R& value, Instead&& write_instead)
{
    WriterValue::Object out;
    out.reserve(RecordTable<R>::members.size());
    for (const Member<R>& row : RecordTable<R>::members) {
        if (!write_instead(value, row.field.data.name, out))
            row.write(value, row.field.data.name, out);
    }
    return WriterValue(std::move(out));
}

// The pretty text of write_record(value) guided by `guide`, without the tree: the present named members in table
// order, each guided by the guide's member of its name; then the kept members, copied from the guide in document
// order where the guide is an object, else written from their values.
template <typename R>
doc::PrettyResult pretty_record(const R& value, const RawValue* guide, std::size_t depth, std::string& out)
{
    const auto& rows = RecordTable<R>::members;
    static_assert(detail::names_differ(RecordTable<R>::members), "each name of a record table is looked up once");
    doc::PrettyObject object(depth, out);
    doc::GuideMembers guides(guide);
    bool any_kept = false;
    for (const Member<R>& row : rows) {
        if (row.pretty != nullptr)
            TRY(row.pretty(value, row.field.data.name, row.plain_name, guides, object));
        else if (row.kept_members != nullptr && !row.kept_members(value)->empty())
            any_kept = true;
    }
    if (any_kept && guide != nullptr && guide->is_object()) {
        auto is_kept = [&](std::string_view name) {
            for (const Member<R>& row : rows) {
                if (row.kept_members != nullptr && row.kept_members(value)->find(name) != nullptr)
                    return true;
            }
            return false;
        };
        for (const base::json::RawMember& member : guide->members()) {
            if (!is_kept(member.name()))
                continue;
            object.start_member(member.name());
            doc::write_raw_pretty(member.value, depth + 1, out);
        }
    } else if (any_kept) {
        for (const Member<R>& row : rows) {
            if (row.kept_members == nullptr)
                continue;
            for (const auto& [name, member] : *row.kept_members(value)) {
                object.start_member(name);
                TRY(doc::write_pretty(from_json(member), nullptr, depth + 1, out));
            }
        }
    }
    object.finish();
    return {};
}

template <typename T>
doc::PrettyResult Codec<T>::pretty(const T& value, const RawValue* guide, std::size_t depth, std::string& out)
{
    return pretty_record<T>(value, guide, depth, out);
}

template <typename T> ReadResult<T> Codec<T>::read(const RawValue& value)
{
    return read_record<T>(value);
}

template <typename T> WriterValue Codec<T>::write(const T& value)
{
    return write_record(value);
}

namespace detail {

inline constexpr std::size_t no_row = static_cast<std::size_t>(-1);

template <typename R> constexpr std::size_t kept_row()
{
    const auto& rows = RecordTable<R>::members;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].field.data.presence == base::json::Presence::rest)
            return i;
    }
    return no_row;
}

template <typename R> std::size_t named_row(std::string_view name)
{
    const auto& rows = RecordTable<R>::members;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& data = rows[i].field.data;
        if (data.presence != base::json::Presence::rest
            && (data.name == name || (!data.alias.empty() && data.alias == name)))
            return i;
    }
    return no_row;
}

} // namespace detail

// The record read by its table from a parsed JSON value: anything but an object fails with "invalid type: ...,
// expected struct <name>"; members in stored order, a known one given twice (only a tree parsed with repeated names
// allowed holds one) fails with "duplicate field `x`" before its value is looked at, null leaves an optional member
// absent, other names are kept (or dropped by a record without a kept row); after the last member the first missing
// required one fails with "missing field `x`". The first error is returned unchanged.
template <typename R> value::ValueResult<R> read_value_record(value::Input input)
{
    using Table = RecordTable<R>;
    constexpr std::size_t kept = detail::kept_row<R>();
    static_assert(Table::members.size() <= 64, "a record table holds at most 64 members");
    if (input.kind() != value::Kind::object)
        return base::unexpected(value::ValueError::invalid_type(input, "struct " + std::string(Table::name)));
    R record {};
    std::uint64_t seen = 0;
    for (std::size_t i = 0, count = input.size(); i < count; ++i) {
        std::string_view name = input.member_name(i);
        value::Input member_value = input.member_value(i);
        std::size_t row = detail::named_row<R>(name);
        if (row == detail::no_row) {
            if constexpr (kept != detail::no_row)
                Table::members[kept].keep_value(name, member_value, record);
            continue;
        }
        const auto& member = Table::members[row];
        std::uint64_t bit = std::uint64_t { 1 } << row;
        if (seen & bit)
            return base::unexpected(value::ValueError::duplicate_field(member.field.data.name));
        seen |= bit;
        if (member.field.data.presence != base::json::Presence::required && member_value.is_null())
            continue;
        TRY(member.read_value(member_value, record));
    }
    for (std::size_t row = 0; row < Table::members.size(); ++row) {
        const auto& data = Table::members[row].field.data;
        if (data.presence == base::json::Presence::required && !(seen & (std::uint64_t { 1 } << row)))
            return base::unexpected(value::ValueError::missing_field(data.name));
    }
    return record;
}

} // namespace arena::raw

namespace arena::value {

template <typename T> ValueResult<T> Codec<T>::read(Input value)
{
    return raw::read_value_record<T>(value);
}

} // namespace arena::value
