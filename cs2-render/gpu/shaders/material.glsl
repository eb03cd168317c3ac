// Group 1: the material's textures, its sampler and its uniform record (240 bytes).
layout(set = 1, binding = 0) uniform texture2D albedo;
layout(set = 1, binding = 1) uniform sampler albedo_sampler;
layout(set = 1, binding = 2) uniform MaterialBlock {
    vec4 tint;     // rgb tint, a: alpha-test reference
    vec4 flags;    // alpha test, unlit, translucent, has a texture
    vec4 layer;    // uv scale of layer 1 (xy) and layer 2 (zw)
    vec4 tint2;    // layer-2 tint, softness
    vec4 blend;    // layer 2 on, layer 3 on, height scales of layers 1 and 2
    vec4 layer3;   // uv scale, softness, height scale
    vec4 tint3;
    vec4 wet;      // puddles on, depth, softness, sediment opacity
    vec4 sediment;
    vec4 spare;    // additive, single-sided, tint mask
    vec4 anim;     // flipbook columns, rows, frames, seconds per frame
    vec4 anim2;    // uv scroll, mod2x, water
    vec4 water;
    vec4 water2;
    vec4 water3;
} mat;
#ifndef MATERIAL_ALBEDO_ONLY
layout(set = 1, binding = 3) uniform texture2D normal1;
layout(set = 1, binding = 4) uniform texture2D height1;
layout(set = 1, binding = 5) uniform texture2D albedo2;
layout(set = 1, binding = 6) uniform texture2D normal2;
layout(set = 1, binding = 7) uniform texture2D height2;
layout(set = 1, binding = 8) uniform texture2D albedo3;
layout(set = 1, binding = 9) uniform texture2D normal3;
layout(set = 1, binding = 10) uniform texture2D height3;
layout(set = 1, binding = 11) uniform texture2D tint_mask;
layout(set = 1, binding = 12) uniform texture2D ao_map;
#endif
