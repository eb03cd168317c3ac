/*
 * Implements the ordered object and the conversion of raw values into general ones. Members live
 * in a vector in insertion order; larger objects also keep a hash index of positions in that
 * vector, which must be extended or rebuilt whenever positions change. Conversion recurses through
 * arrays and objects, and hands an object's members to the Object constructor, where repeated
 * names are merged.
 */
#include "base/json/value.h"

#include "base/json/number.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Objects below this size find a name by comparing with each member; from it on, by the index of names' hashes.
constexpr std::size_t linear_name_check = 16;

// Building the index and searching it must use the same hash, or stored names would not be found.
std::size_t name_hash(std::string_view name)
{
    return std::hash<std::string_view> {}(name);
}

} // namespace

base::json::Object::Object(std::vector<Member> members)
{
    members_.reserve(members.size());
    for (Member& member : members)
        insert_or_assign(std::move(member.first), std::move(member.second));
}

const base::json::Value* base::json::Object::find(std::string_view name) const
{
    // No index means a small object, or a larger one whose index was dropped; a scan of the
    // members is right for both.
    if (slots_.empty()) {
        for (const Member& member : members_) {
            ++detail::object_name_comparisons;
            if (member.first == name)
                return &member.second;
        }
        return nullptr;
    }
    const std::size_t mask = slots_.size() - 1;
    // Linear probing: the mask wraps the last slot round to the first, so in 32 slots the search
    // goes from 31 to 0. An empty slot ends it, and there is one because at most half are taken.
    for (std::size_t slot = name_hash(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Member& member = members_[slots_[slot] - 1];
        ++detail::object_name_comparisons;
        if (member.first == name)
            return &member.second;
    }
    return nullptr;
}

base::json::Value* base::json::Object::find(std::string_view name)
{
    // The const view selects the other overload; without it this function would call itself. The
    // index stays, since the caller gets the value and not the name.
    return const_cast<Value*>(std::as_const(*this).find(name));
}

void base::json::Object::index_from_scratch()
{
    // The count stays a power of two, as the mask needs, and at least twice the members: 16
    // members get 32 slots, 17 get 64.
    std::size_t slots = linear_name_check * 2;
    while (slots < members_.size() * 2)
        slots *= 2;
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t position = 0; position < members_.size(); ++position) {
        std::size_t slot = name_hash(members_[position].first) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = position + 1;
    }
}

// Call after the member has been added: a rebuild then includes it, and the size equals its
// position plus one, the form slots hold.
void base::json::Object::index_last_member()
{
    // At most half the slots are taken, which keeps the runs of taken slots short.
    if (slots_.empty() || members_.size() * 2 > slots_.size()) {
        index_from_scratch();
        return;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = name_hash(members_.back().first) & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = members_.size();
}

void base::json::Object::insert_or_assign(std::string name, Value value)
{
    // An index dropped where the members were handed out for changes is made again before it is asked.
    if (slots_.empty() && members_.size() >= linear_name_check)
        index_from_scratch();
    if (Value* existing = find(name)) {
        *existing = std::move(value);
        return;
    }
    // Growing the vector may move the members, so pointers from an earlier find do not outlast an
    // insertion.
    members_.emplace_back(std::move(name), std::move(value));
    if (members_.size() >= linear_name_check)
        index_last_member();
}

bool base::json::Object::erase(std::string_view name)
{
    // A plain scan is enough, as removal shifts the later members and the index has to be redone
    // anyway.
    auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.first == name; });
    if (it == members_.end())
        return false;
    members_.erase(it);
    // The members after it have moved up a place.
    slots_.clear();
    if (members_.size() >= linear_name_check)
        index_from_scratch();
    return true;
}

bool base::json::Object::operator==(const Object& other) const
{
    // Order counts: the same members added in another order compare unequal. The index takes no
    // part.
    return members_ == other.members_;
}

// An error gains one step of its path at each level on the way out, the innermost first.
base::Result<base::json::Value, base::json::RawError> base::json::read_json_value(const RawValue& value)
{
    switch (value.kind()) {
    case RawKind::null:
        return Value();
    case RawKind::boolean:
        return Value(value.boolean());
    case RawKind::number: {
        NumberValue number = classify_number(value.number_text());
        if (const auto* u = std::get_if<std::uint64_t>(&number))
            return Value(*u);
        if (const auto* i = std::get_if<std::int64_t>(&number))
            return Value(*i);
        double d = std::get<double>(number);
        return std::isinf(d) ? Value() : Value(d);
    }
    case RawKind::string:
        return Value(value.string());
    case RawKind::array: {
        Array array;
        array.reserve(value.elements().size());
        std::size_t position = 0;
        for (const RawValue& element : value.elements()) {
            auto item = read_json_value(element);
            if (!item)
                return base::unexpected(std::move(item.error()).in_element(position));
            array.push_back(item.release_value());
            ++position;
        }
        return Value(std::move(array));
    }
    case RawKind::object: {
        std::vector<Object::Member> members;
        members.reserve(value.members().size());
        for (const RawMember& member : value.members()) {
            auto item = read_json_value(member.value);
            if (!item)
                return base::unexpected(std::move(item.error()).in_member(member.name()));
            members.emplace_back(std::string(member.name()), item.release_value());
        }
        return Value(Object(std::move(members)));
    }
    }
    return Value();
}

base::Result<void, base::json::RawError> base::json::keep_json_member(const RawMember& member, Object& object)
{
    auto value = read_json_value(member.value);
    if (!value)
        return base::unexpected(std::move(value.error()).in_member(member.name()));
    object.insert_or_assign(std::string(member.name()), value.release_value());
    return {};
}
