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

// A map's tone curve: shoulder, linear strength, linear angle, toe strength, toe numerator, toe denominator, white
// point. The defaults are those of an empty post-processing record.
struct ToneCurve {
    float values[7] = {0.15f, 0.5f, 0.1f, 0.2f, 0.02f, 0.3f, 4.0f};
};

// What the frame's globals take from an installed map.
struct MapLighting {
    Mat4 sun_view_proj = Mat4::identity();
    Vec3 sun_dir{0.3995f, -0.4494f, 0.7990f};
    Vec3 sun_color{1.0f, 0.89f, 0.75f};
    float haze_start = 1.0e9f;
    float haze_end = 2.0e9f;
    std::uint32_t light_count = 0;
    // Baked lighting: whether the map has lightmaps, their average irradiance and the sun's run-time strength.
    bool lightmaps = false;
    Vec3 lm_average;
    float sun_strength = 0;
    // The sky cube (yaw in radians, tint times brightness) and the 3D skybox's scale.
    bool sky = false;
    float sky_yaw = 0;
    Vec3 sky_tint{1, 1, 1};
    float skybox_scale = 1;
    // The fogs packed as the shaders read them (off: (0, 1, 1, 0)); the gradient fog's linear colour.
    Vec4 fog_cube{0, 1, 1, 0}, fog_cube_h{0, 1, 1, 0}, fog_grad{0, 1, 1, 0}, fog_grad_h{0, 1, 1, 0}, fog_grad_color;
    ToneCurve curve;
    float exposure = 1;
    std::uint32_t grading_size = 0;
};

// `width` and `height` are the clamped target size; `map` is absent when no map is installed.
Globals frame_globals(const Camera& camera, std::uint32_t width, std::uint32_t height, ViewSwitches switches,
                      float time, const std::optional<MapLighting>& map, std::uint32_t lightmap_debug);

// Clamps a requested target side: 0 becomes 1, anything above 8192 becomes 8192.
std::uint32_t clamp_target_side(std::uint32_t side);

// The sun's orthographic shadow projection over the box (min, max) seen from the sun (`sun_dir` a unit vector toward
// it): the box's corners bound the planes, the depth runs over the box's extent plus one unit each side (near at
// least 0.1), 0 near the sun.
Mat4 sun_box_projection(Vec3 min, Vec3 max, Vec3 sun_dir);

} // namespace render::gpu
