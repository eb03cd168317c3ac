// The marker shapes: spheres on the unit mesh, rings, fail-wall panels, target-grid colours and what the arena draws.
#include "cs2-render/helper/process/scene/markers.h"

#include "arena-format/document.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace render::markers;

TEST(Markers, SphereAndRingShapes)
{
    Vertices out;
    sphere(out, {10, 20, 30}, 5, {1, 0, 0, 1});
    // The output is a plain triangle list without indices: 320 triangles of three vertices each.
    // Checking the distance of every vertex from the centre then covers both the scaling by the
    // radius and the offset.
    ASSERT_EQ(out.size(), 320u * 3);
    for (const auto& v : out)
        EXPECT_NEAR(std::hypot(v.pos[0] - 10, v.pos[1] - 20, v.pos[2] - 30), 5, 1e-4);
    Vertices band;
    ring(band, {0, 0, 7}, 12, {0, 1, 0, 1});
    // 48 segments, each a quad of two triangles, so six vertices per segment.
    ASSERT_EQ(band.size(), 48u * 6);
    float inner = 1e9f, outer = 0;
    for (const auto& v : band) {
        // The ring was asked for at z = 7 and comes out at 8: it is lifted one unit above the
        // given centre.
        EXPECT_EQ(v.pos[2], 8);
        const float r = std::hypot(v.pos[0], v.pos[1]);
        inner = std::min(inner, r);
        outer = std::max(outer, r);
    }
    EXPECT_NEAR(inner, 9, 1e-4) << "3 units wide below a radius of 18";
    EXPECT_NEAR(outer, 12, 1e-4);
    Vertices small;
    ring(small, {0, 0, 0}, 2, {0, 1, 0, 1});
    // Radius 2 less the 3 unit band would give an inner radius of -1. It is held at 0 instead, and
    // vertex 2 is one that lies on that inner edge.
    EXPECT_NEAR(std::hypot(small[2].pos[0], small[2].pos[1]), 0, 1e-6) << "a ring narrower than its band is a disc";
}

TEST(Markers, DiscsDomesPuffsAndTrails)
{
    Vertices disc;
    soft_disc(disc, {0, 0, 10}, 20, {1, 0, 0, 0.8f});
    // Nine vertices per segment make three triangles: one from the centre to the solid inner
    // circle and two for the fading band around it.
    ASSERT_EQ(disc.size(), 32u * 9);
    for (const auto& v : disc) {
        EXPECT_EQ(v.pos[2], 11);
        const float r = std::hypot(v.pos[0], v.pos[1]);
        // Vertices carry either the full alpha or none, so the fade itself comes from
        // interpolation across the outer band. The threshold of 15 only has to fall between the
        // inner circle and the rim at 20.
        EXPECT_EQ(v.color[3], r > 15 ? 0.0f : 0.8f) << "fades to nothing at the rim only";
    }
    Vertices up, down;
    dome(up, {0, 0, 0}, 10, 5, {1, 1, 1, 1});
    dome(down, {0, 0, 0}, 10, -5, {1, 1, 1, 1});
    ASSERT_EQ(up.size(), 8u * 32 * 6);
    float top = 0, bottom = 0;
    // One index serves both domes because the sign of the height changes where the vertices lie,
    // not how many there are.
    for (std::size_t i = 0; i < up.size(); ++i) {
        top = std::max(top, up[i].pos[2]);
        bottom = std::min(bottom, down[i].pos[2]);
    }
    EXPECT_NEAR(top, 5, 1e-4);
    EXPECT_NEAR(bottom, -5, 1e-4);
    // A puff seen from +X lies in the plane x = its centre's.
    Vertices cloud;
    puff(cloud, {5, 0, 0}, 10, {100, 0, 0}, {1, 1, 1, 1});
    ASSERT_EQ(cloud.size(), 32u * 9);
    for (const auto& v : cloud)
        EXPECT_NEAR(v.pos[0], 5, 1e-4);

    const TrailPoint one[] = {{0, {0, 0, 0}}};
    Vertices none;
    // A single point has no second end to form a segment with, so nothing is appended.
    trail(none, one, 0xC8F53C, 1, 0, {0, 0, 100});
    EXPECT_TRUE(none.empty());
    const TrailPoint close[] = {{0, {0, 0, 0}}, {0, {10, 0, 0}}};
    // The eye is about 7.1 units from either end (the root of 5² + 5²), well inside the 24 unit
    // limit.
    trail(none, close, 0xC8F53C, 1, 0, {5, 0, 5});
    EXPECT_TRUE(none.empty()) << "both ends within 24 units of the eye";
    const TrailPoint far[] = {{0, {0, 0, 0}}, {1, {200, 0, 0}}};
    Vertices ribbon;
    trail(ribbon, far, 0xC8F53C, 1, 1, {100, 0, 500});
    ASSERT_EQ(ribbon.size(), 6u);
    // The colour is packed with red in the highest byte: 0xC8 is 200.
    EXPECT_NEAR(ribbon[0].color[0], 200.0f / 255, 1e-6);
    EXPECT_NEAR(ribbon[0].color[3], 0.3f + 0.7f * (1 - 1 / 1.5f), 1e-5) << "passed a second ago";
    // Vertex 2 belongs to the end passed at time 1, which has age 0: 0.3 + 0.7 x 1 = 1. The older
    // end comes to about 0.53.
    EXPECT_NEAR(ribbon[2].color[3], 1, 1e-5);
    // The segment runs along X and the eye is straight above it, so a ribbon turned towards the
    // eye has its width along Y.
    EXPECT_NEAR(std::fabs(ribbon[1].pos[1] - ribbon[0].pos[1]), 3, 1e-4) << "3 units wide";
}

TEST(Markers, GrenadeEffectsByItemAndAge)
{
    auto count = [](std::string_view item, double t) {
        Vertices out;
        grenade_effect(out, item, t, {0, 0, 0}, {500, 0, 100});
        return out.size();
    };
    // The vertex counts tell the shapes apart: 32 x 9 is one disc or puff, 8 x 32 x 6 is one dome.
    EXPECT_EQ(count("weapon_molotov", 0.2), 2u * 32 * 9);
    EXPECT_EQ(count("weapon_flashbang", 0.34), 2u * 8 * 32 * 6);
    // The end of the flash is exclusive: 0.34 still draws both domes, 0.35 draws nothing.
    EXPECT_EQ(count("weapon_flashbang", 0.35), 0u);
    EXPECT_EQ(count("weapon_hegrenade", 0.1), 2u * 8 * 32 * 6);
    EXPECT_EQ(count("weapon_smokegrenade", 5), 6u * 32 * 9);
    EXPECT_EQ(count("weapon_decoy", 1), 0u);
    EXPECT_EQ(count("weapon_molotov", -0.1), 0u);
    // A smoke at full size after its first second: the big puff's rim is 144 out.
    Vertices smoke;
    grenade_effect(smoke, "weapon_smokegrenade", 5, {0, 0, 0}, {500, 0, 0});
    float reach = 0;
    // Only the first 32 x 9 vertices are measured, because the big puff is written before the five
    // others. With the eye out on +X it lies in the YZ plane, and its centre is raised by 0.45 x
    // 144 = 64.8.
    for (std::size_t i = 0; i < 32 * 9; ++i)
        reach = std::max(reach, std::hypot(smoke[i].pos[1], smoke[i].pos[2] - 0.45f * 144));
    EXPECT_NEAR(reach, 144, 1e-2);
}

TEST(Markers, TargetGridColours)
{
    struct Case {
        const char* text;
        std::optional<Colour> expected;
    };
    // Either letter case is accepted, but the text must be a leading # and exactly six hex digits.
    // Alpha is taken from the argument, not from the text.
    const Case cases[] = {
        {"#ff8000", Colour{1, 128.0f / 255, 0, 0.5f}}, {"#FF8000", Colour{1, 128.0f / 255, 0, 0.5f}},
        {"ff8000", std::nullopt},                       {"ff8000#", std::nullopt},
        {"#ff80g0", std::nullopt},                      {"#ff800", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hex_colour(c.text, 0.5f), c.expected);
    }
}

TEST(Markers, TheArenasFailWallsAndTargetGrids)
{
    // Only w1 is both enabled and a fail wall. Of the targets, t1 gives 2 x 3 = 6 spheres, while
    // the disabled t3 and the gridless t4 give none.
    auto read = arena::read_document(R"({"Id":"a","Map":"de_x","Name":"n","Format":2,
        "Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]},
        "Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":10},"To":{"X":100,"Y":0,"Z":40},"Role":"Fail"},
                 {"Id":"w2","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0},"Role":"Marker"},
                 {"Id":"w3","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0},"Role":"Fail","Enabled":false}],
        "Targets":[{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":2,"Cols":3},"Color":"#00ff00","Size":4},
                   {"Id":"t2","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":1,"Cols":3}},
                   {"Id":"t3","Enabled":false,"Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":1,"Cols":1}},
                   {"Id":"t4","Zone":"z"}],
        "Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":9}}]})");
    ASSERT_TRUE(read) << read.error().front();
    // A grid of no rows, which a valid document cannot hold but an edited one may.
    (*read->arena.targets)[1].grid->rows = 0;
    const Vertices out = arena_markers(read->arena);
    ASSERT_EQ(out.size(), 6u + 6 * 320 * 3) << "one fail wall's panel and six spheres";
    EXPECT_EQ(out[0].pos[2], -6) << "16 below the lower end";
    EXPECT_EQ(out[2].pos[2], 168) << "128 above the higher end";
    // Vertex 6 is the first one after the wall's panel, so it belongs to a sphere of t1 and has
    // that target's #00ff00.
    EXPECT_EQ((std::array{out[6].color[0], out[6].color[1], out[6].color[3]}), (std::array{0.0f, 1.0f, 0.85f}));
}

} // namespace
