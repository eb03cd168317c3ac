/*
 * Checks how event rows, compared statistics and actions are named by arena::events. Rows and
 * conditions are built directly, while most actions are read from a small arena text, so those
 * cases also pass through the reader. Actions that a text cannot express, such as one with an
 * infinite score, go through parse_action from an ActionJson instead. Both helpers record a
 * failure and return an empty action when they get none, so the test that called them carries on.
 */
#include "arena-format/events/keys.h"
#include "arena-format/events/parse_action.h"
#include "arena-format/events/stat_ref.h"

#include "arena-format/tests/arena_text.h"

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

// A row without an Id is known by its index in the list, counted from 0 and written after a number
// sign; the label puts event: in front of the key. With an Id the index has no influence, which is
// why different ones are passed.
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

// Names must match exactly, including case and trailing spaces. After the prefix "counter." the
// whole rest is the counter's name, so counter.a.b gives a.b and a single space is a name too, but
// an empty rest gives no statistic.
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
    // The parentheses around StatRef are needed: the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(arena::events::stat(condition), (StatRef { Stat::counter, "doors" }));
}

// Uses EXPECT because an ASSERT returns without a value and does not compile in a function that
// returns one.
arena::EventAction action(ActionJson json)
{
    auto parsed = arena::events::parse_action(std::move(json));
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    return parsed ? parsed.release_value() : arena::EventAction {};
}

// The one action of a row whose Do list is `action`, read from arena text.
arena::EventAction read_action(const std::string& action)
{
    arena::Arena arena = arena_test::read_arena(
        arena_test::arena_with(R"("Events":[{"When":{"Event":"Start"},"Do":[)" + action + "]}]"));
    // The counts are checked before front() is called, which must not be used on an empty list.
    if (!arena.events || arena.events->size() != 1 || arena.events->front().actions.size() != 1) {
        ADD_FAILURE() << "no action read from " << action;
        return {};
    }
    return arena.events->front().actions.front();
}

// The key is the member that says what the action does; companions such as By, State, Amount or
// After are not reported. Its value keeps the type it has in JSON, so SetCheckpoint gives true or
// an Id, depending on what was written.
TEST(ActionKey, NamesTheKeyAndGivesItsValue)
{
    struct Case {
        const char* action;
        std::string_view key;
        Value value;
    };
    const Case cases[] = {
        { R"({"Release":"b1"})", "Release", "b1" },
        { R"({"PlayVariant":"b2","Variant":"v1"})", "PlayVariant", "b2" },
        { R"({"Throw":"z1","By":"b1"})", "Throw", "z1" },
        { R"({"Door":"d1","State":"Open"})", "Door", "d1" },
        { R"({"Increment":"c","Amount":2})", "Increment", "c" },
        { R"({"Set":"c","To":5})", "Set", "c" },
        { R"({"Hud":"go","S":2})", "Hud", "go" },
        { R"({"Mark":"p1","After":1})", "Mark", "p1" },
        { R"({"ClearUtility":true})", "ClearUtility", true },
        { R"({"Restart":true})", "Restart", true },
        { R"({"SetCheckpoint":true})", "SetCheckpoint", true },
        { R"({"SetCheckpoint":"sp2"})", "SetCheckpoint", "sp2" },
        { R"({"BreakVents":"v1"})", "BreakVents", "v1" },
        { R"({"Win":"well done"})", "Win", "well done" },
        { R"({"Fail":true})", "Fail", true },
        { R"({"SetHealth":35})", "SetHealth", 35 },
        { R"({"Sound":"Countdown"})", "Sound", "Countdown" },
        { R"({"Score":5})", "Score", 5 },
        { R"({"Score":5.0})", "Score", 5 },
        { R"({"Score":-3})", "Score", -3 },
        { R"({"Score":2.5})", "Score", 2.5 },
        { R"({"Score":9007199254740992})", "Score", 0x1.0p53 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        arena::EventAction read = read_action(c.action);
        EXPECT_EQ(arena::events::key(read), c.key);
        EXPECT_EQ(arena::events::key_value(read), c.value);
    }
    // Whole scores are JSON integers, not floating point numbers that equal them; a score that is no number is null.
    EXPECT_TRUE(arena::events::key_value(read_action(R"({"Score":5})"))->is<std::uint64_t>());
    // Whole scores from zero up are held as unsigned integers and negative ones as signed, so code
    // that asks for one type must expect the other.
    EXPECT_TRUE(arena::events::key_value(read_action(R"({"Score":-3})"))->is<std::int64_t>());
    EXPECT_TRUE(arena::events::key_value(read_action(R"({"Score":2.5})"))->is<double>());
    // JSON has no spelling for NaN or infinity, so these scores are set directly on the
    // ActionJson.
    for (double score : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        ActionJson json;
        json.score = score;
        EXPECT_EQ(arena::events::key_value(action(json)), Value());
    }
}

// An action with nothing but After and an unknown member still parses. Its kind, key and key value
// are then all empty, so callers have to check before they use them.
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
