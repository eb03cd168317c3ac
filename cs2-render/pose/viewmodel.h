#pragma once
// The first-person view model of the showcase's pictures: the table of each weapon's view-model clips and fire
// cycle, the row a weapon item or a loadout gets, the clip of each action, the schedule of draws, shots and reloads
// over a recorded clear, where the view model sits before the eye, and the arms and weapon posed for a clip time.
#include "cs2-render/gpu/math.h"
#include "cs2-render/pose/character_set.h"

#include "arena-format/player.h"
#include "arena-format/recording.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render::pose::viewmodel {

enum class ViewModelClass : std::uint8_t { Gun = 0, Knife = 1, Grenade = 2, Bomb = 3 };

struct ViewModelRow {
    std::string_view item;
    std::string_view folder; // below "animation/anims/viewmodel/"
    std::string_view stem;
    ViewModelClass view_class = ViewModelClass::Gun;
    bool operator==(const ViewModelRow&) const = default;
};

inline constexpr std::size_t VIEW_MODEL_ROWS = 43;
extern const std::array<ViewModelRow, VIEW_MODEL_ROWS> VIEW_MODELS;
// The knife a T-side player holds, beside the table.
extern const ViewModelRow T_SIDE_KNIFE;

struct FireCycle {
    bool automatic = false;
    double cycle = 0.15; // seconds from one shot to the next
};
// The item's fire cycle; semi-automatic at 0.15 s for an item outside the table.
FireCycle fire_cycle(std::string_view item);

enum class ViewModelClip : std::uint8_t { Idle = 0, Shoot = 1, Reload = 2, Draw = 3, PullPin = 4, Throw = 5 };

// The row of a weapon item as the player holds it: a P2000 shows the USP-S and an M4A4 the M4A1-S when the loadout
// has the other and not it, and every knife is the knife; none for an item without a row.
const ViewModelRow* find_view_model(std::string_view item, std::span<const std::string> loadout);
// The item a locked loadout shows in first person: its primary, else its secondary, else the team's pistol; none
// without a player, a loadout, or a lock.
std::optional<std::string> pick_view_model(const arena::Player* player);

// "animation/anims/viewmodel/<folder>/<prefix><stem>.vnmclip"; none for an action the row's class has no clip of.
std::optional<std::string> clip_path(const ViewModelRow& row, ViewModelClip action);
// A grenade's throw clip, underhand when `underhand` is 1; none for any other class.
std::optional<std::string> throw_clip_path(const ViewModelRow& row, std::uint8_t underhand);

// What a grenade's first-person clips say of its throw: the pin-pull and throw clips' lengths, the release's
// second within the throw clip and where the grenade leaves the hand then; the defaults stand for what the
// clips cannot tell.
struct ThrowTiming {
    double pull_pin = 0.967;
    double throw_length = 0.767;
    double release = 0.087;
    Vec3 release_offset{0.38f, -9.3f, 16.89f}; // in the eye's frame: forward, left, up
};

struct ViewModelEvent {
    std::optional<double> clip_length; // none when the clip cannot be loaded
    double start = 0;                  // seconds on the replay's clock
    const ViewModelRow* row = nullptr; // none: empty hands
    ViewModelClip action = ViewModelClip::Idle;
    bool operator==(const ViewModelEvent&) const = default;
};

struct ViewModelSchedule {
    std::vector<ViewModelEvent> events; // by start; the first starts at minus infinity
    std::vector<std::string> unmatched; // recorded items without a row, each once
};

// The length in seconds of a row's clip of an action, or none when it cannot be loaded.
using ClipLength = std::function<std::optional<double>(const ViewModelRow&, ViewModelClip)>;

// Which weapon is held when, and when it is drawn, fired or reloaded, over a solution's recording; none when the
// recording's weapon list cannot be read, holds no usable entry, or (without a list) no weapon can be picked.
std::optional<ViewModelSchedule> schedule_clips(const arena::Player* player, const arena::FramesJson& recording,
                                                const ClipLength& clip_length);

// The view model's place: 1 forward, 1 right and 1 down from the eye, turned with it (yaw in degrees, pitch in
// radians, positive up).
Mat4 eye_transform(Vec3 eye, float yaw, float pitch);

// A model on the view-model skeleton: the mesh's binding and the skeleton it is animated on.
struct RiggedModel {
    Rig rig;
    assets::anim::Skeleton skeleton;
};
// A loaded view-model clip: the arms' animation and, optionally, the weapon's.
struct ViewModelClipData {
    assets::anim::Clip arms;
    std::optional<assets::anim::Clip> weapon;
};
struct ViewModelPose {
    std::vector<Mat4> arms;
    std::vector<Mat4> weapon; // empty without a weapon
};
// The arms and the weapon posed for `time` seconds into the clip (the bind pose where the clip does not fit the
// skeleton) and placed by `place`; the weapon rides at the arms' "wpn" bone.
ViewModelPose pose_view_model(const RiggedModel& arms, const RiggedModel* weapon, const ViewModelClipData* clip,
                              float time, const Mat4& place);

// The right hand in the eye's frame (forward, left, up) at `time` seconds into the arms' clip; none unless the clip
// fits the skeleton and the skeleton has a "hand_R" bone.
std::optional<Vec3> hand_point(const assets::anim::Skeleton& skeleton, const assets::anim::Clip& arms_clip,
                               float time);

} // namespace render::pose::viewmodel
