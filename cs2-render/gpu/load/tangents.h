#pragma once
// Packing a vertex's tangent frame into the 32-bit word the map's vertex shader reads.
#include "cs2-render/gpu/math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render::load {

// Appends one packed tangent per vertex of [first, first + count): x, y, z of the tangent made perpendicular to the
// normal (or built from the normal alone when that leaves nothing) as signed bytes, then 0x7f or 0x81 for the
// handedness against the bitangent. The range lies within the three arrays.
void pack_tangents(std::span<const Vec3> normals, std::span<const Vec3> tangents, std::span<const Vec3> bitangents,
                   std::size_t first, std::size_t count, std::vector<std::uint32_t>& out);

} // namespace render::load
