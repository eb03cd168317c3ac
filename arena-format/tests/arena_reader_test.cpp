#include "arena-format/raw/arena_reader.h"

#include "arena-format/raw/readers.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Read {
    std::string error; // the rendered reading error, empty on success
    std::string text; // the compact text written back, on success
};

Read read(const std::string& text)
{
    auto document = base::json::parse(text);
    if (!document)
        return { "parse: " + document.error().to_string(), {} };
    auto arena = arena::raw::arena_from_value(document->root());
    if (!arena)
        return { arena.error().to_string(), {} };
    auto written = arena::to_json_text(*arena);
    if (!written)
        return { "write: " + written.error(), {} };
    return { {}, *written };
}

const std::string head = R"("Id":"a","Map":"m","Name":"n","Format":2)";
const std::string minimal = "{" + head + "}";

std::string with(const std::string& members)
{
    return "{" + head + "," + members + "}";
}

std::string bot(const std::string& members)
{
    return with(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},)" + members + "}]");
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string error;
};

class Refused : public testing::TestWithParam<RefusedCase> { };

TEST_P(Refused, ReportsTheFirstErrorWithItsPath)
{
    EXPECT_EQ(read(GetParam().text).error, GetParam().error);
}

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
        RefusedCase { "DuplicateInTree",
            R"({"Id":"a","Map":"m","Name":"n","Format":2,"Source":null,"Source":{"Kind":"x"}})",
            "parse: the member 'Source' is written twice at line 1 column 57" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

struct WrittenCase {
    const char* name;
    std::string text;
    std::string written;
};

class WrittenBack : public testing::TestWithParam<WrittenCase> { };

TEST_P(WrittenBack, KeepsMembersInTheWritersOrder)
{
    Read result = read(GetParam().text);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.text, GetParam().written);
}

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
        WrittenCase { "Actions",
            with(R"("Events":[{"Do":[{"After":1,"Rush":"b","Foo":2,"Variant":"v"}],"When":{"Event":"Start"}}])"),
            with(R"("Events":[{"When":{"Event":"Start"},"Do":[{"Variant":"v","Rush":"b","After":1,"Foo":2}]}])") }),
    [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

TEST(ArenaReader, ReadsARecordOnItsOwn)
{
    auto document = base::json::parse(R"({"Kind":{"Jiggle":null},"Count":[1,3],"Note":"x"})");
    ASSERT_TRUE(document);
    auto recipe = arena::raw::read_recipe(document->root());
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->kind, arena::RecipeKind::Jiggle);
    EXPECT_EQ(recipe->count, (arena::NumRange { 1, 3 }));
    EXPECT_EQ(recipe->extra_members.size(), 1u);
    auto missing = arena::raw::read_recipe(base::json::parse(R"({"To":{"X":0,"Y":0,"Z":0}})")->root());
    EXPECT_EQ(missing.error().to_string(), "missing field `Kind`");
}

TEST(ArenaWriter, RetypesLooseRecordedKeys)
{
    auto document = base::json::parse(
        bot(R"("Variants":[{"Id":"v","Frames":{"Rate":32,"Frames":[],"Fire":[{"Hold":true,"T":12}]}}])"));
    ASSERT_TRUE(document);
    auto arena = arena::raw::arena_from_value(document->root());
    ASSERT_TRUE(arena);
    const auto& frames = (*arena->bots)[0].variants->at(0).frames;
    ASSERT_TRUE(frames);
    arena::WriterValue written = arena::raw::Codec<arena::FramesJson>::write(*frames);
    const auto& members = *written.get_if<arena::WriterValue::Object>();
    ASSERT_EQ(members.back().name, "Fire");
    EXPECT_FALSE(members.back().free);
    const auto& key
        = *members.back().value.get_if<arena::WriterValue::Array>()->at(0).get_if<arena::WriterValue::Object>();
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0], (arena::WriterMember { "T", arena::WriterValue(12.0), false }));
    EXPECT_EQ(key[1], (arena::WriterMember { "Hold", arena::WriterValue(true), true }));
}

TEST(ArenaWriter, LeavesKeptMembersOfRecordsAlone)
{
    auto document = base::json::parse(with(R"("Fire":[{"T":1}])"));
    ASSERT_TRUE(document);
    auto arena = arena::raw::arena_from_value(document->root());
    ASSERT_TRUE(arena);
    arena::WriterValue written = arena::to_json_value(*arena);
    const auto& fire = written.get_if<arena::WriterValue::Object>()->back();
    ASSERT_EQ(fire.name, "Fire");
    EXPECT_TRUE(fire.free);
    const auto& key = *fire.value.get_if<arena::WriterValue::Array>()->at(0).get_if<arena::WriterValue::Object>();
    EXPECT_TRUE(key[0].free);
    EXPECT_EQ(key[0].value, arena::WriterValue(std::uint64_t { 1 }));
}

} // namespace
