// The muzzle of a posed first-person weapon: its tip along the view and the side point of the barrel's middle.
#include "cs2-render/helper/process/scene/muzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace render::scene;
using render::Mat4;
using render::Vec3;

render::Camera looking(float yaw, float pitch)
{
    render::Camera c;
    c.yaw = yaw;
    c.pitch = pitch;
    return c;
}

Mat4 moved(float x, float y, float z)
{
    Mat4 m = Mat4::identity();
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

void expect_near(Vec3 a, Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Muzzle, TheTipAlongTheViewAndTheSideOfTheMiddle)
{
    // A barrel along +X from 10 to 20, the camera at the origin looking along +X; bone 1 lifts by 5.
    const std::vector<Mat4> palette = {Mat4::identity(), moved(0, 0, 5)};
    const std::vector<WeaponPoint> points = {
        {0, {10, 0, 0}}, {0, {15, 2, 0}},   {0, {15, -2, 0}}, {0, {15.4f, -2, 1}}, // the middle slice
        {0, {19.6f, 1, 0}}, {1, {20, -1, -5}},                                   // the tip, within 0.5
        {0, {19.5f, 0, 0}},                                                       // 0.5 behind: not the tip
        {7, {100, 0, 0}},                                                         // a bone outside the palette
    };
    auto muzzle = find_muzzle(points, palette, looking(0, 0));
    ASSERT_TRUE(muzzle);
    expect_near(muzzle->tip, {19.8f, 0, 0});
    // Looking along +X the right is -Y; of the two points at y = -2 the later wins.
    expect_near(muzzle->side, {15.4f, -2, 1});
}

TEST(Muzzle, AFlatWeaponAndTheEdges)
{
    // Every point as far along the view: all are the tip and all are in the middle slice.
    const std::vector<Mat4> palette = {Mat4::identity()};
    const std::vector<WeaponPoint> flat = {{0, {10, 4, 0}}, {0, {10, -4, 2}}, {0, {10, 0, 4}}};
    auto muzzle = find_muzzle(flat, palette, looking(0, 0));
    ASSERT_TRUE(muzzle);
    expect_near(muzzle->tip, {10, 0, 2});
    expect_near(muzzle->side, {10, -4, 2});

    // Turned to yaw 90 the right is +X.
    auto turned = find_muzzle(std::vector<WeaponPoint>{{0, {3, 10, 0}}, {0, {-3, 10, 0}}}, palette, looking(90, 0));
    ASSERT_TRUE(turned);
    expect_near(turned->side, {3, 10, 0});

    // A point exactly 1.5 from the middle is outside the slice: the tip stands in for the side.
    auto edge = find_muzzle(std::vector<WeaponPoint>{{0, {0, 5, 0}}, {0, {3, -5, 0}}}, palette, looking(0, 0));
    ASSERT_TRUE(edge);
    expect_near(edge->tip, {3, -5, 0});
    expect_near(edge->side, {3, -5, 0});

    EXPECT_FALSE(find_muzzle({}, palette, looking(0, 0)));
    EXPECT_FALSE(find_muzzle(flat, {}, looking(0, 0))) << "no bone to place them";
    const float nan = std::nanf("");
    EXPECT_FALSE(find_muzzle(std::vector<WeaponPoint>{{0, {nan, 0, 0}}}, palette, looking(0, 0)));
}

} // namespace
