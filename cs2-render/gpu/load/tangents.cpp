/*
 * Builds one 32-bit tangent word per vertex by removing the normal's part from the tangent,
 * normalising the rest and packing it with a handedness byte.
 */
#include "cs2-render/gpu/load/tangents.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint32_t pack_component(float c)
{
    // NaN compares false both ways and stays NaN through the clamps; it packs as 0.
    float v = std::round(std::clamp(c, -1.0f, 1.0f) * 127.0f);
    v = std::clamp(v, -128.0f, 127.0f);
    const int i = std::isnan(v) ? 0 : static_cast<int>(v);
    // The mask keeps a negative value to its own byte: -1 becomes -127 and packs as 0x81.
    return static_cast<std::uint32_t>(i) & 0xffu;
}

} // namespace

void render::load::pack_tangents(std::span<const Vec3> normals, std::span<const Vec3> tangents,
                                 std::span<const Vec3> bitangents, std::size_t first, std::size_t count,
                                 std::vector<std::uint32_t>& out)
{
    out.reserve(out.size() + count);
    for (std::size_t i = first; i < first + count; ++i) {
        const Vec3 n = normals[i], t = tangents[i], b = bitangents[i];
        Vec3 tp = t - n * dot(n, t);
        // A tangent parallel to the normal gives an infinite r, so it is zeroed and rebuilt below.
        const float r = 1.0f / std::sqrt(dot(tp, tp));
        if (std::isfinite(r) && r > 0)
            tp = tp * r;
        else
            tp = {0, 0, 0};
        if (!(tp.x != 0 || tp.y != 0 || tp.z != 0)) {
            // Matching the sign of n.z keeps the divisor away from zero; normal (0, 0, 1) gives
            // tangent (0, 1, 0).
            const float s = std::isnan(n.z) ? n.z : (std::signbit(n.z) ? -1.0f : 1.0f);
            const float a = -1.0f / (n.z + s);
            tp = {n.x * n.y * a, s + n.y * n.y * a, -n.y};
        }
        const float w = dot(cross(n, tp), b);
        const std::uint32_t hand = w < 0 ? 0x81u : 0x7fu;
        out.push_back(pack_component(tp.x) | pack_component(tp.y) << 8 | pack_component(tp.z) << 16 | hand << 24);
    }
}
