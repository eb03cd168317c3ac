/*
 * Checks that the camera's screen rays and its projection undo each other, that depth runs
 * backwards without a far plane, and that turning toward a target sets the right angles. The
 * cameras share one eye away from the origin and one field of view, so a case varies just the
 * viewport and the angles. Yaw is in degrees, pitch and field of view in radians.
 */
#include "cs2-render/gpu/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using render::Camera;
using render::Vec3;

Camera camera(float width, float height, float yaw, float pitch)
{
    Camera c;
    c.width = width;
    c.height = height;
    c.eye = {100, -50, 64};
    c.yaw = yaw;
    c.pitch = pitch;
    c.fov_y = 1.2f;
    return c;
}

void expect_near(Vec3 a, Vec3 b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Camera, CentrePixelLooksForwardAndProjectsBack)
{
    struct Case {
        const char* name;
        float yaw, pitch;
    };
    const Case cases[] = {{"level east", 0, 0}, {"north up", 90, 0.4f}, {"south-west down", 225, -0.7f},
                          {"steep", 30, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera cam = camera(640, 360, c.yaw, c.pitch);
        auto ray = cam.screen_ray(320, 180);
        expect_near(ray.direction, cam.forward(), 1e-3f);
        // Tolerance 0: the ray has to start exactly at the eye, not on the near plane.
        expect_near(ray.origin, cam.eye, 0);
        // A point along a pixel's ray projects back onto that pixel.
        auto corner = cam.screen_ray(40, 300);
        auto back = cam.world_to_screen(corner.origin + corner.direction * 500);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->first, 40, 0.05f);
        EXPECT_NEAR(back->second, 300, 0.05f);
    }
}

TEST(Camera, DepthIsReversedAndInfinite)
{
    Camera cam = camera(400, 300, 0, 0);
    // With yaw and pitch 0 the view runs along +X, so `distance` is also the view depth. The
    // result is the near distance over it: 2 / 2 = 1 and 2 / 200 = 0.01.
    auto depth_at = [&](float distance) {
        auto clip = cam.view_proj() * render::Vec4{cam.eye.x + distance, cam.eye.y, cam.eye.z, 1};
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depth_at(2), 1.0f, 1e-6f);
    EXPECT_NEAR(depth_at(200), 0.01f, 1e-6f);
    EXPECT_GT(depth_at(1e7f), 0.0f);
}

TEST(Camera, PointsAtOrBehindTheEyeProjectToNothing)
{
    Camera cam = camera(400, 300, 0, 0);
    EXPECT_FALSE(cam.world_to_screen(cam.eye).has_value());
    EXPECT_FALSE(cam.world_to_screen(cam.eye - Vec3{10, 0, 0}).has_value());
    // This point is in front of the eye but far too close to project.
    EXPECT_FALSE(cam.world_to_screen(cam.eye + Vec3{0.04f, 0, 0}).has_value());
    auto ahead = cam.world_to_screen(cam.eye + Vec3{10, 0, 0});
    ASSERT_TRUE(ahead.has_value());
    EXPECT_NEAR(ahead->first, 200, 1e-3f);
    EXPECT_NEAR(ahead->second, 150, 1e-3f);
    // Up on screen is y toward 0; +Y in the world (left of an eastward view) is x toward 0.
    auto up_left = cam.world_to_screen(cam.eye + Vec3{10, 1, 1});
    ASSERT_TRUE(up_left.has_value());
    EXPECT_LT(up_left->first, 200);
    EXPECT_LT(up_left->second, 150);
}

TEST(Camera, ExtremeViewportsStayFinite)
{
    struct Case {
        const char* name;
        float width, height, aspect;
    };
    // Height 0 counts as 1; aspects below 0.01 are taken as 0.01.
    const Case cases[] = {{"zero height", 500, 0, 500}, {"wide", 1000, 1, 1000}, {"narrow", 1, 1000, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera cam = camera(c.width, c.height, 10, 0.2f);
        auto m = cam.view_proj();
        for (float v : m.m)
            EXPECT_TRUE(std::isfinite(v));
        // Finite values alone would not show which aspect was used, so the matrix is compared with
        // one built from the expected aspect: 1 / 1000 is 0.001 and has to act as 0.01.
        auto p = render::reversed_infinite_perspective(cam.fov_y, c.aspect, 2) * cam.view();
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(m.m[i], p.m[i]);
    }
}

TEST(Camera, LookAtTurnsTowardTheTarget)
{
    struct Case {
        const char* name;
        Vec3 offset;
        float yaw, pitch;
    };
    // Equal steps west and up give a pitch of 45 degrees, 0.785398 radians. Straight up would be
    // about 1.5708, but pitch stops at 1.55 either way.
    const Case cases[] = {
        {"north", {0, 10, 0}, 90, 0},
        {"west and up", {-10, 0, 10}, 180, 0.785398f},
        {"straight above", {0, 0, 50}, 0, 1.55f},
        {"straight below", {0, 0, -50}, 0, -1.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera cam = camera(100, 100, 0, 0);
        cam.look_at(cam.eye + c.offset);
        EXPECT_NEAR(cam.yaw, c.yaw, 1e-3f);
        EXPECT_NEAR(cam.pitch, c.pitch, 1e-5f);
    }
    // A target 0.0005 away gives no usable direction, so both angles must keep their values
    // exactly.
    Camera cam = camera(100, 100, 33, 0.3f);
    cam.look_at(cam.eye + Vec3{0.0005f, 0, 0});
    EXPECT_EQ(cam.yaw, 33);
    EXPECT_EQ(cam.pitch, 0.3f);
}

} // namespace
