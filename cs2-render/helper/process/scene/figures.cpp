/*
 * Turns the arena's bots into figures and keeps the models they need loaded in both the model
 * store and the renderer. For each picture, prepare loads what is lacking, marks the models in use
 * as recent and uploads the posed instances; trim later drops the models unused for longest. The
 * recency list ties the two together: it holds only models that did not fail, and its front is the
 * next to go.
 */
#include "cs2-render/helper/process/scene/figures.h"

#include "cs2-render/load/character.h"
#include "sim/compile/bot_attributes.h"
#include "arena-format/json/access.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace render::scene;

// An upper bound on the limit the caller passes: 4096 becomes 1024, while 512 stays 512.
constexpr std::uint32_t figure_texture_cap = 1024;

// The helper process registers the scene's logger; elsewhere (tests in one process) the default one stands in.
std::shared_ptr<spdlog::logger> scene_log()
{
    if (auto logger = spdlog::get("cs2_render::scene"))
        return logger;
    return spdlog::default_logger();
}

// Without game files there is nothing to list, and the store starts with no clips.
std::vector<std::string> world_clips(const std::shared_ptr<const assets::GameFiles>& files)
{
    if (!files)
        return {};
    return assets::list_game_files(*files, "animation/anims/world/", ".vnmclip_c");
}

} // namespace

// The result is an owned string, so it does not depend on the JSON values staying alive.
std::string render::scene::bot_weapon(const base::json::Value* arena_skill, const base::json::Value& bot)
{
    if (auto weapon = arena::json::str_field(bot, "Weapon"); !weapon.empty())
        return std::string(weapon);
    if (const auto* skill = arena::json::field(bot, "Skill"))
        if (auto weapon = arena::json::str_field(*skill, "Weapon"); !weapon.empty())
            return std::string(weapon);
    if (arena_skill)
        if (auto weapon = arena::json::str_field(*arena_skill, "Weapon"); !weapon.empty())
            return std::string(weapon);
    return "weapon_ak47";
}

std::vector<Figure> render::scene::bots_as_figures(const base::json::Value& arena)
{
    std::vector<Figure> figures;
    const base::json::Value* skill = arena::json::field(arena, "Skill");
    for (const auto& bot : arena::json::array_field(arena, "Bots")) {
        if (!arena::json::enabled_of(bot))
            continue;
        const auto pos = arena::json::xyz_field(bot, "Pos");
        if (!pos)
            continue;
        Figure figure;
        figure.agent = sim::compile::bot_agent_model(bot);
        figure.weapon = bot_weapon(skill, bot);
        figure.position = {float(pos->x), float(pos->y), float(pos->z)};
        // fmod keeps the sign of its input, so a negative remainder needs a full turn added: -90
        // becomes 270, and 450 becomes 90.
        double yaw = std::fmod(arena::json::yaw_of(bot), 360.0);
        if (yaw < 0)
            yaw += 360;
        figure.yaw = float(yaw);
        figures.push_back(std::move(figure));
    }
    return figures;
}

// The pointer is copied into files_ and not moved, because the store and world_clips still read
// the parameter afterwards.
render::scene::FigureModels::FigureModels(std::shared_ptr<const assets::GameFiles> files,
                                          std::uint32_t texture_limit, bool bc_textures)
    : files_(files), texture_limit_(std::min(texture_limit, figure_texture_cap)), bc_textures_(bc_textures),
      store_(files, world_clips(files))
{
}

void render::scene::FigureModels::prepare(gpu::Renderer& renderer, std::span<const Figure> figures,
                                          const std::function<void(std::string_view)>& progress,
                                          std::span<const Mat4> placed_matrices,
                                          std::span<const gpu::SkinGroup> placed_groups)
{
    for (const LoadRequest& request : models_to_load(store_, figures)) {
        progress(request.path);
        // With no game files each request becomes an ordinary load failure, so it is logged and
        // marked like the others.
        auto loaded = files_ ? render::load::load_character(*files_, request.path, texture_limit_, bc_textures_)
                             : base::Result<render::load::LoadedCharacter, std::string>(
                                   base::unexpected(std::string("no game files")));
        if (!loaded) {
            scene_log()->warn("{}: {}", request.path, loaded.error());
            // The mark is what keeps later pictures from trying the same path again.
            store_.mark_failed(request.path);
            continue;
        }
        renderer.install_model(request.path, loaded->model);
        store_.insert_loaded(request.path, request.kind, loaded->rig, loaded->skeleton);
    }
    // Moves each model in use to the back. Failed ones stay out, so trim never asks the renderer
    // to remove a model it was not given.
    for (const std::string& path : models_in_use(figures)) {
        if (store_.has_failed(path))
            continue;
        recency_.remove(path);
        recency_.push_back(path);
    }
    auto [posed, batches] = store_.build_instances(figures);
    std::vector<gpu::SkinGroup> groups;
    for (const DrawBatch& batch : batches)
        groups.push_back({batch.model, batch.instances});
    // With no placed groups the posed matrices go up directly, without a copy, and placed_matrices
    // is not read.
    if (placed_groups.empty()) {
        renderer.update_skinning(renderer.characters(), posed, groups);
        return;
    }
    // Matrices and groups are joined in the same order, figures first and placed ones after, so
    // that the two lists stay in step.
    std::vector<Mat4> matrices(posed.begin(), posed.end());
    matrices.insert(matrices.end(), placed_matrices.begin(), placed_matrices.end());
    groups.insert(groups.end(), placed_groups.begin(), placed_groups.end());
    renderer.update_skinning(renderer.characters(), matrices, groups);
}

void render::scene::FigureModels::trim(gpu::Renderer& renderer, std::size_t keep)
{
    while (recency_.size() > keep) {
        // Copied before pop_front, which destroys the string in the list. Store and renderer must
        // both drop the model, or one would still count on it. With a, b, c in the list and keep
        // at 2, a goes.
        const std::string path = recency_.front();
        recency_.pop_front();
        store_.forget(path);
        renderer.remove_model(path);
    }
}
