/*
 * Keeps the loaded figure models, remembers the paths that failed, and works out what a picture's
 * actors still need. models_to_load compares the actors with the store; the outcome of each load
 * comes back through insert_loaded or mark_failed, and either one keeps the path off the next
 * list. build_instances then converts the actors to poses and lets the character set produce
 * matrices and batches. Item names become model paths in actor_weapon_model alone, so both listing
 * functions agree on them.
 */
#include "cs2-render/helper/process/scene/model_store.h"

#include "cs2-render/pose/weapons.h"

#include <algorithm>

namespace {

using namespace render::scene;

void add_once(std::vector<LoadRequest>& list, std::string path, ModelKind kind)
{
    if (std::none_of(list.begin(), list.end(), [&](const LoadRequest& r) { return r.path == path; }))
        list.push_back({std::move(path), kind});
}

} // namespace

render::scene::ModelStore::ModelStore(std::shared_ptr<const assets::GameFiles> files,
                                      std::vector<std::string> world_clips)
{
    set_.files = std::move(files);
    set_.known_clips = std::move(world_clips);
}

bool render::scene::ModelStore::holds(const std::string& path, ModelKind kind) const
{
    return kind == ModelKind::Character ? set_.has_character(path) : set_.has_weapon(path);
}

void render::scene::ModelStore::insert_loaded(const std::string& path, ModelKind kind, const pose::Rig& rig,
                                              const assets::anim::Skeleton& skeleton)
{
    set_.register_model(path, kind == ModelKind::Weapon, rig, skeleton);
    failed_.erase(path);
}

void render::scene::ModelStore::mark_failed(const std::string& path)
{
    // The set is emptied only for a path not yet in it; a repeated failure adds nothing and must
    // not wipe the others.
    if (failed_.size() >= most_failed_models && !failed_.contains(path))
        failed_.clear();
    failed_.insert(path);
}

void render::scene::ModelStore::forget(const std::string& path)
{
    set_.forget(path);
    failed_.erase(path);
}

std::pair<std::span<const render::Mat4>, std::span<const DrawBatch>> render::scene::ModelStore::build_instances(
    std::span<const SceneActor> actors)
{
    // Clearing keeps the vector's capacity, so later pictures of similar size need no new
    // allocation for it.
    poses_.clear();
    for (const SceneActor& actor : actors) {
        pose::BotPose bot;
        bot.extra = actor.extra;
        bot.time = actor.time;
        bot.weapon = actor.weapon;
        bot.model = actor.agent;
        bot.position = actor.position;
        bot.yaw = actor.yaw;
        bot.pitch = actor.aim_pitch;
        bot.crouch = actor.crouch;
        bot.velocity = actor.velocity;
        bot.distance = actor.distance;
        poses_.push_back(std::move(bot));
    }
    return set_.pose_frame(poses_);
}

std::optional<std::string> render::scene::actor_weapon_model(const SceneActor& actor)
{
    if (!actor.weapon)
        return std::nullopt;
    return render::weapon_model_path(*actor.weapon, actor.agent);
}

std::vector<LoadRequest> render::scene::models_to_load(const ModelStore& store, std::span<const SceneActor> actors)
{
    std::vector<LoadRequest> list;
    auto want = [&](const std::string& path, ModelKind kind) {
        if (!store.holds(path, kind) && !store.has_failed(path))
            add_once(list, path, kind);
    };
    // Two passes put all agents before any weapon. For actor A with gun G and actor B with G the
    // list is A, B, G, whereas models_in_use gives A, G, B.
    for (const SceneActor& actor : actors)
        want(actor.agent, ModelKind::Character);
    for (const SceneActor& actor : actors)
        if (auto weapon = actor_weapon_model(actor))
            want(*weapon, ModelKind::Weapon);
    return list;
}

std::vector<std::string> render::scene::models_in_use(std::span<const SceneActor> actors)
{
    std::vector<std::string> paths;
    auto add = [&](const std::string& path) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    };
    for (const SceneActor& actor : actors) {
        add(actor.agent);
        if (auto weapon = actor_weapon_model(actor))
            add(*weapon);
    }
    return paths;
}
