/*
 * Converts between general JSON and the writer's tree, in both directions, by recursive visits of
 * the two variants. On the way in, each object member is converted first and then offered to the
 * key-list step, which may replace the loose node by one written from typed keys. On the way out
 * the `free` flags are dropped, so a tree that goes through general JSON and back does not regain
 * them from its earlier state.
 */
#include "arena-format/writer_value.h"

#include "arena-format/raw/codec.h"
#include "arena-format/recording/keys.h"
#include "arena-format/timeline.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace {

using arena::WriterMember;
using arena::WriterValue;
using base::json::Value;

// Every element an object and every member of every element free: the list arrived as loose JSON.
bool is_loose_key_list(const WriterValue& node)
{
    // An empty list is refused and so stays as it is. An empty object among the elements passes,
    // having no member that could fail the test. Keys already in typed form have members that are
    // not free, so they are not converted again.
    const auto* elements = node.get_if<WriterValue::Array>();
    if (elements == nullptr || elements->empty())
        return false;
    for (const WriterValue& element : *elements) {
        const auto* members = element.get_if<WriterValue::Object>();
        if (members == nullptr)
            return false;
        for (const WriterMember& member : *members) {
            if (!member.free)
                return false;
        }
    }
    return true;
}

template <typename Key, typename Read> bool retype_as(WriterValue& node, const Value& json, Read&& read)
{
    // The keys are read from the JSON value, not from the node, and the node is assigned only
    // after the whole list has been read. A failed read therefore leaves it untouched.
    auto keys = read(json);
    if (!keys)
        return false;
    node = arena::raw::Codec<std::vector<Key>>::write(*keys);
    return true;
}

} // namespace

// The pointer leads into the object's vector, so appending or erasing members can invalidate it.
const WriterValue* arena::find_member(const WriterValue::Object& object, std::string_view name)
{
    for (const WriterMember& member : object) {
        if (member.name == name)
            return &member.value;
    }
    return nullptr;
}

WriterValue* arena::find_member(WriterValue::Object& object, std::string_view name)
{
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is allowed because the object came in as non-const.
    return const_cast<WriterValue*>(find_member(std::as_const(object), name));
}

void arena::erase_member(WriterValue::Object& object, std::string_view name)
{
    std::erase_if(object, [&](const WriterMember& member) { return member.name == name; });
}

WriterValue arena::from_json(const Value& value)
{
    struct Convert {
        WriterValue operator()(std::nullptr_t) const { return WriterValue(nullptr); }
        WriterValue operator()(bool b) const { return WriterValue(b); }
        // Unsigned and signed integers have their own overloads so that a value such as
        // 18446744073709551615 keeps its exact digits, which a double could not hold.
        WriterValue operator()(std::uint64_t n) const { return WriterValue(n); }
        WriterValue operator()(std::int64_t n) const { return WriterValue(n); }
        WriterValue operator()(double n) const { return WriterValue(n); }
        WriterValue operator()(const std::string& s) const { return WriterValue(s); }
        WriterValue operator()(const base::json::Array& elements) const
        {
            WriterValue::Array out;
            out.reserve(elements.size());
            for (const Value& element : elements)
                out.push_back(from_json(element));
            return WriterValue(std::move(out));
        }
        WriterValue operator()(const base::json::Object& members) const
        {
            WriterValue::Object out;
            out.reserve(members.size());
            for (const auto& [name, member] : members) {
                WriterValue node = from_json(member);
                // The node must be complete here, since the step inspects the `free` flags of its
                // elements. With "Fire": [{"T": ...}], the member "Fire" itself stays free; only
                // the members inside the keys can change.
                retype_key_list(name, node, member);
                out.push_back(WriterMember { name, std::move(node), true });
            }
            return WriterValue(std::move(out));
        }
    };
    return std::visit(Convert {}, value.data());
}

void arena::append_kept_members(const base::json::Object& kept, WriterValue::Object& out)
{
    // The kept member's own name is not offered to retype_key_list; only lists inside its value
    // are, through from_json.
    for (const auto& [name, value] : kept)
        out.push_back(WriterMember { name, from_json(value), true });
}

void arena::retype_key_list(std::string_view name, WriterValue& node, const Value& json)
{
    if (name != "Fire" && name != "Throws" && name != "Weapon")
        return;
    // The names alone do not decide: a "Weapon" that holds a plain text is no list and returns
    // here.
    if (!is_loose_key_list(node))
        return;
    if (name == "Fire")
        retype_as<EvKey>(node, json, recording::ev_keys_from_value);
    else if (name == "Weapon")
        retype_as<StrKey>(node, json, recording::str_keys_from_value);
    else
        retype_as<ThrowKey>(node, json, recording::throw_keys_from_value);
}

Value arena::to_general_json(const WriterValue& value)
{
    struct Convert {
        // Reached for an array element or the root only, because the object case skips absent
        // members. An element has to become null, or those after it would move up one place.
        Value operator()(WriterValue::Absent) const { return Value(); }
        Value operator()(std::nullptr_t) const { return Value(); }
        Value operator()(bool b) const { return Value(b); }
        Value operator()(std::int64_t n) const { return Value(n); }
        Value operator()(std::uint64_t n) const { return Value(n); }
        // JSON has no spelling for NaN or infinity.
        Value operator()(double n) const { return std::isfinite(n) ? Value(n) : Value(); }
        Value operator()(const std::string& s) const { return Value(s); }
        Value operator()(const WriterValue::Array& elements) const
        {
            base::json::Array out;
            out.reserve(elements.size());
            for (const WriterValue& element : elements)
                out.push_back(to_general_json(element));
            return Value(std::move(out));
        }
        Value operator()(const WriterValue::Object& members) const
        {
            std::vector<base::json::Object::Member> out;
            out.reserve(members.size());
            for (const WriterMember& member : members) {
                if (member.value.get_if<WriterValue::Absent>() != nullptr)
                    continue;
                out.emplace_back(member.name, to_general_json(member.value));
            }
            return Value(base::json::Object(std::move(out)));
        }
    };
    return std::visit(Convert {}, value.data());
}
