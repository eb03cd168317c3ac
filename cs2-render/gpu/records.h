#pragma once
// The uniform records of the map view shaders, byte for byte as the GLSL blocks declare them (std140: every field
// four floats, matrices column-major).
#include "cs2-render/gpu/math.h"

#include <array>
#include <cstdint>

namespace render::gpu {

struct Globals {
    Mat4 view_proj;
    Mat4 inv_view_proj;
    Mat4 sun_view_proj;
    Vec4 cam_pos, sun_dir, sun_color, fog, viewport, lightmap, lm_average, sky, sky_tint;
    Vec4 fog_cube, fog_cube_h, fog_grad, fog_grad_h, fog_grad_color, time, post, curve, curve2;
};
static_assert(sizeof(Globals) == 480);

struct Material {
    Vec4 tint, flags, layer, tint2, blend, layer3, tint3, wet, sediment, spare, anim, anim2, water, water2, water3;
};
static_assert(sizeof(Material) == 240);

struct Light {
    Vec4 pos_range, fwd_skirt, right_tan, up_tan, color_channel, params;
};
static_assert(sizeof(Light) == 96);

inline constexpr std::size_t MAX_LIGHTS = 64;
using Lights = std::array<Light, MAX_LIGHTS>;

// The class of a material and of every draw range: which pass and pipeline draws it.
enum class MaterialClass : std::uint8_t {
    Opaque = 0,
    AlphaTested = 1,
    Unlit = 2,
    Translucent = 3,
    Mod2x = 4,
    ShadowOnly = 5,
    Water = 6,
};

} // namespace render::gpu
