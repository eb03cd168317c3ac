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
    ASSERT_EQ(out.size(), 320u * 3);
    for (const auto& v : out)
        EXPECT_NEAR(std::hypot(v.pos[0] - 10, v.pos[1] - 20, v.pos[2] - 30), 5, 1e-4);
    Vertices band;
    ring(band, {0, 0, 7}, 12, {0, 1, 0, 1});
    ASSERT_EQ(band.size(), 48u * 6);
    float inner = 1e9f, outer = 0;
    for (const auto& v : band) {
        EXPECT_EQ(v.pos[2], 8);
        const float r = std::hypot(v.pos[0], v.pos[1]);
        inner = std::min(inner, r);
        outer = std::max(outer, r);
    }
    EXPECT_NEAR(inner, 9, 1e-4) << "3 units wide below a radius of 18";
    EXPECT_NEAR(outer, 12, 1e-4);
    Vertices small;
    ring(small, {0, 0, 0}, 2, {0, 1, 0, 1});
    EXPECT_NEAR(std::hypot(small[2].pos[0], small[2].pos[1]), 0, 1e-6) << "a ring narrower than its band is a disc";
}

TEST(Markers, TargetGridColours)
{
    struct Case {
        const char* text;
        std::optional<Colour> expected;
    };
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
    EXPECT_EQ((std::array{out[6].color[0], out[6].color[1], out[6].color[3]}), (std::array{0.0f, 1.0f, 0.85f}));
}

} // namespace
