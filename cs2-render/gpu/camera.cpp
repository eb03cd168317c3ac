/*
 * Turns the camera's angles into view and projection matrices and uses their product in both
 * directions: forward to place a world point on the screen, inverted to cast a ray through a
 * pixel. Everything is computed anew from the public fields on each call, so no cached matrix can
 * go stale.
 */
#include "cs2-render/gpu/camera.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
constexpr float kDegrees = 0.017453292519943295f;
}

Vec3 Camera::forward() const
{
    const float yaw_radians = yaw * kDegrees;
    return {std::cos(yaw_radians) * std::cos(pitch), std::sin(yaw_radians) * std::cos(pitch), std::sin(pitch)};
}

Mat4 Camera::view() const
{
    const Vec3 f = forward();
    // Looking straight up or down would make this cross product zero; look_at keeps pitch within
    // 1.55, just short of a right angle.
    const Vec3 r = normalize(cross(f, {0, 0, 1}));
    const Vec3 u = cross(r, f);
    Mat4 v = Mat4::identity();
    const Vec3 rows[3] = {r, u, f * -1.0f};
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = rows[row].x;
        v.at(row, 1) = rows[row].y;
        v.at(row, 2) = rows[row].z;
        v.at(row, 3) = -dot(rows[row], eye);
    }
    return v;
}

// Clip z is always near_plane and clip w the view distance: with near 2, a point 8 away gets depth
// 2 / 8 = 0.25.
Mat4 reversed_infinite_perspective(float fov_y, float aspect, float near_plane)
{
    const float f = std::cos(fov_y / 2) / std::sin(fov_y / 2);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(3, 2) = -1;
    p.at(2, 3) = near_plane;
    return p;
}

Mat4 Camera::view_proj() const
{
    const float aspect = std::max(width / std::max(height, 1.0f), 0.01f);
    return reversed_infinite_perspective(fov_y, aspect, 2) * view();
}

std::optional<std::pair<float, float>> Camera::world_to_screen(Vec3 point) const
{
    const Vec4 clip = view_proj() * Vec4{point.x, point.y, point.z, 1};
    if (clip.w <= 0.05f)
        return std::nullopt;
    const float nx = clip.x / clip.w, ny = clip.y / clip.w;
    return std::pair{(nx * 0.5f + 0.5f) * width, (0.5f - ny * 0.5f) * height};
}

Ray Camera::screen_ray(float x, float y) const
{
    const float nx = x / width * 2 - 1, ny = 1 - y / height * 2;
    // Depth 0 lies at infinity and cannot be divided back to a point, so this takes depth 0.001,
    // which is 2000 units away.
    const Vec4 p = inverse(view_proj()) * Vec4{nx, ny, 0.001f, 1};
    const Vec3 point{p.x / p.w, p.y / p.w, p.z / p.w};
    return {eye, normalize(point - eye)};
}

void Camera::look_at(Vec3 target)
{
    const Vec3 d = target - eye;
    // A target at the eye gives no direction, so the angles stay as they were.
    if (dot(d, d) < 1e-6f)
        return;
    yaw = std::atan2(d.y, d.x) * 57.29578f;
    pitch = std::clamp(std::asin(d.z / length(d)), -1.55f, 1.55f);
}

} // namespace render
