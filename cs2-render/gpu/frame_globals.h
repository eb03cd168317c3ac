#pragma once
// The per-frame `Globals` record: camera, sun, fog, baked lighting and post-processing as the view's switches and
// the installed map say.
#include "cs2-render/gpu/camera.h"
#include "cs2-render/gpu/records.h"

#include <cstdint>
#include <optional>

namespace render::gpu {

// Four one-byte switches packed low byte first: lighting, baked lighting, ambient occlusion, collision overlay; a
// switch is on when the low bit of its byte is set.
struct ViewSwitches {
    std::uint32_t bits = 0x01010101;
    bool lighting() const { return bits & 0x1u; }
    bool baked_lighting() const { return (bits >> 8) & 0x1u; }
    bool ambient_occlusion() const { return (bits >> 16) & 0x1u; }
    bool collision_overlay() const { return (bits >> 24) & 0x1u; }
};

// What the frame's globals take from an installed map.
struct MapLighting {
    Mat4 sun_view_proj = Mat4::identity();
    Vec3 sun_dir{0.3995f, -0.4494f, 0.7990f};
    Vec3 sun_color{1.0f, 0.89f, 0.75f};
    float haze_start = 1.0e9f;
    float haze_end = 2.0e9f;
    std::uint32_t light_count = 0;
};

// `width` and `height` are the clamped target size; `map` is absent when no map is installed.
Globals frame_globals(const Camera& camera, std::uint32_t width, std::uint32_t height, ViewSwitches switches,
                      float time, const std::optional<MapLighting>& map, std::uint32_t lightmap_debug);

// Clamps a requested target side: 0 becomes 1, anything above 8192 becomes 8192.
std::uint32_t clamp_target_side(std::uint32_t side);

// An orthographic projection of the sun covering the sphere (centre, radius), with ordinary depth (0 near the sun,
// 1 far) for the shadow map.
Mat4 sun_shadow_projection(Vec3 centre, float radius, Vec3 sun_dir);

} // namespace render::gpu
