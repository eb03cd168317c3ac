#include "base/json/value.h"

#include "base/json/number.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Objects up to this size find repeated names by comparing with each earlier one.
constexpr std::size_t linear_name_check = 16;

} // namespace

base::json::Object::Object(std::vector<Member> members)
{
    if (members.size() < linear_name_check) {
        for (Member& member : members)
            insert_or_assign(std::move(member.first), std::move(member.second));
        return;
    }
    // The keys view the stored names: the reservation keeps members_ from moving them.
    members_.reserve(members.size());
    std::unordered_map<std::string_view, std::size_t> places;
    for (Member& member : members) {
        if (auto found = places.find(member.first); found != places.end()) {
            members_[found->second].second = std::move(member.second);
            continue;
        }
        members_.push_back(std::move(member));
        places.emplace(members_.back().first, members_.size() - 1);
    }
}

const base::json::Value* base::json::Object::find(std::string_view name) const
{
    for (const Member& member : members_) {
        if (member.first == name)
            return &member.second;
    }
    return nullptr;
}

base::json::Value* base::json::Object::find(std::string_view name)
{
    return const_cast<Value*>(std::as_const(*this).find(name));
}

void base::json::Object::insert_or_assign(std::string name, Value value)
{
    if (Value* existing = find(name)) {
        *existing = std::move(value);
        return;
    }
    members_.emplace_back(std::move(name), std::move(value));
}

bool base::json::Object::erase(std::string_view name)
{
    auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.first == name; });
    if (it == members_.end())
        return false;
    members_.erase(it);
    return true;
}

bool base::json::Object::operator==(const Object& other) const
{
    return members_ == other.members_;
}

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
