// The sphere mesh's steps: faces made unit triangles and triangles split into four on the unit sphere.
#include "cs2-render/helper/process/scene/faces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace render::faces;

// The sphere mesh is built in two steps, and the tests follow them: faces are looked up in a
// vertex table and scaled to unit corners, then each triangle is split into four whose new corners
// are pushed back out to radius 1. Small inputs pin exact corners and their order, and a 20-face
// solid checks counts, radius and winding over two rounds.
float norm(const Point& p)
{
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// The 20-face solid on 12 vertices (the golden rectangles), each face counter-clockwise seen from outside.
std::array<Point, 12> solid_vertices()
{
    // Each vertex lies sqrt(1 + g * g), about 1.902, from the centre, so unit corners later on
    // prove that the steps scaled them.
    const float g = (1 + std::sqrt(5.0f)) / 2;
    return {{{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
             {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}}};
}
const std::array<Face, 20> solid_faces = {{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}}};

TEST(SphereFaces, AFaceBecomesUnitCorners)
{
    std::array<Point, 12> doubled{};
    doubled[0] = {2, 0, 0};
    doubled[1] = {0, 2, 0};
    doubled[2] = {0, 0, 2};
    // The face names only corners 0 to 2; the rest are filled so that no vertex has zero length.
    for (auto& p : std::span(doubled).subspan(3))
        p = {0, 0, 2};
    // Exact equality holds because 2 / 2 is exactly 1.
    EXPECT_EQ(face_triangle({0, 1, 2}, doubled), (Triangle{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

TEST(SphereFaces, SplittingKeepsCornersOrderAndTheSphere)
{
    const auto four = split_triangle({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    // The midpoint of the first edge is (0.5, 0.5, 0), 0.7071 long; scaled to length 1 it becomes
    // (h, h, 0).
    const float h = 0.70710677f;
    const Point ab{h, h, 0}, bc{0, h, h}, ca{h, 0, h};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(four[0][1][k], ab[k], 1e-6);
    // Child k keeps the parent's corner k at its own index k, and the fourth child is the middle
    // one, made of the three midpoints.
    EXPECT_EQ(four[0][0], (Point{1, 0, 0}));
    EXPECT_EQ(four[1][1], (Point{0, 1, 0}));
    EXPECT_EQ(four[2][2], (Point{0, 0, 1}));
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(four[3][std::size_t(c)][std::size_t(k)], (std::array{ab, bc, ca})[std::size_t(c)][std::size_t(k)], 1e-6);

    const auto vertices = solid_vertices();
    const auto faces = face_triangles(solid_faces, vertices);
    const auto once = split_triangles(faces);
    ASSERT_EQ(once.size(), 80u);
    const auto twice = split_triangles(once);
    ASSERT_EQ(twice.size(), 320u);
    for (const auto& t : twice)
        for (const auto& p : t)
            EXPECT_NEAR(norm(p), 1, 1e-5);
    // Each child faces outward as its parent did: its normal points away from the centre.
    for (const auto& t : twice) {
        // The cross product of two edges points outward when the corners run counter-clockwise
        // seen from outside, so its dot product with a corner is positive.
        const Point u{t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
        const Point v{t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
        const Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        EXPECT_GT(n[0] * t[0][0] + n[1] * t[0][1] + n[2] * t[0][2], 0);
    }
    const auto first = split_triangle(faces[0]);
    EXPECT_EQ(std::vector(once.begin(), once.begin() + 4), std::vector(first.begin(), first.end()))
        << "the first face's children come first";
}

} // namespace
