// Turning a moving variant into keys: the path reduced to the keys it needs, stops, jumps and switches, and what
// the conversion writes into the variant.
#include "tolvo-editor/document/motion_keys.h"
#include "tolvo-editor/tests/timeline_bench.h"
#include "tolvo-editor/views/timeline_ui/variant_keys.h"

#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::keys::plan_to_keys;

// Feeds hand-made recordings to plan_to_keys and checks the resulting keys, then runs
// variant_to_keys on a JSON arena in a bench and checks the document it leaves behind. The
// recordings are evenly spaced, so frame i lies at i / rate seconds; this helper puts it at x =
// step * i, with everything else zero. Expected times and places follow from that arithmetic.
sim::timeline::Recording straight_walk(std::size_t frames, double rate, float step)
{
    sim::timeline::Recording plan;
    plan.rate = rate;
    for (std::size_t i = 0; i < frames; ++i)
        plan.frames.push_back({step * static_cast<float>(i), 0, 0, 0, 0});
    return plan;
}

TEST(VariantKeys, AStraightPathNeedsOnlyItsEnd)
{
    // A hundred frames span 99 intervals, so the last lies at 99/64 s and x = 99 * 3 = 297. The
    // start passed in equals the first frame, and no position key is given for it.
    const auto keys = plan_to_keys(straight_walk(100, 64, 3), {0, 0, 0}, std::nullopt);
    ASSERT_EQ(keys.pos.size(), 1u);
    EXPECT_DOUBLE_EQ(keys.pos[0].t, 99.0 / 64);
    EXPECT_DOUBLE_EQ(keys.pos[0].v.x, 297);
    ASSERT_EQ(keys.yaw.size(), 1u); // the first frame always gives a yaw key
}

TEST(VariantKeys, StopsLongEnoughGiveAWait)
{
    struct Case {
        const char* name;
        std::size_t stop_last; // the bot stands still on frames 100 to this one
        std::optional<double> wait;
    };
    // At 64 frames a second, 9/64 is 0.141 s and 10/64 is 0.156 s, one frame either side of the
    // threshold. The expected wait, 0.172, is 11/64 rounded to thousandths.
    for (const Case& c : {Case{"0.141 s is no stop", 109, std::nullopt}, Case{"0.156 s is", 110, 0.172}}) {
        SCOPED_TRACE(c.name);
        sim::timeline::Recording plan;
        plan.rate = 64;
        float x = 0;
        for (std::size_t i = 0; i < 200; ++i) {
            // x reaches 400 at frame 99 and holds through stop_last + 1; the walk resumes on the
            // frame after.
            if (i < 100 || i > c.stop_last + 1)
                x += 4;
            plan.frames.push_back({x, 0, 0, 0, 0});
        }
        const auto keys = plan_to_keys(plan, {0, 0, 0}, std::nullopt);
        ASSERT_FALSE(keys.pos.empty());
        // The key after the stop carries the wait.
        EXPECT_EQ(keys.pos.back().wait, c.wait);
    }
}

TEST(VariantKeys, OnlyAHighEnoughJumpEndsInAJumpKey)
{
    // The two rises bracket the threshold: 15 gives no jump key, 16 does.
    for (float rise : {15.0f, 16.0f}) {
        SCOPED_TRACE(rise);
        sim::timeline::Recording plan;
        plan.rate = 64;
        for (std::size_t i = 0; i < 60; ++i) {
            const bool air = i >= 20 && i < 40;
            const float z = air ? rise * std::sin(static_cast<float>(i - 19) / 21 * 3.14159f) : 0;
            // The sine peaks between frames 29 and 30, where it reaches only about 0.997, so a
            // rise of 16 would top out near 15.96. Lifting those two frames to the full rise makes
            // the sampled height exactly 16.
            plan.frames.push_back({4.0f * i, 0, air ? std::max(z, rise * (i == 29 || i == 30 ? 1.0f : 0.0f)) : 0, 0, 0,
                                   false, air, false});
        }
        const auto keys = plan_to_keys(plan, {0, 0, 0}, std::nullopt);
        // An absent jump flag counts as no jump, and the flag may sit on any key of the path.
        const bool jumped = std::any_of(keys.pos.begin(), keys.pos.end(), [](const auto& k) { return k.jump.value_or(false); });
        EXPECT_EQ(jumped, rise >= 16);
    }
}

TEST(VariantKeys, AStillVariantIsRefusedAndTimedKeysBecomeKeysOnThePath)
{
    editor::testing::TimelineBench bench;
    bench.open(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[
        {"Id":"v1","Name":"Peek","Timeline":{"Timed":true,"Pos":[{"T":1,"V":{"X":0,"Y":200,"Z":0}}]}},
        {"Id":"v2","Name":"Nothing"}]}]})");
    // The arguments are the bot's index, then the variant's, so this picks v2, which has no
    // movement. It runs before the conversion of v1 so that the last toast is the refusal.
    editor::timeline_ui::variant_to_keys(bench.edit(), 0, 1);
    ASSERT_FALSE(bench.actions.toasts.empty());
    EXPECT_EQ(bench.actions.toasts.back(), "Nothing to turn into keys: this variant doesn't move.");
    editor::timeline_ui::variant_to_keys(bench.edit(), 0, 0);
    // Looked up only after the conversion, so the reference points into the converted document.
    const auto& variant = bench.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()
                              ->at(0).get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()->at(0);
    const std::string text = base::json::to_text(variant).value();
    EXPECT_NE(text.find(R"("Y":200.0)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Timed"), std::string::npos) << text; // the keys follow the path now
    EXPECT_EQ(text.find("From"), std::string::npos) << text;  // no recipe to keep
}

TEST(VariantKeys, AnAimIsOneKeyAtTheStart)
{
    // The walk never turns, so the yaw key comes from the aim: its angle is rounded to a tenth,
    // 33.333 to 33.3, and its target point is carried along in the key.
    const auto keys = plan_to_keys(straight_walk(40, 32, 5), {0, 0, 0}, editor::keys::Aim{33.333, {10, 20, 30}});
    ASSERT_EQ(keys.yaw.size(), 1u);
    EXPECT_EQ(keys.yaw[0].t, 0);
    EXPECT_DOUBLE_EQ(keys.yaw[0].v, 33.3);
    ASSERT_TRUE(keys.yaw[0].at);
    EXPECT_EQ(keys.yaw[0].at->z, 30);
}

TEST(VariantKeys, AReleaseGivesATwoPointFlight)
{
    // Each point is time, x, y, z. The second comes 0.1 s after the release, moved by the velocity
    // alone: x = 100 * 0.1 = 10 and z = 64 + 200 * 0.1 = 84, with no drop for gravity.
    const auto path = editor::keys::release_path(2, {0, 0, 64}, {100, 0, 200});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], (std::array<double, 4>{2, 0, 0, 64}));
    EXPECT_DOUBLE_EQ(path[1][0], 2.1);
    EXPECT_DOUBLE_EQ(path[1][1], 10);
    EXPECT_DOUBLE_EQ(path[1][3], 84);
}

TEST(VariantKeys, ARecordingKeepsItsWeaponAndThrowsAndLosesItsFramesAndMotion)
{
    editor::testing::TimelineBench bench;
    std::string frames;
    // 64 frames moving 3 units each, enough for the conversion to find a path; the comma goes
    // before every frame but the first.
    for (int i = 0; i < 64; ++i)
        frames += std::string(i ? "," : "") + "{\"x\":" + std::to_string(i * 3) + ",\"y\":0,\"z\":0}";
    bench.open(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1",)"
               R"("Frames":{"Rate":32,"Frames":[)" + frames +
               R"(],"Weapon":[{"T":0.5,"V":"weapon_awp"}]},"Motion":{"Steps":[{"Throw":{"Item":"weapon_flashbang"}}]}}]}]})");
    editor::timeline_ui::variant_to_keys(bench.edit(), 0, 0);
    const std::string text = base::json::to_text(bench.document.arena).value();
    // The weapon list sits inside the Frames object that the conversion removes, so it has to be
    // carried over with its time and value unchanged.
    EXPECT_NE(text.find(R"("Weapon":[{"T":0.5,"V":"weapon_awp"}])"), std::string::npos) << text;
    // The quoted name matches both the outer member and the list inside it, so neither may remain.
    EXPECT_EQ(text.find(R"("Frames")"), std::string::npos) << text;
    EXPECT_EQ(text.find(R"("Motion")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Pos":[{"T":)"), std::string::npos) << text;
}

} // namespace
