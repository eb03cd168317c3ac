// The plays a drill run makes from its arena's bot variants, held to one ceiling however many bots play at once and
// however long: the arena's document is small, what its bots play is not.
#include "sim/run/run.h"

#include "arena-format/validate/reach.h"
#include "base/json/parse.h"
#include "base/json/value.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// `count` bots released at the start, each playing the variant `variant(i)`.
template <typename Variant>
base::json::Value released_bots(int count, Variant variant)
{
    std::string bots;
    std::string releases;
    for (int i = 0; i < count; ++i) {
        const std::string id = "b" + std::to_string(i);
        bots += (i ? "," : "") + std::string(R"({"Id":")") + id + R"(","Pos":{"X":)" + std::to_string(i % 64 * 50) +
                R"(,"Y":)" + std::to_string(i / 64 * 50) + R"(,"Z":0},"Variants":[)" + variant(i) + "]}";
        releases += (i ? "," : "") + std::string(R"({"Release":")") + id + R"("})";
    }
    const std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                             R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0}}]},"Bots":[)" +
                             bots + R"(],"Events":[{"When":{"Event":"Start"},"Do":[)" + releases + "]}]}";
    auto document = base::json::parse(text);
    return *base::json::read_json_value(document->root());
}

// The longest play a variant may have: two timed keys 299 s apart, across the map.
std::string longest_play(int i)
{
    const std::string x = std::to_string(i % 64 * 50);
    return R"({"Id":"v","Timeline":{"Timed":true,"Pos":[{"T":0,"V":{"X":)" + x + R"(,"Y":0,"Z":0}},)"
           R"({"T":299,"V":{"X":)" + x + R"(,"Y":16000,"Z":0}}]}})";
}

std::size_t playing(const sim::run::Run& run)
{
    return static_cast<std::size_t>(std::count_if(run.state.pacing.bots.begin(), run.state.pacing.bots.end(),
                                                  [](const auto& bot) { return bot.motion && bot.motion->has_track(); }));
}

// The arena compiled and its first 1.5 s stepped; `peak`: the heap that took at its peak.
std::optional<sim::run::Run> first_seconds(const base::json::Value& arena, std::uint64_t& peak)
{
    test_support::HeapTaken heap;
    auto run = sim::run::compile_run(arena, 1, sim::run::DifficultyChoice::Normal, 1000, false);
    EXPECT_TRUE(run) << run.error();
    if (!run)
        return std::nullopt;
    run->target_time = 1.5;
    sim::run::step_run(*run);
    peak = heap.bytes();
    std::printf("plays held at their peak: %llu bytes; the run's peak: %ld KiB\n",
                static_cast<unsigned long long>(run->motion_room->budget.peak()), heap.kib());
    return std::move(*run);
}

TEST(RunMotionRoom, BotsThatAllPlayTheLongestVariantStayUnderTheCeilingAndTheLogSaysWhoStands)
{
    WEIGHS_MEMORY();
    // 1000 plays of 300 s would hold some 270 MB of frames (440 MB with their lists grown by doubling); 4096 of
    // them 1.1 GB (1.8 GB).
    constexpr int bots = 1000;
    const auto arena = released_bots(bots, longest_play);
    std::uint64_t peak = 0;
    auto run = first_seconds(arena, peak);
    ASSERT_TRUE(run);

    // The plays stay under their ceiling, and the rest of the run (the arena, the bots' JSON, the pacing) under the
    // road's floor.
    EXPECT_LT(peak, sim::run::compile_heap_ceiling + sim::run::compile_run_heap_floor);
    EXPECT_LE(run->motion_room->budget.peak(), sim::run::compile_heap_ceiling);
    // The bots that found room play; the others stand, and the log names the last of them in the tick it happened.
    const std::size_t played = playing(*run);
    EXPECT_GT(played, 500u);
    EXPECT_LT(played, static_cast<std::size_t>(bots));
    EXPECT_EQ(run->motion_room->refused, bots - played);
    const std::string refused = "is not played: the arena's compiled motions take more than 268435456 bytes in memory";
    const auto& log = run->state.log;
    auto line = std::find_if(log.begin(), log.end(), [&](const sim::run::LogLine& l) {
        return l.text.find(refused) != std::string::npos;
    });
    ASSERT_NE(line, log.end());
    EXPECT_EQ(line->text.rfind("bot b", 0), 0u) << line->text;
    EXPECT_TRUE(line->text.ends_with(" variant v " + refused + " (and " + std::to_string(bots - played - 1) +
                                     " more this tick)"))
        << line->text;
}

TEST(RunMotionRoom, TheMostBotsAnArenaHoldsAllPlayTheirRecipes)
{
    WEIGHS_MEMORY();
    // As the drill benchmark makes its bots, each running wide to a point beside it; 4096 at once.
    const auto arena = released_bots(static_cast<int>(arena::validate::most_bots), [](int i) {
        return R"({"Id":"v","Recipe":{"Kind":"Wide","To":{"X":)" + std::to_string(i % 64 * 50 + 120) +
               R"(,"Y":)" + std::to_string(i / 64 * 50 + 300) + R"(,"Z":0}}})";
    });
    std::uint64_t peak = 0;
    auto run = first_seconds(arena, peak);
    ASSERT_TRUE(run);
    EXPECT_EQ(playing(*run), arena::validate::most_bots);
    EXPECT_EQ(run->motion_room->refused, 0u);
}

} // namespace
