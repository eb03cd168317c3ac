#include "sim/pacing/plan.h"

#include "arena-format/rng/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using sim::pacing::plan_run;
using sim::pacing::Stream;

arena::Bot bot(std::int32_t layout, std::optional<bool> enabled = std::nullopt, std::optional<bool> always = std::nullopt)
{
    arena::Bot b;
    b.layout = layout;
    b.enabled = enabled;
    b.always_plays = always;
    return b;
}

TEST(PacingStreams, DrawsFollowTheSeed)
{
    // The keyed stream and the arena's named streams are one and the same.
    EXPECT_EQ(sim::pacing::keyed_stream(42, "event:A", 3), arena::rng::stream_seed(42, "event:A", 3));
    Stream s(1);
    std::uint64_t copy = 1;
    EXPECT_EQ(s.uniform(), arena::rng::next_unit(copy));
    // Index draws stay in range; an empty range still takes its draw.
    Stream a(9);
    for (int i = 0; i < 1000; ++i) {
        auto k = a.index_up_to(4);
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 4);
    }
    Stream b(9), c(9);
    EXPECT_EQ(b.between(5, 5), 5);
    c.next();
    EXPECT_EQ(b.state(), c.state());
    EXPECT_EQ(b.between(7, 3), 7);
    EXPECT_EQ(b.between(std::nan(""), 0), 0);
    // The whole signed range is a valid range.
    double big = std::numeric_limits<double>::max();
    Stream d(3);
    for (int i = 0; i < 100; ++i)
        (void)d.between(-big, big);
    for (int i = 0; i < 1000; ++i) {
        auto k = d.between(-2.4, 2.6);
        EXPECT_GE(k, -2);
        EXPECT_LE(k, 3);
    }
}

TEST(PacingPlan, LayoutsPlayersOrderAndWaits)
{
    std::vector<arena::Bot> none;
    auto empty = plan_run(none, std::nullopt, 5, 77);
    EXPECT_TRUE(empty.players.empty());
    EXPECT_EQ(empty.layout, 0);
    // The layout draw is taken even without bots, so the spawn index matches an arena with one layout.
    std::vector<arena::Bot> one{bot(3)};
    EXPECT_EQ(empty.spawn_index, plan_run(one, std::nullopt, 5, 77).spawn_index);
    EXPECT_LE(empty.spawn_index, 4u);
    EXPECT_EQ(plan_run(one, std::nullopt, 1, 77).spawn_index, 0u);

    std::vector<arena::Bot> bots{bot(2), bot(0), bot(2), bot(5), bot(0, false)};
    arena::Pacing first;
    first.layouts = arena::LayoutPick::First;
    first.order = arena::Order::Listed;
    auto plan = plan_run(bots, first, 0, 1);
    EXPECT_EQ(plan.layout, 0);
    EXPECT_EQ(plan.players, (std::vector<std::size_t>{1}));
    EXPECT_EQ(plan.shared_wait, 0.0);

    // Every layout comes up for some seed, and the players are exactly that layout's enabled bots.
    std::set<std::int32_t> seen;
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        auto p = plan_run(bots, std::nullopt, 0, seed);
        seen.insert(p.layout);
        for (std::size_t i : p.players)
            EXPECT_EQ(bots[i].layout, p.layout);
        auto sorted = p.order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, p.players);
        EXPECT_EQ(p, plan_run(bots, std::nullopt, 0, seed));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 2, 5}));

    // Spawn percent 0 keeps only the bots that always play; above 100 keeps everyone.
    std::vector<arena::Bot> many;
    for (int i = 0; i < 8; ++i)
        many.push_back(bot(0, std::nullopt, i == 3));
    arena::Pacing never;
    never.spawn_percent = 0;
    EXPECT_EQ(plan_run(many, never, 0, 5).players, (std::vector<std::size_t>{3}));
    arena::Pacing all;
    all.spawn_percent = 250;
    all.order = arena::Order::Listed;
    auto everyone = plan_run(many, all, 0, 5);
    EXPECT_EQ(everyone.players.size(), 8u);
    EXPECT_EQ(everyone.order, everyone.players);
    // A random order shuffles for most seeds.
    int shuffled = 0;
    for (std::uint64_t seed = 0; seed < 20; ++seed)
        shuffled += plan_run(many, std::nullopt, 0, seed).order != plan_run(many, all, 0, seed).order;
    EXPECT_GT(shuffled, 15);

    arena::Pacing together;
    together.together = true;
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        double wait = plan_run(many, together, 0, seed).shared_wait;
        EXPECT_GE(wait, 0.6);
        EXPECT_LT(wait, 2.0);
    }
}

} // namespace
