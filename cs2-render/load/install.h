#pragma once
// A loaded map handed to the renderer: its pieces borrowed, its fogs and post-processing packed as the shaders read
// them.
#include "cs2-render/load/map_types.h"

#include "cs2-render/gpu/renderer.h"

namespace render::load {

// What installation borrows of `map`; valid while `map` lives.
gpu::MapInstall map_install(const LoadedMap& map);

// Installs `map` on the renderer, replacing the installed one.
void install_loaded_map(gpu::Renderer& renderer, const LoadedMap& map);

// A fog as (start, end, falloff, opacity) and its height fade; both "off" without a fog.
std::pair<Vec4, Vec4> pack_fog(const std::optional<assets::map::Fog>& fog);

} // namespace render::load
