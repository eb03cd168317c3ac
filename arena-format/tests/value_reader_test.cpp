/*
 * Checks the exact wording of the errors a value reader gives for bad input. A table pairs a JSON
 * text with a reader for one type and the message expected, and one parameterised test runs each
 * row. The text is parsed once, then read as the parsed tree and, unless it repeats a name, again
 * as the general value made from that tree, so both inputs are held to the same message. Messages
 * are compared whole, so a change of punctuation, number format or order of names in a reader
 * shows up here.
 */
#include "arena-format/value/read_arena.h"

#include "arena-format/raw/record_codecs.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using arena::value::Input;

// A text parsed with repeated names allowed, seen both as the parsed tree and as the general value made from it.
struct Parsed {
    // Keeps repeated names, which is what lets a reader report `duplicate field`.
    base::json::RawDocument tree;
    base::json::Value value;
};

// Turns one case's text into both input forms from a single parse, so a difference between the two
// messages comes from the reading and not from two different parses.
Parsed parse(const std::string& text)
{
    // Repeats must get past the parser: with {"Id":"a","Id":"b",...} refused here, no reader would
    // run and `duplicate field` could not be tested.
    auto document = base::json::parse(text, { .max_depth = 64, .duplicates = base::json::DuplicateNames::allow });
    // The text is streamed into the failure, so a mistyped row can be told from a reader that
    // gives the wrong message.
    EXPECT_TRUE(document) << text;
    // Has to come before the return below: the general value is built from the root inside
    // `document`, and release_value() then takes the document's contents away.
    auto value = base::json::read_json_value(document->root());
    // The order follows the members of Parsed, tree first, then value.
    return { document.release_value(), value.release_value() };
}

// T appears only as the template argument, not in the signature, so each instantiation has the
// same function type and fits in a Reader. That is how one table can hold readers for many types.
template <typename T> std::string message(Input input)
{
    auto read = arena::value::read<T>(input);
    // A successful read gives the word "read". No row expects that text, so input that is wrongly
    // accepted fails the comparison and shows as "read" beside the message that was due.
    return read ? "read" : read.error().message;
}

using Reader = std::string (*)(Input);

enum class Repeats { no, yes };

// One row of the table. The strings are built when the table is initialised at start-up, so
// anything a row uses must be initialised before it.
struct WordingCase {
    // Becomes the last part of the test's name, as in
    // ValueReader/Wording.GivesTheMessageAloneFromATreeAndFromAValue/IdNull. GoogleTest needs it
    // unique within the table and made only of letters, digits and underscores.
    const char* name;
    Reader read;
    std::string text;
    // The whole message, compared for equality. Where a reader adds a prefix, as in `Frames.Fire:
    // missing field `T``, the prefix belongs here too.
    std::string message;
    // A text that repeats a name reaches the readers only as a parsed tree: the general value holds each name once.
    Repeats repeats = Repeats::no;
};

// Holds no state, so rows do not affect one another and can be run singly or in any order.
class Wording : public testing::TestWithParam<WordingCase> { };

TEST_P(Wording, GivesTheMessageAloneFromATreeAndFromAValue)
{
    const WordingCase& c = GetParam();
    // A named local keeps both forms alive until the end of the test, while the readers work on
    // them.
    Parsed parsed = parse(c.text);
    // EXPECT rather than ASSERT lets the second comparison run even when this one fails, which
    // shows whether one input form is wrong or both.
    EXPECT_EQ(c.read(Input(parsed.tree.root())), c.message);
    // For IdTwice the general value would hold a single `Id`, so the reader would have no repeat
    // to report and the expected message could not appear. Such rows make one comparison, the
    // others two.
    if (c.repeats == Repeats::no) {
        EXPECT_EQ(c.read(Input(parsed.value)), c.message);
    }
}

// The opening members of a document, without braces or a closing comma, so that doc() can add to
// them. Rows that test one of these four members write out their text in full, since adding it
// again would make a repeated name.
const std::string head = R"("Id":"a","Map":"m","Name":"n","Format":2)";

// Wraps extra members into a document whose opening members are in order, so the error comes from
// the extra ones. `"Bots":{}` becomes {"Id":"a","Map":"m","Name":"n","Format":2,"Bots":{}}.
std::string doc(const std::string& members)
{
    // The comma is written whatever `members` holds, so it must not be empty: the result would end
    // in `,}`, which is not JSON.
    return "{" + head + "," + members + "}";
}

// Its rows fix the number rules. An integer outside i32 is an `invalid value` (2147483648 is one
// above the largest), while a number held as floating point is an `invalid type` even when whole,
// as 2.0 is. They also fix precedence: with `Id` absent and a null in `Bots`, the null is
// reported, because missing fields are looked for after the values present have been read.
constexpr auto arena_msg = &message<arena::Arena>;
// A list member stays a list even for one entry: `Before` given a single step object is refused
// with `expected a sequence`. An error deep inside a bot, such as a null in `Variants`, comes out
// without the path to it.
constexpr auto bot_msg = &message<arena::Bot>;
// The array rows fix which fault is named first. [1,2,"x"] for a pair gives `invalid length 3`, as
// the surplus element is not read, but [1,"x",3] gives the type error, as "x" is within the pair
// and is met before the length is known to be wrong. For `Kind`, {"Fly":null,"Wide":null} is
// refused for its two keys, not for the unknown `Fly`.
constexpr auto recipe_msg = &message<arena::Recipe>;
// Field names are matched by case and unknown ones pass without an error of their own, so
// {"when":"Start"} is reported as `When` missing.
constexpr auto release_msg = &message<arena::Release>;
// Errors inside the `Fire`, `Throws` and `Weapon` tracks carry a prefix such as `Frames.Fire: `,
// but a missing `Rate` or a short entry in `Inputs` does not. Rows for `Frames` must follow that
// split.
constexpr auto variant_msg = &message<arena::Variant>;
// When several action keys are present, the message lists them in the reader's own order, neither
// that of the input nor alphabetical: `Strip` then `Give` gives `Give, Strip`, and `Refill` then
// `SetHealth` gives `SetHealth, Refill`. Floating point numbers are printed from their value, not
// their spelling, so 1e2 shows as `100.0`.
constexpr auto action_msg = &message<arena::EventAction>;
// `Op` is read as an enumeration, so null gives `expected string or map` and an unknown operator
// brings the full list of operators.
constexpr auto row_msg = &message<arena::EventRow>;
// A step is a name with data. A known name alone, "Wait", fails as a `unit variant`, while an
// unknown name is reported before its data is looked at, so {"Fly":5} says nothing of the 5. What
// null is measured against depends on the step: a struct for `Wait`, but `string or map` for
// `OnSight`, whose data is itself an enumeration.
constexpr auto step_msg = &message<arena::Step>;
// Points here are plain arrays, so a short one gives `an array of length 3`, not the `struct V3
// with 3 elements` wording used for vectors.
constexpr auto motion_msg = &message<arena::Motion>;
// Path points have four numbers. Too few gives `expected an array of length 4`, too many gives
// `expected fewer elements in array`, and the object form is refused.
constexpr auto flight_msg = &message<arena::Flight>;
// A lone vector object is not taken as a list of one point. A bad second point gives the bare
// vector message, with no index.
constexpr auto path_msg = &message<arena::GuidePath>;
// Covers enumerations in general. {} and a two-name object share one message, since both break the
// single-key rule, and {"Rush":{}} is refused because the name takes no data.
constexpr auto on_sight_msg = &message<arena::OnSightMode>;
// With just two variants the message joins them with `or` in place of `one of`. An empty name is
// still quoted, as an empty pair of backticks.
constexpr auto site_msg = &message<arena::BombSite>;
// The names are lower case and matched exactly, so "Aim" is unknown although `aim` is listed.
constexpr auto ranked_msg = &message<arena::RankedKind>;
constexpr auto op_msg = &message<arena::CompareOp>;
// -1 is an integer out of range for u64 and so an `invalid value`; 1.0 is floating point and so an
// `invalid type`.
constexpr auto tick_msg = &message<arena::InputTick>;
// 4294967296 is 2 to the power 32, one more than u32 can hold.
constexpr auto span_msg = &message<arena::PathSpan>;
// Ranges have an array form only: a single number is not widened to a pair, and an empty array is
// a wrong length, not an absent range.
constexpr auto range_msg = &message<arena::NumRange>;
// Vectors are read from an array or from an object with `X`, `Y` and `Z`. In {"X":1,"Y":2,"W":4}
// the extra `W` draws no error, so the missing `Z` is what gets reported.
constexpr auto v3_msg = &message<arena::V3>;
// A single number does not stand for a size equal on all axes.
constexpr auto prop_msg = &message<arena::Prop>;

// Order and backticks are part of the expected message, so a kind added, renamed or moved in the
// reader's list must change here too. Must stay above the table: variables in one source file are
// initialised in order of definition, and a row appends this text while the table is being built.
const std::string recipe_kinds = "`Wide`, `Jiggle`, `JumpPeek`, `Wackamole`, `Turtle`, `Shoulder`, `Hold`, `Sidestep`";
// Ends the messages for an unknown step, whether given as text or as an object key. The same rules
// of order and position hold as for the recipe kinds above.
const std::string step_kinds
    = "`Weapon`, `Wait`, `Move`, `Back`, `Jump`, `Pose`, `Look`, `OnSight`, `Throw`, `Repeat`, `Frames`";

// clang-format off
const WordingCase wording_cases[] = {
    // The document.
    { "ArenaNotAnObject", arena_msg, "[1]", "invalid type: sequence, expected struct Arena" },
    { "IdNull", arena_msg, R"({"Id":null,"Map":"m","Name":"n","Format":2})", "invalid type: null, expected a string" },
    { "IdNumber", arena_msg, R"({"Id":7,"Map":"m","Name":"n","Format":2})", "invalid type: integer `7`, expected a string" },
    { "FormatWholeFloat", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":2.0})", "invalid type: floating point `2.0`, expected i32" },
    { "FormatMinusZero", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":-0})", "invalid type: floating point `-0.0`, expected i32" },
    { "FormatText", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":"2"})", "invalid type: string \"2\", expected i32" },
    { "FormatTooLarge", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":2147483648})", "invalid value: integer `2147483648`, expected i32" },
    { "FormatTooSmall", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":-2147483649})", "invalid value: integer `-2147483649`, expected i32" },
    { "FormatHuge", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":1e16})", "invalid type: floating point `1e+16`, expected i32" },
    { "FormatTiny", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":1.5e-7})", "invalid type: floating point `1.5e-7`, expected i32" },
    { "FormatSmallPlain", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":0.00001})", "invalid type: floating point `0.00001`, expected i32" },
    { "FormatLargePlain", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":1234567890123456.5})", "invalid type: floating point `1234567890123456.5`, expected i32" },
    { "MapBeforeName", arena_msg, R"({"Id":"a","Format":2})", "missing field `Map`" },
    { "IdBeforeFormat", arena_msg, R"({"Map":"m","Name":"n"})", "missing field `Id`" },
    { "ValueErrorBeforeMissing", arena_msg, R"({"Map":"m","Name":"n","Format":2,"Bots":[null]})", "invalid type: null, expected struct Bot" },
    { "FirstInInputOrderWins", arena_msg, doc(R"("Zones":7,"Bots":7)"), "invalid type: integer `7`, expected a sequence" },
    { "BotsAsObject", arena_msg, doc(R"("Bots":{})"), "invalid type: map, expected a sequence" },
    { "SourceAsArray", arena_msg, doc(R"("Source":[])"), "invalid type: sequence, expected struct Source" },
    { "TemplateNumber", arena_msg, doc(R"("Template":5)"), "invalid type: integer `5`, expected a string" },
    { "TagNumber", arena_msg, doc(R"("Tags":["a",1])"), "invalid type: integer `1`, expected a string" },
    { "RankingAsArray", arena_msg, doc(R"("Ranking":[])"), "invalid type: sequence, expected struct RankingJson" },
    { "LockUnknown", arena_msg, doc(R"("Locks":["Fly"])"), "unknown variant `Fly`, expected one of `Difficulty`, `AtOnce`, `Wait`, `Repeat`, `Weapon`, `HeadshotOnly`, `XRay`, `ShowPath`, `Impacts`, `SprayPattern`, `InfiniteAmmo`, `NoSpread`, `Blood`, `Hud`, `TargetSize`" },
    { "ZoneErrorIsBare", arena_msg, doc(R"("Zones":[{"Id":"z","Shape":"Box","Role":"Fail","Min":[1,2]}])"), "invalid length 2, expected struct V3 with 3 elements" },
    { "IdTwice", arena_msg, R"({"Id":"a","Id":"b","Map":"m","Name":"n","Format":2})", "duplicate field `Id`", Repeats::yes },
    // Bots, releases and variants.
    { "BotPosNull", bot_msg, R"({"Id":"b","Pos":null})", "invalid type: null, expected struct V3" },
    { "BotReleaseArray", bot_msg, R"({"Id":"b","Pos":[0,0,0],"Release":[]})", "invalid type: sequence, expected struct Release" },
    { "BotVariantNull", bot_msg, R"({"Id":"b","Pos":[0,0,0],"Variants":[null]})", "invalid type: null, expected struct Variant" },
    { "BotStartNotRange", bot_msg, R"({"Id":"b","Pos":[0,0,0],"Randomness":{"Start":{"Min":1}}})", "invalid type: map, expected tuple struct NumRange" },
    { "BotBeforeNotSteps", bot_msg, R"({"Id":"b","Pos":[0,0,0],"Before":{"Wait":{"S":[1,2]}}})", "invalid type: map, expected a sequence" },
    { "ReleaseWhenMissing", release_msg, R"({"Zone":"A"})", "missing field `When`" },
    { "ReleaseWhenLowerCase", release_msg, R"({"when":"Start"})", "missing field `When`" },
    { "ReleaseDelayBool", release_msg, R"({"When":"Start","Delay":true})", "invalid type: boolean `true`, expected f64" },
    { "ReleaseWhenUnknown", release_msg, R"({"When":"Now"})", "unknown variant `Now`, expected one of `InTurn`, `Start`, `ZoneEntered`, `PointSeen`, `BotDied`, `BotHurt`, `BotOut`, `Event`" },
    { "ReleaseWhenNumber", release_msg, R"({"When":1})", "invalid type: integer `1`, expected string or map" },
    { "ReleaseZoneTwice", release_msg, R"({"When":"Start","Zone":"a","Zone":"b"})", "duplicate field `Zone`", Repeats::yes },
    { "VariantIdNull", variant_msg, R"({"Id":null})", "invalid type: null, expected a string" },
    { "VariantFromNumber", variant_msg, R"({"Id":"v","From":7})", "invalid type: integer `7`, expected struct Recipe" },
    { "VariantFromArray", variant_msg, R"({"Id":"v","From":[1,2]})", "invalid type: sequence, expected struct Recipe" },
    { "VariantTimelineText", variant_msg, R"({"Id":"v","Timeline":"t"})", "invalid type: string \"t\", expected struct Timeline" },
    { "VariantMotionNumber", variant_msg, R"({"Id":"v","Motion":1.5})", "invalid type: floating point `1.5`, expected struct Motion" },
    { "VariantFramesArray", variant_msg, R"({"Id":"v","Frames":[]})", "invalid type: sequence, expected struct FramesJson" },
    { "VariantFramesChecked", variant_msg, R"({"Id":"v","Frames":{"Rate":32,"Frames":[],"Fire":[{"X":1}]}})", "Frames.Fire: missing field `T`" },
    { "FramesThrowPointShort", variant_msg, R"({"Id":"v","Frames":{"Rate":32,"Frames":[],"Throws":[{"T":1,"Item":"weapon_hegrenade","Path":[[0,1,2,3],[0,1,2]]}]}})", "Frames.Throws: invalid length 3, expected an array of length 4" },
    { "FramesThrowAsArray", variant_msg, R"({"Id":"v","Frames":{"Rate":32,"Frames":[],"Throws":[[1]]}})", "Frames.Throws: invalid type: sequence, expected struct ThrowKey" },
    { "FramesWeaponLowerCaseT", variant_msg, R"({"Id":"v","Frames":{"Rate":32,"Frames":[],"Weapon":[{"t":1,"V":"weapon_awp"}]}})", "Frames.Weapon: missing field `T`" },
    { "FramesWeaponHugeName", variant_msg, R"({"Id":"v","Frames":{"Rate":32,"Frames":[],"Weapon":[{"T":1,"V":1e20}]}})", "Frames.Weapon: invalid type: floating point `1e+20`, expected a string" },
    { "FramesRateMissing", variant_msg, R"({"Id":"v","Frames":{"Frames":[]}})", "missing field `Rate`" },
    { "FramesTickShort", variant_msg, R"({"Id":"v","Frames":{"Rate":32,"Frames":[],"Inputs":{"Rate":64,"Ticks":[[1,2]]}}})", "invalid length 2, expected tuple struct InputTick with 3 elements" },
    { "VariantWeightText", variant_msg, R"({"Id":"v","Weight":"1"})", "invalid type: string \"1\", expected f64" },
    // Recipes.
    { "RecipeKindMissing", recipe_msg, R"({"To":[1,2,3]})", "missing field `Kind`" },
    { "RecipeKindUnknown", recipe_msg, R"({"Kind":"ShoulderHold"})", "unknown variant `ShoulderHold`, expected one of " + recipe_kinds },
    { "RecipeKindData", recipe_msg, R"({"Kind":{"Wide":1}})", "invalid type: integer `1`, expected unit" },
    { "RecipeKindNull", recipe_msg, R"({"Kind":null})", "invalid type: null, expected string or map" },
    { "RecipeKindEmptyObject", recipe_msg, R"({"Kind":{}})", "invalid value: map, expected map with a single key" },
    { "RecipeKindTwoKeys", recipe_msg, R"({"Kind":{"Fly":null,"Wide":null}})", "invalid value: map, expected map with a single key" },
    { "RecipeToWithoutY", recipe_msg, R"({"Kind":"Wide","To":{"X":1,"Z":3}})", "missing field `Y`" },
    { "RecipeToOnlyY", recipe_msg, R"({"Kind":"Wide","To":{"Y":2}})", "missing field `X`" },
    { "RecipeToText", recipe_msg, R"({"Kind":"Wide","To":"here"})", "invalid type: string \"here\", expected struct V3" },
    { "RecipeToXNull", recipe_msg, R"({"Kind":"Wide","To":{"X":null,"Y":2,"Z":3}})", "invalid type: null, expected f64" },
    { "RecipeToXTwice", recipe_msg, R"({"Kind":"Wide","To":{"X":1,"X":2,"Y":2,"Z":3}})", "duplicate field `X`", Repeats::yes },
    { "RecipeAimShort", recipe_msg, R"({"Kind":"Wide","Aim":[1,2]})", "invalid length 2, expected struct V3 with 3 elements" },
    { "RecipeAimLong", recipe_msg, R"({"Kind":"Wide","Aim":[1,2,3,4]})", "invalid length 4, expected fewer elements in array" },
    { "RecipeAimElement", recipe_msg, R"({"Kind":"Wide","Aim":[1,true,3]})", "invalid type: boolean `true`, expected f64" },
    { "RecipeWaitShort", recipe_msg, R"({"Kind":"Wide","Wait":[1]})", "invalid length 1, expected tuple struct NumRange with 2 elements" },
    { "RecipeWaitObject", recipe_msg, R"({"Kind":"Wide","Wait":{"Min":1,"Max":2}})", "invalid type: map, expected tuple struct NumRange" },
    { "RecipeOutSurplusUnread", recipe_msg, R"({"Kind":"Wide","Out":[1,2,"x"]})", "invalid length 3, expected fewer elements in array" },
    { "RecipeCountElement", recipe_msg, R"({"Kind":"Wide","Count":[1,"x",3]})", "invalid type: string \"x\", expected f64" },
    { "RecipeTakeOffText", recipe_msg, R"({"Kind":"Wide","TakeOff":"1"})", "invalid type: string \"1\", expected f64" },
    { "RecipeCrouchJumpNumber", recipe_msg, R"({"Kind":"Wide","CrouchJump":1})", "invalid type: integer `1`, expected a boolean" },
    { "RecipeKindTwice", recipe_msg, R"({"Kind":"Wide","Kind":"Hold"})", "duplicate field `Kind`", Repeats::yes },
    // Event rows and actions.
    { "RowWhenNull", row_msg, R"({"When":null,"Do":[]})", "invalid type: null, expected struct EventWhen" },
    { "RowWhenMissing", row_msg, R"({"Do":[]})", "missing field `When`" },
    { "RowDoNull", row_msg, R"({"When":{"Event":"Start"},"Do":null})", "invalid type: null, expected a sequence" },
    { "RowOpNull", row_msg, R"({"When":{"Event":"Start"},"If":[{"Value":"k","Op":null,"Than":1}],"Do":[]})", "invalid type: null, expected string or map" },
    { "RowOpUnknown", row_msg, R"({"When":{"Event":"Start"},"If":[{"Value":"k","Op":"=<","Than":1}],"Do":[]})", "unknown variant `=<`, expected one of `==`, `!=`, `<`, `<=`, `>`, `>=`" },
    { "ActionNull", action_msg, "null", "invalid type: null, expected struct ActionJson" },
    { "ActionText", action_msg, R"("Say")", "invalid type: string \"Say\", expected struct ActionJson" },
    { "ActionTwoKeys", action_msg, R"({"Strip":true,"Give":"ak47"})", "an action has one action key, got Give, Strip" },
    { "ActionKeysInCheckOrder", action_msg, R"({"Refill":true,"SetHealth":50})", "an action has one action key, got SetHealth, Refill" },
    { "ActionWinFalse", action_msg, R"({"Win":false})", "false is not a value here: use true or a string" },
    { "ActionClearUtilityFalse", action_msg, R"({"ClearUtility":false})", "ClearUtility takes true (false is not a value)" },
    { "ActionHealthWholeFloat", action_msg, R"({"SetHealth":100.0})", "invalid type: floating point `100.0`, expected i32" },
    { "ActionHealthExponent", action_msg, R"({"SetHealth":1e2})", "invalid type: floating point `100.0`, expected i32" },
    { "ActionHealthTooLarge", action_msg, R"({"SetHealth":3000000000})", "invalid value: integer `3000000000`, expected i32" },
    { "ActionAmountText", action_msg, R"({"Increment":"c","Amount":"2"})", "invalid type: string \"2\", expected f64" },
    { "ActionBreakVentsNumber", action_msg, R"({"BreakVents":1})", "invalid type: integer `1`, expected true or a string" },
    { "ActionCheckpointArray", action_msg, R"({"SetCheckpoint":[]})", "invalid type: sequence, expected true or a string" },
    { "ActionCheckpointObject", action_msg, R"({"SetCheckpoint":{}})", "invalid type: map, expected true or a string" },
    { "ActionSoundNumber", action_msg, R"({"Sound":3})", "invalid type: integer `3`, expected string or map" },
    { "ActionSoundTwoKeys", action_msg, R"({"Sound":{"Beep":null,"Ding":null}})", "invalid value: map, expected map with a single key" },
    { "ActionSoundData", action_msg, R"({"Sound":{"Beep":1}})", "invalid type: integer `1`, expected unit" },
    { "ActionStateUnknown", action_msg, R"({"Door":"d","State":"Ajar"})", "unknown variant `Ajar`, expected one of `Open`, `Closed`, `Locked`, `Intact`, `Broken`" },
    { "ActionGiveTwice", action_msg, R"({"Give":"a","Give":"b"})", "duplicate field `Give`", Repeats::yes },
    // Steps.
    { "StepAsText", step_msg, R"("Wait")", "invalid type: unit variant, expected newtype variant" },
    { "StepOnSightAsText", step_msg, R"("OnSight")", "invalid type: unit variant, expected newtype variant" },
    { "StepUnknownBeforeData", step_msg, R"({"Fly":5})", "unknown variant `Fly`, expected one of " + step_kinds },
    { "StepUnknownText", step_msg, R"("Fly")", "unknown variant `Fly`, expected one of " + step_kinds },
    { "StepDataNull", step_msg, R"({"Wait":null})", "invalid type: null, expected struct WaitStep" },
    { "StepDataArray", step_msg, R"({"Wait":[1]})", "invalid type: sequence, expected struct WaitStep" },
    { "StepWeaponNumber", step_msg, R"({"Weapon":7})", "invalid type: integer `7`, expected a string" },
    { "StepOnSightNull", step_msg, R"({"OnSight":null})", "invalid type: null, expected string or map" },
    { "StepTwoKeys", step_msg, R"({"Wait":{"S":[1,2]},"Look":{"Yaw":1}})", "invalid value: map, expected map with a single key" },
    { "StepWaitNull", step_msg, R"({"Wait":{"S":null}})", "invalid type: null, expected tuple struct NumRange" },
    { "StepFramesChecked", step_msg, R"({"Frames":{"Rate":32,"Frames":[],"Weapon":7}})", "Frames.Weapon: invalid type: integer `7`, expected a sequence" },
    { "StepRepeatNested", step_msg, R"({"Repeat":{"Steps":[{"Repeat":{"Steps":["Wait"]}}]}})", "invalid type: unit variant, expected newtype variant" },
    { "StepMovePathNegative", step_msg, R"({"Move":{"Path":[0,-1]}})", "invalid value: integer `-1`, expected u32" },
    { "MotionStepsMissing", motion_msg, R"({"Path":[]})", "missing field `Steps`" },
    { "MotionPointShort", motion_msg, R"({"Path":[[1,2]],"Steps":[]})", "invalid length 2, expected an array of length 3" },
    // Enumerations.
    { "EnumDataMap", on_sight_msg, R"({"Rush":{}})", "invalid type: map, expected unit" },
    { "EnumEmptyObject", on_sight_msg, "{}", "invalid value: map, expected map with a single key" },
    { "EnumTwoNames", on_sight_msg, R"({"Fight":null,"Rush":null})", "invalid value: map, expected map with a single key" },
    { "EnumCase", on_sight_msg, R"("fight")", "unknown variant `fight`, expected one of `Fight`, `Shoot`, `Ignore`, `Rush`" },
    { "EnumNull", on_sight_msg, "null", "invalid type: null, expected string or map" },
    { "EnumArray", on_sight_msg, "[]", "invalid type: sequence, expected string or map" },
    { "EnumTrue", on_sight_msg, "true", "invalid type: boolean `true`, expected string or map" },
    { "EnumTwoVariants", site_msg, R"("C")", "unknown variant `C`, expected `A` or `B`" },
    { "EnumEmptyName", site_msg, R"("")", "unknown variant ``, expected `A` or `B`" },
    { "EnumLowerCaseNames", ranked_msg, R"("Aim")", "unknown variant `Aim`, expected one of `aim`, `awp`, `utility`, `movement`" },
    { "EnumOperator", op_msg, R"("=<")", "unknown variant `=<`, expected one of `==`, `!=`, `<`, `<=`, `>`, `>=`" },
    // Array forms.
    { "TickNegative", tick_msg, "[-1,0,0]", "invalid value: integer `-1`, expected u64" },
    { "TickFloat", tick_msg, "[1.0,0,0]", "invalid type: floating point `1.0`, expected u64" },
    { "TickShort", tick_msg, "[1,0]", "invalid length 2, expected tuple struct InputTick with 3 elements" },
    { "SpanTooLarge", span_msg, "[0,4294967296]", "invalid value: integer `4294967296`, expected u32" },
    { "SpanNegative", span_msg, "[0,-1]", "invalid value: integer `-1`, expected u32" },
    { "SpanFloat", span_msg, "[2.0,3]", "invalid type: floating point `2.0`, expected u32" },
    { "RangeNumber", range_msg, "5", "invalid type: integer `5`, expected tuple struct NumRange" },
    { "RangeEmpty", range_msg, "[]", "invalid length 0, expected tuple struct NumRange with 2 elements" },
    { "V3Text", v3_msg, R"("up")", "invalid type: string \"up\", expected struct V3" },
    { "V3Null", v3_msg, "null", "invalid type: null, expected struct V3" },
    { "V3ObjectMissingZ", v3_msg, R"({"X":1,"Y":2,"W":4})", "missing field `Z`" },
    { "FlightPointShort", flight_msg, R"({"Path":[[0,1,2]],"Det":1})", "invalid length 3, expected an array of length 4" },
    { "FlightPointLong", flight_msg, R"({"Path":[[0,1,2,3,4]],"Det":1})", "invalid length 5, expected fewer elements in array" },
    { "FlightPointObject", flight_msg, R"({"Path":[{}],"Det":1})", "invalid type: map, expected an array of length 4" },
    { "FlightPointText", flight_msg, R"({"Path":[[0,1,"2",3]],"Det":1})", "invalid type: string \"2\", expected f64" },
    { "FlightDetMissing", flight_msg, R"({"Path":[]})", "missing field `Det`" },
    { "GuidePointsNull", path_msg, R"({"Id":"g","Points":null})", "invalid type: null, expected a sequence" },
    { "GuidePointsOneVector", path_msg, R"({"Id":"g","Points":{"X":1,"Y":2,"Z":3}})", "invalid type: map, expected a sequence" },
    { "GuideSecondPointShort", path_msg, R"({"Id":"g","Points":[[1,2,3],[1,2]]})", "invalid length 2, expected struct V3 with 3 elements" },
    { "PropSizeNumber", prop_msg, R"({"Id":"p","Model":"Crate","Pos":[0,0,0],"Size":2})", "invalid type: integer `2`, expected struct V3" },
    { "StringEscapes", arena_msg, R"({"Id":"a","Map":"m","Name":"n","Format":"q\"\\\n\t"})", "invalid type: string \"q\\\"\\\\\\n\\t\", expected i32" },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ValueReader, Wording, testing::ValuesIn(wording_cases),
    [](const testing::TestParamInfo<WordingCase>& info) { return std::string(info.param.name); });

} // namespace
