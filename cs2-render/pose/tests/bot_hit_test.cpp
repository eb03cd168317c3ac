#include "cs2-render/pose/bot_hit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using render::Vec3;

// A bot standing or crouching at the origin, met by rays around its body: the capsule's sides lie 18 units from
// the axis, its ends 18 units beyond the axis ends (16 above the feet; 68 standing, 50 crouched).
TEST(BotHit, TheCapsuleAroundTheBodyAxis)
{
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        bool crouched;
        // The distance along the ray, or none for a miss.
        std::optional<float> distance;
    };
    const Case cases[] = {
        { "ThroughTheChest", { -100, 0, 40 }, { 1, 0, 0 }, false, 100.0f },
        { "SeventeenBesideAtSixty", { -100, 17, 60 }, { 1, 0, 0 }, false, 100.0f },
        { "NineteenBeside", { -100, 19, 40 }, { 1, 0, 0 }, false, std::nullopt },
        // Above the axis' top end (68) the nearest point is that end: 20.8 units from a ray 17 aside at 80.
        { "SeventeenBesideAtEighty", { -100, 17, 80 }, { 1, 0, 0 }, false, std::nullopt },
        { "OverTheHeadAtEightyFive", { -100, 0, 85 }, { 1, 0, 0 }, false, 100.0f },
        { "OverTheHeadAtEightySeven", { -100, 0, 87 }, { 1, 0, 0 }, false, std::nullopt },
        { "CrouchedHeadAtSixtySeven", { -100, 0, 67 }, { 1, 0, 0 }, true, 100.0f },
        { "OverACrouchedHeadAtSixtyNine", { -100, 0, 69 }, { 1, 0, 0 }, true, std::nullopt },
        { "OverACrouchedHeadAtSeventy", { -100, 0, 70 }, { 1, 0, 0 }, true, std::nullopt },
        { "StandingAtSeventy", { -100, 0, 70 }, { 1, 0, 0 }, false, 100.0f },
        // Below the bottom end at 16: the capsule reaches 2 units under the feet.
        { "UnderTheFeetByOne", { -100, 0, -1 }, { 1, 0, 0 }, false, 100.0f },
        { "UnderTheFeetByThree", { -100, 0, -3 }, { 1, 0, 0 }, false, std::nullopt },
        // Straight down the axis: met where the ray reaches the top end.
        { "FromAbove", { 0, 0, 200 }, { 0, 0, -1 }, false, 132.0f },
        { "FromAboveCrouched", { 0, 0, 200 }, { 0, 0, -1 }, true, 150.0f },
        { "FromAboveSeventeenAside", { 17, 0, 200 }, { 0, 0, -1 }, false, 132.0f },
        { "FromAboveNineteenAside", { 19, 0, 200 }, { 0, 0, -1 }, false, std::nullopt },
        { "FromBelow", { 0, 0, -100 }, { 0, 0, 1 }, false, 116.0f },
        // Slanted down through the chest: the nearest point of the ray to the axis.
        { "Slanted", { -100, 0, 140 }, { 0.70710678f, 0, -0.70710678f }, false, 141.42136f },
        { "Behind", { 100, 0, 40 }, { 1, 0, 0 }, false, std::nullopt },
        { "FromWithin", { 5, 0, 40 }, { 1, 0, 0 }, false, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto distance = render::pose::ray_hits_bot(c.origin, c.direction, { 0, 0, 0 }, c.crouched);
        ASSERT_EQ(distance.has_value(), c.distance.has_value());
        if (distance) {
            EXPECT_NEAR(*distance, *c.distance, 1e-3);
        }
    }
}

// The capsule stands on the bot's feet wherever they are.
TEST(BotHit, FollowsTheFeet)
{
    const Vec3 feet { 500, -300, 64 };
    EXPECT_TRUE(render::pose::ray_hits_bot({ 400, -300, 64 + 40 }, { 1, 0, 0 }, feet, false));
    EXPECT_FALSE(render::pose::ray_hits_bot({ 400, -300, 40 }, { 1, 0, 0 }, feet, false));
    EXPECT_FALSE(render::pose::ray_hits_bot({ 400, -300 + 20, 64 + 40 }, { 1, 0, 0 }, feet, false));
}

} // namespace
