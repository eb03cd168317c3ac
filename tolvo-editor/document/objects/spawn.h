#pragma once
// Read views of the player's spawns ("Player.Spawns"): where each stands and which way it faces.
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class SpawnRef {
public:
    explicit SpawnRef(const Value& spawn) : spawn_(&spawn) {}
    // The spawn's Id; empty when missing or not a text.
    std::string_view id() const;
    // "Pos"; none unless it holds three numbers.
    std::optional<::arena::V3> position() const;
    // "Yaw" in degrees; 0 when missing or not a number.
    double yaw() const;
    // "Yaw" when it is a number; none otherwise.
    std::optional<double> yaw_if_set() const;
    const Value& value() const { return *spawn_; }

private:
    const Value* spawn_;
};

// The spawns in order; none when "Player.Spawns" is missing or not a list.
std::vector<SpawnRef> spawns_of(const Value& arena);
// The first spawn, which the tools face new objects toward; none without spawns.
std::optional<SpawnRef> first_spawn(const Value& arena);

// The Spawn tool's click: a new spawn at `at` facing `yaw` when the arena picks its spawn at random or has none,
// else the first spawn moves there. The place of the spawn placed.
std::size_t place_spawn(Value& arena, Vec3 at, double yaw);

} // namespace editor::arena
