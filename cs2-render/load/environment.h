#pragma once
// The optional pieces of a map load, each of which may fail with one warning line without failing the load: the
// 3D skybox merged into the map's geometry, the sky cube of the sky material, and the baked lighting with the
// post-processing values.
#include "cs2-render/load/map_types.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/map/world.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace render::load {

// "skybox-" + the 64-bit FNV-1a of the name as 16 lower-case hex digits + ".vpk".
std::string skybox_cache_name(std::string_view skybox_map);

// Inserts `archive` after the map's own package (position 1), or first into an empty list.
void insert_archive(assets::GameFiles& files, assets::PackageHandle archive);

// Reads the skybox map and appends its materials and meshes (placed by its sky camera around the map's skybox
// reference) to `world`; returns the skybox scale (at least 1). A failure adds "3D skybox <name>: <error>" and
// returns 1 with nothing merged. `files` gains the skybox's package.
float merge_skybox(assets::map::World& world, const std::filesystem::path& game_folder,
                   const std::filesystem::path& cache_dir, assets::GameFiles& files,
                   std::vector<std::string>& warnings);

// The sky cube named by the world's sky material; "sky <material>: <error>" on failure.
std::optional<SkyTexture> load_sky(const assets::map::World& world, const assets::GameFiles& files,
                                   std::uint32_t texture_size, std::vector<std::string>& warnings);

struct LoadedLighting {
    std::optional<BakedLighting> lighting;
    std::optional<PostProcess> post;
    std::vector<MapLight> lights;
};

// The irradiance lightmap, shadow mask, post-processing and run-time lights; all empty when the irradiance
// lightmap fails.
LoadedLighting load_baked_lighting(const assets::map::World& world, const assets::GameFiles& files,
                                   std::uint32_t texture_size, std::vector<std::string>& warnings);

// The mean colour of the lightmap's smallest level (linear RGB, 0 to 1); zero when it does not decode.
Vec3 average_irradiance(const MapTexture& irradiance);

// The exposure from the world's post-processing settings: the smaller limit clamped to 1/64..64, else 1.
float exposure_of(const std::optional<assets::map::PostProcessingRef>& settings);

// A light of the world reader as the lights table takes it.
// How far a barn light's frustum spreads off its axis across its opening's longer side: tan 60 degrees.
inline constexpr float barn_spread_tangent = 1.7320508f;

MapLight map_light(const assets::map::MapLight& light);

} // namespace render::load
