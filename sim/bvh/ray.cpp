/*
 * Walks the node tree with a fixed stack of node indices to answer ray, line-of-sight and box
 * questions. A ray search carries the nearest distance found so far into its box tests, so farther
 * subtrees drop out. cast_ray searches this hierarchy first and then the extra one under the limit
 * the first search left; line_clear casts along the whole segment, so its t is a fraction of that
 * segment.
 */
#include "sim/bvh/bvh.h"

#include <algorithm>
#include <cmath>

namespace sim::bvh {
namespace {

constexpr int stack_size = 64;
// In multiples of the direction's length, like every t here; it keeps a ray that starts on a
// surface from hitting it at once.
constexpr float min_t = 1e-6f;

Vec3 sub(const Vec3& l, const Vec3& r) { return {l[0] - r[0], l[1] - r[1], l[2] - r[2]}; }
float dot(const Vec3& l, const Vec3& r) { return l[0] * r[0] + l[1] * r[1] + l[2] * r[2]; }
Vec3 cross(const Vec3& l, const Vec3& r)
{
    return {l[1] * r[2] - l[2] * r[1], l[2] * r[0] - l[0] * r[2], l[0] * r[1] - l[1] * r[0]};
}

// Both faces count; a degenerate triangle or a ray in its plane never hits.
std::optional<float> ray_triangle(const Vec3& origin, const Vec3& direction, const Triangle& tri)
{
    Vec3 e1 = sub(tri.b, tri.a);
    Vec3 e2 = sub(tri.c, tri.a);
    Vec3 p = cross(direction, e2);
    float det = dot(e1, p);
    if (std::fabs(det) < 1e-12f)
        return std::nullopt;
    float inv = 1.0f / det;
    Vec3 s = sub(origin, tri.a);
    float u = dot(s, p) * inv;
    // u and v are the weights of corners b and c; the hit lies inside the triangle when neither is
    // negative and their sum is at most 1.
    if (u < 0.0f || u > 1.0f)
        return std::nullopt;
    Vec3 q = cross(s, e1);
    float v = dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return std::nullopt;
    float t = dot(e2, q) * inv;
    // The negated comparison also turns away a NaN.
    if (!(t > min_t))
        return std::nullopt;
    return t;
}

struct Span {
    float near;
    float far;
    bool met() const { return !(far < near); }
};

// Each pair of planes gives an entry and an exit, and the box is met between the latest entry and
// the earliest exit. With x from 10 to 20, origin 0 and direction 2, t1 is 5 and t2 is 10.
// Clamping to 0 and best drops boxes behind the origin or beyond the nearest hit.
Span slab(const Node& node, const Vec3& origin, const Vec3& inverse, float best)
{
    float near = 0.0f;
    float far = best;
    float lo = -INFINITY;
    float hi = INFINITY;
    for (int k = 0; k < 3; ++k) {
        float t1 = (node.min[k] - origin[k]) * inverse[k];
        float t2 = (node.max[k] - origin[k]) * inverse[k];
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    }
    near = std::max(lo, near);
    far = std::min(hi, far);
    return {near, far};
}

struct Found {
    std::uint32_t triangle;
    float t;
};

std::optional<Found> nearest(const std::vector<Node>& nodes, const std::vector<Triangle>& triangles,
                             const Vec3& origin, const Vec3& direction, float best)
{
    // An empty hierarchy's single node has count 0, so the walk would take it for an inner node
    // and read a child that does not exist.
    if (triangles.empty())
        return std::nullopt;
    Vec3 inverse{1.0f / direction[0], 1.0f / direction[1], 1.0f / direction[2]};
    std::uint32_t stack[stack_size];
    int top = 0;
    stack[top++] = 0;
    std::optional<Found> found;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        // Tested again here because best may have shrunk since the node was pushed.
        if (!slab(node, origin, inverse, best).met())
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.index; i < node.index + node.count; ++i) {
                auto t = ray_triangle(origin, direction, triangles[i]);
                // Strictly nearer, so the first triangle found at a given distance is kept and one
                // at the limit itself does not count.
                if (t && *t < best) {
                    found = Found{i, *t};
                    best = *t;
                }
            }
            continue;
        }
        // Opening a node may push two children, which would overrun the 64 slots when 63 are
        // taken.
        if (top == stack_size - 1)
            continue;
        Span left = slab(nodes[node.index], origin, inverse, best);
        Span right = slab(nodes[node.index + 1], origin, inverse, best);
        if (left.met() && right.met()) {
            // The nearer child goes on last so that it is opened next; the left one wins a tie.
            if (right.near < left.near) {
                stack[top++] = node.index;
                stack[top++] = node.index + 1;
            } else {
                stack[top++] = node.index + 1;
                stack[top++] = node.index;
            }
        } else if (left.met()) {
            stack[top++] = node.index;
        } else if (right.met()) {
            stack[top++] = node.index + 1;
        }
    }
    return found;
}

Hit hit_at(const Triangle& tri, const Vec3& origin, const Vec3& direction, float t)
{
    Hit hit;
    hit.t = t;
    for (int k = 0; k < 3; ++k)
        hit.point[k] = origin[k] + direction[k] * t;
    Vec3 n = cross(sub(tri.b, tri.a), sub(tri.c, tri.a));
    float r = 1.0f / std::sqrt(dot(n, n));
    if (std::isfinite(r) && r > 0.0f)
        hit.normal = {n[0] * r, n[1] * r, n[2] * r};
    if (dot(direction, hit.normal) > 0.0f)
        hit.normal = {-hit.normal[0], -hit.normal[1], -hit.normal[2]};
    return hit;
}

} // namespace

std::optional<Hit> Bvh::cast_ray(const Vec3& origin, const Vec3& direction, float max_t) const
{
    float best = max_t;
    const Bvh* source = nullptr;
    std::optional<Found> found = nearest(nodes_, triangles_, origin, direction, best);
    if (found) {
        source = this;
        best = found->t;
    }
    if (extra_) {
        if (auto other = nearest(extra_->nodes_, extra_->triangles_, origin, direction, best)) {
            found = other;
            source = extra_.get();
        }
    }
    if (!found)
        return std::nullopt;
    return hit_at(source->triangles_[found->triangle], origin, direction, found->t);
}

bool Bvh::line_clear(const Vec3& from, const Vec3& to) const
{
    Vec3 d = sub(to, from);
    float dd = dot(d, d);
    if (dd < 1e-6f)
        return true;
    float length = std::sqrt(dd);
    // A segment of 100 units is tested up to 0.995, or 99.5 units; one of 10 units is capped at 1
    // % and tested up to 0.99.
    float max_t = 1.0f - std::min(0.5f / length, 0.01f);
    return !cast_ray(from, d, max_t).has_value();
}

namespace {

bool meets(const Node& node, const Vec3& low, const Vec3& high)
{
    for (int k = 0; k < 3; ++k)
        if (!(node.min[k] <= high[k] && low[k] <= node.max[k]))
            return false;
    return true;
}

bool leaf_meets_box(const std::vector<Node>& nodes, const std::vector<Triangle>& triangles, const Vec3& low,
                    const Vec3& high)
{
    if (triangles.empty())
        return false;
    std::uint32_t stack[stack_size];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        if (!meets(node, low, high))
            continue;
        // A tree deeper than the stack is answered as met rather than searched on.
        if (node.count > 0 || top >= stack_size - 2)
            return true;
        // The order does not matter, since the first leaf box met settles the answer.
        stack[top++] = node.index;
        stack[top++] = node.index + 1;
    }
    return false;
}

} // namespace

bool Bvh::may_meet_box(const Vec3& low, const Vec3& high) const
{
    return leaf_meets_box(nodes_, triangles_, low, high) || (extra_ && extra_->may_meet_box(low, high));
}

} // namespace sim::bvh
