// Stored bone transforms, composition into model space and inverse bind matrices.
#include "cs2-assets/anim/pose.h"

#include "kv3_build.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kv3_build;
using assets::mesh::BoneTransform;

Value numbers(std::initializer_list<double> values)
{
    assets::kv3::Array elements;
    for (double v : values)
        elements.push_back(Value(v));
    return Value(std::move(elements));
}

TEST(Pose, ReadsEightNumberTransforms)
{
    // One number short of eight gives the default transform, as does a value that is no array, so
    // neither is an error.
    EXPECT_EQ(assets::anim::read_bone_transform(numbers({1, 2, 3, 1, 0, 0, 0})), BoneTransform{});
    EXPECT_EQ(assets::anim::read_bone_transform(text("x")), BoneTransform{});
    // The stored order is translation, scale, then rotation. The ninth number is ignored, and the
    // rotation 0, 0, 0, 2 comes back at unit length.
    auto nine = assets::anim::read_bone_transform(numbers({1, 2, 3, 0.5, 0, 0, 0, 2, 99}));
    EXPECT_EQ(nine.translation, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(nine.scale, 0.5f);
    EXPECT_EQ(nine.rotation, (std::array<float, 4>{0, 0, 0, 1}));
    // A bool reads as 0 or 1, a text as 0.
    auto mixed = assets::anim::read_bone_transform(arr({Value(true), text("a"), num(4), num(2), num(0), num(3), num(0), num(4)}));
    EXPECT_EQ(mixed.translation, (std::array<float, 3>{1, 0, 4}));
    // The stored rotation 0, 3, 0, 4 has length 5, hence 0.6 and 0.8.
    EXPECT_EQ(mixed.rotation, (std::array<float, 4>{0, 0.6f, 0, 0.8f}));
    // The element 3 is no transform but still keeps its place, so later bones would not move to
    // another index.
    EXPECT_EQ(assets::anim::read_bone_transforms(arr({numbers({0, 0, 0, 1, 0, 0, 0, 1}), num(3)})).size(), 2u);
}

TEST(Pose, ComposesUnderParentsBeforeThem)
{
    const float half = std::sqrt(0.5f);
    BoneTransform parent{{0, 0, half, half}, {10, 0, 0}, 2}; // 90 degrees about Z, scale 2
    BoneTransform child{{0, 0, 0, 1}, {1, 0, 0}, 3};
    BoneTransform loose{{0, 0, 0, 1}, {7, 7, 7}, 1};
    const std::vector<BoneTransform> locals{parent, child, loose, child};
    const std::vector<std::int32_t> parents{-1, 0, 5, 1};
    // Five old entries for four bones: the call has to replace what the vector held, not add to
    // it.
    std::vector<BoneTransform> model{loose, loose, loose, loose, loose};
    assets::anim::to_model_space(locals, parents, model);
    ASSERT_EQ(model.size(), 4u);
    EXPECT_EQ(model[0], parent);
    // The child's (1, 0, 0) is scaled by 2, turned onto y and moved by the parent's 10, giving
    // (10, 2, 0).
    EXPECT_NEAR(model[1].translation[0], 10, 1e-5);
    EXPECT_NEAR(model[1].translation[1], 2, 1e-5);
    EXPECT_EQ(model[1].scale, 6);
    EXPECT_EQ(model[2], loose); // its parent index is not below its own
    // Bone 3 sits under bone 1: one more unit along bone 1's x, which points along y, scaled by 6.
    EXPECT_NEAR(model[3].translation[1], 8, 1e-4);
    EXPECT_EQ(model[3].scale, 18);
}

TEST(Pose, InvertsBindMatrices)
{
    // This is (1, 2, 3, 4) divided by the square root of 30. With all three axes in it the
    // rotation is not symmetric, so a transposed one would show.
    const BoneTransform bone{{0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f}, {3, -4, 5}, 2};
    std::vector<assets::anim::Matrix4> inverses{{}};
    assets::anim::inverse_bind_matrices(std::vector<BoneTransform>{bone, BoneTransform{{0, 0, 0, 1}, {1, 1, 1}, 0}},
                                        inverses);
    ASSERT_EQ(inverses.size(), 3u); // appended
    const auto m = assets::anim::to_matrix(bone);
    // Index 0 is the matrix that was there before the call.
    const auto& inv = inverses[1];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * inv[column * 4 + k];
            EXPECT_NEAR(sum, row == column ? 1 : 0, 1e-5) << row << "," << column;
        }
    }
    EXPECT_EQ(inverses[2], assets::anim::Matrix4{}); // scale 0 has no inverse
    // The product above would also be the identity if both matrices were stored by rows; finding
    // the translation at 12 to 14 settles that they are stored by columns.
    EXPECT_EQ(m[12], 3);
    EXPECT_EQ(m[14], 5);
}

} // namespace
