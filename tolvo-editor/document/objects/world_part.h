#pragma once
// Read views of the arena's world parts ("World"): smokes and fires that last the whole run, and the map's doors,
// vents and windows whose state the arena sets; and the writes that place a part and tie it to a map entity.
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/enums.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

// The kind a part's "Kind" text names, spelled exactly; none for any other text.
std::optional<::arena::WorldKind> world_kind(std::string_view text);
// Whether parts of the kind stand for an entity of the map: doors, vents and windows (not smokes and fires).
bool is_map_entity_kind(std::optional<::arena::WorldKind> kind);
// The text a kind is written with.
std::string_view world_kind_text(::arena::WorldKind kind);
// The text a state is written with, and the state a "State" text names (spelled exactly; none for another text).
std::string_view world_state_text(::arena::WorldState state);
std::optional<::arena::WorldState> world_state(std::string_view text);

class WorldPartRef {
public:
    explicit WorldPartRef(const Value& part) : part_(&part) {}
    // The part's Id and name; empty when missing or not a text.
    std::string_view id() const;
    std::string_view name() const;
    // Whether the Id is a text at all (an empty one included).
    bool has_text_id() const;
    // Whether the part is there at the start: false only for an "Enabled" of false.
    bool enabled() const;
    // "Kind" as written, and the kind it names; empty and none when missing or not a text.
    std::string_view kind_text() const;
    std::optional<::arena::WorldKind> kind() const;
    // "Pos"; none unless it holds three numbers.
    std::optional<::arena::V3> position() const;
    // The name of the map entity it stands for; empty when missing or not a text.
    std::string_view entity() const;
    // "Entity" when it is a text (an empty one included); none otherwise.
    std::optional<std::string_view> entity_name() const;
    // Whether "Entity", "State" and "From" are present at all, whatever they hold.
    bool has_entity() const;
    bool has_state() const;
    bool has_from() const;
    // "State" and "From" when they are texts; none otherwise.
    std::optional<std::string_view> state_name() const;
    std::optional<std::string_view> from_name() const;
    // "State" ("Open", "Broken", ...) as written; empty when missing or not a text.
    std::string_view state() const;
    // The difficulty from which the part is there ("From"); empty when missing or not a text.
    std::string_view from() const;
    const Value& value() const { return *part_; }

private:
    const Value* part_;
};

// The parts in order; none when "World" is missing or not a list.
std::vector<WorldPartRef> world_parts_of(const Value& arena);
std::optional<WorldPartRef> world_part_at(const Value& arena, std::size_t index);
// The place of the first part whose Id is the text `id`; none when no part has it.
std::optional<std::size_t> world_part_index(const Value& arena, std::string_view id);

// A new part: "Id" (empty: the id reconciliation gives one), "Kind", "Pos", then "Entity" when given and not empty,
// then "State" when given.
Value new_world_part(std::string_view kind, Vec3 pos, std::optional<std::string_view> entity,
                     std::optional<std::string_view> state);
// Appends the part to "World" (made an array when missing or of another type) and gives its place.
std::size_t add_world_part(Value& arena, Value part);
// Ties part `index` to an entity at `origin`: "Pos" the origin, "Entity" the name when given, else removed. False
// when there is no such part.
bool set_world_part_entity(Value& arena, std::size_t index, Vec3 origin, std::optional<std::string_view> name);
// The members the World section's rows change.
enum class WorldPartField : std::uint8_t { Enabled, State, From };
// Writes (a value, last when new) or removes (none) a member of part `index`; false when there is no such part, or
// for a removal when the part is no object.
bool set_world_part_member(Value& arena, std::size_t index, WorldPartField field, std::optional<Value> value);

} // namespace editor::arena
