// Posing: the layer choice from a bot's motion, the body's ray test, the blend and aim on a small skeleton, and a
// frame's batches for characters and their weapons.
#include "cs2-render/pose/character_set.h"

#include "cs2-render/pose/tests/bound_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

namespace pose = render::pose;
using render::pose::testing::bound_rig;
using render::pose::testing::chain_skeleton;
using render::Vec3;

// The layers as a list of their own; they point at clip paths the library keeps.
std::vector<pose::AnimLayer> layers_of(pose::ClipLibrary& library, std::string_view set, const pose::MotionState& motion)
{
    std::vector<pose::AnimLayer> layers;
    pose::animation_layers(library, set, motion, layers);
    return layers;
}

TEST(Pose, LayersFollowSpeedDirectionAndCrouch)
{
    pose::ClipLibrary library(chain_skeleton(), {pose::clip_path("rifle", "crouch_n")}, nullptr);
    const std::string idle = pose::clip_path("rifle", "idle");
    {
        auto layers = layers_of(library, "rifle", {});
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0], (pose::AnimLayer{idle, 0, 1}));
    }
    {
        // Half speed of a full move: idle 0.5, two walk directions sharing the other half.
        auto layers = layers_of(library, "rifle", {{25, 0, 0}});
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_FLOAT_EQ(layers[0].weight, 0.5f);
        EXPECT_EQ(layers[1].clip, pose::clip_path("rifle", "walk_n"));
        EXPECT_FLOAT_EQ(layers[1].weight + layers[2].weight, 0.5f);
    }
    {
        // 22.5 degrees to the left of the yaw: "n" and "nw" equally; at running speed no idle weight.
        const float a = 22.5f * 3.14159265f / 180;
        auto layers = layers_of(library, "pistol", {{200 * std::cos(a), 200 * std::sin(a), 0}});
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_FLOAT_EQ(layers[0].weight, 0);
        EXPECT_EQ(layers[1].clip, pose::clip_path("pistol", "run_n"));
        EXPECT_EQ(layers[2].clip, pose::clip_path("pistol", "run_n")) << "nw is not a known clip: n instead";
        EXPECT_NEAR(layers[1].weight, 0.5f, 1e-5);
    }
    {
        // Crouched halfway, moving backwards-left (sw): the crouch's sw clip is unknown and falls back to n.
        auto layers = layers_of(library, "rifle", {{-100, 100, 0}, 0, 0.5f});
        ASSERT_EQ(layers.size(), 6u);
        EXPECT_EQ(layers[3].clip, pose::clip_path("rifle", "idle_crouch"));
        EXPECT_EQ(layers[4].clip, pose::clip_path("rifle", "crouch_n"));
        EXPECT_FLOAT_EQ(layers[3].weight, 0);
    }
    EXPECT_EQ(pose::weapon_set(std::string("weapon_knife")), "knife");
    EXPECT_EQ(pose::weapon_set(std::string("weapon_bayonet")), "rifle");
    EXPECT_EQ(pose::weapon_set(std::nullopt), "rifle");
}

// The clip list comes from the game files' listing, whose names carry the compiled suffix; a direction clip that
// the files hold is chosen, not the forward clip.
TEST(Pose, KnownDirectionClipsFromThePackageListing)
{
    std::vector<std::string> listing;
    for (const char* name : {"walk_w", "walk_sw", "run_w", "crouch_e"})
        listing.push_back(pose::clip_path("rifle", name) + "_c");
    std::sort(listing.begin(), listing.end());
    pose::ClipLibrary library(chain_skeleton(), listing, nullptr);
    EXPECT_TRUE(library.known(pose::clip_path("rifle", "walk_w")));
    EXPECT_FALSE(library.known(pose::clip_path("rifle", "walk_nw")));
    // Straight to the bot's left at walking speed: "w" alone.
    auto layers = layers_of(library, "rifle", {{0, 100, 0}});
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].clip, pose::clip_path("rifle", "walk_w"));
    EXPECT_FLOAT_EQ(layers[1].weight, 1);
    // Crouched, moving to the bot's right: the crouch's "e" clip.
    layers = layers_of(library, "rifle", {{0, -100, 0}, 0, 1});
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].clip, pose::clip_path("rifle", "crouch_e"));
}

TEST(Pose, AimTurnsTheSpineByThePitch)
{
    const auto skeleton = chain_skeleton();
    const auto rig = bound_rig(skeleton);
    const auto entry = pose::character_entry(rig, skeleton);
    ASSERT_EQ(entry.aim_bones.size(), 3u);
    EXPECT_EQ(entry.wpn_bone, std::optional<std::size_t>(4));
    auto turned = skeleton.reference_pose;
    std::vector<assets::mesh::BoneTransform> scratch;
    pose::aim_spine(entry, turned, 20, scratch);
    // spine_1 turns 6 degrees about +Y.
    EXPECT_NEAR(2 * std::asin(turned[1].rotation[1]) * 180 / 3.14159265f, 6.0f, 1e-3);
    std::vector<assets::mesh::BoneTransform> model;
    assets::anim::to_model_space(turned, skeleton.parents, model);
    EXPECT_NEAR(2 * std::asin(model[3].rotation[1]) * 180 / 3.14159265f, 20.0f, 1e-3) << "the chain adds to the pitch";
    auto still = skeleton.reference_pose;
    pose::aim_spine(entry, still, 0.05f, scratch);
    EXPECT_EQ(still, skeleton.reference_pose);
}

TEST(Pose, SkinMatricesAreIdentityAtRestAndFollowATurnedBone)
{
    const auto skeleton = chain_skeleton();
    const auto entry = pose::character_entry(bound_rig(skeleton), skeleton);
    const auto [rest, wpn] = pose::skin_matrices(entry, skeleton.reference_pose);
    ASSERT_EQ(rest.size(), 5u);
    for (const auto& m : rest)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(m.at(r, c), r == c ? 1.0f : 0.0f, 1e-5) << r << "," << c;
    EXPECT_NEAR(wpn.at(2, 3), 40, 1e-3) << "the weapon bone's own placement, 40 units up";

    // The hand turned 45 degrees about Z turns the points bound to it about its own origin, and no other bone's.
    auto turned = skeleton.reference_pose;
    turned[4].rotation = {0, 0, std::sin(3.14159265f / 8), std::cos(3.14159265f / 8)};
    const auto moved = pose::skin_matrices(entry, turned).first;
    EXPECT_NEAR(moved[4].at(0, 0), std::cos(3.14159265f / 4), 1e-4);
    EXPECT_NEAR(moved[4].at(1, 0), std::sin(3.14159265f / 4), 1e-4);
    EXPECT_NEAR(moved[4].at(0, 3), 0, 1e-3);
    EXPECT_NEAR(moved[3].at(0, 0), 1, 1e-5);

    auto longer = skeleton.reference_pose;
    longer.resize(7);
    EXPECT_EQ(pose::skin_matrices(entry, longer).first.size(), 5u) << "one matrix a bound bone at most";
}

TEST(Pose, FrameBatchesCharactersThenWeapons)
{
    const auto skeleton = chain_skeleton();
    const auto rig = bound_rig(skeleton);
    pose::CharacterSet set;
    EXPECT_TRUE(set.pose_frame(std::vector<pose::BotPose>(1)).first.empty()) << "no library yet";
    set.pending.insert("agent");
    set.register_model("agent", false, rig, skeleton);
    set.register_model("weapons/models/ak47/weapon_rif_ak47.vmdl", true, rig, skeleton);
    EXPECT_TRUE(set.pending.empty());
    std::vector<pose::BotPose> bots(3);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        bots[i].model = "agent";
        bots[i].position = {float(100 * i), 0, 0};
        bots[i].weapon = i == 2 ? std::optional<std::string>("weapon_awp") : std::optional<std::string>("weapon_ak47");
    }
    bots.push_back(bots[0]);
    bots.back().model = "stranger";
    auto [matrices, batches] = set.pose_frame(bots);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], (pose::PoseBatch{"agent", 3}));
    EXPECT_EQ(batches[1], (pose::PoseBatch{"weapons/models/ak47/weapon_rif_ak47.vmdl", 2}))
        << "the AWP's model is not registered";
    ASSERT_EQ(matrices.size(), 3u * 5 + 2 * 5);
    // In the reference pose each skinning matrix is the bot's placement.
    EXPECT_NEAR(matrices[5].at(0, 3), 100, 1e-3);
    // The weapon rides at the "wpn" bone, 40 units up.
    EXPECT_NEAR(matrices[15 + 4].at(2, 3), 40, 1e-3);
}

} // namespace
