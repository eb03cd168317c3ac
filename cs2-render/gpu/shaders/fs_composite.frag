#version 450
#extension GL_EXT_samplerless_texture_functions : require
// The composite: ambient occlusion from the depth buffer, then the map's tone curve and grading table or ACES, then
// sRGB encoding. MSAA selects the multisampled depth inputs (sample 0 is read). Texels are fetched without a
// sampler: neither the HDR colour nor the depth is filtered.
#define GLOBALS_BINDING 2
#include "globals.glsl"
layout(set = 0, binding = 0) uniform texture2D hdr;
#ifdef MSAA
layout(set = 0, binding = 1) uniform texture2DMS depth_tex;
layout(set = 0, binding = 5) uniform texture2DMS vm_depth_tex;
#define DEPTH_AT(t, p) texelFetch(t, p, 0).r
#else
layout(set = 0, binding = 1) uniform texture2D depth_tex;
layout(set = 0, binding = 5) uniform texture2D vm_depth_tex;
#define DEPTH_AT(t, p) texelFetch(t, p, 0).r
#endif
layout(set = 0, binding = 3) uniform texture3D grading;
layout(set = 0, binding = 4) uniform sampler grading_sampler;
layout(location = 0) in vec2 v_screen;
layout(location = 0) out vec4 out_color;

float view_distance(float depth) { return 2.0 / max(depth, 1e-7); }

vec3 srgb(vec3 c)
{
    vec3 lo = 12.92 * c;
    vec3 hi = 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return mix(hi, lo, lessThanEqual(c, vec3(0.0031308)));
}

vec3 filmic(vec3 x)
{
    float A = g.curve.x, B = g.curve.y, C = g.curve.z, D = g.curve.w, E = g.curve2.x, F = g.curve2.y;
    return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}

vec3 aces(vec3 c)
{
    const mat3 input_m = mat3(vec3(0.59719, 0.07600, 0.02840), vec3(0.35458, 0.90834, 0.13383),
                              vec3(0.04823, 0.01566, 0.83777));
    const mat3 output_m = mat3(vec3(1.60475, -0.10208, -0.00327), vec3(-0.53108, 1.10813, -0.07276),
                               vec3(-0.07367, -0.00605, 1.07602));
    vec3 x = input_m * (c * 0.95 / 0.6);
    x = (x * (x + 0.0245786) - 0.000090537) / (x * (0.983729 * x + 0.4329510) + 0.238081);
    return clamp(output_m * x, 0.0, 1.0);
}

void main()
{
    ivec2 size = textureSize(hdr, 0);
    ivec2 px = clamp(ivec2(v_screen * vec2(size)), ivec2(0), size - 1);
    vec3 c = texelFetch(hdr, px, 0).rgb;
    float d0 = DEPTH_AT(depth_tex, px);
    float vm = DEPTH_AT(vm_depth_tex, px);
    if (g.fog.z > 0.0 && vm == 0.0 && d0 > 0.0) {
        float z0 = view_distance(d0);
        float radius = clamp(1800.0 / z0, 3.0, 40.0) * (float(size.y) / 1000.0);
        float occlusion = 0.0;
        for (int k = 0; k < 12; ++k) {
            float angle = float(k) * 2.39996 + float((px.x * 7 + px.y * 13) % 8) * 0.785;
            float dist = radius * (0.25 + 0.75 * fract(float(k) * 0.618));
            ivec2 q = clamp(px + ivec2(vec2(cos(angle), sin(angle)) * dist), ivec2(0), size - 1);
            float dz = z0 - view_distance(DEPTH_AT(depth_tex, q));
            occlusion += smoothstep(2.0, 12.0, dz) * (1.0 - smoothstep(40.0, 90.0, dz));
        }
        c *= 1.0 - g.fog.z * 0.55 * (occlusion / 12.0);
    }
    if (g.post.x > 0.5) {
        vec3 x = min(c * g.post.y * 2.8, vec3(g.curve2.z));
        vec3 o = srgb(clamp(filmic(x) * g.curve2.w, 0.0, 1.0));
        if (g.post.z > 0.5) {
            float n = max(g.post.z, 1.0);
            o = textureLod(sampler3D(grading, grading_sampler), o * ((n - 1.0) / n) + 0.5 / n, 0.0).rgb;
        }
        out_color = vec4(o, 1.0);
        return;
    }
    out_color = vec4(srgb(aces(c)), 1.0);
}
