#pragma once
// Member writes of the arena document that keep its canonical member order: a member added to an object goes before
// the first existing member that comes later in that object's order, so that documents written by the editor read
// in one order whatever the order of the edits.
#include "base/json/value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace editor::arena {

using base::json::Value;

// The canonical member order of the object at a dotted section path ("" for the root, "Player", "Player.Loadout",
// "Pacing", "Skill", "Rules", "Rules.Win", "Ranking"); empty for any other section.
std::span<const std::string_view> known_members(std::string_view section);
// The member orders of a bot, a bot variant, a bot's Release, Engage, Skill and Randomness.
std::span<const std::string_view> bot_members();
std::span<const std::string_view> variant_members();
std::span<const std::string_view> release_members();
std::span<const std::string_view> engage_members();
std::span<const std::string_view> bot_skill_members();
std::span<const std::string_view> randomness_members();
// The member order of a variant's Recipe.
std::span<const std::string_view> recipe_members();

// Sets a member of an object: an existing member takes the value in its place, a new one goes last. A target that
// is not an object is left as it is and the value dropped.
void set_field(Value& target, std::string name, Value value);
// Sets a member at its place in `order`: an existing member takes the value in its place; a name outside the order
// goes last; otherwise the member goes before the first existing member that comes later in the order (members the
// order does not list are passed over). A target that is not an object is left as it is.
void set_field_in_order(Value& target, std::string name, Value value, std::span<const std::string_view> order);

// Sets (a value) or removes (none) `member` of the object at the dotted `path` ("" for the root). Objects on the
// way are made in their section's order (a member of another kind is replaced in place); a removal makes nothing
// and prunes the objects that it leaves empty.
void set_member_at_path(Value& arena, std::string_view path, std::string_view member, std::optional<Value> value);

// The array at a dotted path for editing; none when a step is missing or not an object, or the end is no array.
// Nothing is created.
base::json::Array* array_at_path_mut(Value& root, std::string_view path);

// Sets a member of the bot's release (made {"When": "BotDied"} when it has none) in the release's member order, and
// stores the release in the bot's member order.
void set_release_member(Value& bot, std::string_view member, std::string_view value);

// "v" and one more than the largest number of the bot's variant ids of the form "v" + digits; "v1" when none.
std::string next_variant_id(const Value& bot);

} // namespace editor::arena
