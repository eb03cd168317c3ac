/*
 * Plays target sets step by step and checks what happens: where targets appear, which shot hits
 * which target, when they expire or return, how they slide and when the run is over. A run is
 * built from an arena and a seed; each step takes a tick and the shots fired in it and returns
 * events, while the slots of each set hold the state between steps. A second is 64 ticks here, so
 * times given in seconds turn up as ticks. The tests step forward in time only, since a slot's due
 * time is compared with the tick passed in.
 */
#include "arena-format/targets/target_run.h"

#include "arena-format/arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using arena::V3;
using arena::targets::DeadSlot;
using arena::targets::ExpiredEvent;
using arena::targets::HitEvent;
using arena::targets::LiveSlot;
using arena::targets::Shot;
using arena::targets::SpawnedEvent;
using arena::targets::TargetEvent;
using arena::targets::TargetRun;
using arena::targets::TargetSet;

// Positions come out of floating-point sums and turns, so a tiny difference is allowed on each
// axis.
void expect_near(const V3& actual, const V3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Leaves the origin, spacing, size, respawn and the rest at their defaults; the expected distances
// and positions in the tests rely on these.
TargetSet grid_set(std::string id, std::int32_t rows, std::int32_t cols, std::int32_t at_once)
{
    TargetSet set;
    set.id = std::move(id);
    set.grid.emplace();
    set.grid->rows = rows;
    set.grid->cols = cols;
    set.at_once = at_once;
    return set;
}

TargetSet zone_set(std::string id, std::string zone)
{
    TargetSet set;
    set.id = std::move(id);
    set.zone = std::move(zone);
    return set;
}

// An empty yaw leaves the box without a turn of its own.
arena::Zone box_zone(std::string id, V3 min, V3 max, std::optional<double> yaw)
{
    arena::Zone zone;
    zone.id = std::move(id);
    zone.shape = arena::ZoneShape::Box;
    zone.min = min;
    zone.max = max;
    zone.yaw = yaw;
    return zone;
}

arena::Zone cylinder_zone(std::string id, V3 center, double radius)
{
    arena::Zone zone;
    zone.id = std::move(id);
    zone.shape = arena::ZoneShape::Cylinder;
    zone.center = center;
    zone.radius = radius;
    return zone;
}

// Without zones the member stays unset rather than becoming an empty list, as in a document that
// does not mention them.
arena::Arena with_sets(std::vector<TargetSet> sets, std::vector<arena::Zone> zones = {})
{
    arena::Arena doc;
    doc.targets = std::move(sets);
    if (!zones.empty())
        doc.zones = std::move(zones);
    return doc;
}

// Picks the placements out of the mixed events and keeps their order.
std::vector<SpawnedEvent> spawns(const std::vector<TargetEvent>& events)
{
    std::vector<SpawnedEvent> out;
    for (const auto& event : events) {
        if (const auto* spawned = std::get_if<SpawnedEvent>(&event))
            out.push_back(*spawned);
    }
    return out;
}

// Throws if the slot is dead or does not exist, so a wrong assumption fails the test. The
// reference points into the run: copy the slot if it is needed after another step, which may
// replace it.
const LiveSlot& live(const TargetRun& run, std::size_t set, std::size_t slot)
{
    return std::get<LiveSlot>(run.sets.at(set).slots.at(slot));
}

// A shot from 200 units in front of the point, straight at it.
Shot shot_at(const V3& point, double reach = 1000)
{
    // Flying along x, it meets a target of the default size 8 at 200 - 8 = 192 units, the distance
    // that the hit events expect.
    return Shot { { point.x - 200, point.y, point.z }, { 1, 0, 0 }, reach };
}

// The expected places were worked out independently from the seed, the set's Id and the serial.
TEST(TargetRun, PlacesGridTargetsFromTheSeed)
{
    auto doc = with_sets({ grid_set("g", 2, 3, 3) });
    TargetRun run(doc, 42);
    auto events = run.step(0, {});
    ASSERT_EQ(events.size(), 3u);
    // Each row is set, slot, serial, position and cell. Cells count along the rows: with three
    // columns, cell 4 is row 1, column 1, which is y 0 and z 32, and cell 0 is row 0, column 0, at
    // y -32. Positions thus spread to both sides of the origin in y and go up from it in z.
    std::vector<SpawnedEvent> expected {
        { 0, 0, 0, { 0, 0, 32 }, 4 },
        { 0, 1, 1, { 0, 0, 0 }, 1 },
        { 0, 2, 2, { 0, -32, 0 }, 0 },
    };
    EXPECT_EQ(spawns(events), expected);
    EXPECT_EQ(run.sets[0].spawned, 3u);

    // Another set in front of it does not move its targets.
    auto wider = with_sets({ grid_set("other", 4, 4, 2), grid_set("g", 2, 3, 3) });
    TargetRun second(wider, 42);
    second.step(0, {});
    // Only the cells are compared: the set now has index 1, so whole events would differ.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(live(second, 1, k).cell, expected[k].cell);
}

TEST(TargetRun, PlacesZoneTargetsFromTheSeed)
{
    struct Case {
        const char* name;
        arena::Zone zone;
        std::optional<arena::NumRange> height;
        std::uint64_t seed;
        std::vector<V3> places;
    };
    // The places are fixed numbers, so a change in the order or number of draws per target shows
    // up. The box has its own height range of 10 to 20 and both targets lie within it. The
    // cylinders give none and stand 64 above their centre, at 5 + 64 = 69, whatever the seed.
    const Case cases[] = {
        { "TurnedBox", box_zone("z", { 0, 0, 0 }, { 100, 50, 10 }, 30), arena::NumRange { 10, 20 }, 7,
            { { 40.705999432242855, 15.759729195054245, 19.413777710816547 },
                { 41.05689301573391, 45.019340374292355, 10.494416480152696 } } },
        { "Cylinder", cylinder_zone("z", { 10, 20, 5 }, 40), std::nullopt, 7,
            { { 5.165520032526718, 23.61018436849313, 69 } } },
        { "CylinderOtherSeed", cylinder_zone("z", { 10, 20, 5 }, 40), std::nullopt, 8,
            { { 10.493218962273518, 43.59696603194209, 69 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cylinder's set is named c, the box's z: the set's Id is part of the draw.
        auto set = zone_set(c.zone.shape == arena::ZoneShape::Box ? "z" : "c", "z");
        set.height = c.height;
        // Asks for as many targets as there are expected places, so the first step places them
        // all.
        set.at_once = static_cast<std::int32_t>(c.places.size());
        TargetRun run(with_sets({ set }, { c.zone }), c.seed);
        auto placed = spawns(run.step(0, {}));
        ASSERT_EQ(placed.size(), c.places.size());
        for (std::size_t k = 0; k < placed.size(); ++k) {
            expect_near(placed[k].position, c.places[k]);
            // Only targets in a grid have a cell.
            EXPECT_FALSE(placed[k].cell);
        }
    }
}

TEST(TargetRun, SetsWithoutAPlaceNeverPlace)
{
    auto no_zone = zone_set("a", "missing");
    auto empty_grid = grid_set("b", 0, 3, 1);
    auto grid_wins = grid_set("c", 1, 1, 1);
    // This set has both a grid and a zone. The grid decides, so it is placed although the zone has
    // no corners.
    grid_wins.zone = "z";
    arena::Zone zone_without_corners;
    zone_without_corners.id = "z";
    auto corners_missing = zone_set("d", "z");
    TargetRun run(with_sets({ no_zone, empty_grid, grid_wins, corners_missing }, { zone_without_corners }), 1);
    auto placed = spawns(run.step(0, {}));
    ASSERT_EQ(placed.size(), 1u);
    // The sets without a place still count: the one that plays is third in the list and keeps
    // index 2.
    EXPECT_EQ(placed[0].set_index, 2u);
    EXPECT_TRUE(run.step(1, {}).empty());
    // One target is still standing, so the run can't be over.
    EXPECT_FALSE(run.finished());
}

TEST(TargetRun, AFullGridWaitsForAFreeCell)
{
    // Five targets at once for 2 x 2 = 4 cells, so one slot finds no room.
    auto set = grid_set("g", 2, 2, 5);
    TargetRun run(with_sets({ set }), 9);
    EXPECT_EQ(spawns(run.step(0, {})).size(), 4u);
    EXPECT_TRUE(std::holds_alternative<DeadSlot>(run.sets[0].slots[4]));
    EXPECT_TRUE(run.step(1, {}).empty());

    // The hit frees one cell; the hit slot, earlier than the waiting one, takes it at once (Respawn 0).
    const LiveSlot target = live(run, 0, 1);
    Shot shots[] = { shot_at(target.position) };
    auto events = run.step(2, shots);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<HitEvent>(events[0]), (HitEvent { 0, 1, target.serial, 0, 192 }));
    // Serials 0 to 3 went to the first four targets, so the new one is 4. The cell just freed is
    // the only empty one, so the place is the same as before.
    EXPECT_EQ(std::get<SpawnedEvent>(events[1]), (SpawnedEvent { 0, 1, 4, target.position, target.cell }));
    EXPECT_TRUE(std::holds_alternative<DeadSlot>(run.sets[0].slots[4]));
    EXPECT_EQ(run.hits, 1u);
}

TEST(TargetRun, ShotsHitTheNearestTargetInReach)
{
    // Targets of sets a and b stand at the same place; c stands 100 units further along the shots.
    auto a = grid_set("a", 1, 1, 1);
    auto b = grid_set("b", 1, 1, 1);
    // Ten seconds are 640 ticks, far more than this test runs, so a and b stay gone once hit. The
    // set c keeps its default and is back in the same step, which the last case relies on.
    a.respawn = b.respawn = 10;
    auto c = grid_set("c", 1, 1, 1);
    c.grid->origin = { 100, 0, 0 };
    // With its centre 300 units from the shot's start and a size of 20, c is met at 280.
    c.size = 20;
    TargetRun run(with_sets({ a, b, c }), 3);
    run.step(0, {});

    struct Case {
        const char* name;
        Shot shot;
        std::optional<std::size_t> set;
        double distance;
    };
    const Shot along_x { { -200, 0, 0 }, { 1, 0, 0 }, 1000 };
    // The cases depend on their order, since each hit removes a target from the path of the next
    // shot: first a, then b behind the same point, then c. A reach of 191 stops one unit short of
    // the first. A shot that starts inside a target, here 5 units from the centre of c, hits it at
    // distance 0.
    const Case cases[] = {
        { "ShortReachMisses", { along_x.origin, along_x.direction, 191 }, std::nullopt, 0 },
        { "FirstSetOnATie", along_x, 0, 192 },
        { "ThenTheNextSet", along_x, 1, 192 },
        { "ThenTheFartherOne", along_x, 2, 280 },
        { "FromInside", { { 105, 0, 0 }, { 0, 1, 0 }, 1 }, 2, 0 },
    };
    arena::targets::Tick tick = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shots[] = { c.shot };
        auto events = run.step(tick++, shots);
        if (!c.set) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_FALSE(events.empty());
        // The hit comes before the placement that it makes room for, so it is the first event even
        // when c returns at once.
        const auto& hit = std::get<HitEvent>(events[0]);
        EXPECT_EQ(hit.set_index, *c.set);
        EXPECT_NEAR(hit.distance, c.distance, 1e-9);
    }
    EXPECT_EQ(run.hits, 4u);
}

TEST(TargetRun, ATargetSlidOffBeyondTheNumbersIsHitByNoShot)
{
    // A valid document may give any positive Speed: after a second the slide of this one is beyond every double, and
    // its target stands nowhere a shot can meet it.
    auto set = grid_set("g", 1, 1, 1);
    set.move = arena::targets::TargetMove { 1e308, 128, std::nullopt, {} };
    TargetRun run(with_sets({ set }), 3);
    run.step(0, {});
    // One shot goes through the resting place, the other is nowhere near it. A target without a
    // usable position must not count as hit by either.
    const Shot shots[] = { shot_at({ 0, 0, 0 }), Shot { { 5000, 300, -20 }, { 0, 0, 1 }, 10 } };
    for (arena::targets::Tick tick : { 64, 128, 1000 }) {
        SCOPED_TRACE(tick);
        EXPECT_TRUE(run.step(tick, shots).empty());
    }
    EXPECT_EQ(run.hits, 0u);
}

TEST(TargetRun, ATargetIsGoneForLaterShotsOfTheSameStep)
{
    auto set = grid_set("g", 1, 1, 1);
    set.respawn = 1;
    TargetRun run(with_sets({ set }), 3);
    run.step(0, {});
    // Two equal shots at one target. The first takes it and the second meets nothing, which leaves
    // no event.
    Shot shots[] = { shot_at({ 0, 0, 0 }), shot_at({ 0, 0, 0 }) };
    auto events = run.step(10, shots);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<HitEvent>(events[0]).shot_index, 0u);
    // Respawn 1 s: the place fills at tick 10 + 64.
    EXPECT_EQ(std::get<DeadSlot>(run.sets[0].slots[0]).respawn_at, 74);
    // The place is still empty one tick before it is due and is filled on the very tick.
    EXPECT_TRUE(run.step(73, {}).empty());
    EXPECT_EQ(spawns(run.step(74, {})).size(), 1u);
}

TEST(TargetRun, TargetsRunOutAfterTheirLifetime)
{
    auto set = grid_set("g", 1, 1, 1);
    // Two seconds are 128 ticks, so the target still stands at tick 127 and is gone at 128. Half a
    // second more, 32 ticks, brings the next one at 160.
    set.lifetime = 2;
    set.respawn = 0.5;
    TargetRun run(with_sets({ set }), 3);
    run.step(0, {});
    EXPECT_TRUE(run.step(127, {}).empty());
    auto events = run.step(128, {});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<ExpiredEvent>(events[0]), (ExpiredEvent { 0, 0, 0 }));
    // A target that runs out counts as missed, apart from the hits.
    EXPECT_EQ(run.missed, 1u);
    EXPECT_EQ(spawns(run.step(160, {})).size(), 1u);
    EXPECT_EQ(live(run, 0, 0).born, 160);
}

TEST(TargetRun, MovingTargetsSlideAlongTheRow)
{
    auto set = grid_set("g", 1, 1, 1);
    // Speed 64 and a span of 128 from end to end. The target starts in the middle, so it goes 64
    // units to one side, back through the middle and 64 to the other, a full round every 4 x 64 =
    // 256 ticks. Without an angle it moves along y.
    set.move = arena::targets::TargetMove { 64, 128, std::nullopt, {} };
    TargetRun run(with_sets({ set }), 3);
    run.step(0, {});
    const LiveSlot target = live(run, 0, 0);
    struct Case {
        arena::targets::Tick tick;
        double along;
    };
    // At tick 32 half a second has passed, which is 32 units. Tick -10 lies before the target was
    // placed and gives the resting place, not a slide backwards.
    for (auto c : { Case { 0, 0 }, Case { 32, 32 }, Case { 64, 64 }, Case { 128, 0 }, Case { 192, -64 },
             Case { 256, 0 }, Case { -10, 0 } }) {
        SCOPED_TRACE(c.tick);
        expect_near(run.live_position(0, target, c.tick), { 0, c.along, 0 });
    }

    // A shot aimed at the resting place misses the target that has slid 64 units away.
    Shot shots[] = { shot_at({ 0, 0, 0 }) };
    EXPECT_TRUE(run.step(64, shots).empty());

    // Without speed or without span there is no slide, and the target stays at rest even if an
    // angle is given.
    for (auto still : { arena::targets::TargetMove { 0, 128, 45, {} }, arena::targets::TargetMove { 64, 0, 45, {} } }) {
        // The position is worked out from the set as it is now, so a new move takes effect on the
        // target already standing.
        run.sets[0].set.move = still;
        expect_near(run.live_position(0, target, 100), target.position);
    }
    // An angle of 0 turns the slide from y to x.
    run.sets[0].set.move = arena::targets::TargetMove { 64, 128, 0, {} };
    expect_near(run.live_position(0, target, 32), { 32, 0, 0 });
}

TEST(TargetRun, DisabledSetsWaitForTheSwitch)
{
    auto set = grid_set("g", 1, 3, 2);
    set.enabled = false;
    TargetRun run(with_sets({ set }), 5);
    EXPECT_TRUE(run.step(0, {}).empty());
    // A set that is off and that no event can switch on has nothing left to play.
    EXPECT_TRUE(run.finished());

    run.set_enabled(0, true, 10);
    EXPECT_EQ(spawns(run.step(10, {})).size(), 2u);
    run.set_enabled(0, true, 11); // already on: nothing changes
    // Switching on again must not clear the slots, or the standing targets would vanish.
    EXPECT_TRUE(std::holds_alternative<LiveSlot>(run.sets[0].slots[0]));

    // Switching off takes the standing targets away without events.
    run.set_enabled(0, false, 12);
    // The slot may be filled again from the tick of the switch on, so the targets do not have to
    // wait when the set is turned back on at 20.
    EXPECT_EQ(run.sets[0].slots[0], arena::targets::Slot(DeadSlot { 12 }));
    EXPECT_TRUE(run.step(12, {}).empty());
    run.set_enabled(0, true, 20);
    EXPECT_EQ(spawns(run.step(20, {})).size(), 2u);
}

TEST(TargetRun, FinishedOnceTheTotalIsDone)
{
    // Two of three cells are filled at a time, so a free cell is left for each replacement until
    // the total of five is used up.
    auto limited = grid_set("t", 1, 3, 2);
    limited.total = 5;
    limited.respawn = 0;
    TargetRun run(with_sets({ limited }), 11);
    arena::targets::Tick tick = 0;
    std::uint64_t placed = spawns(run.step(tick++, {})).size();
    // Each shot hits slot 0, which is filled again in the same step because Respawn is 0. The
    // count goes 2, 3, 4, 5, so three shots are enough.
    while (placed < 5) {
        ASSERT_FALSE(run.finished());
        Shot shots[] = { shot_at(live(run, 0, 0).position) };
        placed += spawns(run.step(tick++, shots)).size();
    }
    EXPECT_EQ(run.sets[0].spawned, 5u);
    // Two targets stand; hitting both finishes the run, and nothing more is placed.
    for (std::size_t slot : { 0u, 1u }) {
        EXPECT_FALSE(run.finished());
        Shot shots[] = { shot_at(live(run, 0, slot).position) };
        // The total is used up, so a hit no longer brings a new target.
        EXPECT_TRUE(spawns(run.step(tick++, shots)).empty());
    }
    EXPECT_TRUE(run.finished());
}

TEST(TargetRun, ASetThatAnEventEnablesKeepsTheRunGoing)
{
    auto waiting = grid_set("later", 1, 1, 1);
    waiting.enabled = false;
    auto doc = with_sets({ waiting });
    // The same arena without events, to show that the event added below is what makes the
    // difference.
    EXPECT_TRUE(TargetRun(doc, 1).finished());

    arena::EventAction enable;
    enable.kind = arena::ActionKind::Enable;
    // Names the set by its Id.
    enable.json.enable = "later";
    arena::EventRow row;
    row.enabled = false; // rows count whether enabled or not
    row.actions.push_back(enable);
    doc.events = std::vector<arena::EventRow> { row };
    EXPECT_FALSE(TargetRun(doc, 1).finished());

    // An arena without target sets has nothing to play and is finished from the start.
    EXPECT_TRUE(TargetRun(arena::Arena {}, 1).finished());
}

// A preview runs documents the checks refused, so the counts a document asks for cannot size the run: a set stands
// at most 64 targets, and a grid larger than the checks allow places none instead of walking its cells.
TEST(TargetRun, ASetPlaysNoMoreThanTheChecksAllow)
{
    auto many = grid_set("many", 10, 10, 2'000'000'000);
    // Rows times columns is about 4.6e18, far beyond 32 bits, so the size has to be judged without
    // the product wrapping round to a small number.
    auto vast = grid_set("vast", 2'147'483'647, 2'147'483'647, 1);
    // 32 x 32 = 1024 cells and 64 at once are the largest values the checks allow, and they still
    // play in full.
    auto largest = grid_set("largest", 32, 32, 64);
    TargetRun run(with_sets({ many, vast, largest }), 3);
    ASSERT_EQ(run.sets[0].slots.size(), 64u);
    auto placed = spawns(run.step(0, {}));
    std::size_t in_many = 0;
    std::size_t in_vast = 0;
    std::size_t in_largest = 0;
    for (const auto& spawned : placed) {
        // A comparison adds 0 or 1, so each line counts the targets of one set.
        in_many += spawned.set_index == 0;
        in_vast += spawned.set_index == 1;
        in_largest += spawned.set_index == 2;
    }
    EXPECT_EQ(in_many, 64u);
    EXPECT_EQ(in_vast, 0u);
    EXPECT_EQ(in_largest, 64u);
}

TEST(TargetRun, PlaysNoMoreSetsThanTheChecksAllow)
{
    // Each set costs every step its placements: a document of many small sets must not decide a run's time.
    std::vector<TargetSet> sets;
    for (int i = 0; i < 70; ++i)
        sets.push_back(grid_set("s" + std::to_string(i), 1, 1, 1));
    // Off at first, so that switching it on below is a real change and not a call that does
    // nothing.
    sets.back().enabled = false;
    TargetRun run(with_sets(sets), 3);
    ASSERT_EQ(run.sets.size(), 70u); // a set keeps its place in Targets, which events name it by
    auto placed = spawns(run.step(0, {}));
    ASSERT_EQ(placed.size(), 64u);
    // The first 64 sets of the list play, with indexes 0 to 63.
    EXPECT_EQ(placed.back().set_index, 63u);
    run.set_enabled(69, true, 1);
    // Switching on a set past the limit does not bring it into play, and no other set takes its
    // turn.
    EXPECT_TRUE(spawns(run.step(2, {})).empty());
    for (std::size_t s = 64; s < 70; ++s)
        EXPECT_TRUE(run.sets[s].slots.empty()) << s;
    // Once the sets that play are done, the run is finished.
    for (std::size_t s = 0; s < 64; ++s)
        run.set_enabled(s, false, 3);
    // Sets 64 to 69 are still on, but they have no slots and so can't hold up the end.
    EXPECT_TRUE(run.finished());
}

} // namespace
