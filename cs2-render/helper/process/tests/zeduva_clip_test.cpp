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

const sim::bvh::Bvh open_world = sim::bvh::Bvh::build({});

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

    // The overlay holds nothing at the start, and in the landing the trail, the burst and the ring.
    const auto end = frame_state(*plan, std::uint32_t(std::round(clip_seconds(*plan) * 30)) - 1, 960, 540);
    EXPECT_EQ(end.phase, 2);
    EXPECT_TRUE(end.burst);
    EXPECT_FALSE(frame_overlay(*plan, end, {}).empty());
    EXPECT_EQ(frame_overlay(*plan, start, {}).size(), 0u);
}

TEST(ZeduvaClip, TheThrowPhasePlaysTheGrenadesClipsOnTheirTiming)
{
    namespace vm = render::pose::viewmodel;
    // The clips' release at 0.2 s into the throw falls on 0.125 s before the plan's release: the throw clip starts
    // 0.325 s before it, the 0.5 s pin pull before that, and the grenade is held before.
    ThrowTiming timing;
    timing.pull_pin = 0.5;
    timing.release = 0.2;
    auto plan = plan_zeduva(read(zeduva_arena(2)), "z", open_world, std::nullopt, timing);
    ASSERT_TRUE(plan) << plan.error();
    struct Case {
        std::uint32_t frame;
        vm::ViewModelClip clip;
        double time;
        bool in_hand;
    };
    const Case cases[] = {
        {0, vm::ViewModelClip::Idle, 0, true},            // u = -1.6
        {23, vm::ViewModelClip::Idle, 0.7666667, true},   // u = -0.8333, before the pin pull at -0.825
        {24, vm::ViewModelClip::PullPin, 0.025, true},    // u = -0.8
        {25, vm::ViewModelClip::PullPin, 0.0583333, true}, // u = -0.7667
        {38, vm::ViewModelClip::PullPin, 0.4916667, true}, // u = -0.3333
        {39, vm::ViewModelClip::Throw, 0.025, true},      // u = -0.3
        {44, vm::ViewModelClip::Throw, 0.1916667, true},  // u = -0.1333
        {45, vm::ViewModelClip::Throw, 0.225, false},     // u = -0.1: released
        {56, vm::ViewModelClip::Throw, 0.5916667, false}, // the last frame of the throw phase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto state = frame_state(*plan, c.frame, 960, 540);
        ASSERT_TRUE(state.sequence);
        EXPECT_EQ(*state.sequence, c.clip);
        EXPECT_NEAR(state.sequence_time, c.time, 1e-6);
        EXPECT_EQ(state.before_release, c.in_hand);
    }
    EXPECT_FALSE(frame_state(*plan, 57, 960, 540).sequence) << "the follow phase draws no view model";
    // The plan's own default timing: the throw clip starts 0.212 s before the release.
    auto defaults = plan_zeduva(read(zeduva_arena(2)), "z", open_world, std::nullopt);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*frame_state(*defaults, 41, 960, 540).sequence, vm::ViewModelClip::PullPin); // u = -0.2333
    EXPECT_EQ(*frame_state(*defaults, 42, 960, 540).sequence, vm::ViewModelClip::Throw);   // u = -0.2
}

TEST(ZeduvaClip, TheGrenadeRowSideAndClickOfThePlan)
{
    auto plan = plan_zeduva(read(zeduva_arena(2)), "z", open_world, std::nullopt);
    ASSERT_TRUE(plan);
    ASSERT_NE(plan->weapon, nullptr);
    EXPECT_EQ(plan->weapon->item, "weapon_smokegrenade");
    EXPECT_EQ(plan->side, 2) << "no team recorded";
    EXPECT_EQ(plan->click, 0);
    std::string ct = zeduva_arena(2, R"("Grenade":"weapon_flashbang","Click":"Right",)");
    ct.replace(ct.find(R"("Player":{)"), 10, R"("Player":{"Team":"CT",)");
    auto thrown = plan_zeduva(read(ct), "z", open_world, std::nullopt);
    ASSERT_TRUE(thrown) << thrown.error();
    EXPECT_EQ(thrown->weapon->item, "weapon_flashbang");
    EXPECT_EQ(thrown->side, 1);
    EXPECT_EQ(thrown->click, 1) << "the right click throws underhand";
    EXPECT_EQ(grenade_row("weapon_ak47"), nullptr);
    EXPECT_EQ(grenade_row("weapon_knife_t"), nullptr);
}

TEST(ZeduvaClip, TheGrenadesModelTumblesAlongItsFlight)
{
    auto plan = plan_zeduva(read(zeduva_arena(2)), "z", open_world, std::nullopt);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(grenade_place(*plan, frame_state(*plan, 40, 960, 540))) << "still in the hand";
    const auto flying = frame_state(*plan, 51, 960, 540); // 0.1 s after the release
    const auto place = grenade_place(*plan, flying);
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->at(0, 3), flying.grenade->x, 1e-4);
    EXPECT_NEAR(place->at(1, 3), flying.grenade->y, 1e-4);
    EXPECT_NEAR(place->at(2, 3), flying.grenade->z, 1e-4);
    // 54 degrees of tumble: the model's up axis leans forward along the throw's yaw of 330 degrees.
    const float lean = std::sin(54 * 3.14159265f / 180);
    const float yaw = 330 * 3.14159265f / 180;
    EXPECT_NEAR(place->at(0, 2), lean * std::cos(yaw), 1e-4);
    EXPECT_NEAR(place->at(1, 2), lean * std::sin(yaw), 1e-4);
    EXPECT_NEAR(place->at(2, 2), std::cos(54 * 3.14159265f / 180), 1e-4);
    const auto end = frame_state(*plan, std::uint32_t(std::round(clip_seconds(*plan) * 30)) - 1, 960, 540);
    EXPECT_FALSE(grenade_place(*plan, end)) << "gone off";
    // The grenade in the air is its model alone: nothing of it goes over the map.
    EXPECT_TRUE(frame_overlay(*plan, flying, {}).empty());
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
    const sim::bvh::Triangle wall{{-50, -50, -500}, {-50, 50, -500}, {-50, 0, 500}};
    const auto walled = sim::bvh::Bvh::build({wall});
    const std::vector<render::Vec3> behind = {{10, 0, 64}, {-200, 0, 64}, {-200, 0, 64}};
    const auto kept = smooth_path(behind, {0, 0, 0}, *plan, 3, walled);
    EXPECT_EQ(kept[0].x, 10) << "the mean lies behind the wall as seen from the grenade";
    EXPECT_NEAR(smooth_path(behind, {0, 0, 0}, *plan, 3, open_world)[0].x, -130, 1e-4);
}

} // namespace
