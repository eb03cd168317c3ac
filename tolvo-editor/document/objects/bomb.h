#pragma once
// The arena's one bomb ("Bomb"): its site, the spot where it lies and a planter stands, the bot that plants it,
// when it is planted, its timer and whether the player gets a kit; and the edits of it in its member order.
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace editor::arena {

using base::json::Value;

class BombRef {
public:
    explicit BombRef(const Value& bomb) : bomb_(&bomb) {}
    // "Site" ("A" or "B") as written; empty when missing or not a text.
    std::string_view site() const;
    // The spot ("At"); none unless it holds three numbers.
    std::optional<::arena::V3> spot() const;
    // The Id of the bot that plants it; empty when missing or not a text (the bomb is spawned).
    std::string_view planter() const;
    // Seconds after go-live the bomb appears, 0, and from then to the explosion, 40, when missing or not a number.
    double plant_at() const;
    double timer() const;
    // Whether the player is given a kit ("Kit" of "Given").
    bool kit_given() const;
    const Value& value() const { return *bomb_; }

private:
    const Value* bomb_;
};

// The bomb when "Bomb" is an object; none otherwise.
std::optional<BombRef> bomb_of(const Value& arena);

// The members the bomb's rows change.
enum class BombField : std::uint8_t { Site, Spot, Planter, PlantAt, Timer, Kit };
// Writes (a value) or removes (none) a member of the bomb in its member order; false when the arena has no bomb.
bool set_bomb_member(Value& arena, BombField field, std::optional<Value> value);
// The Kit member's value for a given kit ("Given"); no kit is the member removed.
Value given_kit();
// The bomb moved to `spot`; when the arena has none, it is made (site A) and the arena becomes a defuse arena: the
// player wins by defusing it, as a CT. True when the bomb was made.
bool place_bomb(Value& arena, Vec3 spot);

} // namespace editor::arena
