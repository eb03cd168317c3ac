#pragma once
// The figures of the helper's pictures: the arena's bots as standing characters with the weapon each holds, and
// the scene's side of their models (loading what the figures need, once while the map lasts for a model that fails,
// keeping the most recently used, and handing each picture's posed instances to the GPU).
#include "cs2-render/helper/process/scene/model_store.h"

#include "cs2-render/gpu/renderer.h"

#include "base/json/value.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render::scene {

// One character drawn in the map.
using Figure = SceneActor;

// The weapon a bot holds: its own "Weapon", else its skill's, else the arena skill's, else "weapon_ak47"; an
// empty text counts as none.
std::string bot_weapon(const base::json::Value* arena_skill, const base::json::Value& bot);

// One figure per enabled bot of the arena's "Bots" whose "Pos" reads, in document order: its agent model, its
// weapon, its position and its yaw reduced into [0, 360).
std::vector<Figure> bots_as_figures(const base::json::Value& arena);

// The figure models of one scene, loaded from its game files and uploaded to its renderer.
class FigureModels {
public:
    FigureModels(std::shared_ptr<const assets::GameFiles> files, std::uint32_t texture_limit, bool bc_textures);

    // Loads what the figures need and is not held or failed (calling `progress` with each path first, logging a
    // warning for a model that fails), brings the recency list up to date, and writes the figures' posed
    // instances into the renderer's character pass, followed by `placed` (matrices and their groups, already
    // posed).
    void prepare(gpu::Renderer& renderer, std::span<const Figure> figures,
                 const std::function<void(std::string_view)>& progress, std::span<const Mat4> placed_matrices = {},
                 std::span<const gpu::SkinGroup> placed_groups = {});
    // After a job: only the `keep` most recently used models stay. A model that failed is not tried again while
    // these game files are the scene's (a map of its own brings figure models of its own): its files say the same
    // each time, and each picture of each job read it again.
    void trim(gpu::Renderer& renderer, std::size_t keep);

    const std::list<std::string>& recency() const { return recency_; }

private:
    std::shared_ptr<const assets::GameFiles> files_;
    std::uint32_t texture_limit_ = 1024;
    bool bc_textures_ = false;
    ModelStore store_;
    std::list<std::string> recency_; // least recently used first
};

} // namespace render::scene
