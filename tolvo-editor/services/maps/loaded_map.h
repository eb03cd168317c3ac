#pragma once
// The map the 3D view shows: its name, where its load stands, and its collision data as the checks ask it.
#include "tolvo-editor/document/arena_checks.h"
#include "arena-format/movement/step.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace editor::services {

// The loading state of the view's map.
struct MapIdle {};
struct MapLoading {
    std::string stage;
    float progress = 0;
};
struct MapLoaded {
    std::uint64_t triangles = 0;
    std::uint32_t failed_textures = 0;
    float package_mb = 0;
    float load_seconds = 0;
};
struct MapNoModel {};
struct MapFailed {
    std::string text;
};
using MapStatus = std::variant<MapIdle, MapLoading, MapLoaded, MapNoModel, MapFailed>;

// The view's map: its name and loading state, and the loaded map's collision data as the checks ask it and as bot
// motions are compiled over it, with a number that names it (0 without one).
struct LoadedMap {
    std::string map_name;
    MapStatus map_status = MapIdle{};
    std::uint64_t map_generation = 0;
    std::shared_ptr<const validate::MapProbe> map_probe;
    // Keeps the hierarchy it sweeps alive; none without a map.
    std::shared_ptr<const ::arena::movement::World> map_world;
    std::uint64_t map_state = 0;
    // Names the collision world bot motions are made over, the arena's solid props on the map included: another
    // number whenever the map or those props change; 0 without a map.
    std::uint64_t world_key = 0;
};

} // namespace editor::services
