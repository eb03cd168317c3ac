// The writers of the arena's settings on small documents: the win rule with its count, the fail rules, number pairs,
// the ranked difficulty and the brief.
#include "tolvo-editor/document/settings_writers.h"

#include "tolvo-editor/document/tests/json_text.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace writers = editor::writers;

TEST(WinAndFailRules, WritingTheWinRule)
{
    struct Case {
        const char* name;
        const char* arena;
        const char* kind;
        // Without a value the writer finds the count itself, while 0.0 is a count given, and is
        // raised to 1.
        std::optional<double> count;
        const char* rules;
    };
    // With no count passed, a stored N comes before the kind's own default: Kills with 35 turned
    // into TimeUp keeps 35, while an empty arena gets 20 for Kills and 60 for Survive. Finish and
    // Defused are written without any N.
    const Case cases[] = {
        {"kills without a count take 20", "{}", "Kills", std::nullopt, R"({"Win":{"When":"Kills","N":20}})"},
        {"survive takes 60", "{}", "Survive", std::nullopt, R"({"Win":{"When":"Survive","N":60}})"},
        {"a count survives a kind with a unit", R"({"Rules":{"Win":{"When":"Kills","N":35}}})", "TimeUp",
         std::nullopt, R"({"Win":{"When":"TimeUp","N":35}})"},
        {"a kind without a unit drops the count, other members stay",
         R"({"Rules":{"Win":{"X":1,"When":"Kills","N":35}}})", "Finish", std::nullopt,
         R"({"Win":{"X":1,"When":"Finish"}})"},
        {"zero becomes one", "{}", "Kills", 0.0, R"({"Win":{"When":"Kills","N":1}})"},
        {"halves round away from zero", "{}", "Kills", 2.5, R"({"Win":{"When":"Kills","N":3}})"},
        {"7.4 gives 7", "{}", "Survive", 7.4, R"({"Win":{"When":"Survive","N":7}})"},
        {"Win goes first in Rules", R"({"Rules":{"AfterFail":"Restart"}})", "Defused", std::nullopt,
         R"({"Win":{"When":"Defused"},"AfterFail":"Restart"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = parse_value(c.arena);
        writers::set_win_rule(arena, c.kind, c.count);
        // The text is compared, so the order of the members counts too. Rules must exist by now
        // even where the arena began as {}, since the found field is read straight away.
        EXPECT_EQ(text_of(*::arena::json::field(arena, "Rules")), c.rules);
    }
}

TEST(WinAndFailRules, ReadingAndTogglingTheFailRules)
{
    // Defaults are given on reading without being written: the empty arena reads as AllBotsDead
    // and Died. Toggling Died therefore takes it out of a list that the document doesn't hold yet.
    Value arena = parse_value("{}");
    EXPECT_EQ(writers::win_kind_of(arena), "AllBotsDead");
    EXPECT_EQ(writers::fail_rules(arena), std::vector<std::string>{"Died"});
    // The default rule removed leaves an empty list, which is written, not removed.
    writers::toggle_fail_rule(arena, "Died");
    EXPECT_EQ(text_of(arena), R"({"Rules":{"Fail":[]}})");
    // An empty list means no fail rule, and a missing one means the default. Were the empty list
    // dropped on writing, Died would be back at the next reading.
    EXPECT_TRUE(writers::fail_rules(arena).empty());

    // An empty When counts as none and gives the default kind; the 3 among the fail rules is no
    // text and is passed over.
    arena = parse_value(R"({"Rules":{"Win":{"When":""},"Fail":["Died",3,"Exploded"]}})");
    EXPECT_EQ(writers::win_kind_of(arena), "AllBotsDead");
    EXPECT_EQ(writers::fail_rules(arena), (std::vector<std::string>{"Died", "Exploded"}));
    writers::toggle_fail_rule(arena, "DamageTaken");
    // The toggled list is written from what was read, so the 3 is gone from the document and the
    // new rule stands last.
    EXPECT_EQ(text_of(*::arena::json::lookup_path(arena, "Rules.Fail")), R"(["Died","Exploded","DamageTaken"])");
    EXPECT_EQ(writers::fail_text("Custom"), "Custom");
    // Addresses are compared: the function has to hand out the table's own row, not a copy of it.
    EXPECT_EQ(&writers::win_kind_row("TargetsHit"), &writers::WIN_KINDS[0]);
}

TEST(SettingWriters, NumberPairsAndTheRankedDifficulty)
{
    struct Case {
        double low;
        double high;
        const char* wait;
    };
    // The low end is raised to 0 and the high end to the low one, so 3 and 1 give [3,3]. Values
    // are rounded to three decimals (2.3456 gives 2.346), and NaN becomes 0, as JSON has no way to
    // write it.
    const Case cases[] = {{-1, 2.3456, "[0,2.346]"}, {3, 1, "[3,3]"}, {0.6, 2, "[0.6,2]"}, {NAN, NAN, "[0,0]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        Value arena = parse_value("{}");
        writers::set_number_pair(arena, "Pacing", "Wait", c.low, c.high);
        EXPECT_EQ(text_of(*::arena::json::lookup_path(arena, "Pacing.Wait")), c.wait);
    }
    Value arena = parse_value(R"({"Ranking":{"Difficulty":"Hard"}})");
    // No difficulty removes the member, and a Ranking left empty by that goes with it.
    writers::set_ranked_difficulty(arena, std::nullopt);
    EXPECT_EQ(text_of(arena), "{}");
    arena = parse_value(R"({"Ranking":{"Ranked":"aim"}})");
    writers::set_ranked_difficulty(arena, "Smart");
    // Ranked is untouched by the writer, and the new member follows it.
    EXPECT_EQ(text_of(arena), R"({"Ranking":{"Ranked":"aim","Difficulty":"Smart"}})");
}

TEST(SettingWriters, TheBrief)
{
    Value arena = parse_value(R"({"Name":"a","Player":{}})");
    // The brief is stored with its outer spaces as typed, and takes its place after Name and
    // before Player rather than at the end.
    writers::set_brief(arena, "  two lines ");
    EXPECT_EQ(text_of(arena), R"({"Name":"a","Brief":"  two lines ","Player":{}})");
    // A text of only spaces counts as no brief: the member is removed, not written empty.
    writers::set_brief(arena, "   ");
    EXPECT_EQ(text_of(arena), R"({"Name":"a","Player":{}})");
    // Only the ends are trimmed; the space between the two words stays.
    EXPECT_EQ(base::trim_ascii(" \t a b\n"), "a b");
}

} // namespace
