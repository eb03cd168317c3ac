// The validation pass over small arenas: which problem rows each arena gets (code, object, part, message, fix), in
// the order the Problems list shows them, with and without a map to probe.
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/tests/box_probe.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using editor::test::BoxProbe;
using editor::test::SolidBox;
using editor::test::parse_value;
using editor::validate::Problems;

// Turns each problem into one line of text through problem_line and keeps the list's order, so
// that comparing two vectors checks wording and order at once. A line carries the level, the code,
// the object's id or None, the part, the message and the fix, so a change to one of them shows up
// as a plain text difference.
std::vector<std::string> lines_of(const Problems& problems)
{
    std::vector<std::string> lines;
    for (const auto& entry : problems)
        lines.push_back(editor::validate::problem_line(entry));
    return lines;
}

// A floor slab under everything, with its top at height 0.
BoxProbe flat_floor()
{
    // One box given by two opposite corners, lowest first: 8000 units along x and y, 64 thick. The
    // arenas' positions lie far inside it, so nothing hangs over an edge, and a height above the
    // floor is simply the Z value: the bot at Z 12 is reported as floating 12 u.
    return BoxProbe(std::vector<SolidBox> { { { -4000, -4000, -64 }, { 4000, 4000, 0 } } });
}

// One row of the table: an arena and the full list of problems it has to give. A new case needs no
// code of its own unless it needs another map than the flat floor, because the test picks the map
// by the case's name.
struct ArenaCase {
    // Shown when the case fails, and also compared in the test to choose the map. Renaming
    // WalkIntoWallAndUnseenSwing here without changing the test would give that arena the flat
    // floor, and its wall row would no longer come out.
    std::string name;
    // JSON text whose numbers are chosen so that one rule decides the outcome. In
    // FailZoneOverTheSpawn the box reaches only to y 10 as written, but its yaw of 90 turns the
    // long side along y, out to 50, and so it takes in the spawn at y 40.
    std::string arena;
    // Whether the pass is given a map to probe. The same bot 12 u above the floor gives a
    // placement error in BotFloatingOverTheFloor and no row at all in FloatingBotWithoutAMap.
    bool with_map;
    // The complete expected output, empty when the arena must give no problem. Counts in the
    // messages are worked out by the pass: KillsMoreThanALayoutHas has five bots, three without a
    // Layout and two in layout 1, and the row says a run has 3, so five kills are out of reach.
    std::vector<std::string> rows;
};

// Arenas kept small: a spawn and a bot on the floor unless the case is about them, a bots win by default.
const std::vector<ArenaCase> arena_cases = {
    { "EmptyObject", "{}", false,
      { R"(problem: Error no_spawn None Main: The arena has no player spawn. (fix: Some("Place it")))",
        R"(problem: Error unwinnable None Main: The arena can't be won: it has no bots to kill. (fix: None))" } },
    { "SpawnWithoutPos",
      R"({"Player":{"Spawns":[{"Id":"s1"}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})", false,
      { R"(problem: Error no_spawn None Main: The arena has no player spawn. (fix: Some("Place it")))" } },
    { "ThreeSpawnsFirstPick",
      R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"s2","Pos":{"X":9,"Y":0,"Z":0}},
          {"Id":"s3","Pos":{"X":19,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})", false,
      { "problem: Warning spawns_unused None Main: Runs start at the first spawn: the other 2 spawns are unused "
        R"((Player → Starts at: a random spawn uses them all). (fix: Some("Show which")))" } },
    // A wait between bots below 0 or running backwards is said; the editor's own row never writes one.
    { "NegativeWait",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],
          "Pacing":{"Wait":[-10,0]}})", false,
      { "problem: Warning pacing_wait None Main: The wait between bots (-10 to 0 s) goes below 0: bots come out "
        "without waiting (Arena settings → Pacing → Wait). (fix: None)" } },
    { "BackwardsWait",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],
          "Pacing":{"Wait":[3,1.5]}})", false,
      { "problem: Warning pacing_wait None Main: The wait between bots (3 to 1.5 s) runs backwards: its shortest is "
        "longer than its longest (Arena settings → Pacing → Wait). (fix: None)" } },
    { "PlainWait",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],
          "Pacing":{"Wait":[0,0]}})", false, {} },
    { "ThreeSpawnsRandomPick",
      R"({"Player":{"SpawnPick":"Random","Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":9,"Y":0,"Z":0}},
          {"Pos":{"X":19,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})", false, {} },
    { "TimeLimitUnderSurvive",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Rules":{"Win":{"When":"Survive"},"TimeLimit":90}})",
      false,
      { "problem: Warning time_limit_ignored None Main: The time limit (90 s) is ignored: under this win its own time "
        "is the clock. (fix: None)" } },
    { "TimeUpWithoutClock",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},
          "Rules":{"Win":{"When":"Survive"},"TimeLimit":0,"Fail":["Died","TimeUp","TimeUp"]}})", false,
      { "problem: Warning timeup_no_clock None Main: The run fails when time runs out, but it never does: under this "
        "win running out of time wins, and there is no time limit. (fix: None)" } },
    { "FinishWonByAnEvent",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Rules":{"Win":{"When":"Finish"}},
          "Events":[{"Id":"e1","When":{"Event":"Start"},"Do":[{"Win":true}]}]})", false, {} },
    { "EventRowProblemsJoinTheList",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Rules":{"Win":{"When":"Finish"}},
          "Events":[{"Id":"e1","When":{"Event":"Jump"},"Do":[{"Win":true}]}]})", false,
      { "problem: Error event_error None Main: Event e1: Jump is not an event (fix: None)" } },
    { "ReleaseOnAMissingBot",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
          "Release":{"When":"BotDied","Bot":"b9"}}]})", false,
      { "problem: Error reference Some(\"b1\") Main: Bot 1 comes out on the bot b9, which isn't in the arena. "
        R"((fix: Some("Pick another")))" } },
    { "ReleaseOnAMissingZoneWithoutZones",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Name":"Ann","Pos":{"X":0,"Y":0,"Z":0},
          "Release":{"When":"ZoneEntered"}}]})", false,
      { "problem: Error reference Some(\"b1\") Main: Ann comes out on entering the zone it names (none picked), which "
        R"(isn't in the arena. (fix: Some("Clear it")))" } },
    { "UnrecordedZeduvaAndRoute",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Rules":{"Win":{"When":"ZeduvasLanded"}},
          "Zeduvas":[{"Id":"l1"},{"Id":"l2","Note":" aim at the box ","TargetRecording":null}],
          "Routes":[{"Id":"r1","Recording":{"Frames":[1]}}]})", false,
      { R"(problem: Error unrecorded Some("l1") Main: Zeduva 1 isn't recorded yet: record it in game. (fix: Some("Record in game")))",
        R"(problem: Error unrecorded Some("l2") Main: Zeduva 2 isn't recorded yet: record it in game. (fix: Some("Record in game")))",
        R"(problem: Error unrecorded Some("r1") Main: Route 1 isn't recorded yet: record it in game. (fix: None))" } },
    { "FailZoneOverTheSpawn",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":40,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],
          "Zones":[{"Id":"z1","Role":"","Min":{"X":-50,"Y":-10,"Z":-16},"Max":{"X":50,"Y":10,"Z":100},"Yaw":90},
                   {"Id":"z2","Role":"Keep","Min":{"X":0,"Y":-500,"Z":-16},"Max":{"X":500,"Y":500,"Z":100}}]})", false,
      { "problem: Error fail_on_spawn Some(\"z1\") Main: Fail zone 1 contains the player spawn: the arena fails as it "
        "starts. (fix: None)" } },
    { "KillsMoreThanALayoutHas",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Rules":{"Win":{"When":"Kills","N":5}},
          "Bots":[{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":0,"Y":0,"Z":0}},
                  {"Pos":{"X":0,"Y":0,"Z":0},"Layout":1},{"Pos":{"X":0,"Y":0,"Z":0},"Layout":1}]})", false,
      { "problem: Error unwinnable None Main: The arena can't be won: it asks for 5 kills and a run has 3 bots (bots "
        "don't come back: Pacing → Respawn). (fix: None)" } },
    { "CheckpointAfterFailWithoutZone",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Pos":{"X":0,"Y":0,"Z":0}}],
          "Rules":{"AfterFail":"Checkpoint"},"Paths":[{"Id":"g1","Points":[{"X":0,"Y":0,"Z":0}]}],
          "Zones":[{"Id":"z1","Role":"Wake","Name":"Door"},{"Id":"z2","Role":"Wake"}],
          "Points":[{"Id":"p1","Role":"Wake"}]})", false,
      { "problem: Warning no_checkpoint None Main: After a fail the run goes back to the last checkpoint, but the "
        R"(arena has no checkpoint zone: it restarts. (fix: Some("Draw one")))",
        R"(problem: Warning short_path Some("g1") Main: Path 1 has 1 point: a path needs two or more. (fix: None))",
        R"(problem: Info wakes_nobody Some("z1") Main: Door wakes no bot up yet. (fix: Some("Pick bots")))",
        R"(problem: Info wakes_nobody Some("z2") Main: Wake-up zone 2 wakes no bot up yet. (fix: Some("Pick bots")))",
        R"(problem: Info wakes_nobody Some("p1") Main: Wake-up point 1 wakes no bot up yet. (fix: Some("Pick bots")))" } },
    { "OffsetsInWallAndUnchecked",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[
          {"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":40,"OffsetMax":12.4}},
          {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":30}}]})", false,
      { "problem: Warning offset_in_wall Some(\"b1\") Main: Offset randomness can put Bot 1 in a wall: 40 u asked, 12 u "
        R"(fits (the game uses 12). (fix: Some("Shrink to fit")))",
        "problem: Info offset_unchecked Some(\"b2\") Main: Bot 2's offset (30 u) isn't checked against the map yet: the "
        "game applies no offset until the map is loaded here and the editor works out what fits. (fix: None)" } },
    { "SprayWithAPistol",
      R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}],"Loadout":{"Primary":"","Secondary":"weapon_glock"}},
          "Rules":{"Fail":["SprayBroken"]},"Bots":[{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":0,"Y":0,"Z":0}},
          {"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":0,"Y":0,"Z":0}}]})", false,
      { "problem: Warning spray_bots None Main: 4 bots in one spray: more than 3 is more than a spray transfer can "
        "kill. (fix: None)",
        "problem: Warning spray_weapon None Main: The player's Glock-18 can't spray: the run fails at the first gap "
        "between shots. (fix: None)" } },
    { "BotFloatingOverTheFloor",
      R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":200,"Z":12},"Yaw":-90}]})",
      true,
      { R"(problem: Error placement Some("b1") Main: Bot 1 floats 12 u above the floor. (fix: Some("Snap out")))" } },
    { "FloatingBotWithoutAMap",
      R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":200,"Z":12},"Yaw":-90}]})",
      false, {} },
    { "HolderLooksAway",
      R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":200,"Z":0},"Yaw":90}]})",
      true,
      { "problem: Warning holder_blind Some(\"b1\") Main: Bot 1 can't see the player spawn from where it holds (it "
        "looks within 120° of its yaw). (fix: None)" } },
    { "WalkIntoWallAndUnseenSwing",
      R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":500,"Y":0,"Z":0},
          "Yaw":180,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":500,"Y":300,"Z":0}}}]}],
          "Walls":[]})",
      true,
      { "problem: Warning path_in_wall Some(\"b1\") End: Bot 1's Wide swing goes through a wall. (fix: None)",
        "problem: Warning never_seen Some(\"b1\") Main: Bot 1 never sees the player at a spawn: it would hold out of "
        R"(sight and the arena stalls. (fix: Some("Extend the swing")))" } },
};

// The wall stands between the spawn and the bot's swing, from y = -100 to 400 at x 250 to 260; the bot walks through
// its far end at y 100 to 400 ... the walk from (500, 0) to (500, 300) crosses a second wall at y 150.
BoxProbe walled_map()
{
    // The first wall has to hide both ends of the swing. From the spawn at (0, 0) the line to
    // (500, 0) meets x 250 at y 0, and the line to (500, 300) meets it at y 150; both lie between
    // -100 and 400. With a shorter wall the bot could be seen at the end of its swing, and the
    // never_seen row would be missing.
    return BoxProbe(std::vector<SolidBox> {
        { { -4000, -4000, -64 }, { 4000, 4000, 0 } },
        { { 250, -100, 0 }, { 260, 400, 200 } },
        { { 450, 150, 0 }, { 550, 160, 200 } },
    });
}

// Takes every case of the table through parse_value, read_facts and run_checks and compares the
// text of the result. Arena, facts and map are made anew inside the loop, so the order of the
// cases in the table doesn't matter.
TEST(ValidationPass, ArenasAndTheirProblemRows)
{
    for (const ArenaCase& c : arena_cases) {
        // All cases fail on the same line below, so the trace adds the name of the arena that went
        // wrong.
        SCOPED_TRACE(c.name);
        const auto arena = parse_value(c.arena);
        const auto facts = editor::validate::read_facts(arena);
        // Built even for a case without a map, where it goes unused. It is a named local because
        // run_checks takes its address.
        const BoxProbe map = c.name == "WalkIntoWallAndUnseenSwing" ? walled_map() : flat_floor();
        // A null pointer means that there is no map, which is not the same as an empty one: rules
        // that need geometry keep quiet or, as in OffsetsInWallAndUnchecked, say that a value
        // isn't checked yet.
        const auto problems = editor::validate::run_checks(facts, c.with_map ? &map : nullptr);
        // Compares whole lists, so a missing row, an extra row, a changed word or two swapped rows
        // each fail the case. EXPECT rather than ASSERT lets the remaining cases still run.
        EXPECT_EQ(lines_of(problems), c.rows);
    }
}

} // namespace

namespace {

// The families that live beside the document (world parts, solutions) run at their place in the pass, and the list
// is sorted once over all of them: an error of the last family still comes first.
TEST(ValidationPass, OuterFamiliesRunInTheirPlaceAndAreSortedWithTheRest)
{
    // The spawn and the bot keep the two rows of EmptyObject out. The event on BombPlanted makes
    // the bomb family add bomb_none_event, the row that the world's place is measured against.
    const auto arena = parse_value(
        R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],
            "Events":[{"When":{"Event":"BombPlanted"},"Do":[]}]})");
    const auto facts = editor::validate::read_facts(arena);
    // Each callback writes its name here, which records the order of the calls apart from the
    // order of the rows; the final sort would otherwise hide it. The callbacks hold this vector by
    // reference, so it has to outlive their use.
    std::vector<std::string> calls;
    editor::validate::OuterFamilies outer;
    // This callback gets only the problem list, while the other two are also handed the document.
    outer.after_arena_checks = [&](Problems& problems) {
        calls.push_back("arena");
        // The lowest level of the three, pushed first: without the sort at the end this row would
        // stand ahead of the error instead of last.
        problems.push_back(editor::validate::problem_entry(editor::validate::ProblemSeverity::Note, "compile", "b1",
                                                           "compile note"));
    };
    outer.world = [&](const base::json::Value&, Problems& problems) {
        calls.push_back("world");
        // A level between the other two. The row has to end up behind the solutions' error
        // although it is pushed earlier.
        problems.push_back(editor::validate::problem_entry(editor::validate::ProblemSeverity::Warning, "world_x",
                                                           std::nullopt, "world warning"));
    };
    outer.solutions = [&](const base::json::Value&, Problems& problems) {
        calls.push_back("solutions");
        // Pushed by the callback that runs last, at the highest level, so only the final sort can
        // bring it ahead of the other two.
        problems.push_back(editor::validate::problem_entry(editor::validate::ProblemSeverity::Error,
                                                           "solution_error", std::nullopt, "solution error"));
    };
    const Problems problems = editor::validate::run_checks(facts, nullptr, outer);
    // Checks the calls by themselves: a family that was skipped, called twice or called out of
    // turn changes this list even where the sorted rows would look the same.
    EXPECT_EQ(calls, (std::vector<std::string> { "arena", "world", "solutions" }));
    // Kept in step with problems, so index i means the same row in both. The level check below
    // relies on that to print the code of the row that should have come earlier.
    std::vector<std::string> codes;
    for (const auto& entry : problems)
        codes.push_back(entry.code);
    // Errors first, whichever family found them; the world's warning joins after the events' own and before the
    // bomb family's.
    for (std::size_t i = 1; i < problems.size(); ++i)
        EXPECT_GE(problems[i - 1].level, problems[i].level) << codes[i];
    // find gives end() for a missing code. If solution_error were lost, the comparison below would
    // ask for end() to lie before world, which can't hold, so it also proves that the row is
    // there.
    const auto solution = std::find(codes.begin(), codes.end(), "solution_error");
    const auto world = std::find(codes.begin(), codes.end(), "world_x");
    EXPECT_LT(solution, world);
    const auto bomb = std::find(codes.begin(), codes.end(), "bomb_none_event");
    // The same doesn't work for these two. With world or bomb at end(), a comparison that has it
    // on the right would pass without proving anything, so both rows are required to exist before
    // the last comparison is made.
    ASSERT_NE(world, codes.end());
    ASSERT_NE(bomb, codes.end());
    EXPECT_LT(world, bomb);
    // The note must be the last row of all, although its callback ran before the other two.
    EXPECT_EQ(codes.back(), "compile");

    // A null arena runs only the arena checks: neither family beside the document is asked.
    calls.clear();
    const base::json::Value none;
    // The returned list isn't looked at, only which callbacks ran. The same outer is used again,
    // which is why calls was cleared: the three names of the first run would otherwise still stand
    // in front.
    editor::validate::run_checks(editor::validate::read_facts(none), nullptr, outer);
    EXPECT_EQ(calls, (std::vector<std::string> { "arena" }));
}

} // namespace
