/*
 * Checks which hits a moving player causes on zones and walls, how these are switched and looked
 * up by id, and which outcome the rules give for a hit. Small helpers build an arena, which
 * becomes a state that the tests then feed with feet positions. The state remembers where the
 * player was, so the expectations in a test depend on the order of the calls before them.
 */
#include "sim/pacing/zone_walls.h"

#include <gtest/gtest.h>

namespace {

using sim::pacing::HitWhat;
using sim::pacing::ZoneWallState;

// Only the X range is chosen. Y runs from -50 to 50 and Z from 0 to 100, so for the feet used
// here, at Y 0 and Z 10, X alone decides whether they are inside.
arena::Zone zone(std::string id, arena::ZoneRole role, double x0, double x1)
{
    arena::Zone z;
    z.id = std::move(id);
    z.role = role;
    z.min = arena::V3{x0, -50, 0};
    z.max = arena::V3{x1, 50, 100};
    return z;
}

arena::Arena arena_with(std::vector<arena::Zone> zones, std::vector<arena::Wall> walls = {})
{
    arena::Arena a;
    a.zones = std::move(zones);
    a.walls = std::move(walls);
    return a;
}

// Keeps the id and kind of each hit in the order of detection. Each call is a step of the player
// and changes the state, so asking twice for one position does not give the same answer twice.
std::vector<std::pair<std::string, HitWhat>> hits_of(ZoneWallState& state, sim::pacing::Feet feet)
{
    std::vector<std::pair<std::string, HitWhat>> out;
    for (const auto& hit : sim::pacing::detect_zone_crossings(state, feet))
        out.emplace_back(hit.id, hit.what);
    return out;
}

TEST(ZoneCrossings, StepsJumpsAndSwitches)
{
    arena::Wall wall;
    wall.id = "w";
    wall.from = {150, -100, 0};
    wall.to = {150, 100, 0};
    auto state = sim::pacing::new_zone_wall_state(arena_with({zone("a", arena::ZoneRole::Marker, 0, 100)}, {wall}));
    // The first detection reports the zone the player stands in, and no crossing.
    EXPECT_EQ(hits_of(state, {50, 0, 10}), (std::vector<std::pair<std::string, HitWhat>>{{"a", HitWhat::Entered}}));
    EXPECT_TRUE(hits_of(state, {60, 0, 10}).empty());
    // A step of exactly 160 leaves the zone and crosses the wall.
    EXPECT_EQ(hits_of(state, {220, 0, 10}),
              (std::vector<std::pair<std::string, HitWhat>>{{"a", HitWhat::Left}, {"w", HitWhat::Crossed}}));
    // A jump of more than 160 back into the zone reports the entry only; a jump out reports nothing.
    EXPECT_EQ(hits_of(state, {50, 0, 10}), (std::vector<std::pair<std::string, HitWhat>>{{"a", HitWhat::Entered}}));
    // The jump in was 220 to 50, a distance of 170; this one is 200.5. It passes the wall at 150
    // as well, and neither the wall nor the zone left behind is reported.
    EXPECT_TRUE(hits_of(state, {250.5f, 0, 10}).empty());
    EXPECT_EQ(hits_of(state, {50, 0, 10}), (std::vector<std::pair<std::string, HitWhat>>{{"a", HitWhat::Entered}}));
    // Switched off while inside, and on again: entered again.
    EXPECT_TRUE(sim::pacing::switch_zone_or_wall(state, "a", false));
    // While the zone is off, the player inside it causes no hit, not even a leave.
    EXPECT_TRUE(hits_of(state, {51, 0, 10}).empty());
    EXPECT_TRUE(sim::pacing::switch_zone_or_wall(state, "a", true));
    EXPECT_EQ(hits_of(state, {52, 0, 10}), (std::vector<std::pair<std::string, HitWhat>>{{"a", HitWhat::Entered}}));
    // The result tells whether the id was found.
    EXPECT_FALSE(sim::pacing::switch_zone_or_wall(state, "nothing", true));
}

TEST(ZoneCrossings, LookupsUseTheFirstZoneThatIsOn)
{
    auto first = zone("same", arena::ZoneRole::Marker, 0, 10);
    // With the zone at index 0 off, marking by id passes it over and reaches index 1.
    first.enabled = false;
    auto state = sim::pacing::new_zone_wall_state(arena_with({first, zone("same", arena::ZoneRole::Fail, 20, 30)}));
    auto hit = sim::pacing::mark_zone(state, "same", true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 1u);
    // Switching is not bound to zones that are on: it reaches the one at index 0.
    sim::pacing::switch_zone_or_wall(state, "same", true);
    EXPECT_TRUE(state.zones[0].on);
    // The id belongs to zones only, so the wall lookup finds nothing.
    EXPECT_FALSE(sim::pacing::find_wall(state, "same"));
}

TEST(ZoneWallRule, Roles)
{
    auto keep = zone("keep", arena::ZoneRole::Keep, 0, 10);
    auto push = zone("push", arena::ZoneRole::Keep, 0, 10);
    push.on_leave = arena::OnLeave::Push;
    arena::Wall plain, marker;
    plain.id = "plain";
    marker.id = "marker";
    marker.role = arena::WallRole::Marker;
    // The order matters, because the rule calls below use indexes: zones are 0 fail, 1 finish, 2
    // keep and 3 push; walls are 0 plain and 1 marker.
    auto state = sim::pacing::new_zone_wall_state(arena_with(
        {zone("fail", arena::ZoneRole::Fail, 0, 10), zone("finish", arena::ZoneRole::Finish, 0, 10), keep, push},
        {plain, marker}));
    sim::pacing::RulesState rules;
    rules.win_when = arena::WinWhen::Finish;
    // The rules are captured by reference, so the later changes to them apply to the calls that
    // follow. The kind of hit decides whether the index means a zone or a wall.
    auto rule = [&](std::size_t index, HitWhat what) {
        return sim::pacing::zone_wall_rule(rules, state, {"", index, {}, what});
    };
    EXPECT_EQ(rule(0, HitWhat::Entered)->reason, "Entered a fail zone");
    EXPECT_EQ(rule(1, HitWhat::Entered)->kind, sim::pacing::OutcomeKind::Cleared);
    EXPECT_EQ(rule(2, HitWhat::Left)->source, "KeepZone");
    EXPECT_FALSE(rule(3, HitWhat::Left));
    EXPECT_EQ(rule(0, HitWhat::Crossed)->reason, "Crossed a fail wall");
    EXPECT_FALSE(rule(1, HitWhat::Crossed));
    rules.win_when = arena::WinWhen::Kills;
    EXPECT_FALSE(rule(1, HitWhat::Entered));
    rules.after_fail = arena::AfterFail::Checkpoint;
    // The hit still gives an outcome when a fail leads to a checkpoint, but one that lets the run
    // go on.
    EXPECT_FALSE(rule(0, HitWhat::Entered)->ends_run);
}

} // namespace
