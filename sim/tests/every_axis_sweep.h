#pragma once
// The box sweep as first written, to hold the hierarchy's sweep to: every separating axis of a triangle worked out
// before any is tried, the hierarchy searched in the same order, and a collision world over it. A compile over this
// world and over the hierarchy's own gives the same motion to the bit.
#include "sim/bvh/bvh.h"

#include "arena-format/movement/step.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace sim_test {

using sim::bvh::Vec3d;

// The separating-axis test as first written: all thirteen axes worked out before any is tried. The sweep answers
// exactly as this does, to the bit, whichever axis rules a case out first.
inline sim::bvh::Contact every_axis_sweep(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& c0, const Vec3d& h,
                                   const Vec3d& d)
{
    const auto sub = [](const Vec3d& l, const Vec3d& r) { return Vec3d{l[0] - r[0], l[1] - r[1], l[2] - r[2]}; };
    const auto dot = [](const Vec3d& l, const Vec3d& r) { return l[0] * r[0] + l[1] * r[1] + l[2] * r[2]; };
    const auto cross = [](const Vec3d& l, const Vec3d& r) {
        return Vec3d{l[1] * r[2] - l[2] * r[1], l[2] * r[0] - l[0] * r[2], l[0] * r[1] - l[1] * r[0]};
    };
    sim::bvh::Contact clear;
    Vec3d edges[3] = {sub(b, a), sub(c, b), sub(a, c)};
    double longest = std::max({dot(edges[0], edges[0]), dot(edges[1], edges[1]), dot(edges[2], edges[2])});
    Vec3d n = cross(edges[0], edges[1]);
    if (dot(n, n) <= 1e-18 * longest * longest)
        return clear;
    std::vector<Vec3d> axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, n};
    for (int box_axis = 0; box_axis < 3; ++box_axis) {
        Vec3d unit{0, 0, 0};
        unit[box_axis] = 1;
        for (const Vec3d& edge : edges) {
            Vec3d axis = cross(unit, edge);
            if (dot(axis, axis) > 1e-12 * dot(edge, edge))
                axes.push_back(axis);
        }
    }
    double enter_at = -std::numeric_limits<double>::infinity();
    double exit_at = std::numeric_limits<double>::infinity();
    Vec3d entry_normal{0, 0, 0};
    for (const Vec3d& axis : axes) {
        double length = std::sqrt(dot(axis, axis));
        Vec3d k{axis[0] / length, axis[1] / length, axis[2] / length};
        double pa = dot(a, k), pb = dot(b, k), pc = dot(c, k);
        double tmin = std::min({pa, pb, pc});
        double tmax = std::max({pa, pb, pc});
        double r = std::fabs(k[0]) * h[0] + std::fabs(k[1]) * h[1] + std::fabs(k[2]) * h[2];
        double centre = dot(c0, k);
        double speed = dot(d, k);
        double lo = tmin - r - centre;
        double hi = tmax + r - centre;
        if (std::fabs(speed) < 1e-12) {
            if (lo < 0 && hi > 0)
                continue;
            return clear;
        }
        double enter = speed > 0 ? lo / speed : hi / speed;
        double exit = speed > 0 ? hi / speed : lo / speed;
        if (enter > enter_at) {
            enter_at = enter;
            entry_normal = speed > 0 ? Vec3d{-k[0], -k[1], -k[2]} : k;
        }
        exit_at = std::min(exit_at, exit);
        if (exit_at <= 0 || enter_at > 1 || enter_at >= exit_at)
            return clear;
    }
    if (enter_at >= 0)
        return {enter_at, entry_normal, sim::bvh::ContactKind::Touch};
    if (entry_normal == Vec3d{0, 0, 0}) {
        double r = 1.0 / std::sqrt(dot(d, d));
        if (std::isfinite(r) && r > 0)
            entry_normal = {-d[0] * r, -d[1] * r, -d[2] * r};
    }
    if (exit_at > 1)
        return {0, entry_normal, sim::bvh::ContactKind::StartSolid};
    return clear;
}

// The hierarchy's search with that sweep: the nodes in the same order, the nearest touch kept, the first box
// found stuck at once.
inline sim::bvh::Contact every_axis_search(const sim::bvh::Bvh& bvh, const Vec3d& c0, const Vec3d& h, const Vec3d& d)
{
    sim::bvh::Contact touch;
    const auto& triangles = bvh.triangles();
    if (triangles.empty())
        return touch;
    const auto& nodes = bvh.nodes();
    const Vec3d inverse{1.0 / d[0], 1.0 / d[1], 1.0 / d[2]};
    double best = 1.0;
    const auto met = [&](const sim::bvh::Node& node) {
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
            near = std::max(near, std::min(t1, t2));
            far = std::min(far, std::max(t1, t2));
        }
        return !(near > far);
    };
    const auto widen = [](const sim::bvh::Vec3& v) { return Vec3d{v[0], v[1], v[2]}; };
    std::vector<std::uint32_t> stack{0};
    while (!stack.empty()) {
        const sim::bvh::Node& node = nodes[stack.back()];
        stack.pop_back();
        if (!met(node))
            continue;
        if (node.count == 0) {
            stack.push_back(node.index);
            stack.push_back(node.index + 1);
            continue;
        }
        for (std::uint32_t i = node.index; i < node.index + node.count; ++i) {
            const auto& tri = triangles[i];
            auto contact = every_axis_sweep(widen(tri.a), widen(tri.b), widen(tri.c), c0, h, d);
            if (contact.kind == sim::bvh::ContactKind::StartSolid)
                return contact;
            if (contact.kind == sim::bvh::ContactKind::Touch
                && (touch.kind != sim::bvh::ContactKind::Touch || contact.t < best)) {
                touch = contact;
                best = contact.t;
            }
        }
    }
    return touch;
}

// The movement code's trace over a hierarchy without its extra one, by every_axis_search.
inline arena::movement::TraceHit every_axis_trace(
    const void* data, const arena::movement::HullBox& box, const arena::V3& start, const arena::V3& end)
{
    const auto& bvh = *static_cast<const sim::bvh::Bvh*>(data);
    Vec3d h{};
    Vec3d c0{};
    const Vec3d low{box.mins.x, box.mins.y, box.mins.z};
    const Vec3d high{box.maxs.x, box.maxs.y, box.maxs.z};
    const Vec3d from{start.x, start.y, start.z};
    for (int k = 0; k < 3; ++k) {
        h[k] = (high[k] - low[k]) * 0.5;
        c0[k] = from[k] + (low[k] + high[k]) * 0.5;
    }
    const Vec3d d{end.x - start.x, end.y - start.y, end.z - start.z};
    const auto found = every_axis_search(bvh, c0, h, d);
    if (found.kind == sim::bvh::ContactKind::Clear)
        return {1.0, end, {0, 0, 0}, false};
    return arena::movement::plane_hit(start, end, found.t, {found.normal[0], found.normal[1], found.normal[2]},
        found.kind == sim::bvh::ContactKind::StartSolid);
}

// Borrows the hierarchy, which must have no extra one.
inline arena::movement::World every_axis_world(const sim::bvh::Bvh& bvh)
{
    return {&bvh, &every_axis_trace};
}

} // namespace sim_test
