// Group 0 beyond the globals: the sun's shadow map, the baked lightmaps, the sky cube and the run-time lights; and
// the sky, fog and light functions the map view shares.
layout(set = 0, binding = 1) uniform texture2D shadow_map;
layout(set = 0, binding = 2) uniform samplerShadow shadow_sampler;
layout(set = 0, binding = 3) uniform texture2D lm_irradiance;
layout(set = 0, binding = 4) uniform texture2D lm_shadows;
layout(set = 0, binding = 5) uniform textureCube sky_cube;
layout(set = 0, binding = 6) uniform sampler sky_sampler;

struct Light {
    vec4 pos_range;
    vec4 fwd_skirt;
    vec4 right_tan;
    vec4 up_tan;
    vec4 color_channel;
    vec4 params;
};
layout(set = 0, binding = 7) uniform LightsBlock { Light lights[64]; } lt;

const vec3 HORIZON = vec3(0.78, 0.80, 0.80);
const vec3 ZENITH = vec3(0.20, 0.38, 0.72);
const vec3 GROUND = vec3(0.36, 0.29, 0.21);
const vec3 HAZE = vec3(0.74, 0.77, 0.78);

vec3 sky_color(vec3 d, bool dome)
{
    float h = d.z;
    vec3 c;
    if (dome) {
        c = mix(HORIZON, ZENITH, pow(max(h, 0.0), 0.55)) * (1.0 - 0.15 * smoothstep(0.0, 0.6, -h));
    } else if (h >= 0.0) {
        c = mix(HORIZON, ZENITH, pow(h, 0.55));
    } else {
        c = mix(HORIZON * 0.75, GROUND, smoothstep(0.0, 0.25, -h));
    }
    float s = max(dot(d, normalize(g.sun_dir.xyz)), 0.0);
    return c + vec3(1.0, 0.86, 0.66) * (pow(s, 6.0) * 0.35 + pow(s, 64.0) * 1.5);
}

vec3 sky_dir(vec3 d)
{
    float c = cos(-g.sky.y);
    float s = sin(-g.sky.y);
    return vec3(c * d.x - s * d.y, s * d.x + c * d.y, d.z);
}

float fog_amount(vec4 f, vec4 h, float dist, float z)
{
    float a = pow(clamp((dist - f.x) / (f.y - f.x), 0.0, 1.0), f.z) * f.w;
    if (h.w > 0.5)
        a *= 1.0 - pow(clamp((z - h.x) / (h.y - h.x), 0.0, 1.0), h.z);
    return a;
}

vec3 apply_fog(vec3 c, vec3 world, bool skybox, vec3 fog_sky)
{
    if (g.sun_dir.w < 0.5)
        return c;
    float scale = skybox ? max(g.sky.z, 1.0) : 1.0;
    float dist = distance(world, g.cam_pos.xyz) / scale;
    float z = skybox ? g.cam_pos.z + (world.z - g.cam_pos.z) / scale : world.z;
    if (g.fog_cube.w > 0.0 || g.fog_grad.w > 0.0) {
        if (g.fog_grad.w > 0.0)
            c = mix(c, g.fog_grad_color.rgb, fog_amount(g.fog_grad, g.fog_grad_h, dist, z));
        if (g.fog_cube.w > 0.0)
            c = mix(c, fog_sky, fog_amount(g.fog_cube, g.fog_cube_h, dist, z));
        return c;
    }
    return mix(c, HAZE, clamp((dist - g.fog.x) / (g.fog.y - g.fog.x), 0.0, 1.0) * 0.85);
}

// The side of the sun's shadow map, in texels (the renderer makes it this size).
const float SHADOW_TEXELS = 4096.0;

// The comparisons of the 2 x 2 shadow texels whose shared corner is `corner` (in texels), weighted by the columns'
// weights `wx` (low, high) and the rows' `wy`. A gather returns them as (low x, high y), (high, high), (high, low),
// (low, low).
float gathered(vec2 corner, vec2 wx, vec2 wy, float ref)
{
    vec4 lit = textureGather(sampler2DShadow(shadow_map, shadow_sampler), corner / SHADOW_TEXELS, ref);
    return dot(lit, vec4(wx.x * wy.y, wx.y * wy.y, wx.y * wy.x, wx.x * wy.x));
}

float shadow_at(vec3 p, vec3 n)
{
    if (g.sun_color.w < 0.5)
        return 1.0;
    vec4 clip = g.sun_view_proj * vec4(p + n * 1.5, 1.0);
    vec3 s = clip.xyz / clip.w;
    vec2 uv = vec2(s.x * 0.5 + 0.5, 0.5 - s.y * 0.5);
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0 || s.z > 1.0)
        return 1.0;
    float ref = s.z - 0.0004;
    // Nine filtered comparisons one texel apart, averaged. Each filters the 2 x 2 texels around its point; together
    // they cover the 4 x 4 texels around the middle one's, the outer columns and rows weighted by the fractions the
    // filter would give them and the inner ones fully. Four gathers of those texels' comparisons, weighted alike,
    // give the same average for less than half the texel reads, which a software rasterizer pays for per pixel.
    vec2 t = uv * SHADOW_TEXELS - 0.5;
    vec2 f = fract(t);
    vec2 c = floor(t);
    // Weights of the gathered texels (low and high column or row of each gather): the first pair's low one and the
    // second pair's high one are the outer ones.
    vec2 near_x = vec2(1.0 - f.x, 1.0), far_x = vec2(1.0, f.x);
    vec2 near_y = vec2(1.0 - f.y, 1.0), far_y = vec2(1.0, f.y);
    float sum = 0.0;
    sum += gathered(c, near_x, near_y, ref);
    sum += gathered(c + vec2(2.0, 0.0), far_x, near_y, ref);
    sum += gathered(c + vec2(0.0, 2.0), near_x, far_y, ref);
    sum += gathered(c + vec2(2.0, 2.0), far_x, far_y, ref);
    return sum / 9.0;
}

vec3 light_at(int i, vec3 p, vec3 n)
{
    Light l = lt.lights[i];
    vec3 d = p - l.pos_range.xyz;
    float dist2 = max(dot(d, d), 1e-4);
    float dist = sqrt(dist2);
    float z = dot(d, l.fwd_skirt.xyz);
    float kind = l.params.w;
    float reach = dist;
    if (kind < 1.5) {
        if (z <= 0.0)
            return vec3(0.0);
        reach = z;
    }
    float edge = 1.0;
    if (kind < 0.5) {
        float x = abs(dot(d, l.right_tan.xyz)) / (z * max(l.right_tan.w, 1e-4));
        float y = abs(dot(d, l.up_tan.xyz)) / (z * max(l.up_tan.w, 1e-4));
        if (x >= 1.0 || y >= 1.0)
            return vec3(0.0);
        edge = smoothstep(1.0, 1.0 - max(l.params.y, 0.001), x) * smoothstep(1.0, 1.0 - max(l.params.z, 0.001), y);
    }
    float range = l.pos_range.w;
    float fade = reach < range ? 1.0 : 0.0;
    if (l.fwd_skirt.w > 0.0)
        fade = smoothstep(0.0, 1.0, (range - reach) / (l.fwd_skirt.w * range));
    return l.color_channel.rgb * max(dot(n, -d / dist), 0.0) * edge * fade / max(dist2, l.params.x);
}

vec3 runtime_lights(vec3 p, vec3 n, bool masked, vec4 mask)
{
    vec3 sum = vec3(0.0);
    int count = int(g.post.w);
    for (int i = 0; i < count && i < 64; ++i) {
        float visibility = 1.0;
        int channel = int(lt.lights[i].color_channel.w);
        if (masked && lt.lights[i].color_channel.w >= 0.0)
            visibility = clamp(1.0 - mask[min(channel, 3)], 0.0, 1.0);
        if (visibility <= 0.0)
            continue;
        sum += light_at(i, p, n) * visibility;
    }
    return sum;
}

vec3 capped(vec3 c, float limit)
{
    return c * min(1.0, limit / max(max(c.r, max(c.g, c.b)), 1e-6));
}
