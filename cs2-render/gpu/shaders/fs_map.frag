#version 450
// NO_DISCARD: the variant for characters whose material never discards (not alpha-tested; a single-sided one is
// drawn with its back faces culled instead), so that the depth test can come before shading.
// PLAIN_SURFACE: the variant for characters whose material has no flipbook. Their vertices carry no layer paint, no
// puddle paint, no surface class and no lightmap place, so the second and third layers, the puddles and the baked
// lighting never show on them; leaving those textures unsampled keeps the picture and spares a crowd most of its
// texture reads, which a software rasterizer pays for per pixel.
#include "globals.glsl"
#include "scene.glsl"
#include "material.glsl"
#include "varyings.glsl"
layout(location = 0) out vec4 out_color;

#include "normal.glsl"

float layer_share(float w, float below, float above, float soft, bool heights)
{
    float b = w;
    if (heights) {
        float s = max(soft, 0.02);
        b = smoothstep(-s, s, (2.0 * w - 1.0) + (above - below) * 0.5);
    }
    if (w < 0.004)
        return 0.0;
    if (w > 0.996)
        return 1.0;
    return b;
}

struct Surface {
    vec4 color;
    vec3 normal;
};

// Every texture is sampled before any branch, so sampling stays in uniform control flow.
Surface surface(vec2 uv)
{
    vec2 uv1 = uv * mat.layer.xy + mat.anim2.xy * g.time.x;
#ifdef PLAIN_SURFACE
    Surface plain;
    plain.color = texture(sampler2D(albedo, albedo_sampler), uv1);
    plain.normal = normalize(decode_normal(texture(sampler2D(normal1, albedo_sampler), uv1)));
    return plain;
#else
    float columns = max(mat.anim.x, 1.0);
    float rows = max(mat.anim.y, 1.0);
    float frame = mod(floor(g.time.x / max(mat.anim.w, 1e-6)), max(mat.anim.z, 1.0));
    vec2 cell = vec2(mod(frame, columns), floor(frame / columns));
    vec2 grid = vec2(columns, rows);
    vec4 flip = textureGrad(sampler2D(albedo, albedo_sampler), (fract(uv1) + cell) / grid, dFdx(uv1) / grid,
                            dFdy(uv1) / grid);
    vec4 plain = texture(sampler2D(albedo, albedo_sampler), uv1);
    vec3 n1 = decode_normal(texture(sampler2D(normal1, albedo_sampler), uv1));
    float h1_raw = texture(sampler2D(height1, albedo_sampler), uv1).r;
    vec2 uv2 = uv * mat.layer.zw;
    vec4 c2 = texture(sampler2D(albedo2, albedo_sampler), uv2);
    vec3 n2 = decode_normal(texture(sampler2D(normal2, albedo_sampler), uv2));
    float h2 = texture(sampler2D(height2, albedo_sampler), uv2).r * mat.blend.w;
    vec2 uv3 = uv * mat.layer3.xy;
    vec4 c3 = texture(sampler2D(albedo3, albedo_sampler), uv3);
    vec3 n3 = decode_normal(texture(sampler2D(normal3, albedo_sampler), uv3));
    float h3 = texture(sampler2D(height3, albedo_sampler), uv3).r * mat.layer3.w;

    Surface s;
    s.color = mat.anim.z > 0.5 ? flip : plain;
    s.normal = n1;
    float height = h1_raw * mat.blend.z;
    if (mat.blend.x > 0.5) {
        float b;
        if (mat.blend.z < 0.0) {
            float m = -(h1_raw * mat.blend.z);
            b = v_blend.x < 0.004 ? 0.0 : smoothstep(m - mat.tint2.w, m + mat.tint2.w, v_blend.x);
        } else {
            b = layer_share(v_blend.x, height, h2, mat.tint2.w, mat.blend.z != 0.0 || mat.blend.w != 0.0);
        }
        s.color.rgb = mix(s.color.rgb, c2.rgb * mat.tint2.rgb, b);
        s.normal = mix(s.normal, n2, b);
        height = mix(height, h2, b);
    }
    if (mat.blend.y > 0.5) {
        float b = layer_share(v_blend.z, height, h3, mat.layer3.z, height != 0.0 || mat.layer3.w != 0.0);
        s.color.rgb = mix(s.color.rgb, c3.rgb * mat.tint3.rgb, b);
        s.normal = mix(s.normal, n3, b);
        height = mix(height, h3, b);
    }
    if (mat.wet.x > 0.5) {
        float p = v_blend.w;
        float puddle = p < 0.004 ? 0.0 : smoothstep(-mat.wet.z, mat.wet.z, (2.0 * p - 1.0) - (height - mat.wet.y) * 0.5);
        float damp = smoothstep(0.0, 0.5, p);
        s.color.rgb *= 1.0 - 0.3 * damp;
        s.color.rgb = mix(s.color.rgb, mix(s.color.rgb * 0.55, mat.sediment.rgb * 0.45, mat.wet.w), puddle);
        s.normal = mix(s.normal, vec3(0.0, 0.0, 1.0), puddle);
    }
    s.normal = normalize(s.normal);
    return s;
#endif
}

vec4 shade(bool front)
{
#ifdef PLAIN_SURFACE
    vec4 irradiance = vec4(0.0);
    vec4 mask = vec4(0.0);
    bool baked = false;
    bool skybox = false;
#else
    vec4 irradiance = texture(sampler2D(lm_irradiance, albedo_sampler), v_lm);
    vec4 mask = texture(sampler2D(lm_shadows, albedo_sampler), v_lm);
    bool baked = g.lightmap.x > 0.5 && v_blend.y > 0.75;
    bool skybox = v_blend.y > 0.25 && v_blend.y < 0.75;
#endif
    vec4 mask_tint = texture(sampler2D(tint_mask, albedo_sampler), v_uv);
    vec4 ao = texture(sampler2D(ao_map, albedo_sampler), v_uv);
    vec3 view_dir = normalize(v_world - g.cam_pos.xyz);
    vec3 fog_sky = textureLod(samplerCube(sky_cube, sky_sampler), sky_dir(view_dir), 4.0).rgb;
    Surface s = surface(v_uv);
    fog_sky = g.sky.x > 0.5 ? fog_sky * g.sky_tint.rgb : HAZE;

#ifndef NO_DISCARD
    if (mat.flags.x > 0.5 && s.color.a < mat.tint.a)
        discard;
#endif
    vec3 tint = mat.tint.rgb * v_color.rgb;
    if (mat.spare.z > 0.5)
        tint = mix(vec3(1.0), tint, mask_tint.r);
    vec3 base = s.color.rgb * tint * ao.r;

    if (mat.anim2.z > 0.5) {
        vec3 m = mix(vec3(1.0), 2.0 * pow(max(s.color.rgb, vec3(0.0)), vec3(1.0 / 2.2)) * tint,
                     clamp(v_color.a, 0.0, 1.0));
        return vec4(m, 1.0);
    }
    float alpha = 1.0;
    if (mat.flags.z > 0.5)
        alpha = mat.flags.w < 0.5 ? 0.3 * v_color.a : s.color.a * v_color.a;
    if (mat.spare.x > 0.5)
        alpha = clamp(max(base.r, max(base.g, base.b)), 0.0, 1.0) * v_color.a;

    vec3 geometric = normalize(v_normal) * (front ? 1.0 : -1.0);
    vec3 n = geometric;
    vec3 t = v_tangent.xyz - geometric * dot(geometric, v_tangent.xyz);
    if (dot(t, t) > 1e-4) {
        t = normalize(t);
        vec3 b = cross(geometric, t) * (v_tangent.w < 0.0 ? -1.0 : 1.0);
        n = normalize(t * s.normal.x + b * s.normal.y + geometric * s.normal.z);
    }
    float crease = mix(0.65, 1.0, clamp(dot(n, geometric), 0.0, 1.0));
    vec3 l = normalize(g.sun_dir.xyz);
    float ndl = dot(n, l);
    float shadow = ndl > 0.0 ? shadow_at(v_world, geometric) : 1.0;
    vec3 sun_linear = pow(max(g.sun_color.rgb, vec3(0.0)), vec3(2.2));

    vec3 lit;
    if (mat.flags.y > 0.5) {
        lit = base;
    } else if (g.sun_dir.w < 0.5) {
        lit = base * 1.3;
    } else if (baked) {
        float sun_shadow = (g.lm_average.w > 0.0 && ndl > 0.0) ? shadow : 1.0;
        lit = base * (irradiance.rgb * g.lightmap.y * crease + sun_linear * g.lm_average.w * max(ndl, 0.0) * sun_shadow +
                      capped(runtime_lights(v_world, n, true, mask), 4.0 * g.lightmap.z));
        if (g.lightmap.w > 0.5) {
            if (g.lightmap.w < 1.5)
                lit = irradiance.rgb;
            else if (g.lightmap.w < 2.5)
                lit = vec3(mask.r);
            else
                lit = vec3(mask.g);
        }
    } else {
        vec3 sky_mid = mix(HORIZON, ZENITH, 0.35);
        vec3 hemi = mix(GROUND * 0.9, sky_mid, n.z * 0.5 + 0.5);
        vec3 ambient = hemi * 0.85;
        vec3 sun = g.sun_color.rgb * 2.6;
        if (g.lightmap.x > 0.5) {
            ambient = g.lm_average.rgb * g.lightmap.y * (hemi / sky_mid) * 1.2 +
                      capped(runtime_lights(v_world, n, false, mask), 2.0 * g.lightmap.z);
            sun = sun_linear * g.lm_average.w;
        }
        lit = base * (ambient + sun * max(ndl, 0.0) * shadow);
    }
    if (mat.spare.x < 0.5)
        lit = apply_fog(lit, v_world, skybox, fog_sky);
    return vec4(lit, alpha);
}

void main()
{
    // The game culls back faces of single-sided materials (cloth and cards often have a back sheet).
    vec4 c = shade(gl_FrontFacing);
#ifndef NO_DISCARD
    if (!gl_FrontFacing && mat.spare.y > 0.5)
        discard;
#endif
    out_color = c;
}
