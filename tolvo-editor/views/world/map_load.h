#pragma once
// The map of the 3D view: a switch starts a load of the map from the CS2 install on a thread of its own, and the
// per-frame update takes its progress and its result. A newer switch makes an older load's messages stale.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// Whether the install at `root` holds the package of `map` (game/csgo/maps/<map>.vpk), the one a load opens.
bool holds_map_package(const std::filesystem::path& root, std::string_view map);

// Starts loading the view's map (the loaded map's `map_name`) for the map generation just made: loading when a CS2
// install holding the map's package is known, else no model. The map's hierarchies and probe of the previous map
// are let go.
void start_map_load(view::WorldInputs& in);

// Takes the messages of the load in flight: progress, then the loaded map (handed to the renderer, its hierarchies
// kept for picking and the checks) or the error ("Couldn't load the map: <error>" for 6 s).
void poll_map_load(view::WorldInputs& in);

// The map chip's status text and its colour (0xRRGGBB): "loading…", "<n> M tris · <m> MB pack" with " · collision"
// when the map's player collision is loaded, "no CS2 folder set: markers only", "not in your CS2 install: markers
// only" or "failed to load"; none while the view is idle.
struct MapStatusText {
    std::string text;
    std::uint32_t colour = 0;
};
std::optional<MapStatusText> map_status_text(const view::WorldInputs& in);

} // namespace editor::view
