#include "sim/bvh/bvh.h"

#include "arena-format/movement/step.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim::bvh {
namespace {

constexpr int stack_size = 64;

Vec3d sub(const Vec3d& l, const Vec3d& r) { return {l[0] - r[0], l[1] - r[1], l[2] - r[2]}; }
double dot(const Vec3d& l, const Vec3d& r) { return l[0] * r[0] + l[1] * r[1] + l[2] * r[2]; }
Vec3d cross(const Vec3d& l, const Vec3d& r)
{
    return {l[1] * r[2] - l[2] * r[1], l[2] * r[0] - l[0] * r[2], l[0] * r[1] - l[1] * r[0]};
}
Vec3d widen(const Vec3& v) { return {v[0], v[1], v[2]}; }

bool node_met(const Node& node, const Vec3d& c0, const Vec3d& h, const Vec3d& d, const Vec3d& inverse,
              double best)
{
    double near = 0.0;
    double far = best;
    for (int k = 0; k < 3; ++k) {
        double lo = static_cast<double>(node.min[k]) - h[k];
        double hi = static_cast<double>(node.max[k]) + h[k];
        if (std::fabs(d[k]) < 1e-12) {
            if (c0[k] < lo || c0[k] > hi)
                return false;
            continue;
        }
        double t1 = (lo - c0[k]) * inverse[k];
        double t2 = (hi - c0[k]) * inverse[k];
        double enter = std::min(t1, t2);
        double leave = std::max(t1, t2);
        if (enter > near)
            near = enter;
        if (leave < far)
            far = leave;
    }
    return !(near > far);
}

Contact search(const Bvh& bvh, const Vec3d& c0, const Vec3d& h, const Vec3d& d)
{
    Contact touch;
    const auto& triangles = bvh.triangles();
    if (triangles.empty())
        return touch;
    const auto& nodes = bvh.nodes();
    Vec3d inverse{1.0 / d[0], 1.0 / d[1], 1.0 / d[2]};
    double best = 1.0;
    std::uint32_t stack[stack_size];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        if (!node_met(node, c0, h, d, inverse, best))
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.index; i < node.index + node.count; ++i) {
                const Triangle& tri = triangles[i];
                Contact contact = sweep_triangle(widen(tri.a), widen(tri.b), widen(tri.c), c0, h, d);
                if (contact.kind == ContactKind::StartSolid)
                    return contact;
                if (contact.kind == ContactKind::Touch && (touch.kind != ContactKind::Touch || contact.t < best)) {
                    touch = contact;
                    best = contact.t;
                }
            }
            continue;
        }
        if (top == stack_size - 1)
            continue;
        stack[top++] = node.index;
        stack[top++] = node.index + 1;
    }
    return touch;
}

} // namespace

namespace {

// The separating-axis test one axis at a time: each axis narrows the part of the motion in which the box and the
// triangle overlap along it, and the deepest entry names the normal.
class AxisSweep {
public:
    AxisSweep(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& c0, const Vec3d& h, const Vec3d& d)
        : a_(a), b_(b), c_(c), c0_(c0), h_(h), d_(d)
    {
    }

    // False once the box and the triangle are found apart along `axis` (or over the whole motion). Inlined, so that
    // for the box's own axes the divisions by one and the products with one fold away.
    [[gnu::always_inline]] bool narrow(const Vec3d& axis)
    {
        double length = std::sqrt(dot(axis, axis));
        Vec3d k{axis[0] / length, axis[1] / length, axis[2] / length};
        double pa = dot(a_, k);
        double pb = dot(b_, k);
        double pc = dot(c_, k);
        double tmin = std::min({pa, pb, pc});
        double tmax = std::max({pa, pb, pc});
        double r = std::fabs(k[0]) * h_[0] + std::fabs(k[1]) * h_[1] + std::fabs(k[2]) * h_[2];
        double centre = dot(c0_, k);
        double speed = dot(d_, k);
        double lo = tmin - r - centre;
        double hi = tmax + r - centre;
        if (std::fabs(speed) < 1e-12)
            return lo < 0 && hi > 0;
        double enter = 0;
        double exit = 0;
        if (speed > 0) {
            enter = lo / speed;
            exit = hi / speed;
            if (enter > enter_at_) {
                enter_at_ = enter;
                entry_normal_ = {-k[0], -k[1], -k[2]};
            }
        } else {
            enter = hi / speed;
            exit = lo / speed;
            if (enter > enter_at_) {
                enter_at_ = enter;
                entry_normal_ = k;
            }
        }
        exit_at_ = std::min(exit_at_, exit);
        return !(exit_at_ <= 0 || enter_at_ > 1 || enter_at_ >= exit_at_);
    }

    Contact contact() const
    {
        if (enter_at_ >= 0)
            return Contact{enter_at_, entry_normal_, ContactKind::Touch};
        Vec3d normal = entry_normal_;
        if (normal == Vec3d{0, 0, 0}) {
            double r = 1.0 / std::sqrt(dot(d_, d_));
            if (std::isfinite(r) && r > 0)
                normal = {-d_[0] * r, -d_[1] * r, -d_[2] * r};
        }
        if (exit_at_ > 1)
            return Contact{0, normal, ContactKind::StartSolid};
        return Contact{};
    }

private:
    const Vec3d& a_;
    const Vec3d& b_;
    const Vec3d& c_;
    const Vec3d& c0_;
    const Vec3d& h_;
    const Vec3d& d_;
    double enter_at_ = -std::numeric_limits<double>::infinity();
    double exit_at_ = std::numeric_limits<double>::infinity();
    Vec3d entry_normal_{0, 0, 0};
};

} // namespace

Contact sweep_triangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& c0, const Vec3d& h,
                       const Vec3d& d)
{
    // The box's own axes first: they need nothing worked out of the triangle, and most triangles a search reaches
    // lie apart from the box along one of them. The axes keep their order, so the deepest entry (and so the normal
    // of a tie) is the one it always was.
    AxisSweep sweep(a, b, c, c0, h, d);
    for (const Vec3d& unit : {Vec3d{1, 0, 0}, Vec3d{0, 1, 0}, Vec3d{0, 0, 1}})
        if (!sweep.narrow(unit))
            return Contact{};

    Vec3d edges[3] = {sub(b, a), sub(c, b), sub(a, c)};
    double longest = std::max({dot(edges[0], edges[0]), dot(edges[1], edges[1]), dot(edges[2], edges[2])});
    Vec3d n = cross(edges[0], edges[1]);
    if (dot(n, n) <= 1e-18 * longest * longest)
        return Contact{};
    if (!sweep.narrow(n))
        return Contact{};
    for (int box_axis = 0; box_axis < 3; ++box_axis) {
        Vec3d unit{0, 0, 0};
        unit[box_axis] = 1;
        for (const Vec3d& edge : edges) {
            Vec3d axis = cross(unit, edge);
            if (dot(axis, axis) > 1e-12 * dot(edge, edge) && !sweep.narrow(axis))
                return Contact{};
        }
    }
    return sweep.contact();
}

Sweep Bvh::sweep_box(const Vec3d& box_min, const Vec3d& box_max, const Vec3d& start, const Vec3d& end) const
{
    Vec3d h{};
    Vec3d c0{};
    for (int k = 0; k < 3; ++k) {
        h[k] = (box_max[k] - box_min[k]) * 0.5;
        c0[k] = start[k] + (box_min[k] + box_max[k]) * 0.5;
    }
    Vec3d d = sub(end, start);

    Contact found = search(*this, c0, h, d);
    if (found.kind != ContactKind::StartSolid && extra_) {
        Contact other = search(*extra_, c0, h, d);
        if (other.kind == ContactKind::StartSolid ||
            (other.kind == ContactKind::Touch && (found.kind != ContactKind::Touch || other.t < found.t)))
            found = other;
    }

    if (found.kind == ContactKind::Clear)
        return Sweep{1.0, end, {0, 0, 0}, false};
    // The movement code's rule for a hit on a plane: the box stops 1/32 unit short of it along its normal.
    const auto v3 = [](const Vec3d& v) { return arena::V3{v[0], v[1], v[2]}; };
    const arena::movement::TraceHit hit = arena::movement::plane_hit(
        v3(start), v3(end), found.t, v3(found.normal), found.kind == ContactKind::StartSolid);
    return Sweep{hit.fraction, {hit.end_position.x, hit.end_position.y, hit.end_position.z},
                 {hit.normal.x, hit.normal.y, hit.normal.z}, hit.started_in_solid};
}

} // namespace sim::bvh
