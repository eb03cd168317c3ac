/*
 * Builds the first-person picture: it loads the arms, the held weapon and their animation data,
 * poses them in front of the camera and fills the renderer's view-model pass. Loading goes through
 * lazy caches keyed by path or item, where a failed load is kept as an empty entry so that it is
 * not tried again. prepare drives the work for one picture: it picks a clip, poses both models,
 * looks for the muzzle and adds shells. The muzzle it returns is what flash needs to place the
 * flash sprites, so prepare runs first. throw_timing and clip_length use the same clip cache to
 * answer timing questions without touching the renderer.
 */
#include "cs2-render/helper/process/scene/view_model_rig.h"

#include "cs2-render/load/character.h"
#include "cs2-render/load/textures.h"
#include "cs2-render/pose/weapons.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <numbers>

namespace {

using namespace render::scene;
namespace vm = render::pose::viewmodel;

// Upper bounds on texture size; the constructor takes the smaller of these and the caller's limit,
// so a limit of 512 stays 512 for both and 4096 becomes 1024 for models and 2048 for sprites.
constexpr std::uint32_t model_texture_cap = 1024;
constexpr std::uint32_t sprite_texture_cap = 2048;

std::shared_ptr<spdlog::logger> scene_log()
{
    if (auto logger = spdlog::get("cs2_render::scene"))
        return logger;
    return spdlog::default_logger();
}

// The key a model is installed under has to be the key its skin group names later, so both sides
// build it here.
std::string gpu_key(const std::string& path)
{
    return "view model:" + path;
}

// The kick's offset in the rig's own frame: back along X and up, turned about its Y axis.
render::Mat4 kick_offset(float kick)
{
    // The angle is minus two degrees per unit of kick. With kick 1 this turns the X axis to about
    // (0.999, 0, 0.035), tipping the front of the rig upwards.
    const float a = -2 * kick * float(std::numbers::pi / 180);
    render::Mat4 r = render::Mat4::identity();
    r.at(0, 0) = std::cos(a);
    r.at(0, 2) = std::sin(a);
    r.at(2, 0) = -std::sin(a);
    r.at(2, 2) = std::cos(a);
    render::Mat4 t = render::Mat4::identity();
    t.at(0, 3) = -1.6f * kick;
    t.at(2, 3) = 0.25f * kick;
    // The rotation applies first and the shift second, so the shift stays along the unturned axes.
    return t * r;
}

} // namespace

render::scene::ViewModelRig::ViewModelRig(std::shared_ptr<const assets::GameFiles> files,
                                          std::uint32_t texture_limit, bool bc_textures)
    : files_(std::move(files)), texture_limit_(std::min(texture_limit, model_texture_cap)),
      sprite_limit_(std::min(texture_limit, sprite_texture_cap)), bc_textures_(bc_textures)
{
}

// Reads the skeleton on the first call and answers from the remembered slot afterwards. When this
// returns true, skeleton_data_ holds a value and may be dereferenced.
bool render::scene::ViewModelRig::skeleton_ready(bool report)
{
    if (skeleton_ == Slot::NotTried) {
        auto read = files_ ? assets::anim::load_skeleton(*files_, view_model_skeleton)
                           : base::Result<assets::anim::Skeleton, assets::AssetError>(
                                 base::unexpected(assets::AssetError{"no game files", std::nullopt, {}}));
        // The report flag matters just on the call that does the reading; later calls skip this
        // block whatever they pass.
        if (!read && report)
            scene_log()->warn("{}: {}", view_model_skeleton, read.error().to_string());
        skeleton_ = read ? Slot::Loaded : Slot::Failed;
        if (read)
            skeleton_data_ = std::move(*read);
    }
    return skeleton_ == Slot::Loaded;
}

// Returns the cached model, or null when it did not load, now or earlier. The pointer stays valid
// while other models are loaded, because std::map does not move its elements on insertion; prepare
// relies on this when it holds the arms while loading the weapon.
const render::scene::ViewModelRig::Model* render::scene::ViewModelRig::ensure_model(
    gpu::Renderer& renderer, const std::string& path, const std::function<void(std::string_view)>& progress)
{
    if (auto found = models_.find(path); found != models_.end())
        return found->second ? &*found->second : nullptr;
    // Reached on the first request for a path only, so progress hears of real loads and not of
    // cache hits.
    progress(path);
    auto loaded = files_ ? render::load::load_character(*files_, path, texture_limit_, bc_textures_)
                         : base::Result<render::load::LoadedCharacter, std::string>(
                               base::unexpected(std::string("no game files")));
    if (!loaded) {
        scene_log()->warn("{}: {}", path, loaded.error());
        // The empty entry marks the failure, which keeps the warning to one per path.
        models_.emplace(path, std::nullopt);
        return nullptr;
    }
    renderer.install_model(gpu_key(path), loaded->model);
    Model model{{loaded->rig, loaded->skeleton}, {}};
    const auto& vertices = loaded->model.vertices;
    const auto& skin = loaded->model.skin;
    // Pairs each vertex's bind position with the first joint listed for it, for the muzzle search,
    // which gets these points together with the posed weapon matrices. The loop ends at the
    // shorter array, so a model without skin data yields no points.
    for (std::size_t i = 0; i < vertices.size() && i < skin.size(); ++i)
        model.points.push_back({skin[i].joints[0], {vertices[i].pos[0], vertices[i].pos[1], vertices[i].pos[2]}});
    return &*models_.emplace(path, std::move(model)).first->second;
}

// Returns a clip from the cache, reading it on first use. Null covers a missing file, a failed
// decode and absent game files alike, and callers fall back the same way for each. The pointer
// stays valid as further clips are added to the map.
const assets::anim::Clip* render::scene::ViewModelRig::load_clip(const std::string& name)
{
    if (auto found = clips_.find(name); found != clips_.end())
        return found->second ? &*found->second : nullptr;
    std::optional<assets::anim::Clip> clip;
    if (files_) {
        // A clip that is not in the game files is quietly left out; one that does not decode is worth a warning.
        if (auto bytes = assets::read_game_file(*files_, name); bytes && *bytes) {
            auto read = assets::anim::load_clip(*files_, name);
            if (read)
                clip = std::move(*read);
            else
                scene_log()->warn("{}: {}", name, read.error().to_string());
        }
    }
    // The result is stored even when it is empty, so a missing clip costs one lookup in the game
    // files.
    const auto& kept = clips_.emplace(name, std::move(clip)).first->second;
    return kept ? &*kept : nullptr;
}

// No value means either that the row names no clip for the action or that the clip did not load.
std::optional<double> render::scene::ViewModelRig::clip_length(const vm::ViewModelRow& row, vm::ViewModelClip action)
{
    const auto path = vm::clip_path(row, action);
    if (!path)
        return std::nullopt;
    const auto* clip = load_clip(*path);
    return clip ? std::optional<double>(clip->duration) : std::nullopt;
}

// Fills the timing step by step and returns early at the first piece that is absent, so whatever
// was not reached keeps the defaults of ThrowTiming.
vm::ThrowTiming render::scene::ViewModelRig::throw_timing(const vm::ViewModelRow& row, std::uint8_t click)
{
    vm::ThrowTiming timing;
    if (auto length = clip_length(row, vm::ViewModelClip::PullPin))
        timing.pull_pin = *length;
    // Any click other than 1 counts as the overhand throw, the same mapping action_clip uses, so
    // that the timing and the drawn clip agree.
    const auto path = vm::throw_clip_path(row, click == 1 ? 1 : 0);
    const assets::anim::Clip* clip = path ? load_clip(*path) : nullptr;
    if (!clip)
        return timing;
    timing.throw_length = clip->duration;
    std::optional<float> release;
    // Dereferencing files_ is sound here: a loaded clip implies that the game files exist. The
    // resource is opened again because the events are read from its DATA block.
    if (auto resource = assets::read_resource_context(*files_, *path); resource && *resource)
        if (auto data = assets::resource::read_kv3_block(**resource, "DATA"))
            for (const auto& event : assets::anim::clip_events(*data))
                if (event.id.ends_with(".Throw") || event.secondary.ends_with(".Throw")) {
                    // The first matching event wins; later ones in the same clip are ignored.
                    release = event.start;
                    break;
                }
    if (!release)
        return timing;
    timing.release = *release;
    // The built-in release point stands in without the skeleton, so a failure here goes unreported; it is
    // remembered all the same.
    if (!skeleton_ready(false))
        return timing;
    // The hand is posed at the release time, so this needs the skeleton, the clip and the release
    // event together. If no hand point comes back, the default offset stays.
    if (auto hand = vm::hand_point(*skeleton_data_, *clip, *release))
        timing.release_offset = *hand;
    return timing;
}

// The click matters just for a grenade's throw. The caller must have checked that shot.weapon is
// set, as it is dereferenced here.
std::optional<std::string> render::scene::ViewModelRig::action_clip(const ViewModelShot& shot,
                                                                    vm::ViewModelClip action) const
{
    if (action == vm::ViewModelClip::Throw && shot.weapon->view_class == vm::ViewModelClass::Grenade)
        return vm::throw_clip_path(*shot.weapon, shot.click == 1 ? 1 : 0);
    return vm::clip_path(*shot.weapon, action);
}

std::optional<std::vector<render::Mat4>> render::scene::ViewModelRig::bind_pose_matrices(
    gpu::Renderer& renderer, const std::string& path, const std::function<void(std::string_view)>& progress)
{
    const Model* model = ensure_model(renderer, path, progress);
    if (!model)
        return std::nullopt;
    // Posing with no weapon, no clip and an identity placement leaves the model in its bind pose;
    // the model takes the place of the arms, so its matrices come back in that member.
    auto matrices = vm::pose_view_model(model->rigged, nullptr, nullptr, 0, Mat4::identity()).arms;
    // A model without bones still needs one matrix per instance to be placed by.
    if (matrices.empty())
        matrices.push_back(Mat4::identity());
    return matrices;
}

// Works in stages: load what is needed, choose clip and time, pose, find the muzzle, then upload
// matrices and groups together. Any missing part switches the whole pass off, so a picture does
// not keep the arms of an earlier one.
std::optional<render::Vec3> render::scene::ViewModelRig::prepare(gpu::Renderer& renderer, const ViewModelShot& shot,
                                                                 const Camera& camera,
                                                                 const std::function<void(std::string_view)>& progress,
                                                                 std::span<const effects::FiringInstance> shots)
{
    auto& pass = renderer.view_model();
    // The way out for a picture without a view model. It also clears the sprites, since a flash
    // left from an earlier picture would otherwise remain set.
    auto off = [&]() -> std::optional<Vec3> {
        pass.shown = false;
        pass.skin.batches.clear();
        renderer.set_view_model_sprites("", {});
        return std::nullopt;
    };
    if (shot.mode == ViewModelMode::None || !shot.weapon)
        return off();
    const auto weapon_path = render::weapon_model_path(shot.weapon->item, side_agent(shot.side));
    const bool skeleton = skeleton_ready();
    const Model* arms = ensure_model(renderer, arms_model, progress);
    const Model* weapon = weapon_path ? ensure_model(renderer, *weapon_path, progress) : nullptr;
    // The weapon is required even in mode ArmsOnly, because the arms are posed together with it
    // below.
    if (!weapon_path || !skeleton || !arms || !weapon)
        return off();

    const assets::anim::Clip* clip = nullptr;
    vm::ViewModelClip action = shot.action;
    if (auto path = action_clip(shot, action))
        clip = load_clip(*path);
    // Falls back to the idle clip when the action has none. The action is changed as well, so that
    // the time is wrapped as for idle below.
    if (!clip) {
        action = vm::ViewModelClip::Idle;
        if (auto path = vm::clip_path(*shot.weapon, action))
            clip = load_clip(*path);
    }
    double t = 0;
    if (clip) {
        t = shot.clip_time;
        // Idle loops: with a clip of 2 seconds, time 5 becomes 1 and time -0.5 becomes 1.5, since
        // fmod keeps the sign of its first argument. The duration check avoids a remainder by
        // zero. Other clips are not wrapped, just kept from going below zero.
        if (action == vm::ViewModelClip::Idle && clip->duration > 0) {
            t = std::fmod(t, double(clip->duration));
            if (t < 0)
                t += clip->duration;
        }
        t = std::max(t, 0.0);
    }
    // The kick stands on the right, so it moves the rig in its own frame before the eye transform
    // carries it into the world.
    const Mat4 place = vm::eye_transform(camera.eye, camera.yaw, camera.pitch) * kick_offset(shot.kick);
    std::optional<vm::ViewModelClipData> data;
    if (clip)
        data = vm::ViewModelClipData{*clip, std::nullopt};
    const auto posed = vm::pose_view_model(arms->rigged, &weapon->rigged, data ? &*data : nullptr, float(t), place);

    // The muzzle is searched with the same field of view the pass is drawn with, not the camera's
    // own, so that the two match on screen.
    Camera first_person = camera;
    first_person.fov_y = first_person_fov;
    std::optional<Vec3> muzzle;
    // Without a drawn gun there is no muzzle, and therefore neither shells below nor a position
    // for flash.
    if (shot.mode == ViewModelMode::ArmsAndWeapon && shot.weapon->view_class == vm::ViewModelClass::Gun)
        if (auto found = find_muzzle(weapon->points, posed.weapon, first_person))
            muzzle = found->tip;

    // The matrices and groups run in parallel: first the arms, then the weapon, then the shells.
    // The second member of a group is its instance count, so the matrices must be appended in the
    // order of the groups.
    std::vector<Mat4> matrices = posed.arms;
    std::vector<gpu::SkinGroup> groups = {{gpu_key(arms_model), 1}};
    if (shot.mode == ViewModelMode::ArmsAndWeapon) {
        matrices.insert(matrices.end(), posed.weapon.begin(), posed.weapon.end());
        groups.push_back({gpu_key(*weapon_path), 1});
    }
    // The shells thrown from the muzzle, each the shell model in its bind pose at its placement.
    if (muzzle && !shots.empty())
        if (const auto& shell = firing_effect(*shot.weapon).shell_model)
            if (const auto placements = effects::shell_placements(shots, *muzzle, camera); !placements.empty())
                if (const auto bind = bind_pose_matrices(renderer, *shell, progress)) {
                    // Each placement adds one full set of bind matrices: 3 shells of a model with
                    // 2 matrices add 6 matrices and one group with count 3. The bind matrix
                    // applies first, then the placement.
                    for (const Mat4& placement : placements)
                        for (const Mat4& m : *bind)
                            matrices.push_back(placement * m);
                    groups.push_back({gpu_key(*shell), std::uint32_t(placements.size())});
                }
    renderer.update_skinning(pass.skin, matrices, groups);
    // The sprites are not set on this path; flash does that with the muzzle returned here.
    pass.shown = true;
    pass.fov_y = first_person_fov;
    return muzzle;
}

// Loads a sprite sheet once: its texture goes to the renderer under the sheet's name, its frame
// table stays in the cache. Null means that no usable texture came out of it.
const assets::TextureSheet* render::scene::ViewModelRig::sheet(gpu::Renderer& renderer, const std::string& name)
{
    if (auto found = sheets_.find(name); found != sheets_.end())
        return found->second ? &*found->second : nullptr;
    std::optional<assets::TextureSheet> kept;
    auto resource = files_ ? assets::read_resource_context(*files_, name)
                           : base::Result<std::optional<assets::resource::Resource>, assets::AssetError>(std::nullopt);
    if (resource && *resource) {
        auto frames = assets::read_texture_sheet(**resource);
        if (!frames)
            scene_log()->warn("{}: {}", name, frames.error());
        auto texture = assets::load_texture(**resource, sprite_limit_, false);
        if (!texture) {
            scene_log()->warn("{}: {}", name, texture.error().to_string());
        } else if (auto prepared = render::load::prepare_texture(*texture, bc_textures_)) {
            renderer.set_sprite_texture(name, *prepared);
            // A frame table that cannot be read does not stop the flash; an empty table is kept
            // and the texture is still used.
            kept = frames ? std::move(*frames) : assets::TextureSheet{};
        }
    }
    const auto& entry = sheets_.emplace(name, std::move(kept)).first->second;
    return entry ? &*entry : nullptr;
}

// Looks up the effect through the weapon's shoot clip and caches it by item. A weapon with no clip
// or no readable data gets an empty effect, which is cached too, so callers test the members they
// need.
const render::effects::FiringEffect& render::scene::ViewModelRig::firing_effect(const vm::ViewModelRow& weapon)
{
    auto found = firing_.find(std::string(weapon.item));
    if (found == firing_.end()) {
        effects::FiringEffect effect;
        const auto clip = vm::clip_path(weapon, vm::ViewModelClip::Shoot);
        // The reader dereferences files_ unchecked; the test before its use below keeps it from
        // running without game files.
        const effects::ResourceReader read = [&](const std::string& path) -> std::optional<assets::kv3::Value> {
            auto resource = assets::read_resource_context(*files_, path);
            if (!resource || !*resource)
                return std::nullopt;
            auto data = assets::resource::read_kv3_block(**resource, "DATA");
            return data ? std::optional(std::move(*data)) : std::nullopt;
        };
        if (files_ && clip)
            if (auto data = read(*clip))
                effect = effects::find_firing_effect(*data, read);
        found = firing_.emplace(std::string(weapon.item), std::move(effect)).first;
    }
    return found->second;
}

void render::scene::ViewModelRig::flash(gpu::Renderer& renderer, const vm::ViewModelRow& weapon, Vec3 muzzle,
                                        const Camera& camera, std::span<const effects::FiringInstance> shots)
{
    const auto& name = firing_effect(weapon).sprite_sheet;
    const assets::TextureSheet* frames = name ? sheet(renderer, *name) : nullptr;
    // Passing an empty name and no sprites clears what an earlier picture set.
    if (!frames) {
        renderer.set_view_model_sprites("", {});
        return;
    }
    renderer.set_view_model_sprites(*name, effects::muzzle_sprites(shots, muzzle, camera, *frames));
}
