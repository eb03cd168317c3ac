#include "arena-format/events/keys.h"
#include "arena-format/events/parse_action.h"
#include "arena-format/events/stat_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using arena::ActionJson;
using arena::events::Stat;
using arena::events::StatRef;
using base::json::Value;

TEST(EventRowKey, IsTheIdOrThePlace)
{
    arena::EventRow unnamed;
    EXPECT_EQ(arena::events::key(unnamed, 0), "#0");
    EXPECT_EQ(arena::events::label(unnamed, 0), "event:#0");
    EXPECT_EQ(arena::events::key(unnamed, 12), "#12");

    arena::EventRow named;
    named.id = "open door";
    EXPECT_EQ(arena::events::key(named, 3), "open door");
    EXPECT_EQ(arena::events::label(named, 7), "event:open door");
    named.id = "";
    EXPECT_EQ(arena::events::key(named, 3), ""); // an empty Id is still the row's Id
}

TEST(ParseStat, NamesTheComparedStatistic)
{
    struct Case {
        const char* text;
        std::optional<StatRef> stat;
    };
    const Case cases[] = {
        { "time", StatRef { Stat::time, {} } },
        { "hits", StatRef { Stat::hits, {} } },
        { "kills", StatRef { Stat::kills, {} } },
        { "score", StatRef { Stat::score, {} } },
        { "deaths", StatRef { Stat::deaths, {} } },
        { "health", StatRef { Stat::health, {} } },
        { "botsOut", StatRef { Stat::bots_out, {} } },
        { "botsLeft", StatRef { Stat::bots_left, {} } },
        { "headshots", StatRef { Stat::headshots, {} } },
        { "counter.x", StatRef { Stat::counter, "x" } },
        { "counter.a.b", StatRef { Stat::counter, "a.b" } },
        { "counter. ", StatRef { Stat::counter, " " } },
        { "counter.", std::nullopt },
        { "counter", std::nullopt },
        { "Kills", std::nullopt },
        { "kills ", std::nullopt },
        { "targetsHit", std::nullopt }, // the targets' own statistic
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(arena::events::parse_stat(c.text), c.stat);
    }
    arena::Condition condition;
    condition.value = "counter.doors";
    EXPECT_EQ(arena::events::stat(condition), (StatRef { Stat::counter, "doors" }));
}

arena::EventAction action(ActionJson json)
{
    auto parsed = arena::events::parse_action(std::move(json));
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    return parsed ? parsed.release_value() : arena::EventAction {};
}

TEST(ActionKey, NamesTheKeyAndGivesItsValue)
{
    using Json = ActionJson;
    struct Case {
        const char* name;
        void (*fill)(Json&);
        std::string_view key;
        Value value;
    };
    const Case cases[] = {
        { "release", [](Json& j) { j.release = "b1"; }, "Release", "b1" },
        { "play variant gives the bot", [](Json& j) { j.play_variant = "b2"; j.variant = "v1"; }, "PlayVariant",
            "b2" },
        { "throw gives the zeduva", [](Json& j) { j.throw_zeduva = "z1"; j.by = "b1"; }, "Throw", "z1" },
        { "door gives the door", [](Json& j) { j.door = "d1"; j.state = arena::WorldState::Open; }, "Door", "d1" },
        { "increment gives the counter", [](Json& j) { j.increment = "c"; j.amount = 2; }, "Increment", "c" },
        { "set gives the counter", [](Json& j) { j.set = "c"; j.to = 5; }, "Set", "c" },
        { "hud gives the text", [](Json& j) { j.hud = "go"; j.s = 2; }, "Hud", "go" },
        { "mark", [](Json& j) { j.mark = "p1"; }, "Mark", "p1" },
        { "clear utility", [](Json& j) { j.clear_utility = true; }, "ClearUtility", true },
        { "restart", [](Json& j) { j.restart = true; }, "Restart", true },
        { "checkpoint here", [](Json& j) { j.set_checkpoint = arena::TrueOrText { true, {} }; }, "SetCheckpoint",
            true },
        { "checkpoint named", [](Json& j) { j.set_checkpoint = arena::TrueOrText { false, "sp2" }; },
            "SetCheckpoint", "sp2" },
        { "break a vent", [](Json& j) { j.break_vents = arena::TrueOrText { false, "v1" }; }, "BreakVents", "v1" },
        { "win with a text", [](Json& j) { j.win = arena::TrueOrText { false, "well done" }; }, "Win", "well done" },
        { "fail", [](Json& j) { j.fail = arena::TrueOrText { true, {} }; }, "Fail", true },
        { "set health", [](Json& j) { j.set_health = 35; }, "SetHealth", 35 },
        { "sound", [](Json& j) { j.sound = arena::EventSound::Countdown; }, "Sound", "Countdown" },
        { "score 5", [](Json& j) { j.score = 5; }, "Score", 5 },
        { "score -3", [](Json& j) { j.score = -3; }, "Score", -3 },
        { "score 2.5", [](Json& j) { j.score = 2.5; }, "Score", 2.5 },
        { "score 2^53", [](Json& j) { j.score = 0x1.0p53; }, "Score", 0x1.0p53 },
        { "score NaN", [](Json& j) { j.score = std::numeric_limits<double>::quiet_NaN(); }, "Score", nullptr },
        { "score infinite", [](Json& j) { j.score = std::numeric_limits<double>::infinity(); }, "Score", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json;
        c.fill(json);
        arena::EventAction parsed = action(json);
        EXPECT_EQ(arena::events::key(parsed), c.key);
        EXPECT_EQ(arena::events::key_value(parsed), c.value);
    }
    // Whole scores are JSON integers, not floating point numbers that equal them.
    Json whole;
    whole.score = 5;
    EXPECT_TRUE(arena::events::key_value(action(whole))->is<std::uint64_t>());
    whole.score = -3;
    EXPECT_TRUE(arena::events::key_value(action(whole))->is<std::int64_t>());
}

TEST(ActionKey, AnActionWithoutAKeyHasNone)
{
    ActionJson json;
    json.after = 2;
    json.extra_members.insert_or_assign("Explode", true);
    arena::EventAction parsed = action(json);
    EXPECT_FALSE(parsed.kind);
    EXPECT_FALSE(arena::events::key(parsed));
    EXPECT_FALSE(arena::events::key_value(parsed));
}

} // namespace
