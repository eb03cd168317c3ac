// Frames posed one after another by the same character set: whatever it keeps from the frames before (buffers,
// clip look-ups, the poses of bots that did not change), each frame's matrices and batches are exactly those of a
// set that poses the same bots for the first time.
#include "cs2-render/pose/character_set.h"

#include "cs2-render/pose/tests/bound_rig.h"

#include "cs2-assets/anim/pose.h"
#include "cs2-assets/tests/loose_files.h"
#include "tools/cs2_files/map_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

namespace pose = render::pose;
using render::pose::testing::chain_skeleton;
using assets::mesh::BoneTransform;
using render::Vec3;

constexpr const char* agent_ct = "agents/models/ctm_a/ctm_a.vmdl";
constexpr const char* agent_t = "agents/models/tm_b/tm_b.vmdl";
constexpr const char* ak47 = "weapons/models/ak47/weapon_rif_ak47.vmdl";
constexpr const char* ct_knife = "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl";
constexpr const char* t_knife = "weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl";

// A model of some of the skeleton's bones bound to it: a character with fewer matrices than the skeleton has bones.
pose::Rig partial_rig(const assets::anim::Skeleton& skeleton, std::vector<std::string> names)
{
    assets::mesh::ModelSkeleton model;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The bones form one chain: the first gets parent -1, the root, and bone i hangs on bone i
        // - 1.
        model.parents.push_back(static_cast<std::int32_t>(i) - 1);
        // Bones after the first sit 10 above their parent whatever bones of the skeleton were left
        // out, so {"pelvis", "spine_2", "wpn"} stand at 0, 10 and 20.
        model.locals.push_back({{0, 0, 0, 1}, {0, 0, i == 0 ? 0.0f : 10.0f}, 1});
    }
    // Moved only after the loop, which still reads the size of the list.
    model.names = std::move(names);
    std::vector<BoneTransform> model_space;
    // The inverse binds are made from model space, so the parent-relative locals have to be
    // chained together first.
    assets::anim::to_model_space(model.locals, model.parents, model_space);
    assets::anim::inverse_bind_matrices(model_space, model.inverse_binds);
    return assets::anim::bind_skeleton(model, skeleton);
}

// Clips of three frames over a second whose bones bend by their own amounts, so that every layer, time and weight
// shows in the matrices.
struct WorldClips {
    LooseFiles loose;
    std::vector<std::string> listing;
    WorldClips()
    {
        const std::pair<const char*, const char*> clips[] = {
            {"rifle", "idle"},   {"rifle", "idle_crouch"}, {"rifle", "walk_n"},   {"rifle", "walk_w"},
            {"rifle", "run_n"},  {"rifle", "crouch_n"},    {"rifle", "crouch_e"}, {"pistol", "idle"},
            {"pistol", "run_n"}, {"knife", "idle"},        {"knife", "walk_n"},
        };
        // The amount grows by 0.7 a clip, from 1 for the rifle's idle to 8 for the knife's walk,
        // so no two clips bend alike and a mix-up between them changes the matrices.
        float bend = 1;
        for (const auto& [set, name] : clips) {
            std::vector<std::vector<BoneTransform>> frames;
            for (int f = 0; f < 3; ++f) {
                auto& frame = frames.emplace_back();
                for (int k = 0; k < 5; ++k) {
                    // Half the turn of bone k in frame f, in radians. Bone 0 never turns; with a
                    // bend of 1, bone 4 in the last frame gets 3 * 4 * 0.02 = 0.24. The axis (0.6,
                    // 0, 0.8) has length one, which keeps the quaternion below at unit length.
                    const float half = bend * static_cast<float>((f + 1) * k) * 0.02f;
                    frame.push_back({{std::sin(half) * 0.6f, 0, std::sin(half) * 0.8f, std::cos(half)},
                                     {bend * static_cast<float>(f), 0, k == 0 ? 0.0f : 10.0f},
                                     1});
                }
            }
            const std::string path = pose::clip_path(set, name);
            loose.add_data(path, cs2_files::clip_data(frames, 1, "s"));
            // The listing names a clip with the suffix "_c", while its data is added under the
            // path without it.
            listing.push_back(path + "_c");
            bend += 0.7f;
        }
    }
};

// Registers the two characters (the ct one of all bones, or of three once it is bound again) and the weapons.
void register_models(pose::CharacterSet& set, const WorldClips& clips, bool ct_rebound)
{
    // Also called on a set that is already filled, to bind the ct character again. The other
    // models are then registered anew too, with the same bones as before.
    const auto skeleton = chain_skeleton();
    set.files = std::make_shared<const assets::GameFiles>(clips.loose.files);
    set.known_clips = clips.listing;
    set.register_model(agent_ct, false,
                       ct_rebound ? partial_rig(skeleton, {"pelvis", "spine_2", "wpn"}) : pose::testing::bound_rig(skeleton),
                       skeleton);
    set.register_model(agent_t, false, partial_rig(skeleton, {"pelvis", "spine_1", "spine_2", "wpn"}), skeleton);
    for (const char* weapon : {ak47, ct_knife, t_knife})
        set.register_model(weapon, true, partial_rig(skeleton, {"pelvis", "spine_1"}), skeleton);
}

// The defaults describe a bot that stands still and upright and looks level, so a call spells out
// just what sets its bot apart.
pose::BotPose bot(const char* model, std::optional<std::string> weapon, Vec3 position, float yaw, double time,
                  Vec3 velocity = {}, float crouch = 0, float distance = 0, float pitch = 0)
{
    pose::BotPose b;
    b.model = model;
    b.weapon = std::move(weapon);
    b.position = position;
    b.yaw = yaw;
    b.time = time;
    b.velocity = velocity;
    b.crouch = crouch;
    b.distance = distance;
    b.pitch = pitch;
    return b;
}

// Bots of the two characters alternate and differ in weapon, speed and crouch, so gathering them
// by model has to reorder them. The list is built anew at each call, which lets a later step bring
// back the bots without the changes made in between.
std::vector<pose::BotPose> first_bots()
{
    return {
        bot(agent_ct, "weapon_ak47", {0, 0, 0}, 0, 0.25),
        bot(agent_ct, "weapon_deagle", {100, 0, 0}, 30, 1.7, {200, 50, 0}, 0.5f, 37, 12),
        bot(agent_t, "weapon_knife", {0, 100, 0}, 90, 0.6, {0, 100, 0}, 0, 12),
        bot(agent_ct, std::nullopt, {0, 0, 50}, 0, 2.2, {-30, 10, 0}, 1, 5),
        bot(agent_t, "weapon_ak47", {-80, 20, 0}, 200, 3.1, {120, 0, 0}, 0, 400, -20),
        bot(agent_ct, "weapon_knife", {5, 5, 5}, 45, 0.9),
    };
}

// Stricter than comparing the numbers: 0 and -0 count as different here, and a NaN equals another
// of the same bits. A pose that is merely close does not pass.
bool same_bits(const render::Mat4& a, const render::Mat4& b) { return std::memcmp(a.m.data(), b.m.data(), sizeof a.m) == 0; }

TEST(PoseFrames, EachFrameIsWhatAFreshSetPoses)
{
    static const WorldClips clips;
    // The steps build on one another: a change edits the bots as the step before left them, so
    // moving or removing a row alters the counts and indices of the rows after it. The two flags
    // for models describe a lasting state and stay true once set.
    const struct Step {
        const char* what;
        std::function<void(std::vector<pose::BotPose>&)> change;
        // Bots without a registered character do not count: when the t character is forgotten, the
        // list has six bots, but the stranger and two t bots drop out and three ct bots are left
        // to pose.
        std::size_t posed; // the bots posed, the others taken over from the frame before
        bool ct_rebound = false;
        bool t_forgotten = false;
        bool unseen = false; // the change leaves every matrix as it was
    } steps[] = {
        {"the first frame", [](auto&) {}, 6},
        {"the same bots again", [](auto&) {}, 0, false, false, true},
        {"one bot's clock moves", [](auto& bots) { bots[5].time += 0.3; }, 1},
        {"a bot of six layers stops and stands: one layer",
         [](auto& bots) { bots[1].velocity = {}, bots[1].crouch = 0; }, 1},
        {"only a bot's lean changes",
         [](auto& bots) {
             bots[4].extra.at(0, 0) = bots[4].extra.at(2, 2) = std::cos(0.4f);
             bots[4].extra.at(0, 2) = std::sin(0.4f);
             bots[4].extra.at(2, 0) = -std::sin(0.4f);
         },
         1},
        {"only a bot's aim changes", [](auto& bots) { bots[0].pitch = 8; }, 1},
        {"a bot's weapon changes its animation set, another's is dropped",
         [](auto& bots) { bots[0].weapon = "weapon_glock", bots[5].weapon.reset(); }, 2},
        {"the first bot takes the other model: the characters' order turns",
         [](auto& bots) { bots[0].model = agent_t; }, 1},
        {"the first bot leaves and the others move up", [](auto& bots) { bots.erase(bots.begin()); }, 0},
        {"a bot of an unregistered model comes in among them: the others keep their places",
         [](auto& bots) { bots.insert(bots.begin() + 2, bot("agents/models/stranger.vmdl", "weapon_ak47", {}, 0, 1)); },
         0, false, false, true},
        {"the ct character is bound again with fewer bones", [](auto&) {}, 5, true},
        {"the t character is forgotten", [](auto&) {}, 3, true, true},
        {"a frame without bots", [](auto& bots) { bots.clear(); }, 0, true, true},
        {"all of them back", [](auto& bots) { bots = first_bots(); }, 4, true, true},
        {"a bot joins at the end", [](auto& bots) { bots.push_back(bot(agent_ct, "weapon_ak47", {9, 9, 0}, 10, 4)); },
         1, true, true},
        {"the same bots with every clock moved", [](auto& bots) {
             for (auto& b : bots)
                 b.time += 0.1;
         },
         5, true, true},
    };
    // This one set lives through the steps and gathers whatever it keeps; the set it is compared
    // with is made anew in each pass.
    pose::CharacterSet kept;
    register_models(kept, clips, false);
    std::vector<pose::BotPose> bots = first_bots();
    bool rebound = false, forgotten = false;
    std::vector<render::Mat4> before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(bots);
        // The flag stays set in later rows, so the local variable makes sure that the set is bound
        // again once. Doing it in each step would make the set pose bots that it is expected to
        // take over.
        if (step.ct_rebound && !rebound) {
            register_models(kept, clips, true);
            rebound = true;
        }
        if (step.t_forgotten && !forgotten) {
            kept.forget(agent_t);
            forgotten = true;
        }
        // Brought to the same registrations as the kept set, including the forgotten character, so
        // that the two differ in nothing but the frames they posed before.
        pose::CharacterSet fresh;
        register_models(fresh, clips, rebound);
        if (forgotten)
            fresh.forget(agent_t);
        const auto [want_matrices, want_batches] = fresh.pose_frame(bots);
        const auto [matrices, batches] = kept.pose_frame(bots);
        // The matrices alone would also match if the set posed everybody again each frame; this
        // count shows that unchanged bots are really taken over.
        EXPECT_EQ(kept.bots_posed(), step.posed);
        EXPECT_EQ(std::vector(batches.begin(), batches.end()),
                  std::vector(want_batches.begin(), want_batches.end()));
        // Stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(matrices.size(), want_matrices.size());
        for (std::size_t i = 0; i < matrices.size(); ++i)
            ASSERT_TRUE(same_bits(matrices[i], want_matrices[i])) << "matrix " << i;
        // Else a frame whose clips were never read would pass as well.
        if (!step.unseen && matrices.size() == before.size()) {
            // Compared with the frame before, and only when both have as many matrices: a changed
            // number of bots or bones leaves no pairs to compare.
            EXPECT_FALSE(std::equal(matrices.begin(), matrices.end(), before.begin(), same_bits)) << "nothing moved";
        }
        // Copied rather than kept as a view, as the set may use its buffers again for the next
        // frame.
        before.assign(matrices.begin(), matrices.end());
    }
}

} // namespace
