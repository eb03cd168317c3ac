/*
 * Reads and edits the single "Bomb" object of an arena's JSON tree. live_bomb finds it for writing
 * and bomb_of for reading, and both treat a "Bomb" that is not an object as absent. Edits put
 * members where bomb_order has them, and place_bomb alone can create the bomb, changing the
 * arena's win rule and team along with it.
 */
#include "tolvo-editor/document/objects/bomb.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/settings_writers.h"
#include "arena-format/json/access.h"

#include <array>
#include <string>

namespace editor::arena {

namespace {

namespace json = ::arena::json;

// Holds "Name" too, which no BombField writes, so that a member placed by this order also lands
// correctly around a written name.
constexpr std::array<std::string_view, 7> bomb_order = {"Name", "Site", "At", "Planter", "PlantAt", "Timer", "Kit"};
// The members of the fields of BombField, in its order.
constexpr std::array<std::string_view, 6> field_members = {"Site", "At", "Planter", "PlantAt", "Timer", "Kit"};

Value* live_bomb(Value& arena)
{
    auto* root = arena.get_if<base::json::Object>();
    Value* bomb = root ? root->find("Bomb") : nullptr;
    return bomb && bomb->is<base::json::Object>() ? bomb : nullptr;
}

} // namespace

std::string_view BombRef::site() const { return json::str_field(*bomb_, "Site"); }

std::optional<::arena::V3> BombRef::spot() const { return json::xyz_field(*bomb_, "At"); }

std::string_view BombRef::planter() const { return json::str_field(*bomb_, "Planter"); }

double BombRef::plant_at() const { return json::number_field(*bomb_, "PlantAt").value_or(0); }

double BombRef::timer() const { return json::number_field(*bomb_, "Timer").value_or(40); }

bool BombRef::kit_given() const { return json::str_field(*bomb_, "Kit") == "Given"; }

std::optional<BombRef> bomb_of(const Value& arena)
{
    const Value* bomb = json::field(arena, "Bomb");
    return bomb && bomb->is<base::json::Object>() ? std::optional<BombRef>(BombRef(*bomb)) : std::nullopt;
}

bool set_bomb_member(Value& arena, BombField field, std::optional<Value> value)
{
    Value* bomb = live_bomb(arena);
    if (!bomb)
        return false;
    // The enum value is the index, so BombField and field_members must change together: Timer is 4
    // and picks "Timer".
    const std::string_view member = field_members[static_cast<std::size_t>(field)];
    if (value)
        set_field_in_order(*bomb, std::string(member), std::move(*value), bomb_order);
    else
        bomb->get_if<base::json::Object>()->erase(member);
    return true;
}

Value given_kit() { return Value(std::string("Given")); }

bool place_bomb(Value& arena, Vec3 spot)
{
    const Value at = xyz_value(spot);
    if (Value* bomb = live_bomb(arena)) {
        set_field_in_order(*bomb, "At", at, bomb_order);
        return false;
    }
    // Reached also when "Bomb" holds something other than an object. Site and At are appended in
    // the same sequence bomb_order gives them, so plain set_field is enough here.
    Value fresh = base::json::Object{};
    set_field(fresh, "Site", Value(std::string("A")));
    set_field(fresh, "At", at);
    set_field_in_order(arena, "Bomb", std::move(fresh), known_members(""));
    // Only a newly made bomb sets the win rule and the team; moving an existing one returns
    // earlier and leaves both as they are.
    writers::set_win_rule(arena, "Defused", std::nullopt);
    set_team(arena, ::arena::Team::CT);
    return true;
}

} // namespace editor::arena
