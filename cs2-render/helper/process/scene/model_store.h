#pragma once
// The scene's store of figure models: which agent and weapon models the actors of a picture need, the models
// loaded or known to fail, and each picture's skinning matrices in draw batches (characters first, then the held
// weapons grouped by model). Used on the render thread only.
#include "cs2-render/pose/character_set.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace render::scene {

enum class ModelKind : std::uint8_t { Character, Weapon };

struct LoadRequest {
    std::string path;
    ModelKind kind = ModelKind::Character;
    bool operator==(const LoadRequest&) const = default;
};

// One model's instances in a picture; their matrices follow those of the batch before, one per bone an instance.
using DrawBatch = pose::PoseBatch;

// A player shown in the picture, standing or moving.
struct SceneActor {
    std::string agent; // the agent model path
    std::optional<std::string> weapon; // the held weapon's item name
    Vec3 position;
    float yaw = 0; // degrees
    Mat4 extra = Mat4::identity();
    float aim_pitch = 0; // degrees, positive looking down
    // What the layer choice reads of the actor's motion.
    Vec3 velocity;
    float crouch = 0;
    float distance = 0;
    double time = 0;
};

// The failed models a store remembers: a job's arena may name a model of its own for each of thousands of bots, and the
// store lives as long as the map's game files.
inline constexpr std::size_t most_failed_models = 256;

class ModelStore {
public:
    // `world_clips`: the game's world animation clips, sorted; the clip library of the first character stored is
    // built over them.
    ModelStore(std::shared_ptr<const assets::GameFiles> files, std::vector<std::string> world_clips);

    bool holds(const std::string& path, ModelKind kind) const;
    bool has_failed(const std::string& path) const { return failed_.contains(path); }

    // Stores a loaded model under its path, replacing one stored there, and takes the path off the failed set.
    void insert_loaded(const std::string& path, ModelKind kind, const pose::Rig& rig,
                       const assets::anim::Skeleton& skeleton);
    // A model the loader could not read: not asked for again until the failed set is emptied. The set holds at most
    // `most_failed_models`; one more empties it first, so that each of them is tried once more.
    void mark_failed(const std::string& path);
    void clear_failed() { failed_.clear(); }
    // Drops the path's models and its failure; an unknown path is no error.
    void forget(const std::string& path);

    // The actors' matrices and batches; both lent until the next call. Nothing before the first character is
    // stored, since no clip library exists to pose with.
    std::pair<std::span<const Mat4>, std::span<const DrawBatch>> build_instances(std::span<const SceneActor> actors);

private:
    pose::CharacterSet set_;
    std::unordered_set<std::string> failed_;
    std::vector<pose::BotPose> poses_; // reused from picture to picture
};

// The world model an actor holds; none without a weapon or for an item outside the gun table.
std::optional<std::string> actor_weapon_model(const SceneActor& actor);

// The models the actors need that the store neither holds under that kind nor knows to fail: agents first, then
// weapons, each path once whatever its kind, in first-appearance order.
std::vector<LoadRequest> models_to_load(const ModelStore& store, std::span<const SceneActor> actors);

// Every model path the actors use (each agent, then its weapon model), each once, in first-appearance order.
std::vector<std::string> models_in_use(std::span<const SceneActor> actors);

} // namespace render::scene
