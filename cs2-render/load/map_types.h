#pragma once
// The records of a map load: what the editor asks for, how the loader reports progress, and the loaded map that
// the renderer installs and the editor picks and collides against.
#include "cs2-render/gpu/load/records.h"
#include "sim/bvh/bvh.h"

#include "cs2-assets/lighting/tonemap.h"
#include "cs2-assets/map/entities.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace render::load {

struct MapLoadRequest {
    std::filesystem::path root; // the CS2 install root
    std::string map;            // "de_mirage"
    std::filesystem::path cache_dir;
    std::uint32_t texture_size = 2048; // the largest edge of full-size textures
    bool bc_textures = true;           // the GPU samples BC block-compressed textures
    // A stop asked for here ends the load at its next step with "the map load was stopped" (the editor closing, or
    // the load no longer wanted); no stage is reported after it.
    std::stop_token stop = {};
};

// Stage text and fraction (0 to 1). Called from the loader's thread and from pool threads at once.
using ProgressSink = std::function<void(std::string_view, float)>;

struct SkyTexture {
    MapTexture texture; // six layers, block-compressed as stored
    float yaw = 0;      // degrees
    Vec3 tint{1, 1, 1}; // the sky's tint times its brightness scale
};

struct BakedLighting {
    MapTexture irradiance;
    std::optional<MapTexture> shadows;
    Vec3 average; // the lightmaps' average irradiance, linear RGB
};

struct PostProcess {
    std::optional<assets::lighting::ColorCorrectionVolume> grading;
    assets::lighting::ToneCurve curve;
    float exposure = 1;
};

struct MapFog {
    std::optional<assets::map::Fog> cubemap;
    std::optional<assets::map::Fog> gradient;
};

using MapEntities = std::vector<assets::map::InteractiveEntity>;
using PickTriangle = sim::bvh::Triangle;

struct LoadedMap {
    std::string name;
    std::vector<GeometryChunk> chunks;
    std::vector<GpuMaterial> materials;
    std::vector<MapTexture> textures;
    sim::bvh::Bvh pick_bvh = sim::bvh::Bvh::build({});
    sim::bvh::Bvh collision_bvh = sim::bvh::Bvh::build({});
    std::vector<CollisionLine> collision_lines;
    std::vector<std::string> warnings;
    std::vector<MapLight> lights;
    std::optional<BakedLighting> lighting;
    std::optional<SkyTexture> sky;
    std::optional<PostProcess> post;
    MapFog fog;
    std::shared_ptr<const MapEntities> entities;
    Vec3 bounds_min{-2048, -2048, -2048};
    Vec3 bounds_max{2048, 2048, 2048};
    std::size_t pick_triangle_count = 0;
    std::size_t texture_failures = 0;
    Vec3 sun_dir;
    Vec3 sun_color{1.0f, 0.89f, 0.75f};
    float sun_strength = 0;
    float skybox_scale = 1;
    double package_mb = 0;
    double load_seconds = 0;
    // Seconds spent in each stage the loader reported, in order.
    std::vector<std::pair<std::string, double>> timings;
};

// Worker to editor: progress or the finished result, tagged with the load's sequence number.
struct MapLoadMessage {
    struct Progress {
        std::string stage;
        float fraction = 0;
    };
    using Finished = std::variant<std::unique_ptr<LoadedMap>, std::string>;
    std::uint64_t sequence = 0;
    std::variant<Progress, Finished> body;
};

} // namespace render::load
