#include "sim/visibility/seen_targets.h"

#include <gtest/gtest.h>

namespace {

using sim::bvh::Bvh;
using sim::bvh::Triangle;
using sim::visibility::Target;

// A wall in the plane x = 50 from y = -10 to 10, z from 0 to 100, and a plate in the plane x = 80 from y = 20 to
// 60, z from 55 to 70, which hides a standing head at y = 40 from an eye at z = 50 but not a crouching one.
Bvh room()
{
    return Bvh::build({Triangle{{50, -10, 0}, {50, 10, 0}, {50, 10, 100}}, Triangle{{50, -10, 0}, {50, 10, 100}, {50, -10, 100}},
                       Triangle{{80, 20, 55}, {80, 60, 55}, {80, 60, 70}}, Triangle{{80, 20, 55}, {80, 60, 70}, {80, 20, 70}}});
}

TEST(SeenTargets, HeadsBehindWallsAndEyePoints)
{
    Bvh bvh = room();
    std::vector<Target> targets{
        {{1}, 100, -30, 0, false}, // in the open
        {{2}, 100, 0, 0, false},   // behind the wall
        {{3}, 100, -40, 0, false}, // in the open
        {{4}, 100, 40, 0, true},   // crouching: head at 46, under the plate
        {{5}, 100, 40, 0, false},  // standing: head at 64, behind the plate
    };
    std::vector<sim::bvh::Vec3> eyes{{0, 0, 50}};
    auto answer = sim::visibility::seen_targets(bvh, targets, eyes);
    EXPECT_EQ(answer.seen, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(answer.first, 0u);
    EXPECT_EQ(answer.first_key, targets[0].key);

    // Hidden from the first eye, seen from the second.
    std::vector<sim::bvh::Vec3> two{{0, 0, 50}, {100, 0, 150}};
    answer = sim::visibility::seen_targets(bvh, std::span(targets).subspan(1, 1), two);
    EXPECT_EQ(answer.seen, std::vector<bool>{true});
    EXPECT_EQ(answer.first_key, targets[1].key);

    // No eyes see nothing; no targets give no first; an empty hierarchy hides nothing.
    answer = sim::visibility::seen_targets(bvh, targets, {});
    EXPECT_EQ(answer.seen, std::vector<bool>(5, false));
    EXPECT_FALSE(answer.first);
    EXPECT_FALSE(answer.first_key);
    answer = sim::visibility::seen_targets(bvh, {}, eyes);
    EXPECT_TRUE(answer.seen.empty());
    EXPECT_FALSE(answer.first);
    answer = sim::visibility::seen_targets(Bvh::build({}), targets, eyes);
    EXPECT_EQ(answer.seen, std::vector<bool>(5, true));
}

} // namespace
