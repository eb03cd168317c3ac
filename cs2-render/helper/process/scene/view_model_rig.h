#pragma once
// The first-person pass of a picture from the player's eyes: the shared arms and the held weapon loaded once per
// scene (a failure remembered, with one warning), the clip of the current action (the idle one when it has none),
// the rig placed before the eye with the gun's kick, posed and handed to the renderer's view-model pass, and the
// muzzle found for the flash.
#include "cs2-render/helper/process/scene/effects.h"
#include "cs2-render/helper/process/scene/muzzle.h"

#include "cs2-render/gpu/renderer.h"
#include "cs2-render/pose/viewmodel.h"

#include "cs2-assets/game_files.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render::scene {

inline constexpr const char* arms_model = "weapons/models/shared/arms/weapon_arms.vmdl";
inline constexpr const char* view_model_skeleton = "animation/skeletons/characters/viewmodel.vnmskel";
inline constexpr float first_person_fov = 0.8172757f;

// The agent model a side's view model is chosen for (only the knife differs): 1 the counter-terrorist's.
inline const char* side_agent(std::uint8_t side)
{
    return side == 1 ? "agents/models/ctm_sas/ctm_sas.vmdl" : "agents/models/tm_phoenix/tm_phoenix.vmdl";
}

enum class ViewModelMode : std::uint8_t { ArmsAndWeapon = 0, ArmsOnly = 1, None = 2 };

struct ViewModelShot {
    const pose::viewmodel::ViewModelRow* weapon = nullptr;
    pose::viewmodel::ViewModelClip action = pose::viewmodel::ViewModelClip::Idle;
    double clip_time = 0;
    float kick = 0;
    std::uint8_t side = 2; // 1: the counter-terrorist models
    ViewModelMode mode = ViewModelMode::None;
    std::uint8_t click = 0; // a grenade's throw: 1 underhand, else overhand
};

class ViewModelRig {
public:
    ViewModelRig(std::shared_ptr<const assets::GameFiles> files, std::uint32_t texture_limit, bool bc_textures);

    // Sets the renderer's first-person pass for one picture, or switches it off when the picture shows no view
    // model or a part of it is missing. The muzzle of a gun held in mode ArmsAndWeapon, when one is found; the
    // shells of `shots` thrown from it join the pass when the weapon's firing clip names a shell model.
    std::optional<Vec3> prepare(gpu::Renderer& renderer, const ViewModelShot& shot, const Camera& camera,
                                const std::function<void(std::string_view)>& progress,
                                std::span<const effects::FiringInstance> shots = {});
    // The muzzle flash of the shots under 50 ms old at the muzzle, drawn with the weapon's flash sheet; none when the
    // weapon's firing clip names no sheet or the sheet does not load (a failure is remembered for the scene).
    void flash(gpu::Renderer& renderer, const pose::viewmodel::ViewModelRow& weapon, Vec3 muzzle, const Camera& camera,
               std::span<const effects::FiringInstance> shots);

    // The grenade's throw as its pin-pull and throw clips (underhand for click 1) tell it: their lengths, the
    // second of the throw clip's first ".Throw" event and the right hand's place then; defaults for the rest.
    pose::viewmodel::ThrowTiming throw_timing(const pose::viewmodel::ViewModelRow& row, std::uint8_t click);

    // The model's skinning matrices in its bind pose (one identity matrix for a model without bones), loaded as a
    // first-person model under "view model:" and its path; none when it does not load.
    std::optional<std::vector<Mat4>> bind_pose_matrices(gpu::Renderer& renderer, const std::string& path,
                                                        const std::function<void(std::string_view)>& progress);

    // The length of the row's clip of the action, when it loads.
    std::optional<double> clip_length(const pose::viewmodel::ViewModelRow& row, pose::viewmodel::ViewModelClip action);

private:
    struct Model {
        pose::viewmodel::RiggedModel rigged;
        std::vector<WeaponPoint> points;
    };
    const Model* ensure_model(gpu::Renderer& renderer, const std::string& path,
                              const std::function<void(std::string_view)>& progress);
    const assets::anim::Clip* load_clip(const std::string& name);
    // Reads the view-model skeleton on first need; a failure is logged when `report` is set, and remembered.
    bool skeleton_ready(bool report = true);
    // The clip an action plays for the shot: the grenade's throw by its click, else the action's own.
    std::optional<std::string> action_clip(const ViewModelShot& shot, pose::viewmodel::ViewModelClip action) const;

    std::shared_ptr<const assets::GameFiles> files_;
    std::uint32_t texture_limit_;  // of the models
    std::uint32_t sprite_limit_;   // of the flash sheets
    bool bc_textures_;
    std::map<std::string, std::optional<Model>> models_;
    std::map<std::string, std::optional<assets::anim::Clip>> clips_;
    std::map<std::string, effects::FiringEffect> firing_;                // by weapon item
    std::map<std::string, std::optional<assets::TextureSheet>> sheets_; // by sheet name; none: failed
    const assets::TextureSheet* sheet(gpu::Renderer& renderer, const std::string& name);
    const effects::FiringEffect& firing_effect(const pose::viewmodel::ViewModelRow& weapon);
    enum class Slot { NotTried, Failed, Loaded } skeleton_ = Slot::NotTried;
    std::optional<assets::anim::Skeleton> skeleton_data_;
};

} // namespace render::scene
