/*
 * Follows the player through an arena's zones and walls: each new position becomes entered, left
 * and crossed hits, and a hit becomes a run outcome by the role of what was hit. A hit names its
 * zone or wall by index, so the vectors in the state must keep their order between the detection
 * and the rule. Detection, marks from events and the switches share the inside flags, and a change
 * made by one decides what the next detection reports.
 */
#include "sim/pacing/zone_walls.h"

#include <cmath>

namespace sim::pacing {
namespace {

// A longer step counts as a jump in position: a step of 100 on every axis is about 173 long, so it
// leaves no zone and crosses no wall. Exactly 160 still counts as a walked step.
constexpr float longest_step = 160;

RunOutcome failing(std::string reason, std::string source, const RulesState& rules)
{
    return RunOutcome{std::move(reason), std::move(source), rules.after_fail == arena::AfterFail::Restart,
                      OutcomeKind::Failed, rules.after_fail};
}

// The origin stands in when no position has been detected since the start or the last clear.
Feet known(const std::optional<Feet>& position) { return position.value_or(Feet{0, 0, 0}); }

} // namespace

ZoneWallState new_zone_wall_state(const arena::Arena& arena)
{
    ZoneWallState state;
    // The inside flag starts false even for a zone around the player's start, so the first
    // detection reports that zone as entered.
    if (arena.zones)
        for (const auto& zone : *arena.zones)
            state.zones.push_back({zone, zone.enabled != false, false});
    if (arena.walls)
        for (const auto& wall : *arena.walls)
            state.walls.push_back({wall, wall.enabled != false});
    return state;
}

void clear_positions(ZoneWallState& state)
{
    for (auto& zone : state.zones)
        zone.inside = false;
    state.last_position.reset();
}

std::vector<ZoneHit> detect_zone_crossings(ZoneWallState& state, const Feet& feet)
{
    bool continuous = false;
    Feet from{};
    if (state.last_position) {
        from = *state.last_position;
        float dx = feet[0] - from[0], dy = feet[1] - from[1], dz = feet[2] - from[2];
        continuous = std::sqrt(dx * dx + dy * dy + dz * dz) <= longest_step;
    }
    state.last_position = feet;
    std::vector<ZoneHit> hits;
    for (std::size_t i = 0; i < state.zones.size(); ++i) {
        RunZone& zone = state.zones[i];
        if (!zone.on)
            continue;
        bool inside = zone_contains(zone.zone, feet);
        // An entry counts after a jump in position too, but a leave needs a continuous step. After
        // a jump out of a zone the flag below just drops without a hit.
        if (inside && !zone.inside)
            hits.push_back({zone.zone.id, i, feet, HitWhat::Entered});
        else if (!inside && zone.inside && continuous)
            hits.push_back({zone.zone.id, i, feet, HitWhat::Left});
        zone.inside = inside;
    }
    // Without a last position, from is still the origin, and a wall test from there would report
    // walls the player never passed.
    if (!continuous)
        return hits;
    for (std::size_t i = 0; i < state.walls.size(); ++i)
        if (state.walls[i].on && wall_crossed(state.walls[i].wall, from, feet))
            hits.push_back({state.walls[i].wall.id, i, feet, HitWhat::Crossed});
    return hits;
}

// Sets the flag the next detection compares with, so a zone marked entered while the player stands
// outside is reported as left on the next continuous step. Of several zones with the same id, the
// first one switched on is taken.
std::optional<ZoneHit> mark_zone(ZoneWallState& state, const std::string& id, bool entered)
{
    for (std::size_t i = 0; i < state.zones.size(); ++i) {
        RunZone& zone = state.zones[i];
        if (zone.zone.id != id || !zone.on)
            continue;
        zone.inside = entered;
        return ZoneHit{id, i, known(state.last_position), entered ? HitWhat::Entered : HitWhat::Left};
    }
    return std::nullopt;
}

std::optional<ZoneHit> find_wall(const ZoneWallState& state, const std::string& id)
{
    for (std::size_t i = 0; i < state.walls.size(); ++i)
        if (state.walls[i].wall.id == id && state.walls[i].on)
            return ZoneHit{id, i, known(state.last_position), HitWhat::Crossed};
    return std::nullopt;
}

// Zones are searched first, so a wall that shares its id with a zone is not reached, and only the
// first match is switched.
bool switch_zone_or_wall(ZoneWallState& state, const std::string& name, bool on)
{
    for (auto& zone : state.zones) {
        if (zone.zone.id != name)
            continue;
        zone.on = on;
        // With the flag cleared, switching the zone on again around the player reports a new
        // entry.
        if (!on)
            zone.inside = false;
        return true;
    }
    for (auto& wall : state.walls) {
        if (wall.wall.id != name)
            continue;
        wall.on = on;
        return true;
    }
    return false;
}

std::optional<RunOutcome> zone_wall_rule(const RulesState& rules, const ZoneWallState& state, const ZoneHit& hit)
{
    switch (hit.what) {
    case HitWhat::Entered: {
        const arena::Zone& zone = state.zones.at(hit.index).zone;
        if (zone.role == arena::ZoneRole::Fail)
            return failing("Entered a fail zone", "FailZone", rules);
        if (zone.role == arena::ZoneRole::Finish && rules.win_when == arena::WinWhen::Finish)
            return RunOutcome{"Finish", "Finish", true, OutcomeKind::Cleared, rules.after_fail};
        return std::nullopt;
    }
    case HitWhat::Left: {
        const arena::Zone& zone = state.zones.at(hit.index).zone;
        // A keep zone that pushes the player back gives no outcome here.
        if (zone.role == arena::ZoneRole::Keep && zone.on_leave != arena::OnLeave::Push)
            return failing("Left the zone", "KeepZone", rules);
        return std::nullopt;
    }
    case HitWhat::Crossed:
        if (state.walls.at(hit.index).wall.role == arena::WallRole::Marker)
            return std::nullopt;
        return failing("Crossed a fail wall", "FailWall", rules);
    }
    return std::nullopt;
}

} // namespace sim::pacing
