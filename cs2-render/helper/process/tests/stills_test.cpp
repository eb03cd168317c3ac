// Where the stills' cameras stand: the arena's start and overview, a zeduva's stand, aim and landing, in an open
// world and against walls.
#include "cs2-render/helper/process/stills.h"
#include "cs2-render/helper/process/scene/markers.h"

#include "arena-format/document.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace render::stills;

arena::Arena read(const std::string& text)
{
    auto checked = arena::read_document(text);
    EXPECT_TRUE(checked) << (checked ? "" : checked.error().front());
    return checked ? checked->arena : arena::Arena{};
}

std::string arena_text(const std::string& spawn_yaw, const std::string& extra)
{
    return R"({"Id":"a","Map":"de_x","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0},)"
           R"("Yaw":)" + spawn_yaw + "}]}" + extra + "}";
}

// A wall of two triangles across x = `x`, from y -1000 to 1000 and z -1000 to 1000.
sim::bvh::Bvh wall_at(float x)
{
    return sim::bvh::Bvh::build({{{x, -1000, -1000}, {x, 1000, -1000}, {x, 1000, 1000}},
                                    {{x, -1000, -1000}, {x, 1000, 1000}, {x, -1000, 1000}}});
}

TEST(HelperStills, TheArenasStartAndOverview)
{
    const auto open = sim::bvh::Bvh::build({});
    const arena::Arena arena = read(arena_text("90", R"(,"Bots":[{"Id":"b","Pos":{"X":50,"Y":0,"Z":0}}])"));
    const auto stills = arena_stills(arena, open);
    ASSERT_EQ(stills.size(), 2u);
    EXPECT_EQ(stills[0].id, "start");
    EXPECT_FLOAT_EQ(stills[0].camera.yaw, 90);
    EXPECT_EQ(stills[0].camera.eye.z, 64);
    EXPECT_EQ(stills[1].id, "overview");
    // Points within 100 units: focus radius 200, the camera 200 / 0.52010596 away, behind the spawn's facing.
    const Sphere focus = focus_sphere(arena, points_of_interest(arena));
    EXPECT_FLOAT_EQ(focus.radius, 200);
    const float d = 200 / 0.52010596f;
    EXPECT_NEAR(stills[1].camera.eye.x, 25, 0.01);
    EXPECT_NEAR(stills[1].camera.eye.y, -0.81915206f * d, 0.01);
    EXPECT_NEAR(stills[1].camera.eye.z, 0.57357645f * d, 0.01);
    EXPECT_LT(stills[1].camera.pitch, 0) << "it looks down at the focus";

    // Far points leave the focus near the spawn.
    const arena::Arena spread = read(arena_text("0", R"(,"Bots":[{"Id":"b","Pos":{"X":300,"Y":0,"Z":0}},)"
                                                     R"({"Id":"c","Pos":{"X":3000,"Y":0,"Z":0}}])"));
    const Sphere near = focus_sphere(spread, points_of_interest(spread));
    EXPECT_FLOAT_EQ(near.centre[0], 150);
    EXPECT_FLOAT_EQ(near.radius, 200);

    EXPECT_TRUE(arena_stills(read(R"({"Id":"a","Map":"de_x","Name":"n","Format":2})"), open).empty());
}

// The places an overview looks at: the spawns, the bots, every cell of a target grid and the centre of the zone a
// target set names (a box's middle, a cylinder's centre raised by half its height), then the walls' ends. A set
// naming no zone that is there gives only its grid.
TEST(HelperStills, ThePointsOfInterestHoldTheTargetsGridsAndZones)
{
    arena::Arena arena = read(arena_text(
        "0", R"(,"Bots":[{"Id":"b","Pos":{"X":50,"Y":0,"Z":0}}],)"
             R"("Zones":[{"Id":"box","Shape":"Box","Role":"Marker","Min":{"X":100,"Y":200,"Z":0},)"
             R"("Max":{"X":300,"Y":400,"Z":40}},)"
             R"({"Id":"can","Shape":"Cylinder","Role":"Marker","Center":{"X":-500,"Y":0,"Z":10},"Radius":30,)"
             R"("Height":60},)"
             R"({"Id":"flat","Shape":"Cylinder","Role":"Marker","Center":{"X":7,"Y":8,"Z":9},"Radius":30,"Height":8}],)"
             R"("Targets":[{"Id":"g","Grid":{"Origin":{"X":0,"Y":1000,"Z":64},"Rows":1,"Cols":2,"Spacing":20}},)"
             R"({"Id":"inbox","Zone":"box"},{"Id":"incan","Zone":"can"},{"Id":"inflat","Zone":"flat"},)"
             R"({"Id":"lost","Zone":"box"}],)"
             R"("Walls":[{"Id":"w","From":{"X":1,"Y":2,"Z":3},"To":{"X":4,"Y":5,"Z":6}}])"));
    ASSERT_TRUE(arena.targets);
    // What the checks would refuse and a preview may still draw: a cylinder without a height (its centre is not
    // raised) and a set naming a zone that is not there (it gives nothing).
    arena.zones->at(2).height.reset();
    arena.targets->back().zone = "nowhere";
    const auto& grid = *arena.targets->front().grid;
    ASSERT_EQ(grid.cells(), 2u);
    auto at = [](const arena::V3& v) { return std::array<float, 3>{float(v.x), float(v.y), float(v.z)}; };
    const std::vector<std::array<float, 3>> expected = {
        {0, 0, 0},     {50, 0, 0}, at(grid.cell_position(0)), at(grid.cell_position(1)),
        {200, 300, 20}, {-500, 0, 40}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6},
    };
    EXPECT_EQ(points_of_interest(arena), expected);
}

// The landing's target ring is the markers' own ring: the band from r - max(r / 6, 3) out to r, one unit up.
TEST(HelperStills, TheLandingRingIsTheMarkersRing)
{
    const std::string zeduvas = R"(,"Zeduvas":[{"Id":"z","StandPos":{"X":0,"Y":0,"Z":0},"ThrowYaw":0,)"
                                R"("Target":{"X":600,"Y":0,"Z":0},"Radius":60}])";
    auto stills = zeduva_stills(read(arena_text("0", zeduvas)), "z", sim::bvh::Bvh::build({}));
    ASSERT_TRUE(stills);
    ASSERT_EQ(stills->back().id, "landing");
    render::markers::Vertices ring;
    render::markers::ring(ring, {600, 0, 0}, 60, {0.78431374f, 0.9607843f, 0.23529412f, 0.9f});
    const auto& drawn = stills->back().markers;
    ASSERT_EQ(drawn.size(), ring.size());
    float nearest = 1e9f;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(drawn[i].pos[k], ring[i].pos[k]) << i;
        EXPECT_FLOAT_EQ(drawn[i].color[3], 0.9f);
        nearest = std::min(nearest, std::hypot(drawn[i].pos[0] - 600, drawn[i].pos[1]));
    }
    EXPECT_NEAR(nearest, 50, 0.01) << "the band's inner edge";
}

TEST(HelperStills, AZeduvasStandAimAndLanding)
{
    const std::string zeduvas = R"(,"Zeduvas":[{"Id":"z","StandPos":{"X":0,"Y":0,"Z":0},"ThrowYaw":0,)"
                                R"("ThrowPitch":-90,"EyeHeight":50,"Target":{"X":600,"Y":0,"Z":0},"Radius":60}])";
    const arena::Arena arena = read(arena_text("0", zeduvas));
    auto open = zeduva_stills(arena, "z", sim::bvh::Bvh::build({}));
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 3u);
    EXPECT_EQ((*open)[0].id, "stand");
    EXPECT_NEAR((*open)[0].camera.eye.x, -150, 0.01) << "150 units behind the thrower";
    EXPECT_NEAR((*open)[0].camera.eye.z, 90, 0.01) << "40 above the eye";
    EXPECT_EQ((*open)[1].id, "aim");
    EXPECT_TRUE((*open)[1].aim_ring);
    EXPECT_FLOAT_EQ((*open)[1].camera.pitch, 1.55f) << "a pitch of -90 is clamped to 89, then to 1.55";
    EXPECT_EQ((*open)[2].id, "landing");
    EXPECT_EQ((*open)[2].markers.size(), 48u * 6) << "the target ring";

    // A wall 10 units behind the thrower: no stand, the aim all the same.
    auto walled = zeduva_stills(arena, "z", wall_at(-10));
    ASSERT_TRUE(walled);
    ASSERT_FALSE(walled->empty());
    EXPECT_EQ(walled->front().id, "aim");

    EXPECT_FALSE(zeduva_stills(arena, "other", sim::bvh::Bvh::build({})));
}

// The stand still shows the thrower at the stand position: the counter-terrorist agent when the player is on that
// side, the zeduva's grenade (a smoke when it names none), crouched below an eye height of 55; no other still has a
// figure.
TEST(HelperStills, TheStandStillHoldsTheThrower)
{
    const std::string zeduva = R"(,"Zeduvas":[{"Id":"z","StandPos":{"X":5,"Y":6,"Z":7},"ThrowYaw":-90,)"
                               R"("ThrowPitch":20,"EyeHeight":50}])";
    auto stills = zeduva_stills(read(arena_text("0", zeduva)), "z", sim::bvh::Bvh::build({}));
    ASSERT_TRUE(stills);
    ASSERT_EQ(stills->size(), 2u);
    ASSERT_EQ((*stills)[0].id, "stand");
    ASSERT_EQ((*stills)[0].figures.size(), 1u);
    const auto& thrower = (*stills)[0].figures[0];
    EXPECT_EQ(thrower.agent, "agents/models/tm_phoenix/tm_phoenix.vmdl");
    EXPECT_EQ(thrower.weapon, std::optional<std::string>("weapon_smokegrenade"));
    EXPECT_EQ((std::array{thrower.position.x, thrower.position.y, thrower.position.z}), (std::array{5.0f, 6.0f, 7.0f}));
    EXPECT_FLOAT_EQ(thrower.yaw, 270);
    EXPECT_FLOAT_EQ(thrower.aim_pitch, 20);
    EXPECT_FLOAT_EQ(thrower.crouch, 1);
    EXPECT_TRUE((*stills)[1].figures.empty()) << "the aim still is seen from the thrower's eye";

    const std::string standing = R"(,"Zeduvas":[{"Id":"z","StandPos":{"X":0,"Y":0,"Z":0},)"
                                 R"("Grenade":"weapon_flashbang"}])";
    auto text = arena_text("0", standing);
    text.insert(text.find(R"("Spawns")"), R"("Team":"CT",)");
    auto ct = zeduva_stills(read(text), "z", sim::bvh::Bvh::build({}));
    ASSERT_TRUE(ct);
    ASSERT_EQ(ct->front().figures.size(), 1u);
    EXPECT_EQ(ct->front().figures[0].agent, "agents/models/ctm_sas/ctm_sas.vmdl");
    EXPECT_EQ(ct->front().figures[0].weapon, std::optional<std::string>("weapon_flashbang"));
    EXPECT_FLOAT_EQ(ct->front().figures[0].crouch, 0) << "an eye height of 64 stands";
}

TEST(HelperStills, ACameraStopsInFrontOfWhatBlocksIt)
{
    const auto world = wall_at(100);
    auto camera = place_camera(world, {0, 0, 0}, {1, 0, 0}, 300, 60);
    ASSERT_TRUE(camera);
    EXPECT_NEAR((*camera)[0], 96, 0.01) << "four units in front of the wall";
    EXPECT_FALSE(place_camera(world, {0, 0, 0}, {1, 0, 0}, 300, 120)) << "nearer than the least distance";
    EXPECT_FLOAT_EQ(normalized_yaw(540), -180);
    EXPECT_FLOAT_EQ(normalized_yaw(-190), 170);
}

} // namespace
