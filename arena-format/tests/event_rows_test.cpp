/*
 * Runs small arena documents through the reader and the event checks, and compares the exact
 * messages that come back. A parameterised test lays different Events arrays over one shared set
 * of entities, while the tests after it bring arenas of their own for missing bots, the order of
 * the id registry and entities that share an Id. Outside the registry test the path is the same:
 * build the text, read it into an arena, make the id map from that arena, then pass both to
 * check_event_rows with a Findings to fill. Messages are compared as whole ordered lists, so an
 * extra, lost, reworded or reordered one fails the test.
 */
#include "arena-format/validate/event_rows.h"

#include "arena-format/tests/arena_text.h"
#include "arena-format/validate/id_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Members of the arena object without outer braces or a trailing comma, since the test appends
// `,"Events":[...]` to them. The gaps matter as much as the values: b1 has no Layout and b2 is in
// layout 1, zeduva l2 has no release vectors, and t2 has no Lifetime. The id v1 is both a variant
// of b1 and a Vent, so a case can name it as either. Filling a gap or renaming an id changes what
// several cases expect.
const std::string entities = R"(
    "Player":{"Spawns":[{"Id":"sp1","Pos":{"X":0,"Y":0,"Z":0}}]},
    "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1"}]},
            {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Layout":1}],
    "Zones":[{"Id":"z1","Shape":"Box","Role":"Marker"}],
    "Points":[{"Id":"p1","Pos":{"X":0,"Y":0,"Z":0}}],
    "Paths":[{"Id":"g1","Points":[]}],
    "Zeduvas":[{"Id":"l1","ReleasePos":{"X":0,"Y":0,"Z":0},"ReleaseVelocity":{"X":0,"Y":0,"Z":0}},{"Id":"l2"}],
    "World":[{"Id":"d1","Kind":"Door","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"v1","Kind":"Vent","Pos":{"X":0,"Y":0,"Z":0}}],
    "Targets":[{"Id":"t1","Zone":"z1","Lifetime":5},{"Id":"t2","Zone":"z1"}])";

// One row of the table. The name becomes the last part of the test's name, so it must be unique in
// the table and hold only letters, digits and underscores, as GoogleTest requires.
struct Case {
    const char* name;
    std::string events; // the members of the Events array
    // Both lists are in the order the check reports them. An empty list is an expectation too:
    // nothing of that sort may be reported.
    Texts problems;
    Texts warnings;
};

// Builds one event whose Id is "e", which is why the expected messages start with "event e" even
// when a case has several rows. The `rest` goes in after the Do array and must bring its own
// leading comma: `,"Chance":100` gives `"Do":[...],"Chance":100}`. Empty `actions` give an empty
// Do list, which the EmptyDo case relies on.
std::string row(const std::string& when, const std::string& actions, const std::string& rest = "")
{
    return R"({"Id":"e","When":{)" + when + R"(},"Do":[)" + actions + "]" + rest + "}";
}

// Needs no state of its own; it only ties the table to the test body. The table's tests run under
// the name Validate/EventRows and the plain tests below under EventRows, so a filter of
// EventRows.* picks only the plain ones.
class EventRows : public testing::TestWithParam<Case> { };

TEST_P(EventRows, ChecksEveryRow)
{
    arena::Arena arena
        = arena_test::read_arena(arena_test::arena_with(entities + R"(,"Events":[)" + GetParam().events + "]"));
    arena::validate::IdMap ids = arena::validate::id_map(arena);

    // This mode collects warnings next to the problems, so `warnings` holds a list that can be
    // dereferenced below, even when nothing was added to it.
    auto findings = arena::validate::Findings::with_warnings();
    arena::validate::check_event_rows(arena, ids, findings);
    EXPECT_EQ(findings.problems, GetParam().problems);
    EXPECT_EQ(*findings.warnings, GetParam().warnings);

    // The second pass uses the same arena and ids without collecting warnings. The problems must
    // not depend on the mode, and `warnings` must stay unset, which is different from an empty
    // list.
    auto problems_only = arena::validate::Findings::problems_only();
    arena::validate::check_event_rows(arena, ids, problems_only);
    EXPECT_EQ(problems_only.problems, GetParam().problems);
    EXPECT_FALSE(problems_only.warnings);
}

// An action that draws no message by itself. It keeps Do from being empty, so cases about the
// trigger, Chance or If see only the messages they are about.
const std::string restart = R"({"Restart":true})";

// Several cases sit on a boundary. For Every, 0 and 0.01 fail but 0.015625, exactly 1/64, passes;
// Chance accepts 100 and refuses 100.5 and -1. In RowLabels the third row has no Id and is
// labelled by its index from zero, "#2", while its only action is "action 1", counted from one.
// Layout 0 draws no warning because b1, which gives no Layout, counts as being in it. The Score of
// 1e400 is beyond the range of a double and is reported as not a number.
INSTANTIATE_TEST_SUITE_P(Validate, EventRows,
    testing::Values(
        Case { "Clean", row(R"("Event":"ZoneEntered","Zone":"z1")", R"({"Release":"b1","After":0.5})"), {}, {} },
        Case { "RowLabels",
            row(R"("Event":"Start")", restart) + "," + row(R"("Event":"Start")", restart)
                + R"(,{"When":{"Event":"Start"},"Do":[{"Restart":true,"After":-1}]})",
            { "event #2 action 1: After can't be negative" }, {} },
        Case { "UnknownReferences",
            row(R"("Event":"ZoneEntered","Zone":"p1")", restart) + "," + row(R"("Event":"ZoneEntered")", restart),
            { "event e: unknown zone 'p1'", "event e: ZoneEntered needs Zone" }, {} },
        Case { "UnusedMember", row(R"("Event":"Start","Zone":"z1")", restart),
            { "event e: Start doesn't use Zone (the row would never match)" }, {} },
        Case { "CounterReached", row(R"("Event":"CounterReached")", restart),
            { "event e: CounterReached needs Counter", "event e: CounterReached needs Value",
                "event e: CounterReached needs a Counter name" },
            {} },
        Case { "Every",
            row(R"("Event":"Every","S":0)", restart) + "," + row(R"("Event":"Every","S":0.01)", restart) + ","
                + row(R"("Event":"Every","S":0.015625)", restart) + "," + row(R"("Event":"Timer","S":-1)", restart),
            { "event e: Every needs S > 0", "event e: Every S must be at least one tick (1/64 s)",
                "event e: Timer S can't be negative" },
            {} },
        Case { "Chance",
            row(R"("Event":"Start")", restart, R"(,"Chance":100)") + ","
                + row(R"("Event":"Start")", restart, R"(,"Chance":100.5)") + ","
                + row(R"("Event":"Start")", restart, R"(,"Chance":-1)"),
            { "event e: Chance is 0-100", "event e: Chance is 0-100" }, {} },
        Case { "TargetMissed",
            row(R"("Event":"TargetMissed")", restart) + "," + row(R"("Event":"TargetMissed","Target":"t2")", restart),
            {}, { "event e: TargetMissed never fires: t2 has no Lifetime" } },
        Case { "Layouts",
            row(R"("Event":"LayoutCleared","Layout":0)", restart) + ","
                + row(R"("Event":"LayoutCleared","Layout":7)", restart),
            {}, { "event e: no bot is in layout 7" } },
        Case { "Conditions",
            row(R"("Event":"Start")", restart,
                R"(,"If":[{"Value":"counter.doors","Op":">","Than":0},{"Value":"targetsHit.t1","Op":">","Than":0},{"Value":"Kills","Op":">","Than":0}])"),
            {}, { "event e: unknown condition value 'Kills' (never holds)" } },
        Case { "VariantOfTrigger", row(R"("Event":"VariantEnded","Variant":"v1")", restart),
            { "event e: Variant 'v1' needs Bot and must be one of its variants" }, {} },
        Case { "EmptyDo", row(R"("Event":"Start")", ""), { "event e: Do needs at least one action" }, {} },
        Case { "ModifiersAndUnknownMembers", row(R"("Event":"Start")", R"({"Teleport":"sp1","Foo":1,"State":"Open"})"),
            {}, { "event e Teleport: Teleport doesn't use State", "event e Teleport: unknown field Foo" } },
        Case { "UnknownAction", row(R"("Event":"Start")", R"({"Dance":1,"S":3})"), {},
            { "event e action 1: unknown action (Dance), skipped by the runtime" } },
        Case { "References",
            row(R"("Event":"Start")",
                R"({"Release":"p1"},{"PlayVariant":"b1","Variant":"vX"},{"Throw":"l2","By":"zz"},{"SpawnSmoke":"d1"},{"Enable":"e"},{"Mark":"sp1","S":0},{"ShowPath":"g1"})"),
            { "event e Release: needs an existing bot (got 'p1')",
                "event e PlayVariant: Variant 'vX' is not a variant of bot 'b1'",
                "event e Throw: needs an existing bot (By) (got 'zz')",
                "event e Throw: zeduva 'l2' has no ReleasePos / ReleaseVelocity to throw",
                "event e Mark: S must be > 0" },
            {} },
        Case { "WorldParts",
            row(R"("Event":"Start")",
                R"({"Door":"d1","State":"Broken"},{"Door":"v1","State":"Open"},{"BreakVents":true},{"BreakVents":"d1"})"),
            { "event e Door: a door is Open, Closed or Locked (got Broken)",
                "event e Door: needs an existing Door world part (got 'v1')",
                "event e BreakVents: needs an existing Vent or Glass world part, or true (got 'd1')" },
            { "event e BreakVents: breaking is for good: a broken vent or glass stays broken until the map reloads",
                "event e BreakVents: breaking is for good: a broken vent or glass stays broken until the map "
                "reloads" } },
        Case { "Values",
            row(R"("Event":"Start")",
                R"({"Give":" "},{"Give":"ak-47"},{"Give":"AK47"},{"SetHealth":0},{"Increment":""},{"Set":"c","To":1},{"Score":1e400},{"Hud":"go","S":0})"),
            { "event e Give: needs a weapon class", "event e Give: 'ak-47' is not a weapon class the runtime gives",
                "event e SetHealth: SetHealth must be at least 1 (use Fail to end the run)",
                "event e Increment: needs a counter name", "event e Score: Score must be a number",
                "event e Hud: S must be > 0" },
            {} },
        Case { "Texts",
            row(R"("Event":"Start")",
                R"({"Say":")" + std::string(200, 'x') + R"("},{"Say":"a\tb"},{"Hud":")" +
                    [] {
                        // The text is 101 characters of four bytes each: 101 code points, 202
                        // UTF-16 units, 404 bytes. The case expects the warning for over 200
                        // characters, so a check that counted code points would miss it. The Say
                        // of exactly 200 letters above stays quiet and holds the other side of the
                        // limit.
                        std::string text;
                        for (int i = 0; i < 101; ++i)
                            text += "\xf0\x9f\x98\x80";
                        return text;
                    }()
                    + R"("})"),
            {},
            { "event e Say: the text has control characters (the runtime drops them)",
                "event e Hud: the text is over 200 characters (the runtime cuts it)" } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Without any bots a played or awaited variant names nothing, and both checks still say so.
TEST(EventRows, AVariantOfAnArenaWithoutBotsIsReported)
{
    // The document has no Bots member at all. Each of its two events names bot "b" and variant
    // "v", once in an action and once in the trigger.
    arena::Arena arena = arena_test::read_arena(arena_test::arena_with(R"(
        "Events":[{"Id":"e1","When":{"Event":"Start"},"Do":[{"PlayVariant":"b","Variant":"v"}]},
                  {"Id":"e2","When":{"Event":"VariantEnded","Bot":"b","Variant":"v"},"Do":[{"Restart":true}]}])"));
    arena::validate::IdMap ids = arena::validate::id_map(arena);
    auto findings = arena::validate::Findings::problems_only();
    arena::validate::check_event_rows(arena, ids, findings);
    // Two problems come from each event: failing to find the bot does not stop the variant check
    // that follows it.
    EXPECT_EQ(findings.problems,
        (Texts { "event e1 PlayVariant: needs an existing bot (got 'b')",
            "event e1 PlayVariant: Variant 'v' is not a variant of bot 'b'", "event e2: unknown bot 'b'",
            "event e2: Variant 'v' needs Bot and must be one of its variants" }));
}

// The document gives events first and the player last, yet the expected order is spawn, bots,
// zone, event: the registry follows an order of its own, not that of the text.
TEST(IdRegistry, ListsEveryEntityInItsOrder)
{
    arena::Arena arena = arena_test::read_arena(arena_test::arena_with(
        R"("Events":[{"When":{"Event":"Start"},"Do":[]},{"Id":"e1","When":{"Event":"Start"},"Do":[]}],
           "Zones":[{"Id":"a","Shape":"Box","Role":"Fail"}],"Bots":[{"Id":"a","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"  ","Pos":{"X":0,"Y":0,"Z":0}}],
           "Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    // The pairs hold views, not copies, so the characters they point at must outlive the loop. The
    // arena stays alive to the end of the test.
    std::vector<std::pair<std::string_view, std::string_view>> listed;
    for (const auto& entry : arena::validate::id_registry(arena))
        listed.emplace_back(entry.id, entry.kind);
    // The event without an Id is left out, while the bot whose Id is two spaces is listed. Both
    // entities called "a" appear, since the registry does not merge duplicates.
    EXPECT_EQ(listed,
        (std::vector<std::pair<std::string_view, std::string_view>> {
            { "s", "spawn" }, { "a", "bot" }, { "  ", "bot" }, { "a", "zone" }, { "e1", "event" } }));
    arena::validate::IdMap ids = arena::validate::id_map(arena);
    // In the map the first entry of an id in registry order wins: "a" is the bot, though the text
    // gives the zone earlier.
    EXPECT_EQ(ids.kind_of("a"), "bot");
    // The blank id is listed by the registry but cannot be found through the map.
    EXPECT_FALSE(ids.kind_of("  "));
}

} // namespace

namespace {

// Entities that share an Id: the trigger's variant and a thrown zeduva are those of the first of the Id, a played
// variant may be any bot's, and a missed target set counts when any set of its Id has a Lifetime.
TEST(EventRows, EntitiesSharingAnIdAreLookedUpAsBefore)
{
    // The order of the twins matters here. The first bot "b" has v1 and no Layout, the second has
    // v2 and layout 2; the first zeduva "l" cannot be thrown and the second can; only the second
    // "t" has a Lifetime. Swapping a pair would change the expected messages.
    const std::string text = arena_test::arena_with(R"(
        "Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1"}]},
                {"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Layout":2,"Variants":[{"Id":"v2"}]}],
        "Zeduvas":[{"Id":"l"},{"Id":"l","ReleasePos":{"X":0,"Y":0,"Z":0},"ReleaseVelocity":{"X":0,"Y":0,"Z":0}}],
        "Targets":[{"Id":"t"},{"Id":"t","Lifetime":5},{"Id":"u"}],
        "Events":[
            {"Id":"e1","When":{"Event":"VariantEnded","Bot":"b","Variant":"v2"},"Do":[{"Restart":true}]},
            {"Id":"e2","When":{"Event":"VariantEnded","Bot":"b","Variant":"v1"},"Do":[{"Restart":true}]},
            {"Id":"e3","When":{"Event":"Start"},"Do":[{"PlayVariant":"b","Variant":"v2"},{"PlayVariant":"b","Variant":"v3"}]},
            {"Id":"e4","When":{"Event":"TargetMissed","Target":"t"},"Do":[{"Restart":true}]},
            {"Id":"e5","When":{"Event":"TargetMissed","Target":"u"},"Do":[{"Restart":true}]},
            {"Id":"e6","When":{"Event":"TargetMissed"},"Do":[{"Restart":true}]},
            {"Id":"e7","When":{"Event":"Start"},"Do":[{"Throw":"l"}]},
            {"Id":"e8","When":{"Event":"LayoutCleared","Layout":0},"Do":[{"Restart":true}]},
            {"Id":"e9","When":{"Event":"LayoutCleared","Layout":2},"Do":[{"Restart":true}]},
            {"Id":"e10","When":{"Event":"LayoutCleared","Layout":1},"Do":[{"Restart":true}]}])");
    arena::Arena arena = arena_test::read_arena(text);
    arena::validate::IdMap ids = arena::validate::id_map(arena);
    auto findings = arena::validate::Findings::with_warnings();
    arena::validate::check_event_rows(arena, ids, findings);
    // e1 fails because v2 belongs to the second "b", while e2 passes with v1 of the first. In e3
    // the played v2 is accepted from the second bot, and v3 belongs to neither. e7 fails although
    // the second "l" has its release vectors.
    EXPECT_EQ(findings.problems,
        (Texts { "event e1: Variant 'v2' needs Bot and must be one of its variants",
            "event e3 PlayVariant: Variant 'v3' is not a variant of bot 'b'",
            "event e7 Throw: zeduva 'l' has no ReleasePos / ReleaseVelocity to throw" }));
    // e4 is quiet because one of the sets called "t" has a Lifetime, and e6 because it names no
    // set. Layouts 0 and 2 each have a bot, so of the LayoutCleared events only e10 warns.
    EXPECT_EQ(*findings.warnings,
        (Texts { "event e5: TargetMissed never fires: u has no Lifetime", "event e10: no bot is in layout 1" }));
}

} // namespace
