// Event actions read into their parsed form and written back: the one-key rule and its refusals, the arguments a
// kind does not take and the unknown members kept in the action's extra members, and the text written again.
#include "arena-format/events/parse_action.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/value/read_arena.h"
#include "arena-format/writer_value.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct Read {
    std::optional<arena::EventAction> action;
    std::string error;
};

// The action of a text, read from the parsed tree (so that numbers out of a double's range stay numbers).
Read read_action(const std::string& text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document) << text;
    if (!document)
        return {};
    // An element of an event row's `Do`: read as ActionJson (anything else: "struct ActionJson"), then converted
    // into an action; a refused conversion's text becomes the message.
    auto action = arena::value::read<arena::EventAction>(arena::value::Input(document->root()));
    if (!action)
        return { {}, action.error().message };
    return { action.release_value(), {} };
}

std::string written(const arena::EventAction& action)
{
    auto text = arena_test::compact_text(arena::raw::Codec<arena::EventAction>::write(action));
    EXPECT_TRUE(text);
    return text ? *text : std::string();
}

std::vector<std::string> extra_names(const arena::EventAction& action)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : action.extra)
        names.push_back(name);
    return names;
}

TEST(ParseAction, RefusesWhatAnActionCannotBe)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        { "TwoKeys", R"({"Rush":"a","Release":"b"})", "an action has one action key, got Release, Rush" },
        { "TwoKeysOtherOrder", R"({"Release":"b","Rush":"a"})", "an action has one action key, got Release, Rush" },
        { "HealthBeforeRefill", R"({"Refill":true,"SetHealth":50})",
            "an action has one action key, got SetHealth, Refill" },
        { "ThreeKeys", R"({"Score":1,"Win":true,"Say":"x"})", "an action has one action key, got Win, Say, Score" },
        { "FalseFlag", R"({"Strip":false})", "Strip takes true (false is not a value)" },
        { "FalseRestart", R"({"Restart":false})", "Restart takes true (false is not a value)" },
        { "FalseFlagCountsAsAKey", R"({"Say":"x","Strip":false})", "an action has one action key, got Strip, Say" },
        { "DoorWithoutState", R"({"Door":"d"})", "Door needs State (Open, Closed or Locked)" },
        { "DoorWithNullState", R"({"Door":"d","State":null})", "Door needs State (Open, Closed or Locked)" },
        { "SetWithoutTo", R"({"Set":"c"})", "Set needs To" },
        { "SetWithNullTo", R"({"Set":"c","To":null,"Amount":2})", "Set needs To" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read read = read_action(c.text);
        EXPECT_FALSE(read.action);
        EXPECT_EQ(read.error, c.message);
    }
}

TEST(ParseAction, KeepsEveryMemberAndWritesItBack)
{
    struct Case {
        const char* name;
        std::string text;
        // The extra members of the parsed action: the arguments its kind does not take, then the unknown members.
        std::vector<std::string> extra;
        std::string written;
    };
    const Case cases[] = {
        { "Empty", "{}", {}, "{}" },
        { "DoorBroken", R"({"Door":"d","State":"Broken"})", {}, R"({"Door":"d","State":"Broken"})" },
        { "IncrementWithoutAmount", R"({"Increment":"c"})", {}, R"({"Increment":"c"})" },
        { "SetTo", R"({"To":-2.5,"Set":"c"})", {}, R"({"Set":"c","To":-2.5})" },
        { "ReleaseWithVariant", R"({"Release":"b","Variant":"v"})", { "Variant" }, R"({"Release":"b","Variant":"v"})" },
        { "SayWithDuration", R"({"Say":"x","S":2,"Zz":1})", { "S", "Zz" }, R"({"Say":"x","S":2,"Zz":1})" },
        { "OnlyUnknownMembers", R"({"Zz":1,"Yy":[true]})", { "Zz", "Yy" }, R"({"Zz":1,"Yy":[true]})" },
        { "NoKeyButArguments", R"({"S":1,"Variant":"v","Q":0})", { "Variant", "S", "Q" },
            R"({"Variant":"v","S":1,"Q":0})" },
        { "TableOrder", R"({"After":1,"S":2,"Hud":"h"})", {}, R"({"Hud":"h","S":2,"After":1})" },
        { "ThrowBy", R"({"By":"t","Throw":"z","After":0.5})", {}, R"({"Throw":"z","By":"t","After":0.5})" },
        { "FlagKind", R"({"ClearUtility":true})", {}, R"({"ClearUtility":true})" },
        { "CheckpointText", R"({"SetCheckpoint":"c1"})", {}, R"({"SetCheckpoint":"c1"})" },
        { "CheckpointFlag", R"({"SetCheckpoint":true,"State":"Open"})", { "State" },
            R"({"SetCheckpoint":true,"State":"Open"})" },
        { "Sound", R"({"Sound":"Go"})", {}, R"({"Sound":"Go"})" },
        // Lifting an argument back out of the extra members keeps the others in their order, so that writing
        // again and again gives the same text.
        { "LiftKeepsTheOrder", R"({"Release":"b","Variant":"v","U1":1,"U2":2,"U3":3})", { "Variant", "U1", "U2", "U3" },
            R"({"Release":"b","Variant":"v","U1":1,"U2":2,"U3":3})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read read = read_action(c.text);
        ASSERT_TRUE(read.action) << read.error;
        EXPECT_EQ(extra_names(*read.action), c.extra);
        EXPECT_EQ(written(*read.action), c.written);
        // What was written reads back to the same action, but for the dropped null.
        Read again = read_action(c.written);
        ASSERT_TRUE(again.action) << again.error;
        EXPECT_EQ(written(*again.action), c.written);
    }
}

TEST(ParseAction, ExtraHoldsTheUntakenArgumentsAsJson)
{
    Read read = read_action(R"({"Mark":"m","State":"Locked","To":3,"By":"b","Amount":1,"S":4,"Note":"n"})");
    ASSERT_TRUE(read.action) << read.error;
    EXPECT_EQ(read.action->kind, arena::ActionKind::Mark);
    EXPECT_EQ(read.action->json.s, 4.0); // the argument Mark takes stays in its place
    EXPECT_FALSE(read.action->json.state);
    EXPECT_TRUE(read.action->json.extra_members.empty());
    const auto& extra = read.action->extra;
    ASSERT_EQ(extra_names(*read.action), (std::vector<std::string> { "By", "State", "Amount", "To", "Note" }));
    EXPECT_EQ(*extra.find("By"), base::json::Value("b"));
    EXPECT_EQ(*extra.find("State"), base::json::Value("Locked"));
    EXPECT_EQ(*extra.find("Amount"), base::json::Value(1.0));
    EXPECT_EQ(*extra.find("To"), base::json::Value(3.0));
    EXPECT_EQ(*extra.find("Note"), base::json::Value("n"));
}

TEST(ParseAction, AnUntakenArgumentThatIsNotFiniteIsKeptAsNull)
{
    arena::ActionJson json;
    json.say = "x";
    json.amount = std::numeric_limits<double>::infinity();
    auto action = arena::events::parse_action(json);
    ASSERT_TRUE(action) << action.error();
    ASSERT_EQ(action->extra.size(), 1u);
    EXPECT_EQ(*action->extra.find("Amount"), base::json::Value());
    EXPECT_EQ(written(*action), R"({"Say":"x"})");
}

TEST(ActionToJson, LiftsTypedArgumentsAndDropsOthers)
{
    arena::EventAction action;
    action.kind = arena::ActionKind::Say;
    action.json.say = "x";
    action.json.after = 2;
    action.extra.insert_or_assign("Keep", base::json::Value(1.0));
    action.extra.insert_or_assign("Variant", base::json::Value(7.0)); // not a text: dropped
    action.extra.insert_or_assign(
        "State", base::json::Value(base::json::Object({ { "Closed", base::json::Value() } })));
    action.extra.insert_or_assign("To", base::json::Value("3")); // not a number: dropped
    action.extra.insert_or_assign("S", base::json::Value(std::uint64_t { 5 }));
    arena::ActionJson json = arena::events::action_to_json(action);
    EXPECT_EQ(json.say, "x");
    EXPECT_EQ(json.after, 2.0);
    EXPECT_FALSE(json.variant);
    EXPECT_EQ(json.state, arena::WorldState::Closed);
    EXPECT_FALSE(json.to);
    EXPECT_EQ(json.s, 5.0);
    ASSERT_EQ(json.extra_members.size(), 1u);
    EXPECT_EQ(json.extra_members.begin()->first, "Keep");
}

} // namespace
