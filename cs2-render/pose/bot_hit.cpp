#include "cs2-render/pose/bot_hit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The body axis above the feet and the body's radius around it.
constexpr double axis_bottom = 16;
constexpr double standing_top = 68;
constexpr double crouched_top = 50;
constexpr double body_radius = 18;

using D3 = std::array<double, 3>;

D3 widened(render::Vec3 v) { return {v.x, v.y, v.z}; }

double inner(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

D3 point_on(const D3& from, const D3& step, double t)
{
    return {from[0] + step[0] * t, from[1] + step[1] * t, from[2] + step[2] * t};
}

D3 difference(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

} // namespace

std::optional<float> render::pose::ray_hits_bot(Vec3 origin, Vec3 direction, Vec3 feet, bool crouched)
{
    // In doubles: a ray from far away along a nearly upright line leaves little of a float's precision.
    const D3 o = widened(origin), d = widened(direction);
    const D3 a = {feet.x, feet.y, feet.z + axis_bottom};
    const D3 s_axis = {0, 0, (crouched ? crouched_top : standing_top) - axis_bottom};
    const D3 w = difference(o, a);
    const double r = inner(s_axis, s_axis), k = inner(s_axis, d);
    const double denominator = r - k * k;
    // The closest approach of the ray (s >= 0) to the axis line; a ray along the axis takes its origin.
    double s = std::abs(denominator) < 1e-6 ? 0 : (inner(s_axis, w) * k - inner(w, d) * r) / denominator;
    s = std::max(s, 0.0);
    const double u = std::clamp(inner(difference(point_on(o, d, s), a), s_axis) / r, 0.0, 1.0);
    const D3 on_axis = point_on(a, s_axis, u);
    // The axis point found, the ray's point nearest to it.
    s = std::max(inner(difference(on_axis, o), d), 0.0);
    const D3 gap = difference(point_on(o, d, s), on_axis);
    if (std::sqrt(inner(gap, gap)) > body_radius)
        return std::nullopt;
    return static_cast<float>(s);
}
