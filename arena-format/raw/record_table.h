#pragma once
// The member tables of the arena's records. A record's table lists its members in declaration order (the order the
// writer writes them); each row knows its name, whether it is required, how its value is read (the Codec of its
// type) and how it is written: a base::json::RecordMap whose rows write into the writer's document tree. Reading
// follows base/json/record.h: names matched byte for byte, a repeated known
// member refused before its value is looked at, a required member's null handed to its reader, an optional member's
// null read as absent, unknown members kept (or skipped by a record without a kept row), and the first missing
// required member reported after the last member.
//
// A record type R gets its table by a specialisation of RecordTable<R> in the .cpp file that also instantiates
// Codec<R> with `template struct arena::raw::Codec<R>;`:
//
//     template <> struct arena::raw::RecordTable<Spawn> {
//         static constexpr std::string_view name = "Spawn"; // "struct Spawn" in type errors
//         static constexpr std::array members { member<&Spawn::id>("Id"), ..., kept<&Spawn::extra_members>() };
//     };
#include "arena-format/raw/codec.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"
#include "base/json/record.h"
#include "base/json/record_map.h"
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

// A row: its writer appends the member to the record's object when it is present.
template <typename R> using Member = base::json::MappedField<R, WriterValue::Object>;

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
    out.push_back(WriterMember { std::string(name), Codec<V>::write(value), false });
    // Only free JSON can arrive as loose key objects; typed members are written in their own form already.
    if constexpr (std::is_same_v<V, base::json::Value>)
        retype_key_list(name, out.back().value, value);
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

template <typename R> const auto& record_map()
{
    using Table = RecordTable<R>;
    constexpr std::size_t count = std::tuple_size_v<decltype(Table::members)>;
    static constexpr base::json::RecordMap<R, WriterValue::Object, count> map { Table::name, Table::members };
    return map;
}

} // namespace detail

// A named member: required unless the field is a std::optional.
template <auto M> constexpr Member<record_of_t<M>> member(std::string_view name)
{
    using F = detail::field_t<M>;
    using V = typename detail::FieldShape<F>::value;
    if constexpr (detail::FieldShape<F>::optional)
        return { base::json::optional<M, &Codec<V>::read>(name), &detail::write_field<M> };
    else
        return { base::json::required<M, &Codec<V>::read>(name), &detail::write_field<M> };
}

// The row that keeps members of other names (a KeptMembers field), written after the named members.
template <auto M> constexpr Member<record_of_t<M>> kept()
{
    return { base::json::rest<M, &base::json::keep_json_member>(), &detail::write_kept<M> };
}

// The record read by its table; anything but an object fails with "invalid type: ..., expected struct <name>".
template <typename R> ReadResult<R> read_record(const RawValue& value)
{
    return detail::record_map<R>().read(value);
}

// The record's object: its present members in table order, not free, then its kept members, free.
template <typename R> WriterValue write_record(const R& value)
{
    WriterValue::Object out;
    out.reserve(RecordTable<R>::members.size());
    detail::record_map<R>().write_members(value, out);
    return WriterValue(std::move(out));
}

template <typename T> ReadResult<T> Codec<T>::read(const RawValue& value)
{
    return read_record<T>(value);
}

template <typename T> WriterValue Codec<T>::write(const T& value)
{
    return write_record(value);
}

} // namespace arena::raw
