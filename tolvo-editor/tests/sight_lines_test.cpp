// The selected bot's sight lines: which spawns and path points each place of its motion sees through a map of boxes,
// and when the frame works them out again or drops them.
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/sight_lines.h"
#include "tolvo-editor/views/world/view_state.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace std::chrono_literals;
using editor::testing::arena_value;

// A wall 200 units high across x = 100, from y = -50 to 50; nothing else.
editor::MapHierarchies walled_map()
{
    std::vector<sim::bvh::Triangle> triangles;
    editor::testing::add_box(triangles, {90, -50, 0}, {110, 50, 200});
    auto bvh = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(std::move(triangles)));
    return {bvh, bvh};
}

// The bot stands at the origin; the spawn behind the wall, the path's first point in the open, its second behind.
const char* arena_text = R"({"Id":"a","Player":{"Spawns":[{"Id":"s","Pos":{"X":300,"Y":0,"Z":0}}]},
    "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":300,"Y":300,"Z":0}}],
    "Paths":[{"Id":"p","Points":[{"X":0,"Y":300,"Z":0},{"X":400,"Y":10,"Z":0}]}]})";

// A prop of the arena stands in the open between two points; both hierarchies meet it once it is attached, and
// they let it go when it is switched off. Nothing is rebuilt while the props stay as they are.
TEST(MapProps, TheArenasPropsRideOnBothHierarchies)
{
    std::vector<sim::bvh::Triangle> floor;
    editor::testing::add_box(floor, {-500, -500, -10}, {500, 500, 0});
    editor::MapHierarchies map{std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(floor)),
                               std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(floor))};
    const char* crate = R"({"Props":[{"Model":"Cube","Scale":2,"Pos":{"X":100,"Y":0,"Z":40}%s}]})";
    auto arena_with = [&](const char* extra) {
        char text[256];
        std::snprintf(text, sizeof text, crate, extra);
        return arena_value(text);
    };
    const editor::MapWorld world(*map.movement, *map.sight);
    const editor::Float3 a{0, 0, 50};
    const editor::Float3 b{200, 0, 50};
    ASSERT_TRUE(world.line_of_sight(a, b));

    std::uint64_t attached = 0;
    const auto standing = arena_with("");
    EXPECT_TRUE(editor::attach_props(map, attached, standing));
    EXPECT_NE(attached, 0u);
    EXPECT_FALSE(world.line_of_sight(a, b));
    ASSERT_TRUE(map.movement->extra());
    EXPECT_EQ(map.movement->extra()->triangles().size(), 12u);
    EXPECT_EQ(map.sight->extra()->triangles().size(), 12u);
    // The crate's top is 72 units up: the view's floor probe stands on it.
    EXPECT_NEAR(editor::ground_below(map, {100, 0, 0}, 200).value_or(0), 72, 0.01);
    EXPECT_FALSE(editor::attach_props(map, attached, standing));

    EXPECT_TRUE(editor::attach_props(map, attached, arena_with(R"(,"Enabled":false)")));
    EXPECT_EQ(attached, 0u);
    EXPECT_TRUE(world.line_of_sight(a, b));
    EXPECT_FALSE(map.movement->extra());

    // One hierarchy for both gets the props once; without a map nothing is kept.
    auto one = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(floor));
    editor::MapHierarchies shared{one, one};
    std::uint64_t shared_attached = 0;
    EXPECT_TRUE(editor::attach_props(shared, shared_attached, standing));
    EXPECT_EQ(one->extra()->triangles().size(), 12u);
    editor::MapHierarchies none;
    EXPECT_FALSE(editor::attach_props(none, shared_attached, standing));
    EXPECT_EQ(shared_attached, 0u);
}

TEST(SightLines, EachTargetSeenFromEachPlace)
{
    const editor::MapHierarchies map = walled_map();
    const editor::MapWorld world(*map.movement, *map.sight);
    // From the origin the wall hides the spawn and the far path point; from (200, 200) the wall is out of the way.
    const auto lines = editor::view::sight_lines(world, 0, {{0, 0, 0}, {200, 200, 0}}, arena_value(arena_text));
    ASSERT_EQ(lines.targets.size(), 3u);
    EXPECT_TRUE(lines.targets[0].spawn);
    EXPECT_FALSE(lines.targets[1].spawn);
    EXPECT_EQ(lines.targets[0].seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(lines.targets[1].seen, (std::vector<bool>{true, true}));
    EXPECT_EQ(lines.targets[2].seen, (std::vector<bool>{false, true}));
}

TEST(SightLines, TheFrameKeepsThemForTheSelectedBot)
{
    editor::testing::WorldParts app;
    app.open_value(arena_value(arena_text));
    (*app.view_state).map = walled_map();
    const auto& cache = (*app.view_state).sight;
    const auto now = std::chrono::steady_clock::now();

    editor::view::update_sight_cache(app.in(), now);
    EXPECT_FALSE(cache.lines); // nothing selected

    editor::select(app.document, 0, editor::ObjectKind::Bot);
    editor::view::update_sight_cache(app.in(), now);
    ASSERT_TRUE(cache.lines);
    EXPECT_EQ(cache.lines->bot, 0u);
    EXPECT_EQ(cache.lines->positions, (std::vector<std::array<float, 3>>{{0, 0, 0}}));
    EXPECT_EQ(cache.lines->targets[0].seen, std::vector<bool>{false});

    // Another bot: worked out again from its own place.
    editor::select(app.document, 1, editor::ObjectKind::Bot);
    editor::view::update_sight_cache(app.in(), now);
    ASSERT_TRUE(cache.lines);
    EXPECT_EQ(cache.lines->bot, 1u);
    EXPECT_EQ(cache.lines->targets[0].seen, std::vector<bool>{true});

    // An edit while the pointer is held waits a quarter of a second.
    const auto first = cache.at;
    ++app.document.revision;
    app.pointer.interacting = true;
    editor::view::update_sight_cache(app.in(), now + 100ms);
    EXPECT_EQ(cache.at, first);
    editor::view::update_sight_cache(app.in(), now + 300ms);
    EXPECT_EQ(cache.at, now + 300ms);
    EXPECT_EQ(cache.revision, app.document.revision);

    // The bot layer hidden, or another kind selected: the lines go.
    app.settings.hidden_layers = {"bot"};
    editor::view::update_sight_cache(app.in(), now + 1s);
    EXPECT_FALSE(cache.lines);
    app.settings.hidden_layers.clear();
    editor::select(app.document, 0, editor::ObjectKind::Spawn);
    editor::view::update_sight_cache(app.in(), now + 2s);
    EXPECT_FALSE(cache.lines);
}

TEST(SightLines, TheFrameAlsoKeepsWhichPlacesThePlayerSees)
{
    editor::testing::WorldParts app;
    (*app.view_state).map = walled_map();
    const auto& cache = (*app.view_state).sight;
    const auto now = std::chrono::steady_clock::now();
    // Bot b1 stands at the origin, b2 beside the wall's end; the player's only place is the spawn behind the wall.
    app.open_value(arena_value(R"({"Id":"a","Player":{"Spawns":[{"Id":"s","Pos":{"X":300,"Y":0,"Z":0}}]},
        "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":300,"Y":300,"Z":0}}]})"));
    editor::select(app.document, 0, editor::ObjectKind::Bot);
    editor::view::update_sight_cache(app.in(), now);
    ASSERT_TRUE(cache.lines);
    EXPECT_EQ(cache.lines->seen_by_player.seen, std::vector<bool>{false});
    EXPECT_FALSE(cache.lines->seen_by_player.first);
    EXPECT_FALSE(cache.lines->seen_by_player.first_key);
    EXPECT_TRUE(cache.lines->never_seen);
    EXPECT_EQ(cache.lines->times, std::vector<double>{0});

    editor::select(app.document, 1, editor::ObjectKind::Bot);
    editor::view::update_sight_cache(app.in(), now);
    ASSERT_TRUE(cache.lines);
    EXPECT_EQ(cache.lines->seen_by_player.seen, std::vector<bool>{true});
    EXPECT_EQ(cache.lines->seen_by_player.first, 0u);
    EXPECT_EQ(cache.lines->seen_by_player.first_key, sim::visibility::TargetKey{});
    EXPECT_FALSE(cache.lines->never_seen);

    // Without a place for the player nobody looks: the bot is not "never seen".
    app.open_value(arena_value(R"({"Id":"a","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    editor::select(app.document, 0, editor::ObjectKind::Bot);
    editor::view::update_sight_cache(app.in(), now + 1s);
    ASSERT_TRUE(cache.lines);
    EXPECT_FALSE(cache.lines->seen_by_player.first);
    EXPECT_FALSE(cache.lines->never_seen);
}

TEST(SightLines, PlacesAreKeyedByIndexAndEyesStandAtEveryPlayerPlace)
{
    const auto targets = editor::view::place_targets({{1, 2, 3}, {4, 5, 6}}, {false, true});
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1], (sim::visibility::Target{{1, 0, 0, 0, 0, 0, 0, 0}, 4, 5, 6, true}));
    EXPECT_FALSE(targets[0].crouching);
    EXPECT_EQ(editor::view::player_eyes(arena_value(arena_text)),
              (std::vector<sim::bvh::Vec3>{{300, 0, 64}, {0, 300, 64}, {400, 10, 64}}));
}

} // namespace
