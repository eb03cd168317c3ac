// Members of the wrong type: which are found, under which path, and what the arena was said to need there.
#include "tolvo-editor/document/member_types.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::arena::wrong_types;
using editor::test::parse_value;

// A well-typed arena with `members` (a JSON object's members) written over it.
base::json::Value arena_with(const std::string& members)
{
    // The base holds a rightly typed value for each of its four members, so a problem listed for
    // the result comes from `members` alone.
    base::json::Value arena = parse_value(R"({"Format":2,"Id":"a1","Name":"Duels","Map":"de_dust2"})");
    // `members` comes without its outer braces, as in "Id":5, so a case can give several members
    // or a whole list in one text.
    const base::json::Value over = parse_value("{" + members + "}");
    // A member of the same name is replaced, not added beside the first: "Id":5 takes the place of
    // "a1", and "Bots", which the base lacks, is added. `over` has a name because get_if gives a
    // pointer into it, which has to stay valid for the whole loop.
    for (const auto& [name, value] : *over.get_if<base::json::Object>())
        arena.get_if<base::json::Object>()->insert_or_assign(name, value);
    return arena;
}

// The sentences in the order wrong_types gives them, which the tests compare as it is. No paths of
// too large numbers are passed here, so a null would be reported as a plain null.
std::vector<std::string> texts(const std::string& members)
{
    std::vector<std::string> out;
    for (const auto& wrong : wrong_types(arena_with(members)))
        out.push_back(wrong.text());
    return out;
}

// A bot with nothing wrong in it, as a piece of JSON to splice into a "Bots" list. It takes up an
// index without adding a sentence, which shows that the paths count the good elements too.
constexpr const char* good_bot = R"({"Id":"b1","Name":"Bot 1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0})";

TEST(MemberTypes, EachWrongMemberIsNamedWithTheTypeItNeeds)
{
    struct Case {
        const char* name;
        std::string members;
        // The complete list expected, in order; empty when the members hold no type problem.
        std::vector<std::string> wrong;
    };
    // A std::string, because two string literals can't be joined with +, while a literal and a
    // std::string can.
    const std::string bot = good_bot;
    // An index in a path is the element's place in the list as written: for [3, good bot, "x", []]
    // the sentences name 0, 2 and 3, not 0, 1 and 2. A problem in one record doesn't end the
    // reading: after the unknown Kind "Dancer", which gives no sentence itself, the wrong Rules is
    // still found. A member left out gives no sentence either, yet the wrong Yaw of a bot that
    // also lacks its Pos does.
    const Case cases[] = {
        {"bots a text", R"("Bots":"not a list")", {"Bots: a list was expected, not a text"}},
        {"player a list", R"("Player":[1,2,3])", {"Player: an object was expected, not a list"}},
        {"a bot a number", R"("Bots":[3])", {"Bots[0]: an object was expected, not a whole number"}},
        {"rules a text", R"("Rules":"x")", {"Rules: an object was expected, not a text"}},
        {"the arena's id a number", R"("Id":5)", {"Id: a text was expected, not a whole number"}},
        {"a bot's id a number", R"("Bots":[{"Id":7,"Name":"Bot 1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}])",
         {"Bots[0].Id: a text was expected, not a whole number"}},
        {"a position of texts and a yaw in words",
         R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":{"X":"a","Y":"b","Z":"c"},"Yaw":"north"}])",
         {"Bots[0].Pos.X: a number was expected, not a text", "Bots[0].Pos.Y: a number was expected, not a text",
          "Bots[0].Pos.Z: a number was expected, not a text", "Bots[0].Yaw: a number was expected, not a text"}},
        {"a position a list", R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":[0,0,0],"Yaw":0}])",
         {"Bots[0].Pos: an object was expected, not a list"}},
        {"variants an object", R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Variants":{}}])",
         {"Bots[0].Variants: a list was expected, not an object"}},
        {"a spawn's yaw a text", R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":"x"}]})",
         {"Player.Spawns[0].Yaw: a number was expected, not a text"}},
        {"later elements keep their own positions", R"("Bots":[3,)" + bot + R"(,"x",[]])",
         {"Bots[0]: an object was expected, not a whole number", "Bots[2]: an object was expected, not a text",
          "Bots[3]: an object was expected, not a list"}},
        {"a refused value is no type problem, and what follows it is still read",
         R"("Bots":[{"Id":"b1","Name":"Bot 1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Kind":"Dancer"}],"Rules":"x")",
         {"Rules: an object was expected, not a text"}},
        {"a record that lacks a member it needs is passed over", R"("Bots":[{"Id":"b1"},{"Id":"b2","Yaw":"x"}])",
         {"Bots[1].Yaw: a number was expected, not a text"}},
        {"well typed, with members the format doesn't know", R"("Bots":[)" + bot + R"(],"Notes":{"Any":[1,"two"]})", {}},
        {"service members are not read", R"("Owner":5,"Revision":"r","RulesRevision":[])", {}},
        // Both are JSON numbers: the editor reads 100.0 as it reads 100, and a fraction is a value's problem.
        {"a number with a fraction where a whole number goes", R"("Player":{"Health":100.0},"Rules":"x")",
         {"Rules: an object was expected, not a text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole lists are compared, so an extra sentence, a lost one or a changed order fails
        // as well as a wrong wording.
        EXPECT_EQ(texts(c.members), c.wrong);
    }
}

// The list is cut at most_wrong_types. Each of the 1000 bots is wrong, so a last entry for
// Bots[31] means that 32 were kept, those of indices 0 to 31, and that the cut drops the later
// ones.
TEST(MemberTypes, AnArenaOfManyWrongMembersListsTheFirstOnes)
{
    std::string bots = R"("Bots":[)";
    for (int i = 0; i < 1000; ++i)
        bots += i == 0 ? "0" : ",0";
    const std::vector<std::string> listed = texts(bots + "]");
    // An ASSERT, since back() on an empty list is undefined; the test has to stop here when the
    // size is wrong.
    ASSERT_EQ(listed.size(), editor::arena::most_wrong_types);
    EXPECT_EQ(listed.back(), "Bots[31]: an object was expected, not a whole number");
}

// Where the text held a number too large for a double, the value holds null; the paths of such numbers that come
// with it turn the null into that number, wherever the reading meets it (after bots taken out before it too).
TEST(MemberTypes, ANullWhereTheTextHeldANumberTooLargeIsSaidToBeThatNumber)
{
    struct Case {
        const char* name;
        std::string members;
        // Paths as they stand in the arena's text. They count an element that the reading takes
        // out: behind the 3 at Bots[0], the bot is still Bots[1].
        std::vector<std::string> too_large;
        std::vector<std::string> wrong;
    };
    // A bot as it looks after its text held a too large X: the value has null there, and nothing
    // in the value itself tells it from a null that was written.
    const std::string null_x = R"({"Id":"b2","Name":"Bot 2","Pos":{"X":null,"Y":0,"Z":0},"Yaw":0})";
    // The path decides the sentence. With Bots[0].Pos.Y listed and the null at Pos.X, the null is
    // reported as null; the listed Y holds a good 0 and gives no sentence. Where a text is needed,
    // the type is still what is wrong, and the sentence only names the value as a too large
    // number.
    const std::vector<Case> cases = {
        {"a number", R"("Bots":[)" + std::string(good_bot) + "," + null_x + "]", {"Bots[1].Pos.X"},
         {"Bots[1].Pos.X: a number that is not finite can't be stored"}},
        {"behind a bot taken out", R"("Bots":[3,)" + null_x + "]", {"Bots[1].Pos.X"},
         {"Bots[0]: an object was expected, not a whole number",
          "Bots[1].Pos.X: a number that is not finite can't be stored"}},
        {"a null elsewhere", R"("Bots":[)" + null_x + "]", {"Bots[0].Pos.Y"},
         {"Bots[0].Pos.X: a number was expected, not null"}},
        {"where a text goes", R"("Id":null)", {"Id"}, {"Id: a text was expected, not a number too large for a double"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> listed;
        for (const auto& wrong : wrong_types(arena_with(c.members), c.too_large))
            listed.push_back(wrong.text());
        EXPECT_EQ(listed, c.wrong);
    }
}

TEST(MemberTypes, OnlyAWrongIdOfTheArenaItselfRefusesIt)
{
    // The arena is a temporary that is gone after this statement, so the entries of `wrong` can't
    // refer to it; text() is called on one of them below.
    const auto wrong = wrong_types(arena_with(R"("Rules":"x","Id":5)"));
    // A pointer to an entry of the list, null when there is none. The Rules problem in the same
    // list must not be the one returned.
    const editor::arena::WrongType* id = editor::arena::wrong_id(wrong);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "Id: a text was expected, not a whole number");
    // A bot's wrong Id has the path Bots[0].Id and doesn't count as the arena's own.
    EXPECT_FALSE(editor::arena::wrong_id(wrong_types(arena_with(R"("Bots":[{"Id":5}],"Rules":"x")"))));
}

} // namespace
