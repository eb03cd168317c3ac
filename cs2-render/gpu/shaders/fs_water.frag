#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Water surfaces, drawn over a copy of the lit scene: what lies under the surface shows through, bent by the waves
// and clouding to the water's fog colour with depth; what lies around it is reflected, traced in screen space
// through the depth buffer, with the sky where the trace leaves the screen, more of it at grazing angles. MSAA
// selects the multisampled scene depth (sample 0 is read).
#define WATER
#include "globals.glsl"
#include "scene.glsl"
#include "material.glsl"
#include "varyings.glsl"
#include "normal.glsl"
layout(location = 0) out vec4 out_color;

layout(set = 2, binding = 0) uniform texture2D scene_color;
#ifdef MSAA
layout(set = 2, binding = 1) uniform texture2DMS scene_depth;
#else
layout(set = 2, binding = 1) uniform texture2D scene_depth;
#endif
layout(set = 2, binding = 2) uniform sampler scene_sampler;

float scene_z(vec2 px)
{
    ivec2 p = ivec2(clamp(px, vec2(0.0), g.viewport.xy - 1.0));
    return texelFetch(scene_depth, p, 0).r;
}

vec3 world_at(vec2 screen, float depth)
{
    vec4 p = g.inv_view_proj * vec4(screen.x * 2.0 - 1.0, 1.0 - screen.y * 2.0, depth, 1.0);
    return p.xyz / p.w;
}

vec4 to_screen(vec3 p)
{
    vec4 clip = g.view_proj * vec4(p, 1.0);
    vec3 ndc = clip.xyz / clip.w;
    return vec4(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5, ndc.z, clip.w);
}

float luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// The screen point a reflected ray meets and how far to trust it (0: no hit).
vec3 trace_reflection(vec3 start, vec3 dir, float distance_to_camera)
{
    float step_len = clamp(distance_to_camera * 0.015, 2.0, 24.0);
    vec3 front = start;
    vec3 p = start;
    for (int i = 0; i < 40; ++i) {
        p = front + dir * step_len;
        vec4 s = to_screen(p);
        if (s.w <= 0.0 || s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z <= 0.0)
            return vec3(0.0);
        if (scene_z(s.xy * g.viewport.xy) > s.z) {
            vec3 a = front;
            vec3 b = p;
            for (int k = 0; k < 6; ++k) {
                vec3 m = (a + b) * 0.5;
                vec4 ms = to_screen(m);
                if (scene_z(ms.xy * g.viewport.xy) > ms.z)
                    b = m;
                else
                    a = m;
            }
            vec4 bs = to_screen(b);
            vec3 hit = world_at(bs.xy, scene_z(bs.xy * g.viewport.xy));
            float gap = distance(b, g.cam_pos.xyz) - distance(hit, g.cam_pos.xyz);
            if (gap > step_len * 2.0 + 16.0)
                return vec3(0.0);
            float edge = min(min(bs.x, 1.0 - bs.x), min(bs.y, 1.0 - bs.y));
            float confidence = smoothstep(0.0, 0.08, edge) * (1.0 - smoothstep(30.0, 40.0, float(i)));
            return vec3(bs.xy, confidence);
        }
        front = p;
        step_len *= 1.12;
    }
    return vec3(0.0);
}

void main()
{
    float t = g.time.x;
    float tile = max(mat.water.w, 0.01) * 6.0;
    vec2 xy = v_world.xy;
    vec3 w1 = decode_normal(texture(sampler2D(normal1, albedo_sampler), xy / tile + vec2(0.020, 0.012) * t));
    vec3 w2 = decode_normal(texture(sampler2D(normal1, albedo_sampler), xy / (tile * 0.43) + vec2(-0.016, 0.027) * t));
    vec3 w3 = decode_normal(texture(sampler2D(normal1, albedo_sampler), xy / (tile * 2.7) + vec2(0.006, -0.009) * t));
    vec4 lightmap = texture(sampler2D(lm_irradiance, sky_sampler), v_lm);
    vec3 sky_avg = textureLod(samplerCube(sky_cube, sky_sampler), sky_dir(vec3(0.0, 0.0, 1.0)), 6.0).rgb * g.sky_tint.rgb;
    vec3 irradiance = lightmap.rgb;
    vec3 to_cam = g.cam_pos.xyz - v_world;
    // The fog takes the sky as the view meets it, as every other surface's fog does, so a shore shows no seam.
    vec3 fog_sky = textureLod(samplerCube(sky_cube, sky_sampler), sky_dir(-to_cam / length(to_cam)), 4.0).rgb;
    fog_sky = g.sky.x > 0.5 ? fog_sky * g.sky_tint.rgb : HAZE;

    float dist = length(to_cam);
    vec3 v = to_cam / dist;
    bool below = to_cam.z < 0.0;
    float calm = clamp(1.0 - dist / 6000.0, 0.25, 1.0);
    vec2 slope = (w1.xy * 0.55 + w2.xy * 0.35 + w3.xy * 0.45) * 0.45 * calm;
    vec3 n = normalize(vec3(slope, 1.0));
    if (below)
        n.z = -n.z;
    float cos_v = clamp(dot(n, v), 0.0, 1.0);

    vec3 l = normalize(g.sun_dir.xyz);
    bool lighting = g.sun_dir.w > 0.5;
    bool baked = g.lightmap.x > 0.5 && v_blend.y > 0.75;
    vec3 sun_linear = pow(max(g.sun_color.rgb, vec3(0.0)), vec3(2.2));
    float sun_vis = 1.0;
    vec3 light = vec3(1.3);
    if (lighting) {
        sun_vis = shadow_at(v_world, vec3(0.0, 0.0, 1.0));
        float up = max(l.z, 0.0);
        if (baked)
            light = irradiance * g.lightmap.y + sun_linear * g.lm_average.w * up * sun_vis;
        else if (g.lightmap.x > 0.5)
            light = g.lm_average.rgb * g.lightmap.y * 1.2 + sun_linear * g.lm_average.w * up * sun_vis;
        else
            light = mix(HORIZON, ZENITH, 0.35) * 0.85 + g.sun_color.rgb * 2.6 * up * sun_vis;
    }

    // Under the surface: the scene behind it, bent by the waves where it lies deep enough, fading with the path.
    vec2 px = gl_FragCoord.xy;
    vec2 uv0 = px * g.viewport.zw;
    float z0 = scene_z(px);
    float deep0 = z0 <= 0.0 ? 4000.0 : distance(world_at(uv0, z0), v_world);
    vec2 bend = slope * 0.06 * clamp(deep0 / 48.0, 0.0, 1.0) * clamp(300.0 / dist, 0.15, 1.0);
    vec2 uv = uv0 + vec2(bend.x, -bend.y);
    float zr = scene_z(uv * g.viewport.xy);
    if (zr > gl_FragCoord.z) {
        uv = uv0;
        zr = z0;
    }
    float path = zr <= 0.0 ? 4000.0 : distance(world_at(uv, zr), v_world);
    vec3 behind = textureLod(sampler2D(scene_color, scene_sampler), uv, 0.0).rgb;
    vec3 decay = exp(-path * (1.0 - mat.water3.rgb) * mat.water3.w * 0.0035);
    float murk = 1.0 - exp(-path * mat.water2.w * 0.022);
    vec3 murk_color = mat.water2.rgb * light;
    vec3 under = mix(behind * decay, murk_color, murk);

    // The reflection: the environment, then what the trace finds on screen.
    vec3 r = reflect(-v, n);
    vec3 rd = vec3(r.x, r.y, abs(r.z));
    vec3 environment = vec3(0.62, 0.66, 0.70) * light * 0.35;
    if (g.sky.x > 0.5) {
        float open = baked ? clamp(luma(irradiance * g.lightmap.y) / max(luma(sky_avg), 0.001), 0.12, 1.0) : 1.0;
        vec3 sky_r = textureLod(samplerCube(sky_cube, sky_sampler), sky_dir(rd), 1.0).rgb * g.sky_tint.rgb;
        environment = mix(murk_color * 0.6, sky_r, open);
    } else if (lighting) {
        environment = sky_color(rd, false) * (baked ? clamp(luma(light), 0.12, 1.0) : 1.0);
    }
    vec3 refl = environment;
    if (!below) {
        vec3 hit = trace_reflection(v_world + vec3(0.0, 0.0, 0.5), r, dist);
        if (hit.z > 0.0)
            refl = mix(environment, textureLod(sampler2D(scene_color, scene_sampler), hit.xy, 0.0).rgb, hit.z);
    }
    float fresnel = below ? 0.0 : 0.02 + 0.98 * pow(1.0 - cos_v, 5.0);
    vec3 c = mix(under, refl, fresnel);
    if (lighting && !below) {
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), 600.0) * 6.0 * sun_vis;
        c += sun_linear * spec * (baked ? g.lm_average.w + 0.5 : 1.0);
    }
    if (!gl_FrontFacing && !below)
        c = under;
    // Water is fogged by its own distance, never as 3D skybox scenery.
    out_color = vec4(apply_fog(c, v_world, false, fog_sky), 1.0);
}
