#pragma once
// The 3D view's camera and the math its users share: the view-projection (reversed, infinite depth, near plane 2),
// projecting world points to pixels, the ray through a pixel, and turning toward a point. World units, +Z up; yaw
// in degrees, pitch and field of view in radians.
#include "cs2-render/gpu/math.h"

#include <optional>
#include <utility>

namespace render {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

struct Camera {
    float width = 1;
    float height = 1;
    Vec3 eye;
    float yaw = 0;   // degrees, from +X toward +Y
    float pitch = 0; // radians, positive looking up
    float fov_y = 1; // radians

    Vec3 forward() const;
    Mat4 view() const;
    Mat4 view_proj() const;
    // Pixels from the top-left, y down; nothing for a point behind or about at the eye plane.
    std::optional<std::pair<float, float>> world_to_screen(Vec3 point) const;
    // The ray through pixel (x, y); the viewport must not be empty.
    Ray screen_ray(float x, float y) const;
    void look_at(Vec3 target);
};

// The reversed infinite perspective: depth = near / view distance (1 on the near plane, toward 0 far away).
Mat4 reversed_infinite_perspective(float fov_y, float aspect, float near_plane);

} // namespace render
