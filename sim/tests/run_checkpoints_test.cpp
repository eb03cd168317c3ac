// The checkpoints a drill run keeps so that a scrub back replays only a stretch, held to their room however long the
// run and however large its state: the longest clip of a large arena would otherwise keep hundreds of MB of copies.
#include "sim/run/run.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// `count` bots released at the start, each running wide to a point beside it, then standing.
sim::run::Run large_run(int count)
{
    std::string bots;
    std::string releases;
    for (int i = 0; i < count; ++i) {
        const std::string id = "b" + std::to_string(i);
        bots += (i ? "," : "") + std::string(R"({"Id":")") + id + R"(","Pos":{"X":)" + std::to_string(i % 64 * 50) +
                R"(,"Y":)" + std::to_string(i / 64 * 50) + R"(,"Z":0},"Variants":[{"Id":"v","Recipe":{"Kind":"Wide","To":{"X":)" +
                std::to_string(i % 64 * 50 + 120) + R"(,"Y":)" + std::to_string(i / 64 * 50 + 300) + R"(,"Z":0}}}]})";
        releases += (i ? "," : "") + std::string(R"({"Release":")") + id + R"("})";
    }
    const std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                             R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0}}]},"Bots":[)" +
                             bots + R"(],"Events":[{"When":{"Event":"Start"},"Do":[)" + releases + "]}]}";
    auto document = base::json::parse(text);
    auto run = sim::run::compile_run(*base::json::read_json_value(document->root()), 1, sim::run::DifficultyChoice::Normal,
                                     1000, false);
    EXPECT_TRUE(run) << run.error();
    return std::move(*run);
}

void run_to(sim::run::Run& run, double seconds)
{
    run.target_time = seconds;
    sim::run::step_run(run);
}

TEST(RunCheckpoints, ALongRunOfALargeArenaKeepsFewerCheckpointsWithinTheirRoomAndScrubsToTheSameState)
{
    WEIGHS_MEMORY();
    // A thousand bots, and the room holds a dozen of their states.
    constexpr int bots = 1024;
    auto run = large_run(bots);
    run_to(run, 200);
    std::uint64_t counted = 0;
    for (const auto& checkpoint : run.checkpoints)
        counted += sim::run::checkpoint_bytes(checkpoint);
    long held_kib = 0;
    {
        test_support::HeapTaken heap;
        const auto copy = run.checkpoints;
        held_kib = heap.kib();
    }
    std::printf("%zu checkpoints, every %llu ticks: %llu bytes counted, %ld KiB held\n", run.checkpoints.size(),
                static_cast<unsigned long long>(run.checkpoint_spacing), static_cast<unsigned long long>(counted),
                held_kib);
    EXPECT_LE(counted, sim::run::most_checkpoint_bytes);
    EXPECT_LT(static_cast<std::uint64_t>(held_kib) * 1024, sim::run::most_checkpoint_bytes);
    ASSERT_GE(run.checkpoints.size(), 2u);
    EXPECT_GT(run.checkpoint_spacing, sim::run::checkpoint_ticks);
    for (std::size_t i = 0; i < run.checkpoints.size(); ++i)
        EXPECT_EQ(run.checkpoints[i].tick, (i + 1) * run.checkpoint_spacing);

    // A scrub back replays from the newest checkpoint kept before it, to what a run stepped straight there shows.
    run_to(run, 97.3);
    auto straight = large_run(bots);
    run_to(straight, 97.3);
    EXPECT_EQ(run.state.tick, straight.state.tick);
    EXPECT_EQ(run.views, straight.views);
    EXPECT_EQ(run.state.log, straight.state.log);
}

TEST(RunCheckpoints, ASmallArenaKeepsEveryCheckpoint)
{
    auto run = large_run(4);
    run_to(run, 300);
    EXPECT_EQ(run.checkpoint_spacing, sim::run::checkpoint_ticks);
    EXPECT_EQ(run.checkpoints.size(), 300 * 64 / sim::run::checkpoint_ticks);
}

} // namespace
