/*
 * Checks the draws that turn a bot's ranges and chances into fixed numbers, from the generator up.
 * A seed feeds BotRandom, and roll_bot takes a fixed sequence of draws from it. resolve_steps then
 * unrolls repeats and settles waits, throws and moves, from a generator or, when given null, from
 * midpoints. apply_roll comes last and puts the roll's offset and reach into the resolved motion.
 * The generator is shared state that moves on with each draw, so one draw more or less changes
 * what follows for the same seed.
 */
#include "sim/recipes/random.h"

#include "arena-format/json/access.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sim::recipes;
using arena_test::json;

// Answers roll_bot with no StartExtra range whatever variant was drawn, for tests that are not
// about the extra wait.
const ExtraRangeOf no_extra = [](bool, std::size_t) { return std::optional<arena::NumRange> {}; };

TEST(BotRandom, SplitMixFromItsPublishedDefinition)
{
    // SplitMix64 seeded with 0: its first output is 0xE220A8397B1DCDAF.
    BotRandom random { 0 };
    double u = random.next();
    // The upper 53 bits are scaled by 2^-53, which a double holds exactly, so the result lies in
    // [0, 1) and can be compared without a tolerance.
    EXPECT_EQ(u, static_cast<double>(0xE220A8397B1DCDAFULL >> 11) * 0x1.0p-53);
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    // The bot's Id goes into the seed, so bots of one run draw from different streams while each
    // one stays repeatable.
    EXPECT_NE(seed_for_bot(7, "b1"), seed_for_bot(7, "b2"));
    EXPECT_EQ(seed_for_bot(7, "b1"), seed_for_bot(7, "b1"));
}

TEST(BotRoll, DrawOrderWithoutRandomness)
{
    auto bot = json(R"({"Id": "b", "Variants": [{"Id": "x"}, {"Id": "y"}]})");
    BotRandom random { 0 };
    BotRoll roll = roll_bot(random, bot, { 0.6, 2.0 }, no_extra);
    // A second generator with the same seed walks through the same draws, which lets the test
    // predict the roll from its raw numbers.
    BotRandom replay { 0 };
    double u_variant = replay.next();
    double u_start = replay.next();
    // The bot sets no Randomness, yet four more draws are spent. Skipping them for such a bot
    // would shift whatever is drawn next from the same generator.
    replay.next();
    replay.next();
    replay.next();
    replay.next();
    // Variants without a Weight count as 1 each, so the total is 2 and the first one owns the
    // lower half. Seed 0 draws about 0.883, and 0.883 * 2 = 1.77 is not below 1, so the second
    // variant is taken.
    EXPECT_EQ(roll.variant, u_variant * 2 < 1 ? 0u : 1u);
    EXPECT_TRUE(roll.variant_drawn);
    EXPECT_DOUBLE_EQ(roll.start, 0.6 + u_start * 1.4);
    EXPECT_EQ(roll.speed, 1);
    EXPECT_EQ(roll.reach, 0);
    EXPECT_EQ(roll.offset, (arena::V3 { 0, 0, 0 }));
    // This is the share by which waits may vary when a bot names none; the tests below pass the
    // same 0.25 to resolve_steps.
    EXPECT_EQ(roll.waits, 0.25);
    // Six draws, no more.
    EXPECT_EQ(random.state, replay.state);
}

TEST(BotRoll, OffsetRadiusIsTheSmallerOfOffsetAndItsCap)
{
    // A cap of 0 is a real cap and removes the offset, while a missing cap leaves Offset as it is.
    struct Case {
        const char* randomness;
        double radius;
    } cases[] = { { R"({"Offset": 32, "OffsetMax": 0})", 0 }, { R"({"Offset": 32, "OffsetMax": 100})", 32 },
        { R"({"Offset": 100, "OffsetMax": 32})", 32 }, { R"({"Offset": 32})", 32 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.randomness);
        auto bot = json(std::string(R"({"Id": "b", "Randomness": )") + c.randomness + "}");
        double largest = 0;
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            BotRandom random { seed };
            auto roll = roll_bot(random, bot, { 0.6, 2.0 }, no_extra);
            largest = std::max(largest, std::hypot(roll.offset.x, roll.offset.y));
        }
        EXPECT_LE(largest, c.radius + 1e-9);
        // The upper bound alone would also pass for offsets that are far too small, so the largest
        // of 200 rolls must come within 10% of the radius.
        EXPECT_GE(largest, c.radius * 0.9);
    }
}

TEST(BotRoll, WeightsAndExtraRange)
{
    // No weight is above zero, so there is nothing to draw by and the first variant is taken.
    auto bot = json(R"({"Id": "b", "Variants": [{"Id": "x", "Weight": 0}, {"Id": "y", "Weight": -1},
        {"Id": "z", "Weight": 0, "Motion": {"StartExtra": [1, 1]}}]})");
    BotRandom random { 5 };
    auto roll = roll_bot(random, bot, { 0.6, 2.0 }, no_extra);
    EXPECT_EQ(roll.variant, 0u);
    auto variants = arena::json::variants_of(bot);
    // The range belongs to the variant at that index and is given only if a variant was really
    // drawn; variant 0 has no Motion and so no range.
    EXPECT_EQ(start_extra_range(variants, true, 2), (arena::NumRange { 1, 1 }));
    EXPECT_FALSE(start_extra_range(variants, true, 0));
    EXPECT_FALSE(start_extra_range(variants, false, 2));

    // Only y has a positive weight, so any seed picks index 1. The StartExtra of z must not leak
    // into that roll, hence extra_drawn stays false.
    auto weighted = json(R"({"Id": "b", "Variants": [{"Id": "x", "Weight": 0}, {"Id": "y", "Weight": 3},
        {"Id": "z", "Weight": 0, "Motion": {"StartExtra": [2, 4]}}]})");
    BotRandom again { 5 };
    auto picked = roll_bot(again, weighted, { 0.6, 2.0 }, [&](bool drawn, std::size_t index) {
        return start_extra_range(arena::json::variants_of(weighted), drawn, index);
    });
    EXPECT_EQ(picked.variant, 1u);
    EXPECT_FALSE(picked.extra_drawn);
}

// A repeat without a count is left open, and resolve_steps decides how often it plays.
arena::Step repeat_of(std::optional<arena::NumRange> count, std::vector<arena::Step> steps)
{
    arena::RepeatStep repeat;
    repeat.count = count;
    repeat.steps = std::move(steps);
    return arena::Step { repeat };
}

arena::Step wait_of(double a, double b)
{
    arena::WaitStep wait;
    wait.s = { a, b };
    return arena::Step { wait };
}

TEST(ResolveSteps, RepeatCounts)
{
    const arena::Step look { arena::LookStep {} };
    // With random false the midpoint is used: 80 to 90 gives 85, and 3 to 6 gives 4.5, which plays
    // 5 times. An uncounted repeat of a one second wait plays 600 times, but one that holds just a
    // look and a mode change plays once and gives two steps. Negative counts play zero times.
    struct Case {
        arena::Step repeat;
        bool random;
        std::size_t count;
    } cases[] = {
        // A drawn count plays at most 50 times; the midpoint has no cap of its own, only the unrolled list's bound.
        { repeat_of(arena::NumRange { 80, 90 }, { look }), true, 50 },
        { repeat_of(arena::NumRange { 1e9, 1e9 }, { look }), true, 50 },
        { repeat_of(arena::NumRange { 80, 90 }, { look }), false, 85 },
        { repeat_of(arena::NumRange { 1e9, 1e9 }, { look }), false, resolved_steps_limit },
        // Repetitions that make no step end at once, however many are asked for.
        { repeat_of(arena::NumRange { 1e18, 1e18 }, {}), false, 0 },
        { repeat_of(arena::NumRange { 1e18, 1e18 }, { repeat_of(arena::NumRange { 0, 0 }, { look }) }), false, 0 },
        { repeat_of(arena::NumRange { 3, 6 }, { look }), false, 5 },
        { repeat_of(std::nullopt, { look, arena::Step { arena::OnSightMode::Fight } }), false, 2 },
        { repeat_of(std::nullopt, { wait_of(1, 1) }), false, 600 },
        { repeat_of(arena::NumRange { -3, -1 }, { look }), true, 0 },
    };
    for (const auto& c : cases) {
        // Each case starts its own generator, so its result does not depend on the cases before
        // it.
        BotRandom random { 3 };
        auto out = resolve_steps({ c.repeat }, c.random ? &random : nullptr, 0.25);
        EXPECT_EQ(out.size(), c.count);
    }
}

TEST(ResolveSteps, UnrolledSizeIsBoundedBeforeAnythingIsBuilt)
{
    const arena::Step wait = wait_of(1, 1);
    // Two uncounted repeats inside each other would make 600 x 600 steps.
    const arena::Step nested = repeat_of(std::nullopt, { repeat_of(std::nullopt, { wait }) });
    EXPECT_EQ(unrolled_size({ nested }, Counts::midpoints), 360000u);
    EXPECT_GT(unrolled_size({ nested }, Counts::midpoints), resolved_steps_limit);
    // The size is worked out from the upper end of the count: one wait plus 4 times two waits
    // makes 9.
    EXPECT_EQ(unrolled_size({ wait, repeat_of(arena::NumRange { 2, 4 }, { wait, wait }) }, Counts::drawn), 9u);
    // A drawn count meets its cap of 50; the midpoint plays as many times as it says.
    EXPECT_EQ(unrolled_size({ repeat_of(arena::NumRange { 1e9, 1e9 }, { wait }) }, Counts::drawn), 50u);
    EXPECT_EQ(unrolled_size({ repeat_of(arena::NumRange { 1e9, 1e9 }, { wait }) }, Counts::midpoints), 1000000000u);
    // Even for midpoints the upper end of 90 is counted, although the midpoint plays 85, so the
    // size is a bound and not the exact length.
    EXPECT_EQ(unrolled_size({ repeat_of(arena::NumRange { 80, 90 }, { wait }) }, Counts::midpoints), 90u);
    // Counted repeats five deep: 50^5 steps, counted without overflow and never built.
    arena::Step deep = wait;
    // Each pass wraps the previous repeat in another one, which ends at 312,500,000 steps.
    for (int i = 0; i < 5; ++i)
        deep = repeat_of(arena::NumRange { 50, 50 }, { deep });
    EXPECT_GT(unrolled_size({ deep }, Counts::drawn), resolved_steps_limit);
    BotRandom random { 1 };
    // Resolving such a list still returns, cut to the limit, instead of filling memory.
    EXPECT_LE(resolve_steps({ deep }, &random, 0.25).size(), resolved_steps_limit);
    EXPECT_LE(resolve_steps({ nested }, nullptr, 0.25).size(), resolved_steps_limit);
}

TEST(ResolveSteps, WaitsThrowsAndMoves)
{
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        BotRandom random { seed };
        auto out = resolve_steps({ wait_of(1, 1) }, &random, 0.25);
        double s = std::get<arena::WaitStep>(out[0].body).s.first;
        EXPECT_GE(s, 0.75);
        EXPECT_LT(s, 1.25);
    }
    // A settled wait stays a range, with both ends at the same value.
    EXPECT_EQ(std::get<arena::WaitStep>(resolve_steps({ wait_of(1, 2) }, nullptr, 0.25)[0].body).s,
        (arena::NumRange { 1.5, 1.5 }));
    arena::Throw never;
    never.item = "weapon_flashbang";
    never.chance = 0;
    BotRandom random { 1 };
    // A chance of 0 drops the throw only when a generator rolls for it. Without one nothing is
    // rolled and the throw stays in the list.
    EXPECT_TRUE(resolve_steps({ arena::Step { never } }, &random, 0.25).empty());
    EXPECT_EQ(resolve_steps({ arena::Step { never } }, nullptr, 0.25).size(), 1u);

    arena::MoveStep move;
    move.until = arena::Until {};
    move.until->time = arena::NumRange { 1, 3 };
    // The move now has two conditions for its end. After resolving, the time is kept at its
    // midpoint and the reach is cleared.
    move.until->reach = arena::NumRange { 0.5, 1 };
    auto resolved = std::get<arena::MoveStep>(resolve_steps({ arena::Step { move } }, nullptr, 0.25)[0].body);
    EXPECT_EQ(resolved.until->time, (arena::NumRange { 2, 2 }));
    EXPECT_FALSE(resolved.until->reach);
}

TEST(ApplyRoll, ShiftsAndCutsTheLastMove)
{
    arena::Motion motion;
    motion.path = std::vector<std::array<double, 3>> { { 0, 0, 0 }, { 10, 0, 0 } };
    arena::MoveStep move;
    move.path = { 0, 1 };
    motion.steps = { arena::Step { move }, wait_of(1, 1), arena::Step { move } };
    auto marked = resolve_steps_marking_last_move(motion.steps, nullptr, 0.25);
    // The index counts in the resolved list, where unrolled repeats and dropped throws can move
    // steps, so it must be used together with marked.steps.
    EXPECT_EQ(marked.last_move, 2u);
    motion.steps = marked.steps;
    BotRoll roll;
    roll.offset = { 1.234, -2, 0 };
    roll.reach = 0.25;
    apply_roll(motion, roll, marked.last_move);
    // Offset points are rounded to two decimals: 10 + 1.234 becomes 11.23.
    EXPECT_EQ((*motion.path)[1], (std::array<double, 3> { 11.23, -2, 0 }));
    const auto& last = std::get<arena::MoveStep>(motion.steps[2].body);
    // The roll's reach is the part cut from the end of the way, so 0.25 leaves the last move
    // stopping at 0.75. The equal move at index 0 is left whole.
    EXPECT_EQ(last.until->reach, (arena::NumRange { 0.75, 0.75 }));
    EXPECT_FALSE(std::get<arena::MoveStep>(motion.steps[0].body).until);
}

} // namespace
