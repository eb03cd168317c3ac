/*
 * Expands recipes, each a kind of peek with its end, aim and counts, into motions made of plain
 * steps, and checks the steps, the path and the reported issues. expand_recipe takes the bot's
 * start, the recipe and a world that may be null. Input it can't use comes back as an error text,
 * while a recipe it had to alter comes back as a motion with an issue attached. Two jump tests
 * need a world: one plays the finished motion on the movement model to see that plan and play
 * agree, the other puts a wall in the way. The last test covers straight_path, which lays points
 * along a line and can set them on a floor.
 */
#include "sim/recipes/recipes.h"

#include "sim/compile/results.h"
#include "sim/plan/simulate_motion.h"
#include "arena-format/movement/step.h"
#include "arena-format/tests/box_world.h"
#include "arena-format/v3_ops.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sim::recipes;
using sim::compile::BotStart;

// The default yaw of 30 looks along neither axis, so a swing toward +x or +y is not simply a run
// straight ahead. The Shoot mode is what the Shoulder test expects to find restored.
BotStart bot_at(double x, double y, double yaw = 30)
{
    BotStart start;
    start.weapon = "weapon_ak47";
    start.position = { x, y, 0 };
    start.yaw = yaw;
    start.on_sight = arena::OnSightMode::Shoot;
    return start;
}

// Leaving out the end gives a recipe without To, which the kinds that swing must refuse.
arena::Recipe recipe(RecipeKind kind, std::optional<arena::V3> to = std::nullopt)
{
    arena::Recipe r;
    r.kind = kind;
    r.to = to;
    return r;
}

// Lists the top level only: a repeat shows up as one Repeat, and the steps inside it are not
// compared.
std::vector<arena::StepKind> kinds(const arena::Motion& motion)
{
    std::vector<arena::StepKind> out;
    for (const auto& step : motion.steps)
        out.push_back(step.kind());
    return out;
}

using K = arena::StepKind;

TEST(Recipes, KindNamesMatchExactly)
{
    EXPECT_EQ(recipe_kind_from_name("JumpPeek"), RecipeKind::JumpPeek);
    EXPECT_EQ(recipe_kind_from_name("Sidestep"), RecipeKind::Sidestep);
    EXPECT_FALSE(recipe_kind_from_name("jumppeek"));
    EXPECT_FALSE(recipe_kind_from_name(" Wide"));
}

TEST(Recipes, EachKindsSteps)
{
    struct Case {
        RecipeKind kind;
        std::vector<K> steps;
        bool path;
    } cases[] = {
        { RecipeKind::Wide, { K::Look, K::OnSight, K::Move }, true },
        { RecipeKind::Jiggle, { K::Look, K::OnSight, K::Repeat, K::Move }, true },
        { RecipeKind::Shoulder, { K::Look, K::OnSight, K::OnSight, K::Repeat, K::OnSight, K::Move }, true },
        { RecipeKind::Wackamole, { K::Pose, K::Look, K::OnSight, K::Pose }, false },
        { RecipeKind::Turtle, { K::Pose, K::Look, K::OnSight, K::Move }, true },
        { RecipeKind::Hold, { K::Look, K::OnSight }, false },
        { RecipeKind::Sidestep, { K::Look, K::OnSight, K::Wait, K::Move, K::Back }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Every kind gets the same end, also those that stay in place, so Hold and Wackamole have
        // to ignore it and leave the path unset.
        auto out = expand_recipe(bot_at(0, 0), recipe(c.kind, arena::V3 { 100, 0, 0 }), nullptr);
        ASSERT_TRUE(out);
        EXPECT_EQ(kinds(out->motion), c.steps);
        EXPECT_EQ(out->motion.path.has_value(), c.path);
        EXPECT_EQ(out->motion.start_extra.has_value(), c.kind == RecipeKind::Wackamole);
        EXPECT_TRUE(out->issues.empty());
    }
    // The Shoulder bait ignores the player, then restores the bot's own mode.
    auto shoulder = expand_recipe(bot_at(0, 0), recipe(RecipeKind::Shoulder, arena::V3 { 100, 0, 0 }), nullptr);
    EXPECT_EQ(std::get<arena::OnSightMode>(shoulder->motion.steps[2].body), arena::OnSightMode::Ignore);
    EXPECT_EQ(std::get<arena::OnSightMode>(shoulder->motion.steps[4].body), arena::OnSightMode::Shoot);
}

TEST(Recipes, RepeatCountsAboveTheCapAreTheAuthorsProblem)
{
    for (auto kind : { RecipeKind::Jiggle, RecipeKind::Shoulder }) {
        auto r = recipe(kind, arena::V3 { 100, 0, 0 });
        r.count = arena::NumRange { 1e9, 1e9 };
        auto out = expand_recipe(bot_at(0, 0), r, nullptr);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->issues.size(), 1u);
        // The code is a C string, so its characters are compared here and not the pointers.
        EXPECT_STREQ(out->issues[0].code, "repeat_capped");
        EXPECT_EQ(out->issues[0].text, "its Count asks for up to 1000000000 peeks: it peeks at most 50 times");
        EXPECT_EQ(out->issues[0].at, sim::compile::IssueAt { sim::compile::Nowhere {} });
        // The upper end is held against the cap, and exactly 50 is still allowed.
        r.count = arena::NumRange { 10, 50 };
        EXPECT_TRUE(expand_recipe(bot_at(0, 0), r, nullptr)->issues.empty());
    }
}

TEST(Recipes, EndsBeyondAnyMapAreRefused)
{
    for (auto kind : { RecipeKind::Wide, RecipeKind::Jiggle, RecipeKind::JumpPeek, RecipeKind::Turtle,
             RecipeKind::Shoulder }) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto far = expand_recipe(bot_at(0, 0), recipe(kind, arena::V3 { 1e12, 0, 0 }), nullptr);
        ASSERT_FALSE(far);
        EXPECT_EQ(far.error(), "its end (To) is more than 65536 u away");
        // An infinite coordinate is refused like a far one, before any points could be laid toward
        // it.
        EXPECT_FALSE(expand_recipe(bot_at(0, 0), recipe(kind, arena::V3 { 0, INFINITY, 0 }), nullptr));
        if (kind != RecipeKind::JumpPeek) {
            // The distance is the straight line: 40000 along both axes is about 56569 u and
            // passes, although the two add up to 80000.
            EXPECT_TRUE(expand_recipe(bot_at(0, 0), recipe(kind, arena::V3 { 40000, 40000, 0 }), nullptr));
        }
    }
    auto side = recipe(RecipeKind::Sidestep);
    // The longer end of the range decides; the 16 u end alone would be fine.
    side.side = arena::NumRange { 16, 1e12 };
    auto wide_step = expand_recipe(bot_at(0, 0), side, nullptr);
    ASSERT_FALSE(wide_step);
    EXPECT_EQ(wide_step.error(), "its side step (Side) is more than 65536 u long");
}

TEST(Recipes, KindsThatSwingNeedAnEnd)
{
    for (auto kind : { RecipeKind::Wide, RecipeKind::Jiggle, RecipeKind::JumpPeek, RecipeKind::Turtle,
             RecipeKind::Shoulder }) {
        auto out = expand_recipe(bot_at(0, 0), recipe(kind), nullptr);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.error(), "its swing has no end (To)");
    }
    // These two kinds stay where they are, so they expand without an end.
    EXPECT_TRUE(expand_recipe(bot_at(0, 0), recipe(RecipeKind::Hold), nullptr));
    EXPECT_TRUE(expand_recipe(bot_at(0, 0), recipe(RecipeKind::Wackamole), nullptr));
}

TEST(Recipes, PathPointsEveryEightUnits)
{
    auto short_one = expand_recipe(bot_at(0, 0), recipe(RecipeKind::Wide, arena::V3 { 7.9, 0, 0 }), nullptr);
    EXPECT_EQ(short_one->motion.path->size(), 2u);
    auto longer = expand_recipe(bot_at(0, 0), recipe(RecipeKind::Wide, arena::V3 { 8.1, 0, 0 }), nullptr);
    EXPECT_EQ(longer->motion.path->size(), 3u);
    // The way is cut into equal parts of at most 8 u rather than into 8 u parts with a short rest:
    // 8.1 u makes two parts of 4.05 u and so three points.
    EXPECT_EQ((*longer->motion.path)[1], (std::array<double, 3> { 4.05, 0, 0 }));
}

TEST(Recipes, AimYaw)
{
    auto r = recipe(RecipeKind::Hold);
    // This point is about 0.7 u from the bot, too near to give a steady direction, so the bot's
    // own yaw of 30 is kept instead of 45.
    r.aim = arena::V3 { 0.5, 0.5, 0 };
    auto near = expand_recipe(bot_at(0, 0, 30), r, nullptr);
    EXPECT_EQ(std::get<arena::LookStep>(near->motion.steps[0].body).yaw, 30);
    r.aim = arena::V3 { 0, 100, 0 };
    auto far = expand_recipe(bot_at(0, 0, 30), r, nullptr);
    EXPECT_EQ(std::get<arena::LookStep>(far->motion.steps[0].body).yaw, 90);
    // The look step carries the aim point itself besides the yaw worked out from it.
    EXPECT_EQ(std::get<arena::LookStep>(far->motion.steps[0].body).at, r.aim);
}

TEST(Recipes, Sidestep)
{
    auto r = recipe(RecipeKind::Sidestep);
    // Both ends are negative, which at yaw 0 means toward -y, and the longer one comes second. The
    // path runs the full 48 u, and the shorter side becomes the least reach, 16 / 48 = 0.3333, so
    // the range comes out in rising order.
    r.side = arena::NumRange { -16, -48 };
    auto out = expand_recipe(bot_at(0, 0, 0), r, nullptr);
    ASSERT_TRUE(out);
    const auto& path = *out->motion.path;
    EXPECT_EQ(path.back(), (std::array<double, 3> { 0, -48, 0 }));
    const auto& move = std::get<arena::MoveStep>(out->motion.steps[3].body);
    EXPECT_EQ(move.until->reach, (arena::NumRange { 0.3333, 1 }));

    // A side step of no length must not divide by zero: the path ends where it starts and the
    // reach is fixed at 1.
    r.side = arena::NumRange { 0, 0 };
    out = expand_recipe(bot_at(0, 0, 0), r, nullptr);
    EXPECT_EQ(out->motion.path->back(), (std::array<double, 3> { 0, 0, 0 }));
    EXPECT_EQ(std::get<arena::MoveStep>(out->motion.steps[3].body).until->reach, (arena::NumRange { 1, 1 }));
}

TEST(Recipes, JumpPeekTooShortSwingsWide)
{
    auto out = expand_recipe(bot_at(0, 0), recipe(RecipeKind::JumpPeek, arena::V3 { 23.9, 0, 0 }), nullptr);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->issues.size(), 1u);
    EXPECT_STREQ(out->issues[0].code, "jump_short");
    EXPECT_EQ(out->issues[0].text, "its swing is under 24 u: it swings wide instead of jumping");
    // These are exactly the steps of a Wide recipe.
    EXPECT_EQ(kinds(out->motion), (std::vector<K> { K::Look, K::OnSight, K::Move }));
}

TEST(Recipes, JumpPeekOverFlatGroundJumps)
{
    auto out = expand_recipe(bot_at(0, 0), recipe(RecipeKind::JumpPeek, arena::V3 { 120, 0, 0 }), nullptr);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->issues.empty());
    // This has to stop the test on failure, since std::get on another kind of step would throw.
    ASSERT_EQ(out->motion.steps.back().kind(), K::Jump);
    const auto& jump = std::get<arena::JumpStep>(out->motion.steps.back().body);
    EXPECT_EQ(jump.to, (arena::V3 { 120, 0, 0 }));
    // The take-off lies strictly between start and end, so some run-up comes before the jump.
    EXPECT_GT(jump.from.x, 0);
    EXPECT_LT(jump.from.x, 120);
    // The jump step holds its own from and to, so the motion needs no path.
    EXPECT_FALSE(out->motion.path);
}

// Where the bot first comes down after leaving the ground when its motion is played on the movement model.
std::optional<arena::V3> played_landing(const BotStart& start, const arena::Motion& motion, const arena::movement::World& world)
{
    auto track = sim::plan::simulate_motion(weapon_profile(start.weapon), world, start.position, start.yaw, false,
        arena::V3 {}, motion, sim::plan::PlanOptions {});
    // A motion that can't be simulated counts as no landing, and the caller's assertion then
    // fails.
    if (!track)
        return std::nullopt;
    // The bot starts on the ground, so a grounded tick counts only after one in the air; without
    // this flag the first tick would be taken for the landing.
    bool flying = false;
    for (const auto& tick : track->ticks) {
        if (!tick.state.on_ground)
            flying = true;
        else if (flying)
            return tick.state.position;
    }
    return std::nullopt;
}

// The jump peek is planned the way its motion plays: the run-up driven along the way with the view held on the aim,
// the keys acting late. Played, the bot comes down on the recipe's end.
TEST(Recipes, AJumpPeekPlayedLandsOnItsEnd)
{
    struct Case {
        const char* name;
        arena::V3 to;
        std::optional<arena::V3> aim;
        bool crouch_jump;
    } cases[] = {
        { "AlongTheBotsYaw", { 250, 0, 0 }, std::nullopt, false },
        { "AimedAside", { 250, 0, 0 }, arena::V3 { 300, 400, 64 }, false },
        { "CrouchJumpAimedBack", { 0, 200, 0 }, arena::V3 { -300, 0, 64 }, true },
    };
    arena::movement::FlatFloor floor { 0 };
    const arena::movement::World world = floor.world();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = recipe(RecipeKind::JumpPeek, c.to);
        r.aim = c.aim;
        r.crouch_jump = c.crouch_jump;
        // The plan is made without a world and played on a floor at height 0, the height the bot
        // starts from.
        auto out = expand_recipe(bot_at(0, 0), r, nullptr);
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->issues.empty());
        ASSERT_EQ(out->motion.steps.back().kind(), K::Jump);
        auto landing = played_landing(bot_at(0, 0), out->motion, world);
        ASSERT_TRUE(landing);
        // The unit vector of the way splits the miss into a part along it and a part across it.
        // With the end at 0 200 0 it is (0, 1), so a miss of (3, 1) is 1 u along and 3 u across.
        const arena::V3 d = arena::V3 { c.to.x, c.to.y, 0 } * (1 / std::hypot(c.to.x, c.to.y));
        const arena::V3 off = *landing - c.to;
        // The miss along the way is held to 2 u, the one across it to 8 u.
        EXPECT_LE(std::abs(off.x * d.x + off.y * d.y), 2) << landing->x << " " << landing->y;
        EXPECT_LE(std::abs(-off.x * d.y + off.y * d.x), 8) << landing->x << " " << landing->y;
    }
}

// A wall across the way, too tall to jump: the peek swings wide and says why.
TEST(Recipes, AJumpPeekThatCannotLandSwingsWideAndSaysWhy)
{
    // The wall's near face is at x = 150, halfway to the end at 300, and it stretches 500 u to
    // both sides, so it covers the whole way.
    const arena::testing::BoxWorld map { 0, { arena::testing::SolidBox { { 150, -500, 0 }, { 170, 500, 200 } } } };
    const arena::movement::World world = map.world();
    auto out = expand_recipe(bot_at(0, 0), recipe(RecipeKind::JumpPeek, arena::V3 { 300, 0, 0 }), &world);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->issues.size(), 1u);
    EXPECT_STREQ(out->issues[0].code, "jump_no_room");
    // The reported 134 is 16 u before that face, because a position is the middle of the body and
    // not its edge.
    EXPECT_EQ(out->issues[0].text,
        "its jump peek can't land on its end from a run-up (the jump hits the map at 134 0 0): it swings wide instead");
    // The issue points at the end the recipe asked for, not at the spot where the jump hits the
    // map.
    EXPECT_EQ(out->issues[0].at, (sim::compile::IssueAt { sim::compile::IssuePoint { { 300, 0, 0 } } }));
    EXPECT_EQ(kinds(out->motion), (std::vector<K> { K::Look, K::OnSight, K::Move }));
}

} // namespace

namespace {

TEST(StraightPath, InnerPointsMeetANearFloorOnly)
{
    // The line climbs from 0 to 8, so its inner points would lie at 2, 4 and 6, each within 2 u of
    // this floor at 4.
    arena::movement::FlatFloor floor { 4 };
    arena::movement::World world = floor.world();
    auto points = straight_path({ 0, 0, 0 }, { 32, 0, 8 }, 4, &world);
    ASSERT_EQ(points.size(), 5u);
    // Both ends keep the heights they were given, even though the floor is 4 u away from each.
    EXPECT_EQ(points[0].z, 0);
    EXPECT_EQ(points[4].z, 8);
    for (std::size_t i = 1; i < 4; ++i) {
        const double x = 8.0 * static_cast<double>(i);
        // The floor is looked up from the point on the straight line, 8 u further in x and 2 u
        // higher with each step. The result is compared exactly with the path, and only loosely
        // with 4.
        auto ground = sim::compile::ground_below(&world, { x, 0, 2 * static_cast<double>(i) });
        ASSERT_TRUE(ground);
        EXPECT_EQ(points[i].x, x);
        EXPECT_EQ(points[i].z, *ground);
        EXPECT_NEAR(points[i].z, 4, 0.1);
    }
    // A floor 200 u below is too far to belong to the way, so the points stay on the straight line
    // instead of dropping to it.
    arena::movement::FlatFloor far { -200 };
    arena::movement::World far_world = far.world();
    auto over_far = straight_path({ 0, 0, 0 }, { 32, 0, 0 }, 4, &far_world);
    for (const auto& p : over_far)
        EXPECT_EQ(p.z, 0);
    // Asking for zero parts still gives the start and the end, and a null world leaves the heights
    // alone.
    EXPECT_EQ(straight_path({ 0, 0, 0 }, { 32, 0, 0 }, 0, nullptr).size(), 2u);
}

} // namespace
