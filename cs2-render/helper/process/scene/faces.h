#pragma once
// The two per-triangle steps of the helper's sphere mesh: a face of the 20-face solid made a triangle of unit
// vectors, and a triangle split into four with its edges' middles pushed out onto the unit sphere.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace render::faces {

using Point = std::array<float, 3>;
using Face = std::array<std::uint32_t, 3>;
using Triangle = std::array<Point, 3>;

// The face's three vertices, each divided by its length, in the face's order.
Triangle face_triangle(const Face& face, std::span<const Point, 12> vertices);
std::vector<Triangle> face_triangles(std::span<const Face> faces, std::span<const Point, 12> vertices);

// (A, AB, CA), (AB, B, BC), (CA, BC, C), (AB, BC, CA), the edge points normalised; each keeps its parent's facing.
std::array<Triangle, 4> split_triangle(const Triangle& triangle);
// Four children per parent, together and in the parents' order.
std::vector<Triangle> split_triangles(std::span<const Triangle> triangles);

} // namespace render::faces
