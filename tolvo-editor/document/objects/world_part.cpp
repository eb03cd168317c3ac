/*
 * Reads, finds, builds and edits the parts listed under "World". Reads go through borrowed
 * WorldPartRefs, while edits take an index and look the part up again, reporting false when it is
 * not there. An index holds only while the list keeps its order, so world_part_index has to be
 * asked again after parts are added or removed. Kinds and states are stored as texts and turned
 * into enumeration values by exact name, with unknown texts giving none.
 */
#include "tolvo-editor/document/objects/world_part.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

#include <array>

namespace editor::arena {

namespace {

namespace json = ::arena::json;
using ::arena::WorldKind;

std::span<const Value> part_list(const Value& arena) { return json::array_at_path(arena, "World"); }

// The members of the fields of WorldPartField, in its order.
constexpr std::array<std::string_view, 3> field_members = {"Enabled", "State", "From"};

// Null when there is no list or the index is past its end. The pointer must be used before the
// list grows or shrinks, as that can move the parts.
Value* part_at(Value& arena, std::size_t index)
{
    base::json::Array* parts = array_at_path_mut(arena, "World");
    return parts && index < parts->size() ? &(*parts)[index] : nullptr;
}

// A member when it is a text; none otherwise.
std::optional<std::string_view> text_member(const Value& object, std::string_view key)
{
    const Value* member = json::field(object, key);
    const auto* text = member ? member->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// The value of an enumeration of the format that a text names exactly; none for another text.
template <typename E> std::optional<E> named(std::string_view text)
{
    // The place in the table is taken as the enumeration's value: a match at place 2 becomes the
    // enumerator with value 2. The table therefore has to list the names in enumerator order,
    // starting at 0 and without gaps.
    const auto& names = ::arena::EnumNames<E>::variants;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].name == text)
            return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::optional<WorldKind> world_kind(std::string_view text) { return named<WorldKind>(text); }

bool is_map_entity_kind(std::optional<WorldKind> kind)
{
    // An empty optional equals none of these, so a part of unknown kind gives false without a
    // separate check.
    return kind == WorldKind::Door || kind == WorldKind::Vent || kind == WorldKind::Glass;
}

std::string_view world_kind_text(WorldKind kind) { return ::arena::enum_name(kind); }

std::string_view world_state_text(::arena::WorldState state) { return ::arena::enum_name(state); }

std::optional<::arena::WorldState> world_state(std::string_view text) { return named<::arena::WorldState>(text); }

std::string_view WorldPartRef::id() const { return json::id_of(*part_); }

std::string_view WorldPartRef::name() const { return json::str_field(*part_, "Name"); }

bool WorldPartRef::has_text_id() const
{
    // id() is empty both for a missing Id and for a stored empty one; this tells them apart for
    // world_part_index.
    const Value* id = json::field(*part_, "Id");
    return id && id->is<std::string>();
}

bool WorldPartRef::enabled() const { return json::enabled_of(*part_); }

std::string_view WorldPartRef::kind_text() const { return json::str_field(*part_, "Kind"); }

std::optional<WorldKind> WorldPartRef::kind() const { return world_kind(kind_text()); }

std::optional<::arena::V3> WorldPartRef::position() const { return json::xyz_field(*part_, "Pos"); }

std::string_view WorldPartRef::entity() const { return json::str_field(*part_, "Entity"); }

// Unlike entity(), this keeps a missing or non-text member apart from an empty text. The view
// points into the arena's own string, so it lasts only until that changes.
std::optional<std::string_view> WorldPartRef::entity_name() const { return text_member(*part_, "Entity"); }

bool WorldPartRef::has_entity() const { return json::field(*part_, "Entity") != nullptr; }

bool WorldPartRef::has_state() const { return json::field(*part_, "State") != nullptr; }

bool WorldPartRef::has_from() const { return json::field(*part_, "From") != nullptr; }

std::optional<std::string_view> WorldPartRef::state_name() const { return text_member(*part_, "State"); }

std::optional<std::string_view> WorldPartRef::from_name() const { return text_member(*part_, "From"); }

std::string_view WorldPartRef::state() const { return json::str_field(*part_, "State"); }

std::string_view WorldPartRef::from() const { return json::str_field(*part_, "From"); }

std::vector<WorldPartRef> world_parts_of(const Value& arena)
{
    std::vector<WorldPartRef> parts;
    for (const Value& part : part_list(arena))
        parts.emplace_back(part);
    return parts;
}

std::optional<WorldPartRef> world_part_at(const Value& arena, std::size_t index)
{
    const auto parts = part_list(arena);
    return index < parts.size() ? std::optional<WorldPartRef>(WorldPartRef(parts[index])) : std::nullopt;
}

std::optional<std::size_t> world_part_index(const Value& arena, std::string_view id)
{
    const auto parts = part_list(arena);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const WorldPartRef part(parts[i]);
        // Without the first test, an empty `id` would match a part that has no Id at all. With
        // duplicates the earliest part wins.
        if (part.has_text_id() && part.id() == id)
            return i;
    }
    return std::nullopt;
}

Value new_world_part(std::string_view kind, Vec3 pos, std::optional<std::string_view> entity,
                     std::optional<std::string_view> state)
{
    base::json::Object part;
    // The Id starts as an empty text, and add_world_part does not fill it in, so a part has to be
    // given its own Id before it can be told from other new ones.
    part.insert_or_assign("Id", Value(std::string()));
    part.insert_or_assign("Kind", Value(kind));
    part.insert_or_assign("Pos", xyz_value(pos));
    // An empty entity name is left out, so has_entity() is false for it. A state is stored
    // whenever one is given, even an empty one.
    if (entity && !entity->empty())
        part.insert_or_assign("Entity", Value(*entity));
    if (state)
        part.insert_or_assign("State", Value(*state));
    return Value(std::move(part));
}

std::size_t add_world_part(Value& arena, Value part)
{
    base::json::Array& parts = add_object(arena, "World");
    parts.push_back(std::move(part));
    // The index is taken after the append: adding to a list of three gives 3.
    return parts.size() - 1;
}

bool set_world_part_entity(Value& arena, std::size_t index, Vec3 origin, std::optional<std::string_view> name)
{
    Value* part = part_at(arena, index);
    if (!part)
        return false;
    // Position and name change together, so the part does not point at one entity while standing
    // at another.
    set_field(*part, "Pos", xyz_value(origin));
    if (name)
        set_field(*part, "Entity", Value(std::string(*name)));
    else if (auto* object = part->get_if<base::json::Object>())
        object->erase("Entity");
    return true;
}

bool set_world_part_member(Value& arena, std::size_t index, WorldPartField field, std::optional<Value> value)
{
    Value* part = part_at(arena, index);
    // Clearing a member dereferences the object below, so a part of another type is turned away
    // first. Both checks come before any write, so false means nothing was changed.
    if (!part || (!value && !part->is<base::json::Object>()))
        return false;
    // The field's number is the index into field_members and is not range-checked, so a new
    // WorldPartField needs its member name added at the same place.
    const std::string_view member = field_members[static_cast<std::size_t>(field)];
    if (value)
        set_field(*part, std::string(member), std::move(*value));
    else
        part->get_if<base::json::Object>()->erase(member);
    // Clearing a member that was already missing also gives true: the result tells that the part
    // was reached, not that it changed.
    return true;
}

} // namespace editor::arena
