/*
 * Turns indexed faces into triangles of unit vectors and splits triangles into four, with each new
 * point put back on the unit sphere. Each split pass takes the previous pass's output, so 20 faces
 * become 80, then 320.
 */
#include "cs2-render/helper/process/scene/faces.h"

#include <cmath>

namespace {

using render::faces::Point;

// The point must not be the origin, whose length of 0 would be divided by.
Point unit(Point p)
{
    const float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    return {p[0] / l, p[1] / l, p[2] / l};
}

// The sum needs no halving, as normalising removes the factor. Swapping a and b gives the
// identical point, so triangles sharing an edge meet without a crack.
Point middle(const Point& a, const Point& b)
{
    return unit({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
}

} // namespace

// Indices are not checked and must be below 12.
render::faces::Triangle render::faces::face_triangle(const Face& face, std::span<const Point, 12> vertices)
{
    return {unit(vertices[face[0]]), unit(vertices[face[1]]), unit(vertices[face[2]])};
}

std::vector<render::faces::Triangle> render::faces::face_triangles(std::span<const Face> faces,
                                                                   std::span<const Point, 12> vertices)
{
    std::vector<Triangle> out;
    out.reserve(faces.size());
    for (const Face& face : faces)
        out.push_back(face_triangle(face, vertices));
    return out;
}

std::array<render::faces::Triangle, 4> render::faces::split_triangle(const Triangle& t)
{
    const Point& a = t[0];
    const Point& b = t[1];
    const Point& c = t[2];
    const Point ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
    return {{{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}}};
}

std::vector<render::faces::Triangle> render::faces::split_triangles(std::span<const Triangle> triangles)
{
    std::vector<Triangle> out;
    out.reserve(triangles.size() * 4);
    for (const Triangle& t : triangles)
        for (const Triangle& child : split_triangle(t))
            out.push_back(child);
    return out;
}
