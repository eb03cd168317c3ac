// What the checks say about event rows: one row per case with its problems in order, then the validation family
// over whole arenas (row labels, id clashes, bots only an event could wake).
#include "tolvo-editor/document/event_checks.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ev = editor::events_panel;
using editor::test::parse_value;

// A case passes when the row gives exactly these problems in this order. An empty list means the
// row must raise none, which pins the values just inside a limit.
struct RowCase {
    std::string name;
    std::string row;
    std::vector<std::string> problems; // "E: text" or "W: text"
};

// Every case's row sits in this arena, so references have something to find.
std::string arena_with(const std::string& row)
{
    // The row is pasted in as the sole element of Events, so it has to be one JSON value and its
    // index is 0. The cases lean on what is here and what is not: v1 belongs to b1 and not to b2,
    // b2 alone names a layout, g1 has no release while g2 has both release members, and z9, p9 and
    // b9 are absent so that they can be missing references.
    return R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]},{"Id":"b2","Layout":1}],"Zones":[{"Id":"z1"}],
        "Points":[{"Id":"p1"}],"Zeduvas":[{"Id":"g1"},{"Id":"g2","ReleasePos":{},"ReleaseVelocity":{}}],
        "World":[{"Id":"d1","Kind":"Door"}],"Events":[)" + row + "]}";
}

// Layouts are numbered from zero and said as letters, so 2 reads C, while 30 reads L30; layout 1
// passes because b2 is in it. One tick is 1/64 s, or 0.015625 s, so Every with 0.01 is too short,
// and 0 gets a message of its own, though a Timer may have 0. A chance of 0 passes, and -1 and
// 100.5 do not. In the self-release cases a When filtered to b1 warns for b1 alone; without the
// filter, the rush of b2 warns too.
const std::vector<RowCase> row_cases = {
    {"UnknownEvent", R"({"When":{"Event":"Jump","Zone":"z9"},"Do":[{"Say":"x"}]})", {"E: Jump is not an event"}},
    {"NoWhenNoDo", R"({})", {"E: has no event (When)", "E: does nothing (add an action)"}},
    {"RequiredFilter", R"({"When":{"Event":"ZoneEntered"},"Do":[{"Say":"x"}]})", {"E: the player enters needs Zone"}},
    {"FilterTheKindDoesNotTake", R"({"When":{"Event":"Start","Zone":"z1","Odd":1},"Do":[{"Say":"x"}]})",
     {"E: “the run starts” has no Zone: with that filter the row never matches",
      "W: When has an unknown field Odd (kept, ignored)"}},
    {"EmptyAndMissingZone", R"({"When":{"Event":"ZoneLeft","Zone":""},"Do":[{"Say":"x"}]})", {"E: pick a Zone"}},
    {"MissingZone", R"({"When":{"Event":"ZoneLeft","Zone":"z9"},"Do":[{"Say":"x"}]})", {"E: Zone z9 isn't in the arena"}},
    {"MovementWithoutBot", R"({"When":{"Event":"VariantEnded","Variant":"v1"},"Do":[{"Say":"x"}]})",
     {"E: a movement filter needs the bot"}},
    {"MovementOfAnotherBot", R"({"When":{"Event":"VariantEnded","Bot":"b2","Variant":"v1"},"Do":[{"Say":"x"}]})",
     {"E: v1 is not a movement of b2"}},
    {"LayoutNobodyIsIn", R"({"When":{"Event":"LayoutCleared","Layout":2},"Do":[{"Say":"x"}]})",
     {"W: no bot is in layout C"}},
    {"LayoutThirty", R"({"When":{"Event":"LayoutCleared","Layout":30},"Do":[{"Say":"x"}]})", {"W: no bot is in layout L30"}},
    {"LayoutInUse", R"({"When":{"Event":"LayoutCleared","Layout":1},"Do":[{"Say":"x"}]})", {}},
    {"EveryShorterThanATick", R"({"When":{"Event":"Every","S":0.01},"Do":[{"Say":"x"}]})",
     {"E: every … s shorter than one tick (1/64 s): use 1/64 s or more (more than 64 in a tick are cut)"}},
    {"EveryZero", R"({"When":{"Event":"Every","S":0},"Do":[{"Say":"x"}]})", {"E: every … s needs more than 0 s"}},
    {"TimerZeroPasses", R"({"When":{"Event":"Timer","S":0},"Do":[{"Say":"x"}]})", {}},
    {"ChanceAbove", R"({"When":{"Event":"Start"},"Chance":100.5,"Do":[{"Say":"x"}]})", {"E: the chance is 0–100 %"}},
    {"ChanceBelow", R"({"When":{"Event":"Start"},"Chance":-1,"Do":[{"Say":"x"}]})", {"E: the chance is 0–100 %"}},
    {"ChanceZeroPasses", R"({"When":{"Event":"Start"},"Chance":0,"Name":"n","Do":[{"Say":"x"}]})",
     {"W: the row has an unknown field Name (kept, ignored)"}},
    {"Conditions", R"({"When":{"Event":"Start"},"If":[{"Value":"kills","Op":">","Than":1,"Note":2},{"Value":"counter."},
        {"Op":"<"},{"Value":"targetsHit.t1"}],"Do":[{"Say":"x"}]})",
     {"W: a condition has an unknown field Note (kept, ignored)",
      "W: a condition on counter. (not a value the game knows: it never holds)",
      "W: a condition on nothing (not a value the game knows: it never holds)"}},
    {"ActionProblems", R"({"When":{"Event":"Start"},"Do":[{"Say":"x","Hud":"y"},{"Release":"b1","Variant":"v1","Odd":1},
        {"After":-1,"Win":true},{"Release":""},{"SpawnSmoke":"p9"},{"Teleport":"z1"},5]})",
     {"E: action 1 has more than one action key", "W: wake up doesn't take Variant (kept, ignored)",
      "W: action 2 has an unknown field Odd (kept, ignored)", "E: action 3: after can't be negative",
      "E: wake up: pick a bot", "E: smoke at p9: not a point or world part of the arena",
      "E: move the player to z1: not a spawn or point of the arena",
      "W: action 7 is one this version doesn't know (kept, skipped)"}},
    {"TrueValuesPassTheReferenceStep", R"({"When":{"Event":"Start"},"Do":[{"SetCheckpoint":true},{"BreakVents":true}]})",
     {"W: breaks vents / glass for good: they stay broken until the map reloads"}},
    {"KindChecks", R"({"When":{"Event":"Start"},"Do":[{"PlayVariant":"b2","Variant":"v1"},{"Throw":"g1","By":"b9"},
        {"Throw":"g2"},{"SetHealth":0.5},{"SetHealth":1},{"Door":"d1","State":"open"},{"Hud":"x","S":0},{"Mark":"b1","S":-1}]})",
     {"E: v1 is not a movement of b2", "E: zeduva g1 has no release recorded: it can't be thrown",
      "E: thrown by b9: not a bot of the arena", "E: health is at least 1 (use fail to end the run)",
      "E: a door is Open, Closed or Locked", "E: show on screen: seconds must be more than 0",
      "E: highlight: seconds must be more than 0"}},
    {"SelfRelease", R"({"When":{"Event":"BotOut","Bot":"b1"},"Do":[{"Release":"b1"},{"Rush":"b2"}]})",
     {"W: raises its own When (b1 comes out): chains stop after 8 steps"}},
    {"SelfReleaseWithoutBotFilter", R"({"When":{"Event":"BotOut"},"Do":[{"Release":"b1"},{"Rush":"b2"}]})",
     {"W: raises its own When (b1 comes out): chains stop after 8 steps",
      "W: raises its own When (b2 comes out): chains stop after 8 steps"}},
    {"OwnCounter", R"({"When":{"Event":"CounterReached","Counter":"c","Value":2},"Do":[{"Increment":"c"},{"Set":"d"}]})",
     {"W: raises its own When (counter c): chains stop after 8 steps"}},
};

TEST(EventRowProblems, OneRowAtATime)
{
    for (const RowCase& c : row_cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        // Level 2 is written as E and every other level as W, so the prefix tells errors from the
        // rest but not one lower level from another.
        for (const auto& p : ev::row_problems(parse_value(arena_with(c.row)), 0))
            seen.push_back(std::string(p.level == 2 ? "E: " : "W: ") + p.text);
        // Comparing whole lists also fails on an extra problem, a repeated one or a changed order,
        // not just on a missing one.
        EXPECT_EQ(seen, c.problems);
    }
    // The arena has one row, so index 1 is past the end and must give no problems. An empty row at
    // index 0 would give two, as NoWhenNoDo shows, so an empty result can't come from reading that
    // row instead.
    EXPECT_TRUE(ev::row_problems(parse_value(arena_with("{}")), 1).empty());
}

TEST(EventChecks, EntriesOfTheProblemList)
{
    // Of the five bots, b5 alone should be reported as never released. The first row rushes b1,
    // even though that action has an error. The row that releases b2 is disabled and still counts
    // as waking it. The bot b3 is itself disabled, and b4 comes out at the start. The ids clash in
    // two ways: e1 is used by two rows, and z1 by a row and a zone.
    const auto arena = parse_value(R"({"Zones":[{"Id":"z1"}],
        "Bots":[{"Id":"b1","Release":{"When":"Event"}},{"Id":"b2","Release":{"When":"Event"}},
                {"Id":"b3","Release":{"When":"Event"},"Enabled":false},{"Id":"b4","Release":{"When":"Start"}},
                {"Id":"b5","Release":{"When":"Event"},"Enabled":true}],
        "Events":[{"Id":"e1","When":{"Event":"Start"},"Do":[{"Release":true,"Rush":"b1"}]},
                  {"Id":"e1","When":{"Event":"Start"},"Do":[{"Say":"x"}]},
                  {"Id":"z1","Enabled":false,"When":{"Event":"Start"},"Do":[{"Release":"b2"}]},
                  {"When":{"Event":"LayoutCleared","Layout":4},"Do":[{"Say":"x"}]}]})");
    std::vector<editor::validate::ProblemEntry> problems;
    ev::check_events(arena, problems);
    std::vector<std::string> seen;
    // An entry without an object id shows as "-", so the text tells a problem tied to a bot from
    // one that names its row in the message alone.
    for (const auto& p : problems)
        seen.push_back(p.code + " " + std::to_string(p.level) + " " + p.object_id.value_or("-") + ": " + p.message);
    // Row entries come in row order, and the bot's entry comes after them. The shared id e1 is
    // reported once, not once for each row that has it. The last row has no Id, so its label is
    // its place counted from zero: the fourth row is #3. Its layout 4 is likewise said as E.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "event_error 2 -: Event e1: action 1 has more than one action key",
                        "event_error 2 -: Event e1: another row or part has the id e1",
                        "event_error 2 -: Event z1: another row or part has the id z1",
                        "event_warning 1 -: Event #3: no bot is in layout E",
                        "event_never_released 1 b5: Comes out only by an event, and no event wakes it up: it never "
                        "comes out, and still counts as a bot left",
                    }));
}

} // namespace
