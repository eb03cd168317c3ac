// The zeduva clip: the plan's refusals, the chase's length and clock, the throw phase's camera and eye, the
// grenade on its flight, the landing, and the chase's smoothing.
#include "cs2-render/helper/process/zeduva_clip.h"

#include "arena-format/document.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace render::gameplay::zeduva;

// A zeduva standing at the origin thrown along +X; its flight rises and falls over `det` seconds.
std::string zeduva_arena(double det, const std::string& members = "")
{
    std::string path;
    for (int i = 0; i <= 10; ++i) {
        const double t = det * i / 10;
        path += (i ? "," : "") + std::string("[") + std::to_string(t) + "," + std::to_string(40 * i) + ",0," +
                std::to_string(64 + 60 * std::sin(3.14159 * i / 10)) + "]";
    }
    return R"({"Id":"a","Map":"de_x","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]},)"
           R"("Zeduvas":[{"Id":"z","StandPos":{"X":0,"Y":0,"Z":0},"ThrowYaw":-30,"ThrowPitch":10,)"
           R"("ReleasePos":{"X":0,"Y":0,"Z":64},"Target":{"X":400,"Y":0,"Z":64},"Radius":40,)" +
           members + R"("Flight":{"Path":[)" + path + R"(],"Det":)" + std::to_string(det) + "}}]}";
}

arena::Arena read(const std::string& text)
{
    auto r = arena::read_document(text);
    EXPECT_TRUE(r) << (r ? "" : r.error().front());
    return r ? r->arena : arena::Arena{};
}

const render::bvh::Bvh open_world = render::bvh::Bvh::build({});

TEST(ZeduvaClip, PlanRefusals)
{
    EXPECT_EQ(plan_zeduva(read(zeduva_arena(2)), "y", open_world, std::nullopt).error(), "the arena has no zeduva y");
    EXPECT_EQ(plan_zeduva(read(zeduva_arena(2, R"("Grenade":"weapon_ak47",)")), "z", open_world, std::nullopt).error(),
              "weapon_ak47 is not a grenade");
    EXPECT_EQ(plan_zeduva(read(zeduva_arena(2, R"("Grenade":"weapon_shield",)")), "z", open_world, std::nullopt).error(),
              "weapon_shield is not a grenade");
    auto no_flight = read(zeduva_arena(2));
    no_flight.zeduvas->front().flight.reset();
    EXPECT_EQ(plan_zeduva(no_flight, "z", open_world, std::nullopt).error(), "the zeduva has no recorded flight");
    auto no_target = read(zeduva_arena(2));
    no_target.zeduvas->front().target.reset();
    EXPECT_EQ(plan_zeduva(no_target, "z", open_world, std::nullopt).error(), "no place for the landing's camera");
}

TEST(ZeduvaClip, TheChaseAndItsClock)
{
    auto short_flight = plan_zeduva(read(zeduva_arena(1.5)), "z", open_world, std::nullopt);
    ASSERT_TRUE(short_flight) << short_flight.error();
    EXPECT_DOUBLE_EQ(short_flight->flight_time, 1.1);
    EXPECT_EQ(short_flight->chase_length, 0) << "0.8 s is too short to chase";
    EXPECT_NEAR(clip_seconds(*short_flight), 1.9 + 3.4, 1e-9);
    // The landing phase begins at 1.9 s and shows the flight from 1.1 s on.
    const auto landing = frame_state(*short_flight, 57, 960, 540);
    EXPECT_EQ(landing.phase, 2);
    EXPECT_NEAR(landing.clip_time, 1.1, 1e-6);

    auto long_flight = plan_zeduva(read(zeduva_arena(10)), "z", open_world, std::nullopt);
    ASSERT_TRUE(long_flight) << long_flight.error();
    EXPECT_DOUBLE_EQ(long_flight->chase_length, 4);
    ASSERT_TRUE(long_flight->chase);
    EXPECT_EQ(long_flight->chase->size(), 121u);
    EXPECT_EQ(long_flight->chase_side, 1) << "the first side tried films it all in an open world";
    // Real speed for the first 0.75 s, then compressed: at the chase's end the flight time is the flight's.
    const auto early = frame_state(*long_flight, std::uint32_t(1.9 * 30) + 15, 960, 540);
    EXPECT_EQ(early.phase, 1);
    EXPECT_NEAR(early.clip_time, 0.3 + 0.5, 1e-6);
    const auto late = frame_state(*long_flight, std::uint32_t(1.9 * 30) + 119, 960, 540);
    EXPECT_NEAR(late.clip_time, 9.6 - (4 - 119.0 / 30), 1e-6);
}

TEST(ZeduvaClip, TheThrowPhase)
{
    auto plan = plan_zeduva(read(zeduva_arena(2)), "z", open_world, std::nullopt);
    ASSERT_TRUE(plan) << plan.error();
    EXPECT_EQ(plan->yaw, 330);
    const auto start = frame_state(*plan, 0, 960, 540);
    EXPECT_EQ(start.phase, 0);
    EXPECT_NEAR(start.camera.yaw, -30, 1e-4);
    EXPECT_NEAR(start.camera.pitch, -10 * 3.14159265f / 180, 1e-5) << "a positive throw pitch looks down";
    EXPECT_TRUE(start.aim_marker);
    EXPECT_FALSE(start.grenade) << "not before the release";
    EXPECT_EQ((std::array{start.camera.eye.x, start.camera.eye.y, start.camera.eye.z}),
              (std::array{0.0f, 0.0f, 64.0f}))
        << "without a technique the player stays at the stand";
    const auto released = frame_state(*plan, 51, 960, 540); // 0.1 s after the release
    ASSERT_TRUE(released.grenade);
    EXPECT_NEAR(released.grenade->x, 20, 1e-3);
    // A key's own time takes that key's place.
    EXPECT_NEAR(flight_position(*plan, 0.2).x, 40, 1e-4);
    EXPECT_NEAR(flight_position(*plan, 99).x, 400, 1e-4) << "after the last key, the last key";

    // The overlay holds the grenade in flight, and in the landing the trail, the burst and the ring.
    const auto end = frame_state(*plan, std::uint32_t(std::round(clip_seconds(*plan) * 30)) - 1, 960, 540);
    EXPECT_EQ(end.phase, 2);
    EXPECT_TRUE(end.burst);
    EXPECT_FALSE(frame_overlay(*plan, end, {}).empty());
    EXPECT_EQ(frame_overlay(*plan, start, {}).size(), 0u);
}

TEST(ZeduvaClip, SmoothingAveragesItsWindow)
{
    auto plan = plan_zeduva(read(zeduva_arena(2)), "z", open_world, std::nullopt);
    ASSERT_TRUE(plan);
    std::vector<render::Vec3> raw;
    std::vector<double> times;
    for (int i = 0; i < 8; ++i) {
        raw.push_back({float(i), 0, 0});
        times.push_back(0.1 * i);
    }
    const auto smooth = smooth_path(raw, times, *plan, 3, open_world);
    ASSERT_EQ(smooth.size(), 8u);
    EXPECT_NEAR(smooth[0].x, (0 + 1 + 2 + 3) / 4.0f, 1e-6) << "frames 0 to 3";
    EXPECT_NEAR(smooth[7].x, (4 + 5 + 6 + 7) / 4.0f, 1e-6) << "its own and the three before";
    // A wall between the averaged point and the grenade: the frame keeps its own point.
    const render::bvh::Triangle wall{{-50, -50, -500}, {-50, 50, -500}, {-50, 0, 500}};
    const auto walled = render::bvh::Bvh::build({wall});
    const std::vector<render::Vec3> behind = {{10, 0, 64}, {-200, 0, 64}, {-200, 0, 64}};
    const auto kept = smooth_path(behind, {0, 0, 0}, *plan, 3, walled);
    EXPECT_EQ(kept[0].x, 10) << "the mean lies behind the wall as seen from the grenade";
    EXPECT_NEAR(smooth_path(behind, {0, 0, 0}, *plan, 3, open_world)[0].x, -130, 1e-4);
}

} // namespace
