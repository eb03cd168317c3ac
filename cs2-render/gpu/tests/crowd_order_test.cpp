/*
 * Checks how a crowd's instances are culled and sorted for drawing. Vertices and skin weights give
 * a box per bone, the bone matrices carry those into one box per instance, and that box is tested
 * against the view and ordered by its distance from the eye. A missing box means that the extent
 * is unknown: such an instance is still drawn, after the bounded ones, because culling it could
 * lose something visible.
 */
#include "cs2-render/gpu/crowd_order.h"

#include "cs2-render/gpu/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace {

namespace gpu = render::gpu;
using render::Mat4;
using render::Vec3;

render::load::MapVertex vertex_at(Vec3 p)
{
    render::load::MapVertex v{};
    v.pos[0] = p.x;
    v.pos[1] = p.y;
    v.pos[2] = p.z;
    return v;
}

gpu::Bounds box(Vec3 min, Vec3 max)
{
    gpu::Bounds b;
    b.min = min;
    b.max = max;
    return b;
}

// A camera at the origin looking along +X, 90 degrees high, twice as wide as high.
render::Camera camera_along_x()
{
    render::Camera camera;
    camera.width = 200;
    camera.height = 100;
    camera.eye = {0, 0, 0};
    camera.yaw = 0;
    camera.pitch = 0;
    // A quarter turn in radians. Half of it has a tangent of 1, so at distance d the view reaches
    // d up and down and, at twice the width, 2d to either side.
    camera.fov_y = 1.5707964f;
    return camera;
}

// Turns about Z, then moves; the translation sits in the fourth column, for column vectors. With
// 90 degrees and a move of (100, 0, 0), the point (30, 0, 10) lands on (100, 30, 10).
Mat4 turn_and_move(float degrees, Vec3 to)
{
    const float a = degrees * 0.017453292f;
    Mat4 m = Mat4::identity();
    m.at(0, 0) = std::cos(a);
    m.at(0, 1) = -std::sin(a);
    m.at(1, 0) = std::sin(a);
    m.at(1, 1) = std::cos(a);
    m.at(0, 3) = to.x;
    m.at(1, 3) = to.y;
    m.at(2, 3) = to.z;
    return m;
}

// Points on a face count as inside. The slack of 0.001 absorbs float rounding in the posed
// positions.
bool inside(const gpu::Bounds& b, Vec3 p)
{
    const float e = 1e-3f;
    return p.x >= b.min.x - e && p.y >= b.min.y - e && p.z >= b.min.z - e && p.x <= b.max.x + e &&
           p.y <= b.max.y + e && p.z <= b.max.z + e;
}

// Each bone's box holds the vertices it moves with some weight; a model whose skinning can put a vertex outside
// every bone box has none.
TEST(CrowdOrder, BoneBoundsHoldTheVerticesEachBoneMoves)
{
    struct Case {
        const char* name;
        std::vector<render::load::SkinVertex> skin;
        std::uint32_t bone_count;
        bool bounded;
    };
    const std::vector<render::load::MapVertex> vertices = {vertex_at({0, 0, 0}), vertex_at({10, 0, 0}),
                                                           vertex_at({10, 5, 20})};
    // Each entry pairs four joints with four byte weights. With two bones the valid joints are 0
    // and 1: joint 9 does no harm at weight 0, while joint 2 at weight 55 would move its vertex by
    // a bone that has no box, so the whole model goes unbounded.
    const Case cases[] = {
        {"one bone each", {{{0, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}},
         2, true},
        {"a shared vertex", {{{0, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {128, 127, 0, 0}}},
         2, true},
        {"an unweighted joint beyond the rig",
         {{{0, 9, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}}, 2, true},
        {"a vertex without weights", {{{0, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}},
         2, false},
        {"a weighted joint beyond the rig",
         {{{0, 0, 0, 0}, {255, 0, 0, 0}}, {{1, 2, 0, 0}, {200, 55, 0, 0}}, {{1, 0, 0, 0}, {255, 0, 0, 0}}}, 2, false},
        {"fewer skin entries than vertices", {{{0, 0, 0, 0}, {255, 0, 0, 0}}}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bounds = gpu::bone_bounds(vertices, c.skin, c.bone_count);
        ASSERT_EQ(bounds.has_value(), c.bounded);
        if (!bounds)
            continue;
        for (std::size_t v = 0; v < vertices.size(); ++v)
            for (int k = 0; k < 4; ++k) {
                // An unweighted slot may name a joint outside the rig, as joint 9 above, so it
                // must not be looked up.
                if (c.skin[v].weights[k] == 0)
                    continue;
                // The box is found by its bone number and not by its position in the list, so the
                // check does not depend on every bone having an entry.
                const auto bone = std::find_if(bounds->begin(), bounds->end(), [&](const gpu::BoneBounds& b) {
                    return b.bone == c.skin[v].joints[k];
                });
                ASSERT_NE(bone, bounds->end()) << "vertex " << v;
                EXPECT_TRUE(inside(bone->box, {vertices[v].pos[0], vertices[v].pos[1], vertices[v].pos[2]}))
                    << "vertex " << v;
            }
    }
    // The first case splits cleanly: bone 0 has the vertex at the origin, bone 1 the other two,
    // which span (10, 0, 0) to (10, 5, 20). Exact corners show that the boxes are tight as well as
    // large enough.
    const auto split = gpu::bone_bounds(vertices, cases[0].skin, 2);
    ASSERT_TRUE(split.has_value());
    ASSERT_EQ(split->size(), 2u);
    EXPECT_EQ((*split)[0].box.max, (Vec3{0, 0, 0})) << "bone 0 moves the first vertex alone";
    EXPECT_EQ((*split)[1].box.min, (Vec3{10, 0, 0}));
    EXPECT_EQ((*split)[1].box.max, (Vec3{10, 5, 20}));
}

// A vertex shared between turned bones ends inside the posed box, as the vertex shader blends it; a matrix that is
// not affine leaves the instance unbounded.
TEST(CrowdOrder, PosedBoundsHoldEverySkinnedVertex)
{
    const std::vector<render::load::MapVertex> vertices = {vertex_at({0, 0, 0}), vertex_at({30, 0, 10}),
                                                           vertex_at({15, 8, 70}), vertex_at({-12, -6, 40})};
    // The last vertex's weights add up to 60 instead of 255, so each bone counts for 30 / 60 =
    // 0.5. It covers skin data whose weights need dividing by their own sum.
    const std::vector<render::load::SkinVertex> skin = {{{0, 0, 0, 0}, {255, 0, 0, 0}},
                                                        {{1, 0, 0, 0}, {255, 0, 0, 0}},
                                                        {{0, 1, 0, 0}, {100, 155, 0, 0}},
                                                        {{0, 1, 0, 0}, {30, 30, 0, 0}}};
    const auto bounds = gpu::bone_bounds(vertices, skin, 2);
    ASSERT_TRUE(bounds.has_value());
    const Mat4 poses[][2] = {
        {Mat4::identity(), Mat4::identity()},
        {turn_and_move(90, {100, 0, 0}), turn_and_move(-45, {90, 40, 5})},
        {turn_and_move(170, {-300, 20, 0}), turn_and_move(10, {-250, -80, 30})},
    };
    for (const auto& pose : poses) {
        // The shares of a vertex are not negative and add up to 1, so its blended place lies
        // between the places its bones would give it. A box around every moved bone box therefore
        // holds it too.
        const auto posed = gpu::posed_bounds(*bounds, pose);
        ASSERT_TRUE(posed.has_value());
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            // The vertex shader's blend: weights over their sum, the matrices mixed, then applied.
            const float total = skin[v].weights[0] + skin[v].weights[1] + skin[v].weights[2] + skin[v].weights[3];
            Vec3 p{};
            for (int k = 0; k < 4; ++k) {
                const float w = skin[v].weights[k] / total;
                // Adding up the moved points by weight gives the same place as mixing the matrices
                // first, because the transform is linear.
                const render::Vec4 moved =
                    pose[skin[v].joints[k]] * render::Vec4{vertices[v].pos[0], vertices[v].pos[1], vertices[v].pos[2], 1};
                p = p + Vec3{moved.x, moved.y, moved.z} * w;
            }
            EXPECT_TRUE(inside(*posed, p)) << "vertex " << v << " at " << p.x << " " << p.y << " " << p.z;
        }
    }
    Mat4 projective = Mat4::identity();
    // An entry in the bottom row makes w depend on x, here 0.5x + 1, so the moved point would need
    // a division that the blend above does not do.
    projective.at(3, 0) = 0.5f;
    const Mat4 skewed[] = {Mat4::identity(), projective};
    EXPECT_FALSE(gpu::posed_bounds(*bounds, skewed).has_value());
    // Just one matrix is passed while bone 1 also has a box, so there is nothing to pose that box
    // with.
    EXPECT_FALSE(gpu::posed_bounds(*bounds, std::span(skewed).first(1)).has_value()) << "a bone beyond the run";
}

// A box counts as out of view only when it lies wholly beyond one side or behind the near plane.
TEST(CrowdOrder, OnlyBoxesWhollyOutsideTheViewAreUnseen)
{
    struct Case {
        const char* name;
        gpu::Bounds box;
        bool seen;
    };
    // At 100 units ahead the view reaches 200 to either side and 100 up and down.
    const Case cases[] = {
        {"straight ahead", box({90, -10, -10}, {110, 10, 10}), true},
        {"wholly to the left", box({90, 230, -10}, {110, 250, 10}), false},
        {"partly over the left edge", box({90, 190, -10}, {110, 230, 10}), true},
        {"wholly to the right", box({90, -250, -10}, {110, -230, 10}), false},
        {"partly below the bottom edge", box({90, -10, -120}, {110, 10, -95}), true},
        {"wholly above", box({90, -10, 115}, {110, 10, 130}), false},
        {"behind the eye", box({-110, -10, -10}, {-90, 10, 10}), false},
        {"around the eye", box({-10, -10, -10}, {10, 10, 10}), true},
        {"before the near plane", box({0.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}), false},
        {"across the near plane", box({1.0f, -0.5f, -0.5f}, {3.0f, 0.5f, 0.5f}), true},
        {"very far ahead", box({1e6f, -10, -10}, {1e6f + 20, 10, 10}), true},
        {"empty", gpu::Bounds{}, false},
    };
    // The view widens with distance, so a box's far face matters: at x = 110 the view reaches 220
    // sideways, which leaves a box starting at 230 outside but takes in part of one starting at
    // 190. The near plane lies 2 ahead, between the box ending at 1.5 and the one ending at 3.
    const Mat4 view_proj = camera_along_x().view_proj();
    for (const Case& c : cases)
        EXPECT_EQ(gpu::may_be_seen(c.box, view_proj), c.seen) << c.name;
}

// The seen instances nearest first, equally near ones and unbounded ones in posing order, the unbounded last.
TEST(CrowdOrder, DrawOrderIsTheSeenInstancesNearestFirst)
{
    const render::Camera camera = camera_along_x();
    // A box 32 wide and 72 high, centred on the given point at the eye's height.
    const auto at = [](float x, float y) -> gpu::InstanceBox { return box({x - 16, y - 16, -36}, {x + 16, y + 16, 36}); };
    struct Case {
        const char* name;
        std::vector<gpu::InstanceBox> instances;
        std::vector<std::uint32_t> expected;
    };
    // Expected values are indices into `instances`. In "one partly in view" the box at (100, 210)
    // is about 233 away, so it comes after the one at 200 although it is less deep along the view.
    // The boxes at (200, 40) and (200, -40) tie, and the lower index goes first.
    const Case cases[] = {
        {"already nearest first", {at(100, 0), at(200, 0), at(300, 0)}, {0, 1, 2}},
        {"farthest posed first", {at(300, 0), at(200, 0), at(100, 0)}, {2, 1, 0}},
        {"one out of view, one behind", {at(300, 0), at(100, 900), at(200, 0), at(-200, 0)}, {2, 0}},
        {"one partly in view", {at(300, 0), at(100, 210), at(200, 0)}, {2, 1, 0}},
        {"equally near", {at(200, 40), at(100, 0), at(200, -40)}, {1, 0, 2}},
        {"unbounded ones last", {std::nullopt, at(300, 0), std::nullopt, at(100, 0)}, {3, 1, 0, 2}},
        {"none seen", {at(-100, 0), at(100, -900)}, {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gpu::draw_order(c.instances, camera.view_proj(), camera.eye), c.expected) << c.name;
}

} // namespace
