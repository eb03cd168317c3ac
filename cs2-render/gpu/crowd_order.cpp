/*
 * Bounds a skinned model without skinning its vertices. bone_bounds runs over the mesh and gives
 * one bind-pose box per bone, posed_bounds moves those boxes by an instance's matrices and merges
 * them, and draw_order culls and sorts the instances by the result. Whenever a bound cannot be
 * proven, the functions return none, and draw_order keeps such an instance and puts it last.
 */
#include "cs2-render/gpu/crowd_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace render::gpu {

namespace {

// The comparison is exact, so a bottom row off by mere rounding already makes the instance
// unbounded, which costs speed but never hides it.
bool affine(const Mat4& m) { return m.at(3, 0) == 0 && m.at(3, 1) == 0 && m.at(3, 2) == 0 && m.at(3, 3) == 1; }

// The box around `box` moved by the affine `m`: its centre moved, its half extents spread over the turned axes.
Bounds moved(const Bounds& box, const Mat4& m)
{
    const float c[3] = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
    const float h[3] = {(box.max.x - box.min.x) / 2, (box.max.y - box.min.y) / 2, (box.max.z - box.min.z) / 2};
    float centre[3], half[3];
    for (int r = 0; r < 3; ++r) {
        centre[r] = m.at(r, 3);
        half[r] = 0;
        for (int k = 0; k < 3; ++k) {
            centre[r] += m.at(r, k) * c[k];
            // Absolute values make the half extents add up whatever the turn's direction: half
            // sizes 2 and 1 turned by 45 degrees about z reach 0.707 * 2 + 0.707 * 1 = 2.12 along
            // x.
            half[r] += std::abs(m.at(r, k)) * h[k];
        }
    }
    Bounds out;
    out.min = {centre[0] - half[0], centre[1] - half[1], centre[2] - half[2]};
    out.max = {centre[0] + half[0], centre[1] + half[1], centre[2] + half[2]};
    return out;
}

} // namespace

void Bounds::add(Vec3 p)
{
    // A NaN coordinate fails each comparison and leaves the box unchanged, so callers have to
    // reject it beforehand, as bone_bounds does.
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::add(const Bounds& other)
{
    // An empty box has min at 1e30 and max at -1e30; adding those corners would stretch this box
    // over everything.
    if (other.empty())
        return;
    add(other.min);
    add(other.max);
}

std::optional<std::vector<BoneBounds>> bone_bounds(std::span<const load::MapVertex> vertices,
                                                  std::span<const load::SkinVertex> skin, std::uint32_t bone_count)
{
    if (skin.size() < vertices.size())
        return std::nullopt;
    std::vector<Bounds> boxes(bone_count);
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const load::SkinVertex& s = skin[v];
        const Vec3 p{vertices[v].pos[0], vertices[v].pos[1], vertices[v].pos[2]};
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return std::nullopt;
        bool weighted = false;
        for (int k = 0; k < 4; ++k) {
            // The joint index of a zero weight is ignored, so unused slots may hold any value.
            if (s.weights[k] == 0)
                continue;
            if (s.joints[k] >= bone_count)
                return std::nullopt;
            // The vertex goes into the box of each bone that weighs on it, however lightly, since
            // the skinned position can lie anywhere between the places those bones move it to.
            boxes[s.joints[k]].add(p);
            weighted = true;
        }
        if (!weighted)
            return std::nullopt;
    }
    std::vector<BoneBounds> out;
    // Bones that move no vertex are dropped, so a list position is not a bone number;
    // BoneBounds::bone keeps the number.
    for (std::uint32_t b = 0; b < bone_count; ++b)
        if (!boxes[b].empty())
            out.push_back({b, boxes[b]});
    return out;
}

std::optional<Bounds> posed_bounds(std::span<const BoneBounds> bones_bounds, std::span<const Mat4> bones)
{
    // With no bone boxes this stays empty, and draw_order then leaves the instance out, unlike a
    // none result.
    Bounds out;
    for (const BoneBounds& bone : bones_bounds) {
        if (bone.bone >= bones.size() || !affine(bones[bone.bone]))
            return std::nullopt;
        out.add(moved(bone.box, bones[bone.bone]));
    }
    return out;
}

bool may_be_seen(const Bounds& box, const Mat4& view_proj)
{
    if (box.empty())
        return false;
    std::array<Vec4, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec4 p{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                     (i & 4) ? box.max.z : box.min.z, 1};
        corners[i] = view_proj * p;
    }
    // Inside the clip volume: -w <= x <= w, -w <= y <= w, 0 <= z <= w. Each is linear in the world point, so a box
    // whose corners all break the same one lies wholly outside.
    const auto beyond = [&](auto distance) {
        // All eight corners must fail the same plane; corners failing different planes prove
        // nothing. A NaN distance is not below 0, so such a box counts as seen.
        return std::all_of(corners.begin(), corners.end(), [&](const Vec4& c) { return distance(c) < 0; });
    };
    return !(beyond([](const Vec4& c) { return c.w - c.x; }) || beyond([](const Vec4& c) { return c.w + c.x; }) ||
             beyond([](const Vec4& c) { return c.w - c.y; }) || beyond([](const Vec4& c) { return c.w + c.y; }) ||
             beyond([](const Vec4& c) { return c.w - c.z; }) || beyond([](const Vec4& c) { return c.z; }));
}

std::vector<std::uint32_t> draw_order(std::span<const InstanceBox> instances, const Mat4& view_proj, Vec3 eye)
{
    // Unbounded instances could be anywhere, so they come after every bounded one.
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    std::vector<std::uint32_t> order;
    // Indexed by instance, not by place in the order, so the entries of culled instances are
    // simply never read.
    std::vector<float> distance(instances.size(), unbounded);
    order.reserve(instances.size());
    for (std::uint32_t i = 0; i < instances.size(); ++i) {
        const InstanceBox& box = instances[i];
        if (box && !may_be_seen(*box, view_proj))
            continue;
        if (box) {
            const Vec3 centre = (box->min + box->max) * 0.5f;
            const Vec3 d = centre - eye;
            const float squared = dot(d, d);
            // A non-finite box sorts as unbounded, which keeps the ordering strict.
            distance[i] = std::isfinite(squared) ? squared : unbounded;
        }
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return distance[a] < distance[b]; });
    return order;
}

} // namespace render::gpu
