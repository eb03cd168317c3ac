// A recorded clear played through the simulation: its kill judged by where the bot stood in the player's view,
// the bot falling away from the shooter and gone after its fall, and a kill of a bot the run lacks given up.
#include "cs2-render/helper/process/clear_run.h"

#include "cs2-render/helper/process/tests/current_rules.h"
#include "cs2-render/helper/process/tests/helper_run.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace render::gameplay;

struct Clear {
    base::json::Value document;
    arena::Arena arena;
};

Clear clear(const std::string& text)
{
    auto doc = base::json::parse(text);
    EXPECT_TRUE(doc);
    auto value = base::json::read_json_value(doc->root());
    EXPECT_TRUE(value);
    auto read = arena::read_document(text);
    EXPECT_TRUE(read);
    return {*value, read->arena};
}

TEST(ClearRun, AKillInViewLandsAndTheBotFalls)
{
    const Clear c = clear(render::helper::testing::synthetic_arena(2.0));
    auto run = ClearRun::start(c.document, c.arena.solutions->front(), nullptr, nullptr);
    ASSERT_TRUE(run) << run.error();
    const auto before = run->figures_at(0, 0);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].extra.m, render::Mat4::identity().m);

    // The kill at 0.1 s: the bot stood straight ahead of the spawn's view.
    const auto falling = run->figures_at(std::uint64_t(0.275 * 64), 0.275);
    ASSERT_EQ(run->kills().size(), 1u);
    const KillCheck& kill = run->kills()[0];
    EXPECT_TRUE(kill.resolved);
    EXPECT_TRUE(kill.found);
    EXPECT_LT(kill.aim_error, 10.0f);
    EXPECT_TRUE(kill.landed);
    ASSERT_FALSE(falling.empty());
    EXPECT_NE(falling.back().extra.m, render::Mat4::identity().m) << "tipping over";
    EXPECT_TRUE(run->figures_at(3 * 64, 3.0).empty()) << "gone after its fall";
}

// What blocks players and what blocks the eye are two worlds of a map: an invisible clip stops a bot without
// hiding the player from it, and a drawn surface the players may pass hides without stopping.
TEST(ClearRun, TheBotsMoveOnTheMovementWorldAndLookThroughTheSightWorld)
{
    auto box = [](std::array<float, 3> low, std::array<float, 3> high) {
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        std::vector<sim::bvh::Triangle> out;
        auto corner = [&](int i) {
            return std::array<float, 3>{i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]};
        };
        for (const auto& f : faces) {
            out.push_back({corner(f[0]), corner(f[1]), corner(f[2])});
            out.push_back({corner(f[0]), corner(f[2]), corner(f[3])});
        }
        return out;
    };
    auto world = [&](bool wall) {
        auto triangles = box({-2000, -2000, -16}, {2000, 2000, 0});
        if (wall)
            for (const auto& t : box({-40, -200, 0}, {40, 200, 300}))
                triangles.push_back(t);
        return sim::bvh::Bvh::build(std::move(triangles));
    };
    const auto open = world(false);
    const auto walled = world(true);

    // The bot stands at (200, 200) facing the player at (-320, -320): the wall between them stands at x 0.
    std::string text = render::helper::testing::synthetic_arena(3.0);
    text.replace(text.find(R"("Kills":[{"T":0.1,"Bot":"b1"}])"), 30, R"("Kills":[])");
    const Clear standing = clear(text);
    auto sees = [&](const sim::bvh::Bvh& movement, const sim::bvh::Bvh& sight) {
        auto run = ClearRun::start(standing.document, standing.arena.solutions->front(), &movement, &sight);
        EXPECT_TRUE(run) << run.error();
        if (!run)
            return false;
        run->figures_at(32, 0.5);
        EXPECT_EQ(run->views().size(), 1u);
        return !run->views().empty() && run->views()[0].sees_player;
    };
    EXPECT_TRUE(sees(open, open));
    EXPECT_TRUE(sees(walled, open)) << "a wall only of the movement world hides nothing";
    EXPECT_FALSE(sees(open, walled)) << "a wall of the sight world hides the player";

    // The bot runs from (200, 200) toward (-600, 200) across where the wall may stand, never seeing the player
    // behind the wall of the sight world; whether it ever stood inside the wall's span tells whether it passed.
    std::string runner = render::helper::testing::synthetic_arena(
        3.0, R"("Pos":{"X":200,"Y":200,"Z":0},"Yaw":180,)"
             R"("Variants":[{"Id":"run","Motion":{"Steps":[]},"Recipe":{"Kind":"Wide","To":{"X":-600,"Y":200,"Z":0}}}])");
    runner.replace(runner.find(R"("Kills":[{"T":0.1,"Bot":"b1"}])"), 30, R"("Kills":[])");
    runner.insert(runner.size() - 1, R"(,"Pacing":{"Together":true,"Wait":[0,0]})");
    const Clear running = clear(runner);
    auto walks_through = [&](const sim::bvh::Bvh& movement) {
        auto run = ClearRun::start(running.document, running.arena.solutions->front(), &movement, &walled);
        EXPECT_TRUE(run) << run.error();
        bool inside = false;
        for (std::uint64_t tick = 0; run && tick <= 3 * 64; ++tick)
            for (const auto& figure : run->figures_at(tick, double(tick) / 64))
                inside = inside || std::fabs(figure.position.x) < 40;
        return inside;
    };
    EXPECT_TRUE(walks_through(open)) << "a wall only of the sight world stops nothing";
    EXPECT_FALSE(walks_through(walled)) << "the movement world's wall stops the bot";
}

TEST(ClearRun, TheFallTipsAwayFromTheShooter)
{
    FallenBot bot;
    bot.away = {1, 0, 0};
    const auto half = fallen_pose(bot, 0.175);
    ASSERT_TRUE(half);
    // Turned 45 degrees about the axis left of the way away: the body's up leans away from the shooter.
    EXPECT_NEAR(half->extra.at(0, 2), std::sin(float(M_PI / 4)), 1e-5);
    EXPECT_NEAR(half->extra.at(2, 2), std::cos(float(M_PI / 4)), 1e-5);
    const auto flat = fallen_pose(bot, 1.0);
    ASSERT_TRUE(flat);
    EXPECT_NEAR(flat->extra.at(0, 2), 1, 1e-5);
    EXPECT_FALSE(fallen_pose(bot, 1.85));
    EXPECT_FALSE(fallen_pose(bot, -0.1));
    bot.away = {};
    EXPECT_EQ(fallen_pose(bot, 0.5)->extra.m, render::Mat4::identity().m) << "no way away: it stays upright";
}

TEST(ClearRun, AKillOfABotTheRunLacksIsGivenUp)
{
    Clear c = clear(render::helper::testing::synthetic_arena(3.0));
    // A document cannot name such a bot; an edited solution can.
    c.arena.solutions->front().kills[0].bot = "b9";
    auto run = ClearRun::start(c.document, c.arena.solutions->front(), nullptr, nullptr);
    ASSERT_TRUE(run) << run.error();
    run->play_out();
    ASSERT_EQ(run->kills().size(), 1u);
    EXPECT_FALSE(run->kills()[0].resolved);
    EXPECT_FALSE(run->kills()[0].landed);
}

} // namespace

namespace {

// The player stands at the origin looking along +y at 0 s and along +x from 0.02 s; the killed bot stands along
// +y. Where the bot was is read from the newest sample; which samples count is decided by the identity.
TEST(KillAim, CountsOnlyTheSamplesOfTheSameBotBehindTheId)
{
    sim::run::SampledPath path;
    path.samples = {sim::run::PathSample{0, 0, -40, 90, 0, false}, sim::run::PathSample{0, 0, -40, 0, 0, false}};
    path.rate = 50;
    const std::array<float, 3> ahead{500, 0, -16}, aside{0, 500, -16}; // aim points at eye height
    auto sample = [](double time, std::vector<BotSample> bots) { return PositionSample{std::move(bots), time}; };

    struct Case {
        const char* what;
        std::vector<PositionSample> samples;
        std::optional<float> error;
    };
    const std::vector<Case> cases = {
        {"no samples yet", {}, std::nullopt},
        {"the bot is not in the newest sample", {sample(0, {{"b", 0, ahead}}), sample(0.02, {{"c", 0, aside}})},
         std::nullopt},
        {"the same bot stood in view a tick earlier", {sample(0, {{"b", 0, ahead}}), sample(0.02, {{"b", 0, aside}})},
         0.0f},
        {"another identity under that id stood in view", {sample(0, {{"b", 1, ahead}}), sample(0.02, {{"b", 0, aside}})},
         90.0f},
        {"a bot without a token is one identity", {sample(0, {{"b", std::nullopt, ahead}}),
                                                     sample(0.02, {{"c", 0, aside}, {"b", std::nullopt, aside}})},
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto error = kill_aim_error(c.samples, "b", false, path);
        ASSERT_EQ(error.has_value(), c.error.has_value());
        if (error) {
            EXPECT_NEAR(*error, *c.error, 0.01f);
        }
    }
}

} // namespace
