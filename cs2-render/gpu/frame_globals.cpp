/*
 * Packs the camera, view switches, time and map lighting into the one record of shader globals,
 * and builds the sun's view-projection for a box. Without a map, frame_globals returns early with
 * a fixed sun; with one, baked lighting decides whether the lightmap, exposure and tone curve
 * values are filled in.
 */
#include "cs2-render/gpu/frame_globals.h"

#include <algorithm>
#include <cmath>

namespace render::gpu {

// The lower limit matters to frame_globals, which divides by width and height and does not clamp
// them itself.
std::uint32_t clamp_target_side(std::uint32_t side) { return std::clamp(side, 1u, 8192u); }

Globals frame_globals(const Camera& camera, std::uint32_t width, std::uint32_t height, ViewSwitches switches,
                      float time, const std::optional<MapLighting>& map, std::uint32_t lightmap_debug)
{
    const float lighting = switches.lighting() ? 1.0f : 0.0f;
    Globals g{};
    g.view_proj = camera.view_proj();
    g.inv_view_proj = inverse(g.view_proj);
    g.cam_pos = {camera.eye.x, camera.eye.y, camera.eye.z, 1};
    g.viewport = {float(width), float(height), 1.0f / float(width), 1.0f / float(height)};
    g.sky_tint = {1, 1, 1, 1};
    g.fog_cube = g.fog_cube_h = g.fog_grad = g.fog_grad_h = {0, 1, 1, 0};
    // Wraps each hour to keep fine steps in a float: 3725 seconds becomes 125. Effects driven by
    // it may jump at the wrap.
    g.time = {std::fmod(time, 3600.0f), 0, 0, 0};
    g.lightmap = {0, 1, 0, float(lightmap_debug)};
    if (!map) {
        g.sun_view_proj = Mat4::identity();
        g.sun_dir = {0.3995f, -0.4494f, 0.7990f, lighting};
        g.sun_color = {1.0f, 0.89f, 0.75f, lighting};
        // Haze starting this far out never reaches the scene.
        g.fog = {1.0e9f, 2.0e9f, 0, 0};
        g.sky = {0, 0, 1, 0};
        return g;
    }
    // Turning lighting off also turns ambient occlusion off, whatever its own switch says.
    const bool ao = switches.ambient_occlusion() && switches.lighting();
    g.sun_view_proj = map->sun_view_proj;
    g.sun_dir = {map->sun_dir.x, map->sun_dir.y, map->sun_dir.z, lighting};
    g.sun_color = {map->sun_color.x, map->sun_color.y, map->sun_color.z, lighting};
    g.fog = {map->haze_start, map->haze_end, ao ? 1.0f : 0.0f, 1};
    const Vec3 avg = map->lm_average;
    const float luminance = 0.2126f * avg.x + 0.7152f * avg.y + 0.0722f * avg.z;
    // Needs both switches and a map that has lightmaps; the block that sets post, curve and curve2
    // depends on it as well.
    const bool baked = switches.lighting() && switches.baked_lighting() && map->lightmaps;
    g.lightmap = {baked ? 1.0f : 0.0f, 1, std::max(luminance, 0.02f), float(lightmap_debug)};
    g.lm_average = {avg.x, avg.y, avg.z, map->sun_strength * 0.31830987f};
    g.sky = {map->sky ? 1.0f : 0.0f, map->sky ? map->sky_yaw : 0.0f, map->skybox_scale, 0};
    if (map->sky)
        g.sky_tint = {map->sky_tint.x, map->sky_tint.y, map->sky_tint.z, 1};
    g.fog_cube = map->fog_cube;
    g.fog_cube_h = map->fog_cube_h;
    g.fog_grad = map->fog_grad;
    g.fog_grad_h = map->fog_grad_h;
    g.fog_grad_color = map->fog_grad_color;
    if (baked) {
        const float* c = map->curve.values;
        // std::clamp would let a NaN through, so a non-finite exposure is replaced by 1 first.
        const float exposure = std::isfinite(map->exposure) ? std::clamp(map->exposure, 0.015625f, 64.0f) : 1.0f;
        g.post = {1, exposure, float(map->grading_size), float(map->light_count)};
        g.curve = {c[0], c[1], c[2], c[3]};
        auto h = [&](float x) {
            // The subtracted c[4] / c[5] is the value of the fraction at x = 0, so black stays
            // black. This needs c[3] and c[5] to be nonzero.
            return (x * (c[0] * x + c[2] * c[1]) + c[3] * c[4]) / (x * (c[0] * x + c[1]) + c[3] * c[5]) - c[4] / c[5];
        };
        // The last component scales the curve so that an input of c[6] comes out as exactly 1.
        g.curve2 = {c[4], c[5], c[6], 1.0f / h(c[6])};
    }
    return g;
}

} // namespace render::gpu

namespace render::gpu {

// Fits an orthographic view along the sun around the box from lo to hi. s is the unit vector
// toward the sun, and the box must have some extent, since its width and height in the view are
// divisors.
Mat4 sun_box_projection(Vec3 lo, Vec3 hi, Vec3 s)
{
    const Vec3 centre = (lo + hi) * 0.5f;
    const float radius = length(hi - lo) / 2;
    // Corners lie at most one radius from the centre, so all are in front of the eye: for a
    // diagonal of 200, the eye stands 150 away and the corners are 50 to 250 deep.
    const Vec3 eye = centre + s * (radius * 1.5f);
    // With the sun almost overhead, +Z would be nearly parallel to the view direction and the
    // cross product below would vanish.
    const Vec3 up = std::abs(s.z) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    // Right-handed look-at from the eye to the centre.
    const Vec3 z = normalize(eye - centre);
    const Vec3 x = normalize(cross(up, z));
    const Vec3 y = cross(z, x);
    Mat4 view = Mat4::identity();
    const Vec3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = rows[r].x;
        view.at(r, 1) = rows[r].y;
        view.at(r, 2) = rows[r].z;
        view.at(r, 3) = -dot(rows[r], eye);
    }
    float l = INFINITY, rt = -INFINITY, b = INFINITY, t = -INFINITY, zmin = INFINITY, zmax = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = view * Vec4{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1};
        l = std::min(l, c.x);
        rt = std::max(rt, c.x);
        b = std::min(b, c.y);
        t = std::max(t, c.y);
        zmin = std::min(zmin, c.z);
        zmax = std::max(zmax, c.z);
    }
    // The view looks along -z, so the largest z is the nearest corner. One unit of slack on each
    // end keeps the outermost corners from being clipped.
    const float near_plane = std::max(-zmax - 1, 0.1f), far_plane = -zmin + 1;
    Mat4 ortho = Mat4::identity();
    ortho.at(0, 0) = 2 / (rt - l);
    ortho.at(0, 3) = -(rt + l) / (rt - l);
    ortho.at(1, 1) = 2 / (t - b);
    ortho.at(1, 3) = -(t + b) / (t - b);
    // Depth runs from 0 at the near plane to 1 at the far one, opposite to the camera's reversed
    // depth, so compare functions and clear values cannot be shared between them.
    ortho.at(2, 2) = -1 / (far_plane - near_plane);
    ortho.at(2, 3) = -near_plane / (far_plane - near_plane);
    return ortho * view;
}

} // namespace render::gpu
