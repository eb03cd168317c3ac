// The final look of a motion: the last look or frames step, searched from the end and into repeats.
#include "cs2-render/pose/final_look.h"

#include <gtest/gtest.h>

namespace {

namespace pose = render::pose;
using Kind = pose::FinalLook::Kind;

// Pitch and aim point stay optional so that a case can leave them out; the final look is then
// expected to report a missing pitch as 0.
arena::Step look(double yaw, std::optional<double> pitch = {}, std::optional<arena::V3> at = {})
{
    arena::LookStep l;
    l.yaw = yaw;
    l.pitch = pitch;
    l.at = at;
    return {l};
}

arena::Step repeat(std::vector<arena::Step> steps)
{
    arena::RepeatStep r;
    r.steps = std::move(steps);
    return {r};
}

TEST(FinalLook, TheLastLookFromTheEnd)
{
    const arena::Step wait{arena::WaitStep{}};
    const arena::Step frames{arena::FramesJson{}};
    struct Case {
        const char* name;
        std::vector<arena::Step> steps;
        pose::FinalLook expected;
    };
    // In "into a repeat" the search from the end meets the repeat first, passes over the wait
    // inside it and takes the look at 30 before the earlier 90. A repeat that holds no look sends
    // the search back out, to 90.
    const Case cases[] = {
        {"nothing", {wait}, {}},
        {"a look without pitch", {look(90), wait}, {Kind::YawPitch, 90, 0, {}}},
        {"the later look wins", {look(90, 5), look(45, -10)}, {Kind::YawPitch, 45, -10, {}}},
        {"an aim point", {look(10, 2, arena::V3{1, 2, 3})}, {Kind::AimPoint, 10, 2, {1, 2, 3}}},
        {"frames after a look", {look(90), frames}, {Kind::RecordedFrames}},
        {"into a repeat", {look(90), repeat({look(30), wait})}, {Kind::YawPitch, 30, 0, {}}},
        {"past an empty repeat", {look(90), repeat({wait})}, {Kind::YawPitch, 90, 0, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pose::final_look(c.steps), c.expected);
    }
}

} // namespace
