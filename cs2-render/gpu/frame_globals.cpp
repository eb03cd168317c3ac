#include "cs2-render/gpu/frame_globals.h"

#include <algorithm>
#include <cmath>

namespace render::gpu {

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
    g.time = {std::fmod(time, 3600.0f), 0, 0, 0};
    // Maps without lightmaps keep baked lighting and post-processing off; these renders have none yet.
    g.lightmap = {0, 1, 0, float(lightmap_debug)};
    if (!map) {
        g.sun_view_proj = Mat4::identity();
        g.sun_dir = {0.3995f, -0.4494f, 0.7990f, lighting};
        g.sun_color = {1.0f, 0.89f, 0.75f, lighting};
        g.fog = {1.0e9f, 2.0e9f, 0, 0};
        g.sky = {0, 0, 1, 0};
        return g;
    }
    const bool ao = switches.ambient_occlusion() && switches.lighting();
    g.sun_view_proj = map->sun_view_proj;
    g.sun_dir = {map->sun_dir.x, map->sun_dir.y, map->sun_dir.z, lighting};
    g.sun_color = {map->sun_color.x, map->sun_color.y, map->sun_color.z, lighting};
    g.fog = {map->haze_start, map->haze_end, ao ? 1.0f : 0.0f, 1};
    g.sky = {0, 0, 1, 0};
    return g;
}

Mat4 sun_shadow_projection(Vec3 centre, float radius, Vec3 sun_dir)
{
    const Vec3 d = normalize(sun_dir);
    // Looking from the sun toward the centre; any up that is not parallel to the view.
    const Vec3 forward = d * -1.0f;
    const Vec3 helper = std::abs(forward.z) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 right = normalize(cross(forward, helper));
    const Vec3 up = cross(right, forward);
    const Vec3 eye = centre + d * (2 * radius);
    Mat4 view = Mat4::identity();
    const Vec3 rows[3] = {right, up, forward * -1.0f};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = rows[r].x;
        view.at(r, 1) = rows[r].y;
        view.at(r, 2) = rows[r].z;
        view.at(r, 3) = -dot(rows[r], eye);
    }
    // View-space z is negative ahead; depth runs 0 at distance `near` to 1 at `far`.
    const float near_plane = radius, far_plane = 3 * radius;
    Mat4 ortho = Mat4::identity();
    ortho.at(0, 0) = 1 / radius;
    ortho.at(1, 1) = 1 / radius;
    ortho.at(2, 2) = -1 / (far_plane - near_plane);
    ortho.at(2, 3) = -near_plane / (far_plane - near_plane);
    return ortho * view;
}

} // namespace render::gpu
