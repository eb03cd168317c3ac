// The blend of a figure's animation layers read from clip files: weights normalised whatever their total, the
// reference pose for layers that cannot be sampled, layer times wrapped into the clip, and the weapon bone's
// attachment.
#include "cs2-render/pose/character_set.h"

#include "cs2-render/pose/tests/bound_rig.h"

#include "cs2-assets/tests/loose_files.h"
#include "tools/cs2_files/map_writer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace pose = render::pose;
using assets::mesh::BoneTransform;
using render::pose::testing::bound_rig;

// Two bones: a root and the bone the clips move, 10 units up at rest.
assets::anim::Skeleton two_bones(bool with_weapon_bone)
{
    assets::anim::Skeleton s;
    // The name is what decides the attachment: skin_matrices finds a weapon bone when the second
    // bone is "wpn" and none when it is "spine_1".
    s.bone_names = {"pelvis", with_weapon_bone ? "wpn" : "spine_1"};
    s.parents = {-1, 0};
    s.reference_pose = {{{0, 0, 0, 1}, {0, 0, 0}, 1}, {{0, 0, 0, 1}, {0, 0, 10}, 1}};
    return s;
}

// Sine and cosine of 45 degrees, the half angle, so {0, 0, half, half} is a turn of 90 degrees
// about Z.
constexpr float half = 0.70710678f;

// The clips "a" and "b" hold the same pose in both frames, so a test of weights does not depend on
// the layer's time; "ramp" and "still" differ between frames to make the time show.
struct Clips {
    LooseFiles loose;
    Clips()
    {
        const BoneTransform root{{0, 0, 0, 1}, {0, 0, 0}, 1};
        const BoneTransform at4{{0, 0, 0, 1}, {4, 0, 0}, 1};
        const BoneTransform turned8{{0, 0, half, half}, {8, 0, 0}, 1};
        loose.add_data("a.vnmclip", cs2_files::clip_data({{root, at4}, {root, at4}}, 1, "s"));
        loose.add_data("b.vnmclip", cs2_files::clip_data({{root, turned8}, {root, turned8}}, 1, "s"));
        // From 0 to 8 along X over one second.
        const BoneTransform at0{{0, 0, 0, 1}, {0, 0, 0}, 1}, at8{{0, 0, 0, 1}, {8, 0, 0}, 1};
        loose.add_data("ramp.vnmclip", cs2_files::clip_data({{root, at0}, {root, at8}}, 1, "s"));
        // The length is zero, so a layer time cannot be wrapped by dividing by it; the first
        // frame, at 8, is expected at whatever time is asked.
        loose.add_data("still.vnmclip", cs2_files::clip_data({{root, at8}, {root, at0}}, 0, "s"));
        // Three bones a frame against the skeleton's two, which makes the clip impossible to
        // sample for it.
        loose.add_data("three.vnmclip", cs2_files::clip_data({{root, at4, at4}, {root, at4, at4}}, 1, "s"));
    }
};

std::vector<BoneTransform> blend(std::vector<pose::AnimLayer> layers, bool with_weapon_bone = false)
{
    // The clip files are built once and shared by the calls, while the library is new for each
    // call, so no clip look-up carries over from one expectation to the next.
    static Clips clips;
    const auto skeleton = two_bones(with_weapon_bone);
    pose::ClipLibrary library(skeleton, {}, std::make_shared<const assets::GameFiles>(clips.loose.files));
    std::vector<BoneTransform> out;
    library.blend_layers(layers, bound_rig(skeleton), out);
    return out;
}

// One such step is about 0.002 units, so the tolerance of 0.01 covers the rounding of a few steps
// and still tells the expected poses apart.
void expect_translation(const BoneTransform& t, std::array<float, 3> expected, const char* what)
{
    // The clips store translations in 16-bit steps over 128 units.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(t.translation[k], expected[k], 0.01) << what << ", axis " << k;
}

TEST(LayerBlend, WeightsAreNormalisedAndRotationsInterpolated)
{
    expect_translation(blend({{"a.vnmclip", 0, 0.5f}})[1], {4, 0, 0}, "one layer at half weight is the layer");
    const auto mixed = blend({{"a.vnmclip", 0, 1}, {"b.vnmclip", 0, 3}});
    ASSERT_EQ(mixed.size(), 2u);
    expect_translation(mixed[1], {7, 0, 0}, "a quarter of 4 and three quarters of 8");
    // Three quarters of the way from no turn to 90 degrees about Z, as a normalised interpolation.
    const float z = 0.75f * half, w = 0.25f + 0.75f * half, n = std::hypot(z, w);
    // With numbers: z is 0.530, w 0.780 and n 0.943, giving 0.562 and 0.827. A spherical
    // interpolation would give 0.556 and 0.831, which the tolerance of 0.001 tells apart.
    EXPECT_NEAR(mixed[1].rotation[2], z / n, 1e-3);
    EXPECT_NEAR(mixed[1].rotation[3], w / n, 1e-3);

    // Normalising the tiny weight would bring back the whole of "a" at x 4, so the cut-off has to
    // come before the division by the total.
    const auto rest = blend({{"a.vnmclip", 0, 0.0001f}, {"b.vnmclip", 0, 0}});
    expect_translation(rest[1], {0, 0, 10}, "layers of weight 0.0001 or less give the reference pose");
    expect_translation(blend({})[1], {0, 0, 10}, "no layers give the reference pose");
    // The unusable layer keeps its share: half of (4, 0, 0) and half of (0, 0, 10) make (2, 0, 5).
    // Dropping it would give x 4.
    expect_translation(blend({{"a.vnmclip", 0, 1}, {"three.vnmclip", 0, 1}})[1], {2, 0, 5},
                       "a clip of another skeleton weighs in with the reference pose");
    expect_translation(blend({{"a.vnmclip", 0, 1}, {"missing.vnmclip", 0, 1}})[1], {2, 0, 5},
                       "so does a clip that is not there");
}

TEST(LayerBlend, LayerTimesWrapIntoTheClip)
{
    // A negative time wraps from the clip's end: -0.25 becomes 0.75 of a second, where the ramp
    // stands at 6. Likewise 2.5 becomes 0.5 and gives 4.
    const struct {
        const char* clip;
        float time;
        float x;
    } cases[] = {
        {"ramp.vnmclip", 0.25f, 2}, {"ramp.vnmclip", -0.25f, 6}, {"ramp.vnmclip", 2.5f, 4},
        {"still.vnmclip", 0.5f, 8}, {"still.vnmclip", -3, 8},
    };
    for (const auto& c : cases)
        expect_translation(blend({{c.clip, c.time, 1}})[1], {c.x, 0, 0},
                           (std::string(c.clip) + " at " + std::to_string(c.time)).c_str());
}

TEST(LayerBlend, TheAttachmentIsTheWeaponBoneOrTheIdentity)
{
    for (const bool with_weapon_bone : {true, false}) {
        const auto skeleton = two_bones(with_weapon_bone);
        const auto entry = pose::character_entry(bound_rig(skeleton), skeleton);
        auto posed = skeleton.reference_pose;
        // The root stays at the origin, so this translation is also the bone's place in the model.
        // The attachment has to carry that place, 3 and 10, or zeros when no bone is named "wpn".
        posed[1].translation = {3, 0, 10};
        const auto [matrices, attachment] = pose::skin_matrices(entry, posed);
        ASSERT_EQ(matrices.size(), 2u);
        EXPECT_NEAR(matrices[1].at(0, 3), 3, 1e-4);
        EXPECT_NEAR(attachment.at(0, 3), with_weapon_bone ? 3 : 0, 1e-4);
        EXPECT_NEAR(attachment.at(2, 3), with_weapon_bone ? 10 : 0, 1e-4);
    }
}

} // namespace
