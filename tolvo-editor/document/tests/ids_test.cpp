// Object ids: what the reconciliation gives to new, empty and repeated ids, and what it never hands out.
#include "tolvo-editor/document/ids.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editor::test::parse_value;
using editor::test::text_of;

// Each row of the table is a whole document before and after one pass. Ids are settled in
// document-wide order: the first holder keeps an id and a later one gets a new id, so with "x" on
// both a bot and a zone the bot keeps it and the zone becomes "z1".
TEST(ObjectIds, Reconciliation)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        // Whether the pass reports that it changed the document; false only for the row whose ids
        // are already consistent.
        bool wrote;
    };
    // A new number is one above the highest in use for that prefix, and gaps stay unfilled: b1 and
    // b4 lead to b5, not b2. Ids merely mentioned elsewhere count too, so an event naming z7
    // pushes the new zone to z8 and cannot start pointing at it by accident. Variant ids need to
    // be unique only inside their own bot, and Targets get no ids.
    const Case cases[] = {
        { "new bot after b1 and b4 gets b5 first", R"({"Bots":[{"Id":"b1"},{"Id":"b4"},{"Name":"x"}]})",
            R"({"Bots":[{"Id":"b1"},{"Id":"b4"},{"Id":"b5","Name":"x"}]})", true },
        { "repeated spawn id", R"({"Player":{"Spawns":[{"Id":"s1"},{"Id":"s1"}]}})",
            R"({"Player":{"Spawns":[{"Id":"s1"},{"Id":"s2"}]}})", true },
        { "zone with the arena's id", R"({"Id":"z1","Zones":[{"Id":"z1"}]})", R"({"Id":"z1","Zones":[{"Id":"z2"}]})",
            true },
        { "event still names a deleted zone", R"({"Zones":[{"Id":"z2"},{}],"Events":[{"When":{"Zone":"z7"}}]})",
            R"({"Zones":[{"Id":"z2"},{"Id":"z8"}],"Events":[{"When":{"Zone":"z7"}}]})", true },
        { "bot release names a point", R"({"Bots":[{"Id":"b1","Release":{"Point":"p4"}}],"Points":[{}]})",
            R"({"Bots":[{"Id":"b1","Release":{"Point":"p4"}}],"Points":[{"Id":"p5"}]})", true },
        { "prefixes counted apart", R"({"Points":[{"Id":"p9"},{}],"Props":[{"Id":"pr3"},{}]})",
            R"({"Points":[{"Id":"p9"},{"Id":"p10"}],"Props":[{"Id":"pr3"},{"Id":"pr4"}]})", true },
        { "leading zeros count", R"({"Bots":[{"Id":"b007"},{"Id":""}]})", R"({"Bots":[{"Id":"b007"},{"Id":"b8"}]})",
            true },
        { "id that is not text", R"({"Bots":[{"Id":5}]})", R"({"Bots":[{"Id":"b1"}]})", true },
        { "a number in Walls uses up a number", R"({"Walls":[3,{}]})", R"({"Walls":[3,{"Id":"w2"}]})", true },
        { "ids unique across collections", R"({"Bots":[{"Id":"x"}],"Zones":[{"Id":"x"}]})",
            R"({"Bots":[{"Id":"x"}],"Zones":[{"Id":"z1"}]})", true },
        { "repeated variant id within a bot",
            R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v1"},5]},{"Id":"b2","Variants":[{"Id":"v1"}]}]})",
            R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"},5]},{"Id":"b2","Variants":[{"Id":"v1"}]}]})",
            true },
        { "consistent document unchanged", R"({"Id":"a","Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]}],"Targets":[{}]})",
            R"({"Id":"a","Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]}],"Targets":[{}]})", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parse_value(c.before);
        EXPECT_EQ(editor::arena::reconcile_ids(doc), c.wrote);
        // The text keeps member order, so this also checks that a new Id is put before the other
        // members.
        EXPECT_EQ(text_of(doc), c.after);
        // A second pass changes nothing (elements that are not objects stay on the fix list but are not written).
        editor::arena::reconcile_ids(doc);
        EXPECT_EQ(text_of(doc), c.after);
    }
}

TEST(ObjectIds, NumbersAndStrings)
{
    using editor::arena::id_number;
    EXPECT_EQ(id_number("b007", "b"), 7u);
    EXPECT_EQ(id_number("pr5", "pr"), 5u);
    // What follows the prefix must be digits alone; here "r5" is left, which keeps "p" and "pr"
    // ids from being counted together.
    EXPECT_FALSE(id_number("pr5", "p"));
    for (const char* none : { "b", "b-1", "b+1", "bx", "b99999999999999999999" })
        EXPECT_FALSE(id_number(none, "b")) << none;
    // This is 2^64 - 1, the largest number that fits; the twenty nines above exceed it and give no
    // number instead of wrapping round.
    EXPECT_EQ(id_number("b18446744073709551615", "b"), 18446744073709551615u);

    std::vector<std::string> out;
    // Strings are gathered at any depth in document order. Member names, empty strings and numbers
    // are left out.
    editor::arena::strings_in(parse_value(R"({"a":"x","b":["y","",{"c":"z"}],"d":1})"), out);
    EXPECT_EQ(out, (std::vector<std::string> { "x", "y", "z" }));

    auto value = parse_value(R"({"Name":"n"})");
    // The first call inserts the Id ahead of Name, the second replaces its value where it stands.
    editor::arena::set_id(value, "b1");
    editor::arena::set_id(value, "b2");
    EXPECT_EQ(text_of(value), R"({"Id":"b2","Name":"n"})");
}

// After an edit that wrote some bots alone, the reconciliation looks into those bots alone: what it gives must be
// what the whole one gives, whatever the edit did to the ids.
TEST(ObjectIds, ReconciledAfterAnEditOfSomeBotsAsWhole)
{
    // The ids are consistent to begin with, so whatever has to be repaired comes from the edit.
    // The v1 shared by three bots is no repeat, and b4 has no Variants at all.
    const std::string before = R"({"Id":"a1","Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]},{"Id":"b2","Variants":[{"Id":"v1"}]},)"
                               R"({"Id":"b3","Variants":[{"Id":"v1"},{"Id":"v2"}]},{"Id":"b4"}],"Zones":[{"Id":"z1"}]})";
    using Edit = std::function<void(base::json::Value&)>;
    const auto bot = [](std::size_t i, const char* member, base::json::Value value) {
        // Captured by value, because the edit runs long after the call that built it has returned.
        return [=](base::json::Value& arena) {
            auto& bots = *arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
            bots[i].get_if<base::json::Object>()->insert_or_assign(member, value);
        };
    };
    struct Case {
        const char* name;
        Edit edit;
        // Indexes of the bots the edit wrote into, handed to the reconciliation as its only hint
        // of where to look.
        std::vector<std::size_t> written;
        std::size_t reconciled; // the bots whose variants were reconciled
    };
    // One bot is enough while the ids stay present, textual and unique, even if a bot takes a new
    // one such as "mine". Once an id is missing, not text or held twice, all four bots are gone
    // through, since the repair may fall outside the written ones: when bot 0 takes z1, it is the
    // zone that must change.
    const std::vector<Case> cases = {
        {"a name", bot(1, "Name", base::json::Value("n")), {1}, 1},
        {"nothing of the bots", [](base::json::Value&) {}, {}, 0},
        {"an id another bot holds", bot(2, "Id", base::json::Value("b1")), {2}, 4},
        {"an id a zone holds", bot(0, "Id", base::json::Value("z1")), {0}, 4},
        {"the arena's id", bot(3, "Id", base::json::Value("a1")), {3}, 4},
        {"an id emptied", bot(3, "Id", base::json::Value("")), {3}, 4},
        {"an id that is no text", bot(1, "Id", base::json::Value(std::int64_t{3})), {1}, 4},
        {"a new id of its own", bot(1, "Id", base::json::Value("mine")), {1}, 1},
        {"a variant repeated",
         bot(2, "Variants", base::json::Value(base::json::Array{parse_value(R"({"Id":"v1"})"),
                                                                parse_value(R"({"Id":"v1"})")})),
         {2}, 1},
        {"a zone with a bot's id",
         [](base::json::Value& arena) {
             // No bot is written here, yet the clash with b4 has to be found, so an empty list
             // does not mean there is nothing to do.
             auto& zones = *arena.get_if<base::json::Object>()->find("Zones")->get_if<base::json::Array>();
             zones.push_back(parse_value(R"({"Id":"b4"})"));
         },
         {}, 4},
        {"a zone with no id",
         [](base::json::Value& arena) {
             auto& zones = *arena.get_if<base::json::Object>()->find("Zones")->get_if<base::json::Array>();
             zones.push_back(parse_value("{}"));
         },
         {}, 4},
        {"two written bots given one id", [&](base::json::Value& arena) {
             // Neither bot clashes with an unwritten one; the repeat shows only when the written
             // bots are compared with each other.
             bot(0, "Id", base::json::Value("same"))(arena);
             bot(3, "Id", base::json::Value("same"))(arena);
         },
         {0, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto whole = parse_value(before);
        c.edit(whole);
        // Copied after the edit but before the first reconciliation, so both calls start from the
        // same unrepaired document.
        auto some = whole;
        const bool wrote = editor::arena::reconcile_ids(whole);
        std::size_t reconciled = 0;
        EXPECT_EQ(editor::arena::reconcile_ids(some, c.written, &reconciled), wrote);
        EXPECT_EQ(text_of(some), text_of(whole));
        // Equal texts alone would also pass if every bot were gone through each time; the count
        // shows that the work was really limited.
        EXPECT_EQ(reconciled, c.reconciled);
    }
}

} // namespace
