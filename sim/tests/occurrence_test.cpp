/*
 * Pins down when an occurrence satisfies a trigger and how occurrences read as text. A trigger's
 * kind must agree, and each filter it sets must then be met by a value the occurrence carries;
 * unset filters accept anything. Two texts exist: occurrence_label rounds amounts for display,
 * while describe_event keeps them as given.
 */
#include "sim/events/occurrence.h"
#include "sim/compile/weapon_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using namespace sim::events;
using arena::EventKind;

// Sets the kind alone, so each test adds just the filters it is about.
arena::EventWhen when(EventKind kind)
{
    arena::EventWhen w;
    w.event = kind;
    return w;
}

Occurrence happened(EventKind kind)
{
    Occurrence o;
    o.kind = kind;
    return o;
}

TEST(TriggerMatching, ZonesKindsAndSeconds)
{
    auto entered = happened(EventKind::ZoneEntered);
    entered.zone = "mid";
    EXPECT_TRUE(trigger_matches(entered, when(EventKind::ZoneEntered)));
    auto zone = when(EventKind::ZoneEntered);
    zone.zone = "mid";
    EXPECT_TRUE(trigger_matches(entered, zone));
    // Zone names compare with case, unlike weapon names.
    zone.zone = "Mid";
    EXPECT_FALSE(trigger_matches(entered, zone));
    EXPECT_FALSE(trigger_matches(entered, when(EventKind::ZoneLeft)));

    auto died = when(EventKind::Died);
    died.s = 5;
    EXPECT_FALSE(trigger_matches(happened(EventKind::Died), died));
    auto timer = when(EventKind::Timer);
    // The same setting that keeps a Died trigger from matching is no obstacle for a Timer.
    timer.s = 5;
    EXPECT_TRUE(trigger_matches(happened(EventKind::Timer), timer));
}

TEST(TriggerMatching, FiltersNeedTheOccurrenceToCarryThem)
{
    auto fired = happened(EventKind::Damaged);
    fired.weapon = "weapon_ak47";
    auto weapon = when(EventKind::Damaged);
    weapon.weapon = "AK47";
    EXPECT_TRUE(trigger_matches(fired, weapon));
    weapon.weapon = "awp";
    EXPECT_FALSE(trigger_matches(fired, weapon));

    auto headshot = when(EventKind::Damaged);
    // A filter of false is still a filter: it doesn't match an occurrence that says nothing about
    // headshots, only one that carries false.
    headshot.headshot = false;
    EXPECT_FALSE(trigger_matches(fired, headshot));
    fired.headshot = false;
    EXPECT_TRUE(trigger_matches(fired, headshot));

    auto value = when(EventKind::Damaged);
    // NaN equals nothing, itself included, so a NaN filter can't match even a NaN value.
    value.value = std::nan("");
    fired.value = std::nan("");
    EXPECT_FALSE(trigger_matches(fired, value));
    // Numbers compare by value, whether written as 3 or 3.0.
    value.value = 3;
    fired.value = 3.0;
    EXPECT_TRUE(trigger_matches(fired, value));

    auto target = when(EventKind::TargetHit);
    target.target = "t1";
    EXPECT_FALSE(trigger_matches(happened(EventKind::TargetHit), target));
    auto hit = happened(EventKind::TargetHit);
    hit.target = "t1";
    EXPECT_TRUE(trigger_matches(hit, target));
    // The hit carries a target but no layout, so a layout filter fails on it.
    auto layout = when(EventKind::TargetHit);
    layout.layout = 1;
    EXPECT_FALSE(trigger_matches(hit, layout));
}

// A weapon filter compares names with ASCII case and a leading "weapon_" ignored; other bytes count as they are.
TEST(TriggerMatching, WeaponNamesCompareLoosely)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // "weapon_" loses its prefix and becomes empty, but "weapon" has no underscore and stays
    // whole. The last pair is an upper and a lower case letter in UTF-8; as only ASCII case is
    // folded, they stay different.
    const Case cases[] = {
        {"WEAPON_AK47", "ak47", true}, {"ak47", "weapon_ak47", true}, {"AK47", "ak47", true},
        {"ak47", "m4a1", false},       {"weapon_", "", true},         {"weapon", "", false},
        {"weapon", "weapon", true},    {"Weapon_\xc3\x84", "\xc3\x84", true}, {"\xc3\x84", "\xc3\xa4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::compile::same_weapon(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(OccurrenceLabel, Examples)
{
    auto entered = happened(EventKind::ZoneEntered);
    entered.zone = "mid";
    EXPECT_EQ(occurrence_label(entered), "ZoneEntered mid");
    auto died = happened(EventKind::BotDied);
    died.bot = "bot_2";
    // Layouts count from 0 and read as letters, so 1 is B.
    died.layout = 1;
    EXPECT_EQ(occurrence_label(died), "BotDied bot_2 B");
    // The amount rounded to a whole number; a half goes to the even one, as the compile's whole-number texts do.
    auto every = happened(EventKind::Every);
    every.number = 4.6;
    EXPECT_EQ(occurrence_label(every), "Every 5");
    auto damaged = happened(EventKind::Damaged);
    damaged.bot = "b";
    // Both halves go to the even neighbour, 12.5 down to 12 and 13.5 up to 14. -0.4 must not read
    // "-0", and 1e20 is beyond a 64-bit integer, so rounding through one would break it.
    const std::pair<double, const char*> amounts[] = {
        { 12.4, "Damaged b 12" }, { 12.5, "Damaged b 12" }, { 13.5, "Damaged b 14" }, { 27, "Damaged b 27" },
        { -0.4, "Damaged b 0" }, { 1e20, "Damaged b 100000000000000000000" },
    };
    for (const auto& [amount, label] : amounts) {
        damaged.number = amount;
        EXPECT_EQ(occurrence_label(damaged), label) << amount;
    }
    auto cleared = happened(EventKind::LayoutCleared);
    // An index too large for a letter reads as L and the number; a negative one falls back to A.
    cleared.layout = 30;
    EXPECT_EQ(occurrence_label(cleared), "LayoutCleared L30");
    cleared.layout = -4;
    EXPECT_EQ(occurrence_label(cleared), "LayoutCleared A");
}

TEST(OccurrenceLabel, TheTraceKeepsTheAmountAsGiven)
{
    auto damaged = happened(EventKind::Damaged);
    damaged.bot = "b";
    damaged.layout = 2;
    // The same occurrence gives 12.5 in the trace and 12 in the label, so the two texts can't
    // stand in for each other.
    damaged.number = 12.5;
    EXPECT_EQ(describe_event(damaged), "Damaged b C 12.5");
    EXPECT_EQ(occurrence_label(damaged), "Damaged b C 12");
    auto every = happened(EventKind::Every);
    every.number = 4.6;
    EXPECT_EQ(describe_event(every), "Every 4.6");
    // A whole amount has no decimals in the trace either.
    every.number = 5;
    EXPECT_EQ(describe_event(every), "Every 5");
    auto cleared = happened(EventKind::LayoutCleared);
    cleared.layout = 30;
    EXPECT_EQ(describe_event(cleared), "LayoutCleared L30");
}

} // namespace
