/*
 * Runs the arena validator over JSON documents and compares the problem messages it returns with
 * an exact expected list. Small string builders make bots, variants, flights and win rules, and a
 * table of cases joins them into documents paired with their messages. One parameterised test
 * reads a case's document into an arena, validates it and compares the two lists whole, so a
 * missing, extra, reworded or reordered message fails. A separate test at the end covers how an
 * arena's tags are normalised.
 */
#include "arena-format/validate/validate.h"

#include "arena-format/tests/arena_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// One row of the table. An empty problem list means that the document has to pass.
struct Case {
    // Used as the generated test's name, so it has to be unique in the table and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    // The whole JSON text, outer braces included. Cases about a bad Id, Map, Name or Format write
    // it out in full, because `with` already supplies valid ones.
    std::string document;
    // Repeats count: the Before case expects the same message twice, once for its Move and once
    // for its Back, although both sit inside a Repeat.
    Texts problems;
};

// Takes members without a leading comma. An empty string gives the smallest document, which the
// Minimal case expects to pass.
std::string with(const std::string& members)
{
    return arena_test::arena_with(members);
}

// Joins the copies with no separator, so list items must bring their own trailing comma and be
// followed by one more item, as in SolutionIds. Copying a four-byte emoji shows how Ids are
// measured: 32 of them are 128 bytes but 64 UTF-16 code units and pass, while 33 are 66 units and
// fail, so the limit of 64 counts neither bytes nor whole characters.
std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Stands in where the place doesn't matter to a case. It lies well inside the ±16384 limit, so it
// adds no message of its own.
const std::string origin = R"({"X":0,"Y":0,"Z":0})";

// `members` is pasted straight after Pos and so has to start with a comma. The id goes in
// unescaped. An empty id is reported as "bot: Id is required", and later checks still run on that
// bot: their messages then read "bot :", with nothing between the word and the colon.
std::string bot(const std::string& id, const std::string& members = "")
{
    return R"({"Id":")" + id + R"(","Pos":)" + origin + members + "}";
}

// A variant that passes every variant rule, with members added.
std::string variant(
    const std::string& id, const std::string& members = R"(,"Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]})")
{
    // A variant needs a Motion and exactly one of Recipe, Timeline and Frames. Passing `members`
    // replaces both defaults, so a caller has to supply both again: an empty string leaves only
    // the Id and draws two messages. MotionPath brings its own Motion, whose three points have
    // indices 0..2, so a Move over [0, 3] is reported and a Back over [2, 0] isn't.
    return R"({"Id":")" + id + "\"" + members + "}";
}

std::string frames(std::size_t count)
{
    std::string list;
    // The comma goes before each item but the first, since JSON allows no trailing one. The
    // std::string around it is needed because two character pointers can't be added.
    for (std::size_t i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + R"({"x":0,"y":0,"z":0,"p":0,"w":0})";
    return "[" + list + "]";
}

std::string flight(const std::string& path, const std::string& det)
{
    // The fixed id "l" is why the expected messages begin with "zeduva l:".
    return R"("Zeduvas":[{"Id":"l","Flight":{"Path":)" + path + R"(,"Det":)" + det + "}}]";
}

// `win_members` fills the Win object and starts without a comma. `rest` holds further members of
// the document and, unless empty, has to start with one.
std::string win(const std::string& win_members, const std::string& rest = "")
{
    // The two braces close Win and then Rules, so `rest` lands at the top level of the document.
    return R"("Rules":{"Win":{)" + win_members + "}}" + rest;
}

// Starts with a comma because it is passed as the `rest` of `win`. The sets hold 3 + 4 = 7
// targets, so a win that names both can't ask for 8, and one that names only t1 can't ask for 4. A
// set without a Total lifts the limit (TargetsEndless), and a disabled set still counts when an
// event enables it (TargetsEnabledByAnEvent). The zone's id is no target set: naming "z" is
// reported as unknown and leaves 0 targets to hit.
const std::string two_sets
    = R"(,"Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],
    "Targets":[{"Id":"t1","Zone":"z","Total":3},{"Id":"t2","Zone":"z","Total":4}])";

// `count` of what `one(i)` makes, comma-separated.
template <typename Make> std::string listed(std::size_t count, Make one)
{
    // `one` receives the index, so a case can give its items distinct ids. The rows with 256 or
    // 257 variants and 4096 or 4097 bots rely on this: with equal ids they would draw duplicate
    // messages beside the one about the count.
    std::string out;
    // `one` has to return a std::string, because the comma is a plain character pointer and two
    // pointers can't be added. This is why the lambdas that return a fixed key wrap it in
    // std::string.
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? "," : "") + one(i);
    return out;
}

// Makes a variant whose only source is a Timeline, with the Motion that it needs besides.
// `timeline` holds the members of that object without its braces. Keys may share a time: 4096 Fire
// keys that all have T 1 pass, and with 4097 only the count is reported.
std::string keyed(const std::string& id, const std::string& timeline)
{
    return variant(id, R"(,"Timeline":{)" + timeline + R"(},"Motion":{"Steps":[]})");
}

// The shared end of the messages on bot positions and position keys, compared byte for byte, the ±
// sign included. The limit itself is allowed: AtTheMapsEdge uses -16384 and 16384 and expects no
// message.
const std::string far = "a position stays within ±16384 u";

// Needs no set-up of its own; the base class provides GetParam().
class Validation : public testing::TestWithParam<Case> { };

// The order expected is that of the validator's checks, not that of the text. In StepOrder the
// document has Rules and Bomb before Props and Events, yet the messages run event, prop, Bomb,
// Rules.Win.
TEST_P(Validation, ReportsEveryProblemInTheOrderOfTheChecks)
{
    // A case's document has to be readable even when it breaks rules: a blank Id or a Format of 3
    // is left for validate to report.
    EXPECT_EQ(arena::validate::validate(arena_test::read_arena(GetParam().document)), GetParam().problems);
}

// Limits are tested from both sides, as with Ids of 64 and 65 letters or 4096 and 4097 bots, so
// keep both rows when a limit moves. Other rows fix how far an id must be unique. Bots, zones and
// points share one set of ids, and a clash is reported against the first holder: a bot, zone and
// point named "a" give "bot and zone" and "bot and point". Solutions may reuse a bot's id but not
// each other's. Variant ids are unique only within their bot, so b1 and b2 may both have "v".
INSTANTIATE_TEST_SUITE_P(Validate, Validation,
    testing::Values(Case { "Minimal", with(""), {} },
        Case { "LongestId", R"({"Id":")" + std::string(64, 'i') + R"(","Map":"m","Name":"n","Format":2})", {} },
        Case { "IdTooLong", R"({"Id":")" + std::string(65, 'i') + R"(","Map":"m","Name":"n","Format":2})",
            { "Id is required (max 64 characters)" } },
        Case { "IdOfCodeUnits",
            R"({"Id":")" + repeated("\xf0\x9f\x98\x80", 32) + R"(","Map":"m","Name":"n","Format":2})", {} },
        Case { "IdOfTooManyCodeUnits",
            R"({"Id":")" + repeated("\xf0\x9f\x98\x80", 33) + R"(","Map":"m","Name":"n","Format":2})",
            { "Id is required (max 64 characters)" } },
        Case { "BlankMembers", R"({"Id":"   ","Map":"","Name":"\t","Format":3,"Template":""})",
            { "Id is required (max 64 characters)", "Map is required", "Name is required", "Format must be 2",
                "Template is a template id (1-64 characters)" } },
        Case { "SharedIds",
            with(R"("Bots":[)" + bot("a")
                + R"(],"Zones":[{"Id":"a","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":0,"Y":0,"Z":0}}],"Points":[{"Id":"a","Pos":{"X":0,"Y":0,"Z":0}}])"),
            { "duplicate id 'a' (bot and zone)", "duplicate id 'a' (bot and point)" } },
        Case { "BlankBotId", with(R"("Bots":[)" + bot("", R"(,"Release":{"When":"Start","Delay":-1})") + "]"),
            { "bot: Id is required", "bot : Release.Delay can't be negative" } },
        Case { "SolutionIds",
            with(R"("Bots":[)" + bot("s1") + R"(],"Player":{"Spawns":[{"Id":"p","Pos":)" + origin
                + R"(}]},"Solutions":[)"
                + repeated(
                    R"({"Id":"s1","Seed":1,"Spawn":"p","Difficulty":"Easy","RulesRevision":"r","Seconds":1,"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]},"Kills":[]},)",
                    2)
                + R"({"Id":" ","Seed":1,"Spawn":"p","Difficulty":"Easy","RulesRevision":"r","Seconds":1,"Recording":{"Rate":32,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]},"Kills":[]}])"),
            { "duplicate solution id 's1'", "solution: Id is required" } },
        Case { "Zones",
            with(
                R"("Zones":[{"Id":"z","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0}},{"Id":"c","Shape":"Cylinder","Role":"Fail","Center":{"X":0,"Y":0,"Z":0},"Radius":0,"Height":5}])"),
            { "zone z: a Box needs Min and Max", "zone c: a Cylinder needs Center, Radius > 0 and Height > 0" } },
        Case { "Releases",
            with(R"("Bots":[)" + bot("b1", R"(,"Release":{"When":"BotDied","Bot":"b1"})") + ","
                + bot("b2", R"(,"Release":{"When":"ZoneEntered"})") + ","
                + bot("b3", R"(,"Release":{"When":"PointSeen","Point":"b1"})") + "]"),
            { "bot b1: release BotDied needs another existing Bot (got 'b1')",
                "bot b2: release ZoneEntered needs an existing Zone (got '')",
                "bot b3: release PointSeen needs an existing Point (got 'b1')" } },
        Case { "Before",
            with(R"("Bots":[)"
                + bot("b1",
                    R"(,"Before":[{"Wait":{"S":[1,1]}},{"Repeat":{"Steps":[{"Move":{"Path":[0,1]}},{"Back":{"Path":[1,0]}}]}}])")
                + "]"),
            { "bot b1: Before can't Move or Back (it has no path)",
                "bot b1: Before can't Move or Back (it has no path)" } },
        Case { "VariantIds",
            with(R"("Bots":[)"
                + bot("b1", R"(,"Variants":[)" + variant("v") + "," + variant("v") + "," + variant("") + "]") + ","
                + bot("b2", R"(,"Variants":[)" + variant("v") + "]") + "]"),
            { "bot b1: duplicate variant id 'v'", "bot b1: a variant needs an Id" } },
        Case { "VariantSources",
            with(R"("Bots":[)"
                + bot("b1",
                    R"(,"Variants":[)"
                        + variant("v",
                            R"(,"Weight":-1,"Recipe":{"Kind":"Hold"},"Frames":{"Rate":64,"Frames":)" + frames(129)
                                + R"(,"Throws":[{"T":2.0000005,"Item":"x"},{"T":2.01,"Item":"x"},{"T":1,"Item":""}],"Weapon":[{"T":-1,"V":"w"}],"Fire":[{"T":3}]})")
                        + "," + variant("w", "") + "]")
                + "]"),
            { "bot b1 variant v: Weight can't be negative",
                "bot b1 variant v: needs exactly one of Recipe, Timeline, Frames",
                "bot b1 variant v: Frames.Throws needs an Item and T within the recording (0..2 s)",
                "bot b1 variant v: Frames.Throws needs an Item and T within the recording (0..2 s)",
                "bot b1 variant v: Frames.Weapon needs a weapon and T within the recording (0..2 s)",
                "bot b1 variant v: Frames.Fire needs each T within the recording (0..2 s) and not before the one "
                "before it",
                "bot b1 variant v: Motion (the compiled plan) is required",
                "bot b1 variant w: needs exactly one of Recipe, Timeline, Frames",
                "bot b1 variant w: Motion (the compiled plan) is required" } },
        Case { "MotionPath",
            with(R"("Bots":[)"
                + bot("b1",
                    R"(,"Variants":[)"
                        + variant("v",
                            R"(,"Recipe":{"Kind":"Hold"},"Motion":{"Path":[[0,0,0],[1,0,0],[2,0,0]],"Steps":[{"Move":{"Path":[0,3]}},{"Back":{"Path":[2,0]}}]})")
                        + ","
                        + variant("w",
                            R"(,"Recipe":{"Kind":"Hold"},"Motion":{"Path":[],"Steps":[{"Repeat":{"Steps":[{"Move":{"Path":[0,1]}}]}}]})")
                        + "]")
                + "]"),
            { "bot b1 variant v: Move span [0, 3] is outside Motion.Path (0..2)",
                "bot b1 variant w: Move needs Motion.Path" } },
        Case { "FlightOfOnePoint", with(flight("[[0,1,2,3]]", "0")),
            { "zeduva l: Flight.Path needs 2 to 512 points (it has 1)" } },
        Case { "FlightTimes", with(flight("[[0.5,0,0,0],[1,0,0,0],[1,0,0,1e400]]", "1")),
            { "zeduva l: Flight.Path starts at time 0",
                "zeduva l: Flight.Path's times must rise, from 0 to at most 25 s",
                "zeduva l: Flight.Path's points must be finite" } },
        Case { "DetJustBeforeTheEnd", with(flight("[[0,0,0,0],[2,0,0,0]]", "1.97")), {} },
        Case { "DetAfterTheEnd", with(flight("[[0,0,0,0],[2,0,0,0]]", "2.5")), {} },
        Case { "DetTooEarly", with(flight("[[0,0,0,0],[2,0,0,0]]", "1.9")),
            { "zeduva l: Flight.Det must be at most 25 s and not before the last point's time less 0.05 s" } },
        Case { "DetTooLate", with(flight("[[0,0,0,0],[2,0,0,0]]", "26")),
            { "zeduva l: Flight.Det must be at most 25 s and not before the last point's time less 0.05 s" } },
        Case { "WorldParts",
            with(R"("World":[{"Id":"d","Kind":"Door","Pos":)" + origin
                + R"(,"State":"Intact"},{"Id":"s","Kind":"Smoke","Pos":)" + origin
                + R"(,"State":"Open","Entity":" "},{"Id":"v","Kind":"Vent","Pos":)" + origin
                + R"(,"State":"Locked","Entity":"vent_1"}])"),
            { "world part d: a Door is Open or Closed or Locked (got Intact)", "world part s: a Smoke takes no State",
                "world part s: Entity can't be empty (leave it out to match by class)",
                "world part s: a Smoke is spawned, not matched: no Entity",
                "world part v: a Vent is Intact or Broken (got Locked)" } },
        Case { "WinKills", with(win(R"("When":"Kills")", R"(,"Pacing":{"AtOnce":0,"SpawnPercent":101})")),
            { "Rules.Win Kills needs N > 0", "Pacing.AtOnce must be at least 1", "Pacing.SpawnPercent is 0-100" } },
        Case { "FullPacing", with(R"("Pacing":{"AtOnce":1,"SpawnPercent":100},"Rules":{"TimeLimit":-1})"),
            { "Rules.TimeLimit can't be negative (0 = none)" } },
        Case { "TargetsUnreachable", with(win(R"("When":"TargetsHit","N":8,"Targets":["t1","t2"])", two_sets)),
            { "Rules.Win TargetsHit 8 can't be reached: the target sets that can run hold 7 targets in all" } },
        Case { "TargetsEndless",
            with(win(R"("When":"TargetsHit","N":8,"Targets":["t1","t2"])",
                R"(,"Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],"Targets":[{"Id":"t1","Zone":"z","Total":3},{"Id":"t2","Zone":"z"}])")),
            {} },
        Case { "TargetsEnabledByAnEvent",
            with(win(R"("When":"TargetsHit","N":7,"Targets":["t1","t2"])",
                R"(,"Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}}],"Targets":[{"Id":"t1","Zone":"z","Total":3},{"Id":"t2","Zone":"z","Total":4,"Enabled":false}],
                   "Events":[{"When":{"Event":"Start"},"Do":[{"Enable":"t2"}]}])")),
            {} },
        Case { "TargetsHitHalf", with(win(R"("When":"TargetsHit","N":2.5,"Targets":["t1"])", two_sets)),
            { "Rules.Win TargetsHit needs N, a whole number >= 1" } },
        // The win counts only the sets it names: without a list, as with an empty one, it names none, whatever
        // sets the arena holds and whether or not its count is given.
        Case { "TargetsHitWithoutTargets", with(win(R"("When":"TargetsHit","N":1)")),
            { "Rules.Win TargetsHit needs Targets" } },
        Case { "TargetsAbsentWithSets", with(win(R"("When":"TargetsHit","N":7)", two_sets)),
            { "Rules.Win TargetsHit needs Targets" } },
        Case { "TargetsAndCountAbsent", with(win(R"("When":"TargetsHit")", two_sets)),
            { "Rules.Win TargetsHit needs N, a whole number >= 1", "Rules.Win TargetsHit needs Targets" } },
        Case { "TargetsNullWithSets", with(win(R"("When":"TargetsHit","N":8,"Targets":null)", two_sets)),
            { "Rules.Win TargetsHit needs Targets" } },
        Case { "TargetsNamedCountOnlyThemselves", with(win(R"("When":"TargetsHit","N":4,"Targets":["t1"])", two_sets)),
            { "Rules.Win TargetsHit 4 can't be reached: the target sets that can run hold 3 targets in all" } },
        Case { "TargetsEmpty", with(win(R"("When":"TargetsHit","N":3,"Targets":[])", two_sets)),
            { "Rules.Win TargetsHit needs Targets" } },
        Case { "TargetsNamingAnUnknownSet", with(win(R"("When":"TargetsHit","N":3,"Targets":["t1","t9"])", two_sets)),
            { "Rules.Win TargetsHit: unknown target set 't9'" } },
        Case { "TargetsNamingAZone", with(win(R"("When":"TargetsHit","N":3,"Targets":["z"])", two_sets)),
            { "Rules.Win TargetsHit: unknown target set 'z'",
                "Rules.Win TargetsHit 3 can't be reached: the target sets that can run hold 0 targets in all" } },
        // No target set in the document can never be won, whether the list is absent or empty.
        Case { "TargetsHitWithoutTargetSets", with(win(R"("When":"TargetsHit","N":3,"Targets":["t1"])")),
            { "Rules.Win TargetsHit: unknown target set 't1'",
                "Rules.Win TargetsHit 3 can't be reached: the target sets that can run hold 0 targets in all" } },
        Case { "TargetsHitWithEmptyTargetSets", with(win(R"("When":"TargetsHit","N":3,"Targets":["t1"])", R"(,"Targets":[])")),
            { "Rules.Win TargetsHit: unknown target set 't1'",
                "Rules.Win TargetsHit 3 can't be reached: the target sets that can run hold 0 targets in all" } },
        Case { "AtTheMapsEdge",
            with(R"("Bots":[{"Id":"e","Pos":{"X":-16384,"Y":16384,"Z":0},"Variants":[)"
                + keyed("v", R"("Timed":true,"Pos":[{"T":300,"V":{"X":16384,"Y":0,"Z":0}}])") + "]}]"),
            {} },
        Case { "FarPastAnyMap",
            with(R"("Bots":[{"Id":"f","Pos":{"X":1e30,"Y":0,"Z":0},"Variants":[)"
                + keyed("v", R"("Pos":[{"T":1,"V":{"X":0,"Y":-1e300,"Z":0}}],"Yaw":[{"T":1e12,"V":10}])") + "]}]"),
            { "bot f: Pos is outside any map (" + far + ")", "bot f variant v: a key lies past the 300 s a run lasts",
                "bot f variant v: a position key is outside any map (" + far + ")" } },
        Case { "ThousandsOfKeys",
            with(R"("Bots":[)" + bot("k", R"(,"Variants":[)"
                + keyed("v", R"("Fire":[)" + listed(4097, [](std::size_t) { return std::string(R"({"T":1})"); }) + "]")
                + "]") + "]"),
            { "bot k variant v: 4097 keys is more than a variant holds (4096)" } },
        Case { "HundredsOfVariants",
            with(R"("Bots":[)" + bot("m", R"(,"Variants":[)"
                + listed(257, [](std::size_t i) { return variant("v" + std::to_string(i)); }) + "]") + "]"),
            { "bot m: 257 variants is more than a bot holds (256)" } },
        Case { "AsManyKeysAsAVariantHolds",
            with(R"("Bots":[)" + bot("k", R"(,"Variants":[)"
                + keyed("v", R"("Fire":[)" + listed(4096, [](std::size_t) { return std::string(R"({"T":1})"); }) + "]")
                + "]") + "]"),
            {} },
        Case { "AsManyVariantsAsABotHolds",
            with(R"("Bots":[)" + bot("m", R"(,"Variants":[)"
                + listed(256, [](std::size_t i) { return variant("v" + std::to_string(i)); }) + "]") + "]"),
            {} },
        Case { "AsManyBotsAsAnArenaHolds",
            with(R"("Bots":[)" + listed(4096, [](std::size_t i) { return bot("b" + std::to_string(i)); }) + "]"),
            {} },
        Case { "ThousandsOfBots",
            with(R"("Bots":[)" + listed(4097, [](std::size_t i) { return bot("b" + std::to_string(i)); }) + "]"),
            { "4097 bots is more than an arena holds (4096)" } },
        Case { "StepOrder",
            R"({"Id":"","Map":"m","Name":"n","Format":2,"Bots":[{"Id":"","Pos":{"X":0,"Y":0,"Z":0}}],"Rules":{"Win":{"When":"Survive"}},"Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0}},
                "Props":[{"Id":"p","Model":"box","Pos":{"X":0,"Y":0,"Z":0}}],"Events":[{"When":{"Event":"Start"},"Do":[]}]})",
            { "Id is required (max 64 characters)", "bot: Id is required", "event #0: Do needs at least one action",
                "prop p: Model is one of Cube, Cylinder, CrateSmall, Crate, CrateTall, Pallet, ConcreteBlock, "
                "Cinderblock, MilkCrate, "
                "CardboardBox or a model path (models/.../x.vmdl), got 'box'",
                "Bomb: the arena's Rules.Win must be Defused", "Bomb: the player must be CT (Player.Team: CT)",
                "Rules.Win Survive needs N > 0" } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A plain TEST can share this suite name, since the parameterised tests run under
// Validate/Validation.
TEST(Validation, TagList)
{
    arena::Arena arena = arena_test::read_arena(with(R"("Tags":[" Aim ","aim","AIM","","KZ-Map","\u00a0"])"));
    // Tags are trimmed, put in lower case and stripped of blanks and repeats, in order of first
    // appearance. The first three all become "aim" and count once, and the no-break space is
    // dropped as blank.
    EXPECT_EQ(arena::validate::tag_list(arena), (Texts { "aim", "kz-map" }));
    // An arena without Tags gives an empty list, not an error.
    EXPECT_TRUE(arena::validate::tag_list(arena_test::read_arena(with(""))).empty());
}

} // namespace
