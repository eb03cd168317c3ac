/*
 * Sends JSON text through parsing, the arena reader and the writer, and compares what comes out
 * with fixed strings. Small helpers build arena texts around the members under test, and read()
 * folds the three stages into either an error or the rewritten text. One table pins the exact
 * message and path for refused input, a second pins the text that accepted input is written back
 * as. The plain tests at the end go below the text: they look at a single record, and at the
 * writer's value tree, whose number types and free flags compact text can't show.
 */
#include "arena-format/raw/arena_reader.h"

#include "arena-format/raw/readers.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The outcome of read(). Only one of the two members is filled: a failure leaves text empty, so a
// test that compares text should check error as well, or it won't show which stage stopped.
struct Read {
    std::string error; // the rendered reading error, empty on success
    std::string text; // the compact text written back, on success
};

// Runs parse, read and write in that order and stops at the first that fails. Parse and write
// failures get a prefix while a reader failure stays bare, so the expected string also tells which
// stage refused the text. A member given twice yields "parse: the member ...", but "[1]" is valid
// JSON, passes the parser and yields the reader's "invalid type: sequence, expected struct Arena".
// Failures are returned as text, not raised as gtest failures, because a refusal is the wanted
// result in half of the tests.
Read read(const std::string& text)
{
    // Kept in a local so that the parsed tree is still there while arena_from_value works from its
    // root.
    auto document = base::json::parse(text);
    if (!document)
        return { "parse: " + document.error().to_string(), {} };
    auto arena = arena::raw::arena_from_value(document->root());
    if (!arena)
        return { arena.error().to_string(), {} };
    auto written = arena_test::compact_text(*arena);
    if (!written)
        return { "write: " + written.error(), {} };
    return { {}, *written };
}

// These members stand in the order the writer uses, so a text built on head can serve both as
// input and as expected output. There are no braces around them, which lets the helpers below add
// more members behind.
const std::string head = R"("Id":"a","Map":"m","Name":"n","Format":2)";
// Built from head, so it has to stay below it: objects at file scope are initialised in the order
// in which they are defined in the file.
const std::string minimal = "{" + head + "}";

// Adds members to the arena itself. Pass them without a leading comma and never empty: "Tags":"x"
// gives {"Id":"a","Map":"m","Name":"n","Format":2,"Tags":"x"}, whereas an empty string would leave
// a comma right before the closing brace. For an arena with nothing added, use minimal.
std::string with(const std::string& members)
{
    return "{" + head + "," + members + "}";
}

// Adds members to a single bot that already has its Id and Pos, then wraps it with with(). The
// comma is again supplied here. The bot is the first in its list, so error paths for these texts
// start with Bots[0]: the members "Before":["Move"] are refused at Bots[0].Before[0].
std::string bot(const std::string& members)
{
    return with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},)" + members + "}]");
}

// One text that must be refused. The three values are given by position in the table, so their
// order here matters: swapping text and error would still compile.
struct RefusedCase {
    // Becomes the last part of the gtest name. It may hold only letters, digits and underscores
    // and must not occur twice in its table, or gtest refuses to register the tests.
    const char* name;
    std::string text;
    // The whole message, path first. Member names are joined by dots and list places count from 0:
    // a boolean X in the third bot is reported at Bots[2].Pos.X. A problem with the root has no
    // path at all. When a member is missing, the path stops at the record that lacks it, as in
    // "Props[0]: missing field `Id`". A recording adds a second path of its own after the outer
    // one, hence "Bots[0].Variants[0].Frames: Frames.Fire: ...".
    std::string error;
};

// Holds no state. It only ties the parameter type to the name that TEST_P and
// INSTANTIATE_TEST_SUITE_P share.
class Refused : public testing::TestWithParam<RefusedCase> { };

// Only one error comes back even where several apply, so the order of checks is part of what is
// tested. A member that is present but wrong beats a missing one: a zone without Shape is reported
// although the arena's Id is absent too. Among missing members the record's own order decides.
// With both Map and Name absent the message names Map, an empty prop names Id, and an empty Force
// names H.
TEST_P(Refused, ReportsTheFirstErrorWithItsPath)
{
    // Compares the full string, so a change of wording, quoting or path format fails here. A text
    // that is accepted by mistake fails as well, because its error is empty.
    EXPECT_EQ(read(GetParam().text).error, GetParam().error);
}

// Near neighbours in the table pin different rules. Format 2.0 has the wrong type although it is
// whole, while 3000000000 is an integer with an invalid value, being above the i32 maximum of
// 2147483647. The inputs -0 and 1e400 count as doubles and are named -0.0 and inf. Null is refused
// where a member is required, and enumeration names must match in case. An enumeration may also be
// an object with one key, but its content must be null. DuplicateInTree never reaches the reader:
// column 57, counted from 1, is where the second "Source" starts.
INSTANTIATE_TEST_SUITE_P(ArenaReader, Refused,
    testing::Values(RefusedCase { "NotAnObject", "[1]", "invalid type: sequence, expected struct Arena" },
        RefusedCase { "IdNull", R"({"Id":null,"Map":"m","Name":"n","Format":2})",
            "Id: invalid type: unit value, expected a string" },
        RefusedCase { "IdNumber", R"({"Id":5,"Map":"m","Name":"n","Format":2})",
            "Id: invalid type: integer `5`, expected a string" },
        RefusedCase { "MissingMapBeforeName", R"({"Id":"a","Format":2})", "missing field `Map`" },
        RefusedCase { "MissingFormat", R"({"Id":"a","Map":"m","Name":"n"})", "missing field `Format`" },
        RefusedCase { "MemberErrorBeatsMissingId", R"({"Zones":[{"Id":"z"}],"Map":"m","Name":"n","Format":2})",
            "Zones[0]: missing field `Shape`" },
        RefusedCase { "FormatOutOfRange", R"({"Id":"a","Map":"m","Name":"n","Format":3000000000})",
            "Format: invalid value: integer `3000000000`, expected i32" },
        RefusedCase { "FormatFloat", R"({"Id":"a","Map":"m","Name":"n","Format":2.0})",
            "Format: invalid type: floating point `2.0`, expected i32" },
        RefusedCase { "TagsString", with(R"("Tags":"x")"), "Tags: invalid type: string \"x\", expected a sequence" },
        RefusedCase {
            "TagsElement", with(R"("Tags":["x",5])"), "Tags[1]: invalid type: integer `5`, expected a string" },
        RefusedCase {
            "BotsFloat", with(R"("Bots":3.0)"), "Bots: invalid type: floating point `3.0`, expected a sequence" },
        RefusedCase {
            "BotsMinusZero", with(R"("Bots":-0)"), "Bots: invalid type: floating point `-0.0`, expected a sequence" },
        RefusedCase {
            "BotsHuge", with(R"("Bots":1e400)"), "Bots: invalid type: floating point `inf`, expected a sequence" },
        RefusedCase { "BotsMap", with(R"("Bots":{})"), "Bots: invalid type: map, expected a sequence" },
        RefusedCase { "DeepPath",
            with(
                R"("Bots":[{"Id":"a","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"c","Pos":{"X":true,"Y":0,"Z":0}}])"),
            "Bots[2].Pos.X: invalid type: boolean `true`, expected f64" },
        RefusedCase { "RankedCase", with(R"("Ranking":{"Ranked":"Aim"})"),
            "Ranking.Ranked: unknown variant `Aim`, expected one of `aim`, `awp`, `utility`, `movement`" },
        RefusedCase { "EnumObjectContent", with(R"("Skill":{"Armor":{"Kevlar":1}})"),
            "Skill.Armor.Kevlar: invalid type: floating point `1.0`, expected null" },
        RefusedCase { "ShortRange", with(R"("Pacing":{"Wait":[1]})"),
            "Pacing.Wait: invalid length 1, expected tuple struct NumRange with 2 elements" },
        RefusedCase { "LongRange", with(R"("Pacing":{"Wait":[1,2,3]})"),
            "Pacing.Wait: invalid length 3, expected fewer elements" },
        RefusedCase { "WinWithoutWhen", with(R"("Rules":{"Win":{}})"), "Rules.Win: missing field `When`" },
        RefusedCase { "WinTargetsOneId", with(R"("Rules":{"Win":{"When":"TargetsHit","N":1,"Targets":"t1"}})"),
            "Rules.Win.Targets: invalid type: string \"t1\", expected a sequence" },
        RefusedCase { "WinTargetsOfNumbers", with(R"("Rules":{"Win":{"When":"TargetsHit","N":1,"Targets":["t1",2]}})"),
            "Rules.Win.Targets[1]: invalid type: integer `2`, expected a string" },
        RefusedCase { "CheckedRecording", bot(R"("Variants":[{"Id":"v","Frames":{"Rate":32,"Frames":[],"Fire":{}}}])"),
            "Bots[0].Variants[0].Frames: Frames.Fire: invalid type: map, expected a sequence" },
        RefusedCase { "RecordingKeyWithoutT",
            bot(R"("Variants":[{"Id":"v","Frames":{"Rate":32,"Frames":[],"Throws":[],"Weapon":[{"V":"x"}]}}])"),
            "Bots[0].Variants[0].Frames: Frames.Weapon: missing field `T`" },
        RefusedCase { "StepWithoutData", bot(R"("Before":["Move"])"),
            "Bots[0].Before[0]: invalid type: unit variant, expected newtype variant" },
        RefusedCase { "NestedStep",
            bot(R"("Variants":[{"Id":"v","Motion":{"Steps":[{"Repeat":{"Steps":[{"Look":{"At":{"X":0,"Y":0,"Z":0}}}]}}]}}])"),
            "Bots[0].Variants[0].Motion.Steps[0].Repeat.Steps[0].Look: missing field `Yaw`" },
        RefusedCase { "ShortSpan", bot(R"("Before":[{"Move":{"Path":[0]}}])"),
            "Bots[0].Before[0].Move.Path: invalid length 1, expected tuple struct PathSpan with 2 elements" },
        RefusedCase { "NegativeSpan", bot(R"("Before":[{"Back":{"Path":[0,-1]}}])"),
            "Bots[0].Before[0].Back.Path[1]: invalid value: integer `-1`, expected u32" },
        RefusedCase { "TwoActionKeys", with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Say":"hi","Hud":"go"}]}])"),
            "Events[0].Do[0]: an action has one action key, got Say, Hud" },
        RefusedCase { "FalseFlag", with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Strip":false}]}])"),
            "Events[0].Do[0]: Strip takes true (false is not a value)" },
        RefusedCase { "DoorWithoutState", with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Door":"d"}]}])"),
            "Events[0].Do[0]: Door needs State (Open, Closed or Locked)" },
        RefusedCase { "SetWithoutTo", with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Say":"x"},{"Set":"c","Amount":1}]}])"),
            "Events[0].Do[1]: Set needs To" },
        RefusedCase { "FalseWin", with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Win":false}]}])"),
            "Events[0].Do[0].Win: false is not a value here: use true or a string" },
        RefusedCase { "LayoutFloat", with(R"("Events":[{"When":{"Event":"Start","Layout":1.5},"Do":[]}])"),
            "Events[0].When.Layout: invalid type: floating point `1.5`, expected i32" },
        RefusedCase { "GridWithoutRows", with(R"("Targets":[{"Id":"t","Grid":{"Origin":{"X":0,"Y":0,"Z":0}}}])"),
            "Targets[0].Grid: missing field `Rows`" },
        RefusedCase { "NegativeSeed",
            with(
                R"("Solutions":[{"Id":"s","Seed":-1,"Spawn":"p","Difficulty":"Easy","RulesRevision":"r","Seconds":1,"Recording":{"Rate":32,"Frames":[]},"Kills":[]}])"),
            "Solutions[0].Seed: invalid type: floating point `-1.0`, expected u64" },
        RefusedCase { "SourceWithoutKind", with(R"("Source":{"Title":"t"})"), "Source: missing field `Kind`" },
        RefusedCase { "SourceKindNull", with(R"("Source":{"Kind":null})"),
            "Source.Kind: invalid type: unit value, expected a string" },
        RefusedCase { "SourceKindNumber", with(R"("Source":{"Kind":7})"),
            "Source.Kind: invalid type: integer `7`, expected a string" },
        RefusedCase {
            "SourceList", with(R"("Source":["x"])"), "Source: invalid type: sequence, expected struct Source" },
        RefusedCase { "SourceTitleNumber", with(R"("Source":{"Kind":"x","Title":1})"),
            "Source.Title: invalid type: integer `1`, expected a string" },
        RefusedCase { "RankingNumber", with(R"("Ranking":5)"),
            "Ranking: invalid type: integer `5`, expected struct RankingJson" },
        RefusedCase { "DifficultyEmptyObject", with(R"("Ranking":{"Difficulty":{}})"),
            "Ranking.Difficulty: invalid value: map, expected an object with exactly one key" },
        RefusedCase { "DifficultyCase", with(R"("Ranking":{"Difficulty":"smart"})"),
            "Ranking.Difficulty: unknown variant `smart`, expected one of `Easy`, `Normal`, `Hard`, `Expert`, "
            "`Nightmare`, `Smart`" },
        RefusedCase { "RulesList", with(R"("Rules":[])"), "Rules: invalid type: sequence, expected struct Rules" },
        RefusedCase {
            "WinList", with(R"("Rules":{"Win":[]})"), "Rules.Win: invalid type: sequence, expected struct Win" },
        RefusedCase { "WinWhenNull", with(R"("Rules":{"Win":{"When":null}})"),
            "Rules.Win.When: invalid type: unit value, expected a string or an object with one key" },
        RefusedCase { "WinWhenUnknown", with(R"("Rules":{"Win":{"When":"AllDead"}})"),
            "Rules.Win.When: unknown variant `AllDead`, expected one of `AllBotsDead`, `Kills`, `Survive`, `TimeUp`, "
            "`Finish`, `RoutesPassed`, `ZeduvasLanded`, `TargetsHit`, `Defused`" },
        RefusedCase { "WinCountText", with(R"("Rules":{"Win":{"When":"Kills","N":"5"}})"),
            "Rules.Win.N: invalid type: string \"5\", expected f64" },
        RefusedCase { "WinWhenObjectContent", with(R"("Rules":{"Win":{"When":{"Kills":5}}})"),
            "Rules.Win.When.Kills: invalid type: floating point `5.0`, expected null" },
        RefusedCase { "FailText", with(R"("Rules":{"Fail":"Died"})"),
            "Rules.Fail: invalid type: string \"Died\", expected a sequence" },
        RefusedCase { "FailElement", with(R"("Rules":{"Fail":["Died",true]})"),
            "Rules.Fail[1]: invalid type: boolean `true`, expected a string or an object with one key" },
        RefusedCase { "FailUnknown", with(R"("Rules":{"Fail":["Died","Fell"]})"),
            "Rules.Fail[1]: unknown variant `Fell`, expected one of `Died`, `DamageTaken`, `SprayBroken`, `TimeUp`, "
            "`RouteLeft`, `Exploded`" },
        RefusedCase { "AfterFailUnknown", with(R"("Rules":{"AfterFail":"Retry"})"),
            "Rules.AfterFail: unknown variant `Retry`, expected one of `Restart`, `Checkpoint`, `Continue`" },
        RefusedCase { "TimeLimitText", with(R"("Rules":{"TimeLimit":"60"})"),
            "Rules.TimeLimit: invalid type: string \"60\", expected f64" },
        RefusedCase { "PropWithoutId", with(R"("Props":[{"Model":"Cube","Pos":{"X":0,"Y":0,"Z":0}}])"),
            "Props[0]: missing field `Id`" },
        RefusedCase { "PropWithoutModel", with(R"("Props":[{"Pos":{"X":0,"Y":0,"Z":0},"Id":"p"}])"),
            "Props[0]: missing field `Model`" },
        RefusedCase {
            "PropWithoutPos", with(R"("Props":[{"Model":"Cube","Id":"p"}])"), "Props[0]: missing field `Pos`" },
        RefusedCase { "PropWithNothing", with(R"("Props":[{}])"), "Props[0]: missing field `Id`" },
        RefusedCase { "PropIdNull", with(R"("Props":[{"Id":null,"Model":"Cube","Pos":{"X":0,"Y":0,"Z":0}}])"),
            "Props[0].Id: invalid type: unit value, expected a string" },
        RefusedCase { "PropModelNull", with(R"("Props":[{"Id":"p","Model":null,"Pos":{"X":0,"Y":0,"Z":0}}])"),
            "Props[0].Model: invalid type: unit value, expected a string" },
        RefusedCase { "PropPosNull", with(R"("Props":[{"Id":"p","Model":"Cube","Pos":null}])"),
            "Props[0].Pos: invalid type: unit value, expected struct V3" },
        RefusedCase { "PropPosList", with(R"("Props":[{"Id":"p","Model":"Cube","Pos":[0,0,0]}])"),
            "Props[0].Pos: invalid type: sequence, expected struct V3" },
        // A record that keeps no unknown members names a refused number as a float, whole or not.
        RefusedCase { "PropPosWholeNumber", with(R"("Props":[{"Id":"p","Model":"Cube","Pos":7}])"),
            "Props[0].Pos: invalid type: floating point `7.0`, expected struct V3" },
        RefusedCase { "PropPosNegativeWholeNumber", with(R"("Props":[{"Id":"p","Model":"Cube","Pos":-3}])"),
            "Props[0].Pos: invalid type: floating point `-3.0`, expected struct V3" },
        RefusedCase { "PropPosFraction", with(R"("Props":[{"Id":"p","Model":"Cube","Pos":2.5}])"),
            "Props[0].Pos: invalid type: floating point `2.5`, expected struct V3" },
        RefusedCase { "PathPointWholeNumber", with(R"("Paths":[{"Id":"g","Points":[{"X":0,"Y":0,"Z":0},4]}])"),
            "Paths[0].Points[1]: invalid type: floating point `4.0`, expected struct V3" },
        // A list, a range and a flag-or-text name a whole number as the integer it is; an enumeration, like the
        // point, reads numbers as doubles only and names it as one.
        RefusedCase { "BotsWholeNumber", with(R"("Bots":7)"), "Bots: invalid type: integer `7`, expected a sequence" },
        RefusedCase { "RangeWholeNumber", with(R"("Pacing":{"Wait":7})"),
            "Pacing.Wait: invalid type: integer `7`, expected tuple struct NumRange" },
        RefusedCase { "SpanWholeNumber", bot(R"("Before":[{"Move":{"Path":7}}])"),
            "Bots[0].Before[0].Move.Path: invalid type: integer `7`, expected tuple struct PathSpan" },
        RefusedCase { "WinWholeNumber", with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Win":7}]}])"),
            "Events[0].Do[0].Win: invalid type: integer `7`, expected true or a string" },
        RefusedCase { "ArmorWholeNumber", with(R"("Skill":{"Armor":7})"),
            "Skill.Armor: invalid type: floating point `7.0`, expected a string or an object with one key" },
        RefusedCase { "BotPosWholeNumber", with(R"("Bots":[{"Id":"b","Pos":7}])"),
            "Bots[0].Pos: invalid type: floating point `7.0`, expected struct V3" },
        RefusedCase { "PropKindCase",
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"bhop"}])"),
            "Props[0].Kind: unknown variant `bhop`, expected one of `Normal`, `Bhop`, `Launch`, `Break`" },
        RefusedCase { "ForceWithoutV",
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Force":{"H":300}}])"),
            "Props[0].Force: missing field `V`" },
        RefusedCase { "ForceWithNothing",
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Force":{}}])"),
            "Props[0].Force: missing field `H`" },
        RefusedCase { "ForceNullH",
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Force":{"H":null,"V":1}}])"),
            "Props[0].Force.H: invalid type: unit value, expected f64" },
        RefusedCase { "ForceNumber",
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Force":300}])"),
            "Props[0].Force: invalid type: integer `300`, expected struct PropForce" },
        RefusedCase { "SecondPropYawText",
            with(
                R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"q","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Yaw":"9"}])"),
            "Props[1].Yaw: invalid type: string \"9\", expected f64" },
        RefusedCase { "DuplicateInTree",
            R"({"Id":"a","Map":"m","Name":"n","Format":2,"Source":null,"Source":{"Kind":"x"}})",
            "parse: the member 'Source' is written twice at line 1 column 57" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// One text that must be accepted, together with the form the writer gives it. For a text already
// in that form the two strings are equal, as in the Minimal case.
struct WrittenCase {
    const char* name;
    // May list members in a different order, spell numbers and enumerations differently or hold
    // nulls. These differences are what the round trip is meant to settle.
    std::string text;
    // Compared character by character, so it has to be compact, with no spaces between members.
    std::string written;
};

// A fixture of its own, since the parameter type differs from that of Refused. Having another
// name, it can reuse the ArenaReader prefix without a clash.
class WrittenBack : public testing::TestWithParam<WrittenCase> { };

// Reading and writing are tested as a pair: the text has to survive both, and the result depends
// on the record's member order and not on the order of the input. Format, Name, Id, Map comes back
// as Id, Map, Name, Format.
TEST_P(WrittenBack, KeepsMembersInTheWritersOrder)
{
    Read result = read(GetParam().text);
    // Checked first and without stopping the test. If the text was refused, the output then shows
    // the reason next to the mismatch in the written text.
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.text, GetParam().written);
}

// Known members come first in the record's order, then unknown ones in input order. Names are
// case-sensitive, so "bots" is kept as unknown beside "Bots". A null in a known optional member
// drops it, but an unknown member keeps its null, and an empty list or object stays. A point drops
// members it doesn't know, such as W. An enumeration given as {"Launch":null} becomes "Launch".
// Numbers are respelled: 90.0 becomes 90, -0 becomes 0, and 1e400, too large for a double, becomes
// null. The whole double 1e15 loses its point, but 9007199254740992.0, which is 2 to the power 53,
// keeps it.
INSTANTIATE_TEST_SUITE_P(ArenaReader, WrittenBack,
    testing::Values(WrittenCase { "Minimal", minimal, minimal },
        WrittenCase { "AnyOrder", R"({"Format":2,"Name":"n","Id":"a","Map":"m"})", minimal },
        WrittenCase { "NullIsAbsent", with(R"("Bots":null,"Template":null)"), minimal },
        WrittenCase { "EmptyListKept", with(R"("Bots":[])"), with(R"("Bots":[])") },
        WrittenCase { "UnknownMembersLast",
            R"({"Q":1,"Bots":[],"bots":{"b":1.50,"a":-0},"Id":"a","Map":"m","Name":"n","Format":2,"P":1e400})",
            with(R"("Bots":[],"Q":1,"bots":{"b":1.5,"a":0},"P":null)") },
        WrittenCase { "TypedForms",
            bot(R"("Yaw":90.0,"Layout":-0,"Note":[1,2],"Release":{"When":{"BotDied":null},"Bot":"c","Delay":0.5})"),
            with(
                R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Layout":0,"Release":{"When":"BotDied","Bot":"c","Delay":0.5},"Note":[1,2]}])") },
        WrittenCase { "Steps",
            bot(R"("Before":[{"Wait":{"S":[1,2]}},{"Move":{"Path":[0,3],"Gait":"Walk"}},{"OnSight":{"Rush":null}}])"),
            with(
                R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Before":[{"Wait":{"S":[1,2]}},{"Move":{"Path":[0,3],"Gait":"Walk"}},{"OnSight":"Rush"}]}])") },
        WrittenCase { "SourceMembersInOrder", with(R"("Source":{"Z":1,"Title":"t","Id":"i","Kind":"x"})"),
            with(R"("Source":{"Kind":"x","Id":"i","Title":"t","Z":1})") },
        WrittenCase { "SourceKindOnly", with(R"("Source":{"Kind":"x","Id":null,"Title":null})"),
            with(R"("Source":{"Kind":"x"})") },
        WrittenCase { "SourceNull", with(R"("Source":null)"), minimal },
        WrittenCase { "RankingEmpty", with(R"("Ranking":{})"), with(R"("Ranking":{})") },
        WrittenCase { "RankingMembers", with(R"("Ranking":{"Title":"x","Difficulty":{"Smart":null},"Ranked":"aim"})"),
            with(R"("Ranking":{"Ranked":"aim","Difficulty":"Smart","Title":"x"})") },
        WrittenCase { "RankedNull", with(R"("Ranking":{"Ranked":null,"Difficulty":"Nightmare"})"),
            with(R"("Ranking":{"Difficulty":"Nightmare"})") },
        WrittenCase { "RulesEmpty", with(R"("Rules":{})"), with(R"("Rules":{})") },
        WrittenCase { "RulesWinNull", with(R"("Rules":{"Win":null,"Fail":null})"), with(R"("Rules":{})") },
        WrittenCase { "RulesMembersInOrder",
            with(
                R"("Rules":{"Q":[1],"TimeLimit":-1,"AfterFail":"Checkpoint","Fail":[],"Win":{"Count":3,"N":5,"When":{"Kills":null}}})"),
            with(
                R"("Rules":{"Win":{"When":"Kills","N":5,"Count":3},"Fail":[],"AfterFail":"Checkpoint","TimeLimit":-1,"Q":[1]})") },
        WrittenCase { "RulesWinTargets", with(R"("Rules":{"Win":{"Targets":["t2","t1"],"N":3,"When":"TargetsHit"}})"),
            with(R"("Rules":{"Win":{"When":"TargetsHit","N":3,"Targets":["t2","t1"]}})") },
        WrittenCase { "RulesWinTargetsNull", with(R"("Rules":{"Win":{"When":"TargetsHit","N":3,"Targets":null}})"),
            with(R"("Rules":{"Win":{"When":"TargetsHit","N":3}})") },
        WrittenCase { "RulesFailList",
            with(R"("Rules":{"Fail":["RouteLeft",{"Exploded":null},"Died"],"TimeLimit":90.5})"),
            with(R"("Rules":{"Fail":["RouteLeft","Exploded","Died"],"TimeLimit":90.5})") },
        WrittenCase { "PropFewest", with(R"("Props":[{"Pos":{"X":1,"Y":2,"Z":3,"W":4},"Model":"Cube","Id":"pr1"}])"),
            with(R"("Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":1,"Y":2,"Z":3}}])") },
        WrittenCase { "PropMembersInOrder",
            with(
                R"("Props":[{"Tag":"x","Force":{"Note":"x","V":250,"H":300},"T2":1.5,"T1":2,"Kind":{"Launch":null},"Color":"#ff0000","Scale":40,"Yaw":-90,"Pos":{"X":0,"Y":0,"Z":0},"Size":{"X":8,"Y":8,"Z":8},"Model":"models/dev/dev_cube.vmdl","Enabled":false,"Name":"n","Id":"p"}])"),
            with(
                R"("Props":[{"Id":"p","Name":"n","Enabled":false,"Model":"models/dev/dev_cube.vmdl","Size":{"X":8,"Y":8,"Z":8},"Pos":{"X":0,"Y":0,"Z":0},"Yaw":-90,"Scale":40,"Color":"#ff0000","Kind":"Launch","T1":2,"T2":1.5,"Force":{"H":300,"V":250,"Note":"x"},"Tag":"x"}])") },
        WrittenCase { "PropKindAndForceNull",
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":null,"Force":null,"T1":2}])"),
            with(R"("Props":[{"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"T1":2}])") },
        WrittenCase { "PlayerEmpty", with(R"("Player":{})"), with(R"("Player":{})") },
        WrittenCase { "PlayerMembersInOrder",
            with(
                R"("Player":{"Extra":true,"Countdown":3.0,"AutoBhop":false,"Damage":"NoSelf","Ammo":"InfiniteClip","Armor":"None","Health":0,"Loadout":{"K":1,"Locked":false,"Utility":[],"Secondary":"s","Primary":"p"},"Team":"CT","SpawnPick":"Random","Spawns":[{"Q":1,"Seat":2,"Yaw":90.0,"Pos":{"X":0,"Y":0,"Z":0},"Name":"n","Id":"s"},{"Pos":{"X":0,"Y":0,"Z":0},"Id":"t"}]})"),
            with(
                R"("Player":{"Spawns":[{"Id":"s","Name":"n","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Seat":2,"Q":1},{"Id":"t","Pos":{"X":0,"Y":0,"Z":0}}],"SpawnPick":"Random","Team":"CT","Loadout":{"Primary":"p","Secondary":"s","Utility":[],"Locked":false,"K":1},"Health":0,"Armor":"None","Ammo":"InfiniteClip","Damage":"NoSelf","AutoBhop":false,"Countdown":3,"Extra":true})") },
        WrittenCase { "PlayerOtherNames",
            with(
                R"("Player":{"Damage":"Off","Ammo":"InfiniteReserve","Armor":"KevlarHelmet","Team":"Any","SpawnPick":"First","Countdown":2.5})"),
            with(
                R"("Player":{"SpawnPick":"First","Team":"Any","Armor":"KevlarHelmet","Ammo":"InfiniteReserve","Damage":"Off","Countdown":2.5})") },
        WrittenCase { "SkillWeaponOnly", with(R"("Skill":{"Weapon":"weapon_awp","CanShoot":false})"),
            with(R"("Skill":{"CanShoot":false,"Weapon":"weapon_awp"})") },
        WrittenCase { "SkillMembersInOrder", with(R"("Skill":{"K":null,"Weapon":"w","Armor":"Kevlar","Health":100,"CanUtility":true,"CrouchOnSpot":0.25,"AimSpeed":2.0,"Reaction":0.5,"CanShoot":true})"), with(R"("Skill":{"CanShoot":true,"Reaction":0.5,"AimSpeed":2,"CrouchOnSpot":0.25,"CanUtility":true,"Health":100,"Armor":"Kevlar","Weapon":"w","K":null})") }, WrittenCase { "BotSkillMembersInOrder", bot(R"("Skill":{"Weapon":"w","Armor":"None","Health":0,"Reaction":1.0})"), with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Skill":{"Reaction":1,"Health":0,"Armor":"None","Weapon":"w"}}])") }, WrittenCase { "PacingMembersInOrder", with(R"("Pacing":{"K":1,"HoldTimeout":4.0,"WakeOnDamage":false,"Respawn":"Endless","MaxAlive":3,"SpawnPercent":50,"Layouts":"RandomOne","Together":true,"Order":"Listed","AfterKill":0.5,"Wait":[2.0,4.5],"AtOnce":2})"), with(R"("Pacing":{"AtOnce":2,"Wait":[2,4.5],"AfterKill":0.5,"Order":"Listed","Together":true,"Layouts":"RandomOne","SpawnPercent":50,"MaxAlive":3,"Respawn":"Endless","WakeOnDamage":false,"HoldTimeout":4,"K":1})") },
        WrittenCase { "PacingOtherNames",
            with(R"("Pacing":{"HoldTimeout":1.5,"Respawn":"Never","Layouts":"First","Order":"Random","AtOnce":0})"),
            with(R"("Pacing":{"AtOnce":0,"Order":"Random","Layouts":"First","Respawn":"Never","HoldTimeout":1.5})") },
        WrittenCase {
            "PacingWaitBeyondADouble", with(R"("Pacing":{"Wait":[1e400,2]})"), with(R"("Pacing":{"Wait":[null,2]})") },
        // Plain decimals from 10^-5 up to 10^16, the exponent form outside, without a plus sign or leading zeros.
        WrittenCase { "FloatForms", with(R"("Skill":{"Reaction":1e300,"AimSpeed":1.5e-7,"CrouchOnSpot":0.0001},"Q":[1e16,1.234e33,9007199254740992.0,123456789012345680000,0.00001,0.000001,-2.5e-8,0.25,3.0,-0.0,1e15,1234567.125,5e-324])"), with(R"("Skill":{"Reaction":1e300,"AimSpeed":1.5e-7,"CrouchOnSpot":0.0001},"Q":[1e16,1.234e33,9007199254740992.0,1.2345678901234568e20,0.00001,1e-6,-2.5e-8,0.25,3,0,1000000000000000,1234567.125,5e-324])") },
        WrittenCase { "Actions",
            with(R"("Events":[{"Do":[{"After":1,"Rush":"b","Foo":2,"Variant":"v"}],"When":{"Event":"Start"}}])"),
            with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Variant":"v","Rush":"b","After":1,"Foo":2}]}])") }),
    [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

// Calls a record's reader directly, with no arena around it. The typed result can then be
// inspected, which the text tables can't do, and an error starts at the record itself, so it
// carries no path.
TEST(ArenaReader, ReadsARecordOnItsOwn)
{
    auto document = base::json::parse(R"({"Kind":{"Jiggle":null},"Count":[1,3],"Note":"x"})");
    ASSERT_TRUE(document);
    auto recipe = arena::raw::read_recipe(document->root());
    ASSERT_TRUE(recipe);
    // The object form with null content reads as the same value as the plain string "Jiggle"
    // would.
    EXPECT_EQ(recipe->kind, arena::RecipeKind::Jiggle);
    // A range is a list of exactly two numbers in JSON; its first and second elements fill the
    // range in that order.
    EXPECT_EQ(recipe->count, (arena::NumRange { 1, 3 }));
    // Note is the one member the record doesn't know. Kind and Count were taken up by typed fields
    // and must not be counted here a second time.
    EXPECT_EQ(recipe->extra_members.size(), 1u);
    // The parsed document is a temporary and is gone after this statement, so the next line works
    // only with the result held in missing. To is a member given in full, which leaves the absent
    // Kind as the reason for refusal.
    auto missing = arena::raw::read_recipe(base::json::parse(R"({"To":{"X":0,"Y":0,"Z":0}})")->root());
    EXPECT_EQ(missing.error().to_string(), "missing field `Kind`");
}

// A recording's keys are read loosely, and writing puts their known members back into typed form.
// The test looks at the value tree because compact text would print 12 whether it is held as an
// integer or as a double, and shows nothing of the free flag.
TEST(ArenaWriter, RetypesLooseRecordedKeys)
{
    // Hold is written before T here, so finding T in front later proves that the writer reordered
    // them.
    auto document = base::json::parse(
        bot(R"("Variants":[{"Id":"v","Frames":{"Rate":32,"Frames":[],"Fire":[{"Hold":true,"T":12}]}}])"));
    // ASSERT_TRUE leaves the test on failure, which keeps the lines below from dereferencing a
    // result that has no value. EXPECT_TRUE would carry on into them.
    ASSERT_TRUE(document);
    auto arena = arena::raw::arena_from_value(document->root());
    ASSERT_TRUE(arena);
    // The text above has one bot with one variant, so index 0 exists in both lists. This is a
    // reference into arena, which has to stay alive while frames is used.
    const auto& frames = (*arena->bots)[0].variants->at(0).frames;
    ASSERT_TRUE(frames);
    // Writes just the recording, so the outermost object is the record itself. The references
    // taken below point into written and are valid only as long as it lives unchanged.
    arena::WriterValue written = arena::raw::Codec<arena::FramesJson>::write(*frames);
    const auto& members = *written.get_if<arena::WriterValue::Object>();
    // Rate and Frames are written ahead of it, which puts Fire at the back. Stopping here on
    // another name avoids taking the wrong member apart below.
    ASSERT_EQ(members.back().name, "Fire");
    // The recording knows Fire, so it is not free. The next test has a member with the same name
    // for which the flag is set.
    EXPECT_FALSE(members.back().free);
    const auto& key
        = *members.back().value.get_if<arena::WriterValue::Array>()->at(0).get_if<arena::WriterValue::Object>();
    // Nothing was dropped or added on the way. The check also guards the two index accesses that
    // follow.
    ASSERT_EQ(key.size(), 2u);
    // T has moved to the front, and the 12 that stood in the text as a whole number is now the
    // double 12.0. The last value is the free flag, off for a member the key knows.
    EXPECT_EQ(key[0], (arena::WriterMember { "T", arena::WriterValue(12.0), false }));
    // Hold is not known to the key, so it follows behind T with its value unchanged and the flag
    // set.
    EXPECT_EQ(key[1], (arena::WriterMember { "Hold", arena::WriterValue(true), true }));
}

// The counterpart of the test above: here Fire is a member of the arena, which doesn't know that
// name. It must pass through as it was read, so retyping has to depend on the record a member sits
// in and not on the name alone.
TEST(ArenaWriter, LeavesKeptMembersOfRecordsAlone)
{
    auto document = base::json::parse(with(R"("Fire":[{"T":1}])"));
    ASSERT_TRUE(document);
    auto arena = arena::raw::arena_from_value(document->root());
    ASSERT_TRUE(arena);
    // This time the complete arena is written, because the unknown member hangs on its root.
    arena::WriterValue written = arena::to_json_value(*arena);
    // Unknown members follow the known ones and Fire is the only one given, so it has to be the
    // last.
    const auto& fire = written.get_if<arena::WriterValue::Object>()->back();
    ASSERT_EQ(fire.name, "Fire");
    EXPECT_TRUE(fire.free);
    const auto& key = *fire.value.get_if<arena::WriterValue::Array>()->at(0).get_if<arena::WriterValue::Object>();
    // The flag reaches down into the kept value: the T inside it is free too, although a recorded
    // key's T is not.
    EXPECT_TRUE(key[0].free);
    // The 1 is still an unsigned integer here. If the retyping wrongly applied, it would be the
    // double 1.0, as happened to the 12 in the previous test.
    EXPECT_EQ(key[0].value, arena::WriterValue(std::uint64_t { 1 }));
}

} // namespace
