#pragma once
// The zones and walls of a run: the player's crossings from tick to tick, the lookups for zone and wall events, the
// Enable and Disable switches, and the outcomes their roles ask for (fail zones, keep zones, fail walls, the finish).
#include "sim/pacing/crossings.h"
#include "sim/pacing/rules.h"
#include "sim/pacing/zone_hit.h"
#include "arena-format/arena.h"

#include <optional>
#include <string>
#include <vector>

namespace sim::pacing {

struct RunZone {
    arena::Zone zone;
    bool on = true;
    bool inside = false;
};

struct RunWall {
    arena::Wall wall;
    bool on = true;
};

struct ZoneWallState {
    std::vector<RunZone> zones;
    std::vector<RunWall> walls;
    std::optional<Feet> last_position;
};

ZoneWallState new_zone_wall_state(const arena::Arena& arena);
// Forgets the inside flags and the last position (the drill start).
void clear_positions(ZoneWallState& state);

// Zones first, then walls (only for a continuous step of at most 160 units); the first call only reports the zones
// the player stands in.
std::vector<ZoneHit> detect_zone_crossings(ZoneWallState& state, const Feet& feet);
std::optional<ZoneHit> mark_zone(ZoneWallState& state, const std::string& id, bool entered);
std::optional<ZoneHit> find_wall(const ZoneWallState& state, const std::string& id);
bool switch_zone_or_wall(ZoneWallState& state, const std::string& name, bool on);
std::optional<RunOutcome> zone_wall_rule(const RulesState& rules, const ZoneWallState& state, const ZoneHit& hit);

} // namespace sim::pacing
