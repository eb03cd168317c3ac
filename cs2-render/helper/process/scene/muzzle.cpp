/*
 * Finds the muzzle by measuring how far each posed weapon point lies along the view direction. A
 * first pass places the points and records the nearest and farthest distance; later passes average
 * the far end into the tip and pick a side point from the middle.
 */
#include "cs2-render/helper/process/scene/muzzle.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

std::optional<render::scene::MuzzlePoints> render::scene::find_muzzle(std::span<const WeaponPoint> points,
                                                                      std::span<const Mat4> palette,
                                                                      const Camera& camera)
{
    const float yaw = camera.yaw * float(std::numbers::pi / 180);
    // The yaw is converted from degrees, while the pitch is used as radians directly.
    const Vec3 d{std::cos(yaw) * std::cos(camera.pitch), std::sin(yaw) * std::cos(camera.pitch), std::sin(camera.pitch)};
    struct Measured {
        Vec3 p;
        float s = 0;
    };
    std::vector<Measured> placed;
    float far = -std::numeric_limits<float>::infinity(), near = std::numeric_limits<float>::infinity();
    for (const WeaponPoint& point : points) {
        if (point.bone >= palette.size())
            continue;
        const Vec4 w = palette[point.bone] * Vec4{point.position.x, point.position.y, point.position.z, 1};
        const Vec3 p{w.x, w.y, w.z};
        const float s = dot(p - camera.eye, d);
        placed.push_back({p, s});
        // A NaN distance must not reach the extremes. The point stays in the list, but the
        // comparisons below are false for it, so it is never picked.
        if (std::isnan(s))
            continue;
        far = std::max(far, s);
        near = std::min(near, s);
    }
    if (placed.empty() || !std::isfinite(far) || !std::isfinite(near))
        return std::nullopt;

    Vec3 sum;
    std::size_t tips = 0;
    for (const Measured& m : placed)
        if (m.s > far - 0.5f) {
            sum = sum + m.p;
            ++tips;
        }
    const Vec3 tip = sum * (1.0f / float(tips));

    Vec3 right{d.y, -d.x, 0};
    const float l = std::hypot(right.x, right.y);
    right = l > 0 ? Vec3{right.x / l, right.y / l, 0} : Vec3{1, 1, 0};
    // With the weapon between 10 and 40 the middle is 25, and points from 23.5 to 26.5 are
    // considered. If none lies there, the tip serves as the side too.
    const float mid = (far - near) * 0.5f + near;
    std::optional<Vec3> side;
    float best = -std::numeric_limits<float>::infinity();
    for (const Measured& m : placed)
        if (std::fabs(m.s - mid) < 1.5f && dot(m.p, right) >= best) {
            best = dot(m.p, right);
            side = m.p;
        }
    return MuzzlePoints{tip, side.value_or(tip)};
}
