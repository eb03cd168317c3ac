/*
 * Covers the helpers that several validators share: the writing of numbers in messages, the map
 * from an Id to the kind of thing that holds it, references to such Ids, weapon names and the
 * times of shots in a recording. The reference and fire checks append their messages to a list
 * that the caller passes in and add nothing when all is well, so the tests judge them by that
 * list.
 */
#include "arena-format/validate/shared_checks.h"

#include "arena-format/net/decimal_text.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(DecimalText, RoundsHalfUpOnFifteenDigits)
{
    struct Case {
        double value;
        std::size_t decimals;
        const char* text;
    };
    // Rounding looks at the number's first fifteen digits, not at its exact binary value: 0.15 is
    // stored a little below 0.15, yet one decimal gives 0.2. Halves go away from zero, as in -2.25
    // to -2.3. Trailing zeros are dropped, so 9.96 becomes 10 and not 10.0, and the sign stays
    // even when the digits round to zero.
    const Case cases[] = {
        { 40, 0, "40" },
        { 2.5, 0, "3" },
        { 0.5, 0, "1" },
        { 9.96, 1, "10" },
        { 123.456, 1, "123.5" },
        { 0.0006, 3, "0.001" },
        { 0.000123, 3, "0" },
        { -0.04, 1, "-0" },
        { 1e20, 0, "100000000000000000000" },
        { -2.25, 1, "-2.3" },
        { 0.15, 1, "0.2" },
        { 2.0, 3, "2" },
        { -0.0, 3, "-0" },
        { 0.001, 9, "0.001" },
        { 999.96, 1, "1000" },
        { std::numeric_limits<double>::quiet_NaN(), 1, "NaN" },
        { -std::numeric_limits<double>::infinity(), 1, "-Infinity" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(arena::net::decimal_text(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(IdMap, KeepsTheFirstHolderAndNoBlankIds)
{
    arena::validate::IdMap ids;
    EXPECT_TRUE(ids.enter("a", "bot"));
    // A second entry is refused and leaves the first kind in place, which the two lookups below
    // confirm.
    EXPECT_FALSE(ids.enter("a", "zone"));
    EXPECT_FALSE(ids.enter("   ", "zone"));
    EXPECT_TRUE(ids.is_existing("a", "bot"));
    EXPECT_FALSE(ids.is_existing("a", "zone"));
    EXPECT_FALSE(ids.kind_of("   "));
    // Lookups tell upper from lower case: "a" is held, "A" is not.
    EXPECT_FALSE(ids.kind_of("A"));
}

TEST(SharedChecks, Reference)
{
    arena::validate::IdMap ids;
    ids.enter("w1", "wall");
    ids.enter("p1", "point");
    std::vector<std::string> list;
    // An Id that exists but is of the wrong kind is reported in the same words as one that does
    // not exist. The third call accepts either of two kinds and p1 is a point, so it adds nothing.
    arena::validate::check_reference(ids, "event e1", "w1", "zone", { "zone" }, list);
    arena::validate::check_reference(ids, "event e1", "nope", "zone", { "zone" }, list);
    arena::validate::check_reference(ids, "event e1", "p1", "spawn or point", { "spawn", "point" }, list);
    EXPECT_EQ(list,
        (std::vector<std::string> {
            "event e1: needs an existing zone (got 'w1')", "event e1: needs an existing zone (got 'nope')" }));
}

TEST(SharedChecks, WeaponClass)
{
    // Spaces around the name go, letters become lower case and the prefix is added where it is
    // absent. The prefix with nothing after it and a name with a hyphen give no class.
    EXPECT_EQ(arena::validate::weapon_class(" AK47 "), "weapon_ak47");
    EXPECT_EQ(arena::validate::weapon_class("weapon_AWP"), "weapon_awp");
    EXPECT_EQ(arena::validate::weapon_class("knife_t"), "weapon_knife_t");
    EXPECT_FALSE(arena::validate::weapon_class("weapon_"));
    EXPECT_FALSE(arena::validate::weapon_class("ak-47"));
}

// Builds a recording of empty frames, since their number and the rate are what set its length. The
// text in fire must be valid JSON, as the parsed document is used at once.
arena::FramesJson recording(double rate, std::size_t frames, const char* fire)
{
    arena::FramesJson r;
    r.rate = rate;
    r.frames.resize(frames);
    r.fire = base::json::read_json_value(base::json::parse(fire)->root()).value();
    return r;
}

TEST(SharedChecks, FireTimes)
{
    struct Case {
        double rate;
        std::size_t frames;
        const char* fire;
        std::size_t problems;
    };
    // The length is (frames - 1) / rate, here 128 / 64 = 2 s, with a tiny tolerance: 2.0000005
    // passes, 2.01 does not. Each key is compared with the one just before it, so in 1, 0.5, 0.7
    // only 0.5 is reported. A rate of 0 makes the length 0, which leaves 0.1 outside.
    const Case cases[] = {
        { 64, 129, R"([{"T":0},{"T":1.5},{"T":2}])", 0 }, { 64, 129, R"([{"T":2.0000005}])", 0 },
        { 64, 129, R"([{"T":2.01}])", 1 }, { 64, 129, R"([{"T":1},{"T":0.5},{"T":0.7}])", 1 },
        { 64, 129, R"([{"T":-1},{"T":3}])", 2 }, { 0, 129, R"([{"T":0},{"T":0.0000005},{"T":0.1}])", 1 },
        { 64, 129, R"({"T":1})", 0 }, // not a list of keys: not looked at
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        arena::validate::check_fire_times(recording(c.rate, c.frames, c.fire), "label", list);
        EXPECT_EQ(list.size(), c.problems) << c.fire;
    }
    std::vector<std::string> list;
    arena::validate::check_fire_times(recording(64, 129, R"([{"T":2.01}])"), "solution s: Recording.Fire", list);
    EXPECT_EQ(list.at(0),
        "solution s: Recording.Fire needs each T within the recording (0..2 s) and not before the one before it");
}

} // namespace
