#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/start_view.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/shared/view_renderer.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/game_files.h"
#include "cs2-render/load/install.h"
#include "cs2-render/load/map_loader.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>

namespace editor::view {

ViewState& state(std::shared_ptr<ViewState>& slot)
{
    if (!slot)
        slot = std::make_shared<ViewState>();
    return *slot;
}

bool holds_map_package(const std::filesystem::path& root, std::string_view map)
{
    const auto package = assets::game_map_package_path(assets::game_folder(root), map);
    std::error_code error;
    return package && std::filesystem::is_regular_file(*package, error);
}

void start_map_load(view::WorldInputs& in)
{
    ViewState& view = in.view;
    view.map = {};
    view.pending.reset();
    in.loaded_map.map_probe.reset();
    in.loaded_map.map_world.reset();
    in.loaded_map.map_state = 0;
    in.loaded_map.world_key = 0;
    view.load_sequence = in.loaded_map.map_generation;
    // A map whose package the install doesn't hold has nothing to load: its markers stand on the grid, as without
    // an install, and no load is tried that could only end in an error. (The package is looked for, not the map
    // list, which leaves out maps of other modes that load all the same.)
    if (!in.game_files.cs2_install || !holds_map_package(in.game_files.cs2_install->root, in.loaded_map.map_name)) {
        in.loaded_map.map_status = services::MapNoModel{};
        return;
    }
    if (!view.archives)
        view.archives = std::make_shared<render::load::ArchiveCache>();
    if (!view.channel)
        view.channel = std::make_shared<render::load::MapLoadChannel>();
    render::load::MapLoadRequest request;
    request.root = in.game_files.cs2_install->root;
    request.map = in.loaded_map.map_name;
    request.cache_dir = in.config_dir / "map_cache";
    request.texture_size = in.settings.texture_size;
    request.bc_textures = in.renderer && in.renderer->renderer().block_compression();
    in.loaded_map.map_status = services::MapLoading{"Opening the game files", 0};
    // Nothing waits for a load: a newer switch only makes its messages stale. The frame polls often enough while a
    // map loads, so the worker need not wake the window.
    // The loader's own thread is joined by one of the view's, which ends with it; the view going (the editor
    // closing) stops the load at its next step instead of waiting for the rest of it.
    view.loads.start_stoppable([sequence = in.loaded_map.map_generation, request = std::move(request),
                                archives = view.archives, channel = view.channel](std::stop_token stop) mutable {
        request.stop = std::move(stop);
        render::load::start_map_load(sequence, std::move(request), std::move(archives), std::move(channel), [] {})
            .join();
    });
}

void poll_map_load(view::WorldInputs& in)
{
    in.view.loads.reap();
    const ViewState* current = (&in.view);
    if (!current || !current->channel)
        return;
    ViewState& view = in.view;
    for (render::load::MapLoadMessage& message : view.channel->drain()) {
        if (message.sequence != in.loaded_map.map_generation)
            continue;
        if (auto* progress = std::get_if<render::load::MapLoadMessage::Progress>(&message.body)) {
            in.loaded_map.map_status = services::MapLoading{std::move(progress->stage), progress->fraction};
            continue;
        }
        auto& finished = std::get<render::load::MapLoadMessage::Finished>(message.body);
        if (auto* error = std::get_if<std::string>(&finished)) {
            in.loaded_map.map_status = services::MapFailed{*error};
            show_toast(in, "Couldn't load the map: " + *error, 6, ToastKind::Error);
            continue;
        }
        std::unique_ptr<render::load::LoadedMap> map = std::move(std::get<std::unique_ptr<render::load::LoadedMap>>(finished));
        if (!map)
            continue;
        for (std::size_t i = 0; i < std::min<std::size_t>(map->warnings.size(), 30); ++i)
            spdlog::warn("map {}: {}", map->name, map->warnings[i]);
        if (in.renderer)
            render::load::install_loaded_map(in.renderer->renderer(), *map);
        in.loaded_map.map_status = services::MapLoaded{map->pick_triangle_count, static_cast<std::uint32_t>(map->texture_failures),
                                        static_cast<float>(map->package_mb), static_cast<float>(map->load_seconds)};
        view.map.sight = std::make_shared<sim::bvh::Bvh>(std::move(map->pick_bvh));
        view.map.movement = std::make_shared<sim::bvh::Bvh>(std::move(map->collision_bvh));
        // The new hierarchies carry no props yet: the next frame attaches them.
        view.props_attached = 0;
        in.loaded_map.map_probe = std::make_shared<MapProbeOverHierarchies>(view.map);
        in.loaded_map.map_world = collision_world(view.map);
        in.loaded_map.map_state = in.loaded_map.map_generation;
        in.loaded_map.world_key = world_key(view.map, view.props_attached, in.loaded_map.map_state);
        // The start view is a fixed spot that may lie outside the map: a camera nobody moved yet turns to the
        // arena's spawn, or to the middle of the map.
        if (at_start_view(in.camera, in.loaded_map.map_name))
            frame_start_view(in.camera, in.document.arena, *view.map.sight);
        in.view_dirty = in.scene_dirty = true;
        // The next start opens on the last map that opened.
        in.settings.map = in.loaded_map.map_name;
        in.actions.save_settings();
    }
}

std::optional<MapStatusText> map_status_text(const view::WorldInputs& in)
{
    constexpr std::uint32_t grey = 0xB4B4B4, red = 0xEC5B62;
    return std::visit(
        [&](const auto& status) -> std::optional<MapStatusText> {
            using Status = std::decay_t<decltype(status)>;
            if constexpr (std::is_same_v<Status, services::MapIdle>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<Status, services::MapLoading>) {
                return MapStatusText{"loading\u2026", grey};
            } else if constexpr (std::is_same_v<Status, services::MapLoaded>) {
                const ViewState* view = (&in.view);
                const bool collision =
                    view && view->map.movement && !view->map.movement->triangles().empty();
                return MapStatusText{fmt::format("{:.2f} M tris \u00b7 {:.0f} MB pack{}", status.triangles / 1e6,
                                                 status.package_mb, collision ? " \u00b7 collision" : ""),
                                     grey};
            } else if constexpr (std::is_same_v<Status, services::MapNoModel>) {
                return MapStatusText{in.game_files.cs2_install ? "not in your CS2 install: markers only"
                                                     : "no CS2 folder set: markers only",
                                     red};
            } else {
                return MapStatusText{"failed to load", red};
            }
        },
        in.loaded_map.map_status);
}

} // namespace editor::view
