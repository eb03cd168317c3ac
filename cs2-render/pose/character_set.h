#pragma once
// The posing state of the 3D view: the clips of the game's files, the registered characters and weapon models, and
// each frame's bone matrices and batches. Everything runs on the GUI thread inside a frame; nothing here locks.
#include "cs2-render/gpu/math.h"

#include "cs2-assets/anim/animation.h"
#include "cs2-assets/game_files.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render::pose {

using Transform = assets::mesh::BoneTransform;
using Rig = assets::anim::SkeletonBinding;

// What the layer choice reads of a bot.
struct MotionState {
    Vec3 velocity;
    float yaw = 0;    // degrees
    float crouch = 0; // 0 to 1
    float distance = 0;
    float time = 0;
};

struct AnimLayer {
    // The clip's path, held by the clip library for the layers it makes, by the caller for its own.
    std::string_view clip;
    float time = 0;
    float weight = 0;
    bool operator==(const AnimLayer&) const = default;
};

// One bot as the world view hands it over each frame.
struct BotPose {
    Mat4 extra = Mat4::identity(); // applied about the feet after the yaw turn
    double time = 0;
    std::optional<std::string> weapon;
    std::string model;
    Vec3 position; // feet
    float yaw = 0;   // degrees, counter-clockwise from +X
    float pitch = 0; // degrees, positive looking down
    float crouch = 0;
    Vec3 velocity;
    float distance = 0;
};

struct PoseBatch {
    std::string model;
    std::uint32_t instances = 0;
    bool operator==(const PoseBatch&) const = default;
};

// One registered character: its rig, its "wpn" bone and the bones the aim bends.
struct CharacterEntry {
    std::optional<std::size_t> wpn_bone;
    Rig rig;
    std::vector<std::pair<std::size_t, float>> aim_bones;
};

// The clips of the game's files on the first character's skeleton, read once each and cached; a clip that fails is
// logged once and never read again.
class ClipLibrary {
public:
    ClipLibrary(assets::anim::Skeleton skeleton, std::vector<std::string> known_clips,
                std::shared_ptr<const assets::GameFiles> files);

    const assets::anim::Clip* clip(std::string_view path);
    // Whether `path` is in the known clip list.
    bool known(std::string_view path) const;
    // The layer's clip at its time, or the reference pose when the clip is missing, additive or of another
    // skeleton.
    void sample_layer(const AnimLayer& layer, std::vector<Transform>& out);
    // The weighted blend of the layers, one local transform per model bone of `rig`, into `out` (cleared first).
    void blend_layers(std::span<const AnimLayer> layers, const Rig& rig, std::vector<Transform>& out);
    const assets::anim::Skeleton& skeleton() const { return skeleton_; }

    // The clip paths a weapon set's layers choose from: the idles standing and crouched, and for walk, run and
    // crouch each direction's clip, or the forward one where the files have none of that direction.
    struct SetClips {
        std::string idle, idle_crouch;
        std::array<std::string, 8> walk, run, crouch; // in the order n, nw, w, sw, s, se, e, ne
    };
    // Made on the set's first use and kept while the library lives, so that layers may point into it.
    const SetClips& set_clips(std::string_view set);

private:
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    assets::anim::Skeleton skeleton_;
    std::vector<std::string> known_;
    std::shared_ptr<const assets::GameFiles> files_;
    std::unordered_map<std::string, std::optional<assets::anim::Clip>, PathHash, std::equal_to<>> cache_;
    std::map<std::string, SetClips, std::less<>> sets_;
    std::vector<Transform> accumulator_, scratch_;
};

// At most six layers: stand idle, stand directions, crouch idle, crouch directions, for the weapon set's clips;
// into `out` (cleared first).
void animation_layers(ClipLibrary& library, std::string_view set, const MotionState& motion,
                      std::vector<AnimLayer>& out);
// The clip path of clip `name` of weapon set `set`.
std::string clip_path(std::string_view set, std::string_view name);
// The animation set of a bot's weapon ("rifle" for none or an unknown item).
std::string_view weapon_set(const std::optional<std::string>& weapon);

CharacterEntry character_entry(const Rig& rig, const assets::anim::Skeleton& skeleton);
// Bends the aim bones toward `pitch` degrees; nothing below 0.1 degrees. `model` is room for the model-space pose.
void aim_spine(const CharacterEntry& entry, std::vector<Transform>& pose, float pitch, std::vector<Transform>& model);
// The skinning matrices of a pose into `skin` (cleared first); returns the "wpn" bone's model-space matrix
// (identity without one). `model` is room for the model-space pose.
Mat4 skin_matrices(const CharacterEntry& entry, std::span<const Transform> pose, std::vector<Transform>& model,
                   std::vector<Mat4>& skin);
std::pair<std::vector<Mat4>, Mat4> skin_matrices(const CharacterEntry& entry, std::span<const Transform> pose);

class CharacterSet {
public:
    // The world clips as the packages list them (with or without the compiled suffix), filled before the first
    // character.
    std::vector<std::string> known_clips;
    std::shared_ptr<const assets::GameFiles> files;
    std::set<std::string> pending;

    void register_model(const std::string& path, bool rigid, const Rig& rig, const assets::anim::Skeleton& skeleton);
    // Rebuilds the frame's bone matrices and batches: characters in order of their first bot, then the weapons
    // grouped by model. Bots of unregistered models and weapons of unregistered models are left out. A bot equal bit
    // for bit to one of the frame before (wherever it stood in it) takes that bot's matrices over without posing it.
    std::pair<std::span<const Mat4>, std::span<const PoseBatch>> pose_frame(std::span<const BotPose> bots);
    // How many bots the last pose_frame posed; the others took over the matrices of the frame before.
    std::size_t bots_posed() const { return posed_; }

    bool has_library() const { return library_ != nullptr; }
    // Whether `path` is registered as a posed character, or as a rigid model held at a character's "wpn" bone.
    bool has_character(const std::string& path) const { return characters_.contains(path); }
    bool has_weapon(const std::string& path) const { return rigid_.contains(path); }
    // Drops the path's character and rigid entries; the clip library, built from the first character, stays.
    void forget(const std::string& path);
    ClipLibrary* library() { return library_.get(); }

private:
    // Where a frame's bots go: the characters' runs in order of their first bot, and each bot's run and place in
    // it (no run for a bot of an unregistered model).
    struct Run {
        const std::string* model;
        const CharacterEntry* entry;
        std::size_t bones = 0; // matrices per bot
        std::uint32_t instances = 0;
        std::size_t offset = 0;
    };
    struct Placed {
        std::size_t run;
        std::uint32_t instance = 0;
    };
    struct HeldWeapon {
        std::string_view model;
        std::size_t bot = 0;
        Mat4 world;
    };
    std::unique_ptr<ClipLibrary> library_;
    std::map<std::string, CharacterEntry> characters_;
    std::map<std::string, std::vector<Mat4>, std::less<>> rigid_;
    std::vector<Mat4> matrices_;
    std::vector<PoseBatch> batches_;
    // Kept from frame to frame so that a frame of thousands of bots does not allocate for each of them.
    std::vector<Run> runs_;
    std::vector<Placed> placed_;
    std::vector<HeldWeapon> weapons_;
    std::vector<AnimLayer> layers_;
    std::vector<Transform> pose_, model_;
    std::vector<Mat4> skin_;
    // The last frame's bots as posed, for the next to take over: where each one's matrices lie in `previous_` (that
    // frame's list) and its "wpn" bone in the world. Dropped whenever a model is registered or forgotten.
    struct Kept {
        bool placed = false;
        std::size_t offset = 0;
        std::size_t bones = 0;
        Mat4 wpn_world;
    };
    const Kept* kept_for(std::size_t b, const BotPose& bot);
    // Poses one bot of `entry` into its `bones` matrices at `out`; returns its "wpn" bone in the world.
    Mat4 pose_bot(const BotPose& bot, const CharacterEntry& entry, std::size_t bones, Mat4* out);
    void drop_kept();
    std::vector<BotPose> kept_bots_;
    std::vector<Kept> kept_, next_kept_;
    std::vector<Mat4> previous_;
    std::unordered_multimap<std::uint64_t, std::size_t> kept_by_pose_;
    bool kept_hashed_ = false;
    std::size_t bots_count_ = 0; // of the frame being posed
    std::size_t posed_ = 0;
};

} // namespace render::pose
