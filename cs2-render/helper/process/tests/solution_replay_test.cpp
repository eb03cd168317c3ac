// Setting up a clear's replay: the time checks with their texts, the kills in time order, and the clip's length in
// ticks with its cap.
#include "cs2-render/helper/process/solution_replay.h"

#include "arena-format/document.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using render::gameplay::prepare_solution_run;

// The spawn "s" and the bots b1 and b2 are the ids that the solutions below refer to.
const std::string arena_text = R"({"Id":"a","Map":"de_x","Name":"n","Format":2,)"
                               R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]},)"
                               R"("Bots":[{"Id":"b1","Pos":{"X":100,"Y":0,"Z":0}},)"
                               R"({"Id":"b2","Pos":{"X":200,"Y":0,"Z":0}}]})";

base::json::Value arena_value()
{
    auto document = base::json::parse(arena_text);
    EXPECT_TRUE(document);
    return *base::json::read_json_value(document->root());
}

// Two empty frames are enough for a recording that counts as present. The kills are stored in the
// order given, unsorted, so that a test decides what the sorting has to do.
arena::Solution solution(double seconds, std::vector<std::pair<double, std::string>> kills)
{
    arena::Solution s;
    s.id = "s1";
    s.seed = 3;
    s.spawn = "s";
    s.seconds = seconds;
    s.recording.rate = 32;
    s.recording.frames = {{}, {}};
    for (auto& [t, bot] : kills)
        s.kills.push_back({t, bot, std::nullopt, {}});
    return s;
}

TEST(HelperSolutionReplay, RefusesTimesThatAreNoTimes)
{
    // NaN compares false with every number, so a check for negative times alone would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    arena::Solution no_frames = solution(5, {});
    no_frames.recording.frames.clear();
    struct Case {
        const char* name;
        arena::Solution solution;
        std::string error;
    };
    // In the last case the kill of b1 has a proper time, so the text must name the bot of the
    // failing kill and not the first one.
    const Case cases[] = {
        {"no frames", no_frames, "the recording has no frames"},
        {"negative seconds", solution(-1.5, {}), "the clear's Seconds -1.5 is not a time"},
        {"seconds not a number", solution(nan, {}), "the clear's Seconds NaN is not a time"},
        {"a kill without a time", solution(5, {{1, "b1"}, {nan, "b2"}}), "the kill of b2 has no time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto replay = prepare_solution_run(arena_value(), c.solution);
        ASSERT_FALSE(replay);
        EXPECT_EQ(replay.error(), c.error);
    }
}

TEST(HelperSolutionReplay, OrdersTheKillsAndCountsTheClipsTicks)
{
    // The zeros are stored as +0 then -0, which a plain less-than treats as equal and would leave
    // in that order. The expected result is -0 b2, +0 b1, 2 b2, 2 b1.
    auto replay = prepare_solution_run(arena_value(), solution(10, {{2, "b2"}, {0.0, "b1"}, {-0.0, "b2"}, {2, "b1"}}));
    ASSERT_TRUE(replay) << replay.error();
    std::vector<std::pair<double, std::string>> order;
    for (const auto& k : replay->kills)
        order.emplace_back(k.t, k.bot);
    ASSERT_EQ(order.size(), 4u);
    // The sign bit is read because -0.0 == 0.0 holds and a comparison could not tell them apart.
    EXPECT_TRUE(std::signbit(order[0].first)) << "-0 sorts before +0";
    EXPECT_EQ(order[0].second, "b2");
    EXPECT_EQ(order[1].second, "b1");
    EXPECT_EQ(order[2], (std::pair<double, std::string>{2, "b2"})) << "equal times keep their stored order";
    EXPECT_EQ(order[3], (std::pair<double, std::string>{2, "b1"}));
    // Pending holds indices into the sorted kills, and at the start all four are still to come.
    EXPECT_EQ(replay->pending, (std::vector<std::size_t>{0, 1, 2, 3}));
    // The greater of Seconds (10) and the last kill + 1 (3), plus 3 s.
    EXPECT_EQ(replay->end_tick - replay->run.state.tick, 13u * 64);

    // 122 s plus 3 s would be 125 s; the cap holds the clip at 124 s, which is 7936 ticks at 64 a
    // second.
    auto capped = prepare_solution_run(arena_value(), solution(122, {}));
    ASSERT_TRUE(capped) << capped.error();
    EXPECT_EQ(capped->end_tick - capped->run.state.tick, 124u * 64);
    auto bare = prepare_solution_run(arena_value(), solution(0, {}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->end_tick - bare->run.state.tick, 4u * 64) << "1 s without kills, plus 3 s";
}

TEST(HelperPropObstacles, EnabledPropsBlockBothWorlds)
{
    // Wraps the given text as the arena's Props, so a case can also pass something that is not a
    // list.
    auto value_of = [](const std::string& props) {
        auto document = base::json::parse(R"({"Props":)" + props + "}");
        EXPECT_TRUE(document);
        return *base::json::read_json_value(document->root());
    };
    const std::string crate = R"({"Id":"p","Pos":{"X":100,"Y":0,"Z":0},"Size":{"X":40,"Y":40,"Z":80}})";
    struct Case {
        const char* name;
        std::string props;
        bool blocks;
    };
    // The variants cut the crate's closing brace and append a further field with a new one. A
    // scale of 17 is refused, and the crate is then left out altogether.
    const Case cases[] = {
        {"an enabled crate", "[" + crate + "]", true},
        {"a disabled one", "[" + crate.substr(0, crate.size() - 1) + R"(,"Enabled":false})" + "]", false},
        {"a crate too large a scale", "[" + crate.substr(0, crate.size() - 1) + R"(,"Scale":17})" + "]", false},
        {"no list", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both worlds start without triangles, so only an attached prop can block the line, which
        // runs through the crate's position at x = 100.
        auto first = sim::bvh::Bvh::build({});
        auto second = sim::bvh::Bvh::build({});
        render::gameplay::attach_prop_obstacles(first, second, value_of(c.props));
        EXPECT_EQ(!first.line_clear({0, 0, 40}, {200, 0, 40}), c.blocks);
        EXPECT_EQ(!second.line_clear({0, 0, 40}, {200, 0, 40}), c.blocks);
        // With no prop to attach, the extra obstacles stay null instead of becoming an empty set.
        EXPECT_EQ(first.extra() != nullptr, c.blocks);
    }
}

} // namespace
