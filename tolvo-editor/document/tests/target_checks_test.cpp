// The target-set checks: one arena per case and the problems it gets, in order, as "level code object: message";
// and which switched-off sets can still run.
#include "tolvo-editor/document/target_checks.h"
#include "tolvo-editor/document/tests/json_text.h"

#include "arena-format/value/read_arena.h"

#include <gtest/gtest.h>

namespace {

// Feeds small arena texts to check_targets and compares the problems it appends with the expected
// rows, where wording, level and order all count. Most arenas are spliced together by sets from
// the shared zones and grid fragments, then parsed without a strict read, so wrongly typed members
// still reach the checks. Each table entry becomes its own test, and its problems are flattened to
// one string each before the comparison. The last two tests cover sets with Enabled false: when
// set_can_run lets them in, and how that changes the number of targets a win can count on.
struct Case {
    std::string name;
    std::string arena;
    std::vector<std::string> rows;
};

// The three zones differ in whether they have an area: z1 is a full box, z2 a cylinder without a
// radius, z3 a cylinder with one. This string and grid must stay above cases, because globals in
// one file are initialised from top to bottom and the table reads both while it is being built.
const std::string zones = R"("Zones":[{"Id":"z1","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":9}},
                                      {"Id":"z2","Shape":"Cylinder"},{"Id":"z3","Shape":"Cylinder","Radius":30}])";
// A bare member without outer braces, so it can be spliced into a set after its Id. Its 2 rows by
// 3 columns give 6 cells, which is why 8 at once is reported as too many.
const std::string grid = R"("Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Rows":2,"Cols":3})";

// Takes the inside of the Targets list and, if wanted, further top-level members such as Rules or
// Events. Neither argument carries a leading comma; the function adds the one in front of the
// extra members.
std::string sets(std::string_view list, std::string_view more = "")
{
    std::string text = "{" + zones + R"(,"Targets":[)" + std::string(list) + "]";
    // With nothing to add the comma must stay out too, or the text would end in ",}" and no longer
    // be JSON.
    if (!more.empty())
        text += "," + std::string(more);
    return text + "}";
}

// Rows are exact. In WinOutOfReach the totals 3 + 4 = 7 stay under the 10 hits asked for, so the
// win is reported; in WinWithAnEndlessSet one set has no Total, which counts as endless, and
// nothing is. An unknown set named twice, as t9 is, gives one row. A grid over 1024 cells, such as
// 40 × 40 = 1600, gets no second row comparing AtOnce with the cells. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
const std::vector<Case> cases = {
    {"ValidSetsGiveNothing",
     sets(R"({"Id":"t1",)" + grid + R"(},{"Id":"t2","Zone":"z1","Height":[40,80]},{"Id":"t3","Zone":"z3"})"), {}},
    {"BothZoneAndGridGetEveryPlacementProblem",
     sets(R"({"Id":"t1","Name":"Wall","Zone":"z9","Grid":{"Rows":0}})"),
     {"2 target_where t1: Wall: needs a zone or a grid (one of them)",
      "2 target_zone t1: Wall: zone z9 isn't in the arena",
      "2 target_grid t1: Wall: a grid needs rows and columns of 1 or more, at most 1024 cells",
      "2 target_grid t1: Wall: the grid needs an origin"}},
    {"NeitherOnlyWhereButOtherMembersStillChecked", sets(R"({"Id":"t1","Grid":null,"Size":0})"),
     {"2 target_where t1: Targets t1: needs a zone or a grid (one of them)",
      "2 target_size t1: Targets t1: the size must be more than 0"}},
    {"EmptyZoneTextIsAZone", sets(R"({"Id":"t1","Zone":""})"), {"2 target_zone t1: Targets t1: zone  isn't in the arena"}},
    {"CylinderWithoutRadiusHasNoArea", sets(R"({"Id":"t1","Zone":"z2"})"),
     {"2 target_zone t1: Targets t1: zone z2 has no area to place targets in"}},
    {"AtOnceOutOfRange",
     sets(R"({"Id":"a","Zone":"z1","AtOnce":0},{"Id":"b","Zone":"z1","AtOnce":65},{"Id":"c","Zone":"z1","AtOnce":-3},
             {"Id":"d","Zone":"z1","AtOnce":2.0})"),
     {"2 target_at_once a: Targets a: at once is 1 … 64", "2 target_at_once b: Targets b: at once is 1 … 64",
      "2 target_at_once c: Targets c: at once is 1 … 64"}},
    {"NegativeCountsAndTimes",
     sets(R"({"Id":"t1","Zone":"z1","Total":-1,"Respawn":-0.5,"Lifetime":-2},{"Id":"t2","Zone":"z1","Total":0,"AtOnce":5})"),
     {"2 target_total t1: Targets t1: the total can't be negative (0 = endless)",
      "2 target_respawn t1: Targets t1: the time to the next target can't be negative",
      "2 target_lifetime t1: Targets t1: the time up can't be negative (0 = until hit)"}},
    {"HeightOnAGridWhateverItHolds", sets(R"({"Id":"t1",)" + grid + R"(,"Height":"x"})"),
     {"1 target_height t1: Targets t1: Height is for zone targets; a grid's cells are at its origin's height"}},
    {"Colours",
     sets(R"({"Id":"a","Zone":"z1","Color":"#ff8C00"},{"Id":"b","Zone":"z1","Color":"ff8C00a"},
             {"Id":"c","Zone":"z1","Color":"#ff8C0"},{"Id":"d","Zone":"z1","Color":"#ff8C0g"},{"Id":"e","Zone":"z1","Color":5})"),
     {"2 target_color b: Targets b: the colour is #RRGGBB (got ff8C00a)",
      "2 target_color c: Targets c: the colour is #RRGGBB (got #ff8C0)",
      "2 target_color d: Targets d: the colour is #RRGGBB (got #ff8C0g)"}},
    {"SwingWithoutSpan", sets(R"({"Id":"t1","Zone":"z1","Move":{"Speed":50}},{"Id":"t2","Zone":"z1","Move":null})"),
     {"2 target_move t1: Targets t1: a swing needs a speed and a span above 0"}},
    {"MoreAtOnceThanCells", sets(R"({"Id":"t1",)" + grid + R"(,"AtOnce":8})"),
     {"2 target_grid t1: Targets t1: 8 at once is more than the grid's 6 cells"}},
    {"TooManyCellsSkipTheCount",
     sets(R"({"Id":"t1","AtOnce":64,"Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":40,"Cols":40,"Spacing":0}})"),
     {"2 target_grid t1: Targets t1: a grid needs rows and columns of 1 or more, at most 1024 cells",
      "2 target_grid t1: Targets t1: the grid's gap must be more than 0"}},
    {"OverlapNeedsTwoCells",
     sets(R"({"Id":"t1","Size":20,"Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":2,"Cols":1,"Spacing":32}},
             {"Id":"t2","Size":20,"Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":1,"Cols":1,"Spacing":32}})"),
     {"1 target_overlap t1: Targets t1: neighbouring cells overlap (the gap is under twice the size)"}},
    {"MoreAtOnceThanInAll", sets(R"({"Id":"t1","Zone":"z1","AtOnce":4,"Total":3})"),
     {"1 target_at_once t1: Targets t1: 4 at once is more than the 3 in all; the extra slots never fill"}},
    {"WinOutOfReach",
     sets(R"({"Id":"t1","Zone":"z1","Total":3},{"Id":"t2","Zone":"z1","Total":4})",
          R"("Rules":{"Win":{"When":"TargetsHit","N":10}})"),
     {"2 targets_win -: Win “10 targets hit” can't be reached: the sets that can run hold 7 targets in all"}},
    {"WinWithAnEndlessSet",
     sets(R"({"Id":"t1","Zone":"z1","Total":3},{"Id":"t2","Zone":"z1"})", R"("Rules":{"Win":{"When":"TargetsHit","N":10}})"),
     {}},
    {"WinWithAFractionalCount",
     sets(R"({"Id":"t1","Zone":"z1","Total":2})", R"("Rules":{"Win":{"When":"TargetsHit","N":2.5}})"),
     {"2 targets_win -: Win “targets hit” needs a number of hits, a whole number of 1 or more",
      "2 targets_win -: Win “2.5 targets hit” can't be reached: the sets that can run hold 2 targets in all"}},
    // A win that names its sets counts those alone; one that names none (an empty list) can't be won; a name that
    // is no set of the arena is reported, a zone's too.
    {"WinNamingItsSets",
     sets(R"({"Id":"t1","Zone":"z1","Total":3},{"Id":"t2","Zone":"z1","Total":4})",
          R"("Rules":{"Win":{"When":"TargetsHit","N":4,"Targets":["t1"]}})"),
     {"2 targets_win -: Win “4 targets hit” can't be reached: the sets that can run hold 3 targets in all"}},
    {"WinNamingAnEndlessSet",
     sets(R"({"Id":"t1","Zone":"z1","Total":3},{"Id":"t2","Zone":"z1"})",
          R"("Rules":{"Win":{"When":"TargetsHit","N":10,"Targets":["t2"]}})"),
     {}},
    {"WinNamingNoSet",
     sets(R"({"Id":"t1","Zone":"z1","Total":3})", R"("Rules":{"Win":{"When":"TargetsHit","N":2,"Targets":[]}})"),
     {"2 targets_win -: Win “targets hit” needs target sets (Targets)"}},
    {"WinNamingUnknownSets",
     sets(R"({"Id":"t1","Zone":"z1","Total":3})",
          R"("Rules":{"Win":{"When":"TargetsHit","N":3,"Targets":["t1","t9","z1","t9"]}})"),
     {"2 targets_win -: Win “targets hit”: target set t9 isn't in the arena",
      "2 targets_win -: Win “targets hit”: target set z1 isn't in the arena"}},
    {"WinWithoutSets", R"({"Rules":{"Win":{"When":"TargetsHit"}}})",
     {"2 targets_win -: Win “targets hit” needs a number of hits, a whole number of 1 or more",
      "2 targets_win -: Win “targets hit” needs target sets (Targets)"}},
    {"MissedEventWithoutTargetOrLifetime",
     sets(R"({"Id":"t1","Zone":"z1"})", R"("Events":[{"When":{"Event":"TargetMissed"}},{"Id":"e2","When":{"Event":"TargetMissed","Target":"t1"}},
                                        {"When":{"Event":"TargetMissed","Target":"t9"}}])"),
     {"1 target_missed_never #0: event #0: “a target times out” never fires: no target set has no time up",
      "1 target_missed_never e2: event e2: “a target times out” never fires: t1 has no time up"}},
    {"MissedEventWithALifetime",
     sets(R"({"Id":"t1","Zone":"z1","Lifetime":2})", R"("Events":[{"When":{"Event":"TargetMissed"}}])"), {}},
    {"MissedEventWithoutSets", R"({"Events":[{"When":{"Event":"TargetMissed"}}]})", {}},
    {"RankedAimWithoutBots", sets(R"({"Id":"t1","Zone":"z1"})", R"("Ranking":{"Ranked":"aim"})"),
     {"1 targets_no_elo -: Ranked aim without bots: ranks by hits per second; no Elo"}},
    {"RankedMovementWithoutBots", sets(R"({"Id":"t1","Zone":"z1"})", R"("Ranking":{"Ranked":"movement"})"), {}},
};

// GoogleTest finds this through the argument's namespace and uses it when it prints a parameter.
// Without it a case would be shown as a dump of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TargetChecks : public testing::TestWithParam<Case> {};

// check_targets appends to the list it is given, so each case starts from an empty one.
TEST_P(TargetChecks, GivesTheRowsInOrder)
{
    std::vector<editor::validate::ProblemEntry> problems;
    editor::targets_panel::check_targets(editor::test::parse_value(GetParam().arena), problems);
    std::vector<std::string> rows;
    // A problem tied to no object shows "-" for its id: a win problem starts with "2 targets_win
    // -:", while one on set t1 starts with "2 target_zone t1:".
    for (const auto& p : problems)
        rows.push_back(std::to_string(p.level) + " " + p.code + " " + p.object_id.value_or("-") + ": " + p.message);
    // Comparing the whole lists makes a missing row, an extra row and two swapped rows all fail,
    // and the failure output shows both lists.
    EXPECT_EQ(rows, GetParam().rows);
}

// The generator turns the name field into the test's suffix, so a single case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, TargetChecks, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The set itself is passed as a raw value, while the arena comes in typed form or as null.
TEST(TargetSetCanRun, OnlyAnEnableActionBringsASwitchedOffSetIn)
{
    // The only action in this arena enables t2, so t1 and t2 can be told apart below though both
    // are switched off.
    const auto arena = editor::test::parse_value(
        R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,"Events":[{"When":{"Event":"Start"},"Do":[{"Enable":"t2"}]}]})");
    const auto typed = arena::value::read_arena(arena);
    // Has to be an ASSERT: the lines below dereference the result, which holds no arena when
    // reading failed.
    ASSERT_TRUE(typed) << typed.error().to_string();
    using editor::targets_panel::set_can_run;
    const auto set = [](std::string_view text) { return editor::test::parse_value(text); };
    // Only a real false switches a set off. The text "no" leaves it on, and then no arena is
    // needed to answer.
    EXPECT_TRUE(set_can_run(nullptr, set(R"({"Id":"t1","Enabled":"no"})")));
    // The event names t2, so nothing in the arena can bring t1 in.
    EXPECT_FALSE(set_can_run(&*typed, set(R"({"Id":"t1","Enabled":false})")));
    EXPECT_TRUE(set_can_run(&*typed, set(R"({"Id":"t2","Enabled":false})")));
    // The same set as in the line before, but without an arena there are no events that could
    // enable it.
    EXPECT_FALSE(set_can_run(nullptr, set(R"({"Id":"t2","Enabled":false})")));
}

TEST(TargetSetCanRun, ASwitchedOffSetCountsTowardTheWinOnlyWhenEnabled)
{
    // The closing brace is left off on purpose: each events string below ends the object, either
    // directly or after adding its Events member.
    const std::string base = R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,
        "Zones":[{"Id":"z1","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":9}}],
        "Rules":{"Win":{"When":"TargetsHit","N":5}},
        "Targets":[{"Id":"t1","Zone":"z1","Total":3},{"Id":"t2","Zone":"z1","Total":3,"Enabled":false}])";
    // The win asks for 5 hits. With t2 off for good only t1's 3 targets count, 3 < 5, and one
    // problem is expected. Once an event enables t2 the sum is 3 + 3 = 6, which is enough, so none
    // is.
    for (const auto& [events, expected] : std::vector<std::pair<std::string, std::size_t>>{
             {"}", 1}, {R"(,"Events":[{"When":{"Event":"Start"},"Do":[{"Enable":"t2"}]}]})", 0}}) {
        // Both rounds share the expectation below; the trace tells which events text was in use
        // when it fails.
        SCOPED_TRACE(events);
        std::vector<editor::validate::ProblemEntry> problems;
        editor::targets_panel::check_targets(editor::test::parse_value(base + events), problems);
        EXPECT_EQ(problems.size(), expected);
    }
}

} // namespace
