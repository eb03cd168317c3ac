// The variant operations, the mirror and the roll on an open arena with its bot view and timeline: members land in
// their canonical order, the swing is found where the author left it, and what each operation leaves behind reads
// back exactly.
#include "tolvo-editor/views/variants/mirror.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/views/variants/roll.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The text goes through two steps: the parse gives a raw document, and the value is read from its
// root. Test arenas and single variants both come in this way, so their members keep the order
// they have in the literal.
base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// Most checks compare this text, not the values, so member order and number form count as well: a
// weight written as 50 and one written as 50.0 would not match.
std::string text_of(const base::json::Value& value) { return base::json::to_text(value).value(); }

// The bot text is pasted between the brackets of Bots, so it has to be a complete object. The
// spawn at (0, 500, 10) is where the expected Aim of {0, 500, 74} comes from when a bot has none
// of its own: the spawn's place with 64 added to Z, 10 + 64 = 74.
base::json::Value arena_with_bot(std::string_view bot)
{
    return parse_value(std::string(R"({"Id":"a1","Player":{"Spawns":[{"Pos":{"X":0,"Y":500,"Z":10}}]},"Bots":[)") +
                       std::string(bot) + "]}");
}

// The open arena alone, for the operations that need nothing else.
editor::OpenDocument document_with_bot(std::string_view bot)
{
    editor::OpenDocument document;
    editor::install(document, arena_with_bot(bot));
    return document;
}

// The open arena with the bot view and the timeline the operations change beside it.
struct Bench {
    // The operations reach the document, bot view and timeline through `editing`, and the tests
    // then read the changes from the members themselves. A copied bench would carry an `editing`
    // still tied to the first bench's parts, so copying is deleted.
    explicit Bench(std::string_view bot) : document(document_with_bot(bot)) {}
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    std::optional<std::size_t> shown() const { return editor::variants::shown_variant(document, bot_view, 0); }

    editor::OpenDocument document;
    editor::views::BotView bot_view;
    editor::timeline_ui::TimelineView timeline;
    // Members are initialised in the order they are declared, so this one has to stay after the
    // three it is built from.
    editor::variants::VariantEditing editing{document, bot_view, timeline};
};

// Reads the first bot only, and takes for granted that the arena is an object with a Bots array
// that is not empty. The arenas here hold exactly one bot.
std::string bot_text(const editor::OpenDocument& document)
{
    return text_of(document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0));
}

std::string bot_text(const Bench& bench) { return bot_text(bench.document); }

// The text must go on ending in the two characters that close Variants and the bot, because a test
// inserts a second variant right before them. Its one variant holds both a To and an Aim, which
// gives the other variants a swing to borrow.
constexpr std::string_view wide_bot =
    R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":100,"Y":0,"Z":0},"Aim":{"X":0,"Y":500,"Z":74}}}]})";

// The variant being changed has no To, so the swing must come from its neighbour v1. Id and Weight
// stay, while the old Timeline or Frames make way for the Recipe. Name takes the kind's label: it
// goes in after Id when there was none, and is overwritten where it stands when there was one.
TEST(VariantOperations, SetRecipeKindKeepsIdAndWeightAndFindsTheSwing)
{
    struct Case {
        const char* name;
        std::string_view kind;
        std::string_view variant; // the second variant, changed
        std::string_view expected;
    };
    const Case cases[] = {
        {"jiggle replaces the keys", "Jiggle", R"({"Id":"v2","Weight":2,"Timeline":{"Fps":30}})",
         R"({"Id":"v2","Name":"Jiggle","Weight":2,"Recipe":{"Kind":"Jiggle","To":{"X":100,"Y":0,"Z":0},"Aim":{"X":0,"Y":500,"Z":74}}})"},
        {"a name after the weight keeps its place", "Turtle", R"({"Id":"v2","Weight":2,"Name":"Mine","Frames":{}})",
         R"({"Id":"v2","Weight":2,"Name":"Turtle","Recipe":{"Kind":"Turtle","To":{"X":100,"Y":0,"Z":0},"Aim":{"X":0,"Y":500,"Z":74}}})"},
        {"hold needs no swing end", "Hold", R"({"Id":"v2"})",
         R"({"Id":"v2","Name":"Hold","Recipe":{"Kind":"Hold","Aim":{"X":0,"Y":500,"Z":74}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bot(wide_bot);
        // Two characters before the end is the position of the closing bracket of Variants, so the
        // comma and the new variant land inside the array as its second entry.
        bot.insert(bot.size() - 2, std::string(",") + std::string(c.variant));
        Bench bench(bot);
        const auto revision = bench.document.revision;
        // The operations that can refuse give back a message when they do and nothing when the
        // change went through, so a false result is success.
        EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 1, c.kind));
        // Despite its name this holds the whole bot; the Variants array is looked up from it in
        // the check below.
        const auto variants = bench.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0);
        EXPECT_EQ(text_of(variants.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>()->at(1)),
                  c.expected);
        EXPECT_GT(bench.document.revision, revision);
    }
}

TEST(VariantOperations, KindsThatNeedASwingAreRefusedWithoutOne)
{
    // The only variant has an empty Timeline and no recipe, so there is no To anywhere to borrow.
    // All three operations must refuse with the same message before they touch the bot, which the
    // comparison with `before` shows.
    Bench bench(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{}}]})");
    const std::string before = bot_text(bench);
    const std::string_view message = "Drag from the bot with the Bot tool to give it a swing first.";
    EXPECT_EQ(editor::variants::set_recipe_kind(bench.editing, 0, 0, "Wide"), message);
    EXPECT_EQ(editor::variants::add_variant(bench.editing, 0, "JumpPeek"), message);
    EXPECT_EQ(editor::variants::mix_variants(bench.editing, 0), message);
    EXPECT_EQ(bot_text(bench), before);
}

// Ids follow the largest number in use and not the count: with v1, v2 and v7 the next is v8, where
// counting would give v4. The two that follow become v9 and v10.
TEST(VariantOperations, AddAndAppendNumberAfterTheLargestIdAndShowTheNewVariant)
{
    Bench bench(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":1,"Y":2,"Z":3}}},{"Id":"v2"},{"Id":"v7"}]})");
    EXPECT_FALSE(editor::variants::add_variant(bench.editing, 0, "Wide"));
    // The shown variant is an index from zero: three variants were there, so the added one is at
    // 3. After two more it is 5.
    EXPECT_EQ(bench.shown(), 3u);
    EXPECT_FALSE(editor::variants::add_variant(bench.editing, 0, "Keys"));
    // The value brings an Id that is already taken, and has it after Name. The appended variant
    // gets a fresh Id, moved to the front, and keeps its Name and Weight.
    editor::variants::append_variant(bench.editing, 0, parse_value(R"({"Name":"Copy","Id":"v1","Weight":3})"));
    const std::string bot = bot_text(bench);
    EXPECT_NE(bot.find(R"({"Id":"v8","Name":"Wide swing","Weight":1,"Recipe":{"Kind":"Wide","To":{"X":1,"Y":2,"Z":3},"Aim":{"X":0,"Y":500,"Z":74}}})"),
              std::string::npos)
        << bot;
    // Keys is the kind without a recipe: it starts as an empty Timeline at 30 Fps, so it needs
    // neither To nor Aim.
    EXPECT_NE(bot.find(R"({"Id":"v9","Name":"Keys","Weight":1,"Timeline":{"Fps":30}})"), std::string::npos) << bot;
    EXPECT_NE(bot.find(R"({"Id":"v10","Name":"Copy","Weight":3})"), std::string::npos) << bot;
    EXPECT_EQ(bench.shown(), 5u);
}

TEST(VariantOperations, SidestepPairSavesTheEndAndPutsItBackOnceNoSidestepIsLeft)
{
    Bench bench(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":100,"Y":0,"Z":0}}}],"Engage":{"OnSight":"Fight","AtEnd":"Hold"}})");
    // The pair replaces the variants that were there. The two Side ranges are each other's mirror,
    // each with its lower number first: [16, 48] becomes [-48, -16]. AtEnd turns to Loop, and the
    // former Hold is kept in the bot view under the bot's Id.
    editor::variants::make_sidestep_pair(bench.editing, 0);
    EXPECT_EQ(bot_text(bench),
              R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)"
              R"({"Id":"v1","Name":"Sidestep left","Weight":50,"Recipe":{"Kind":"Sidestep","Aim":{"X":0,"Y":500,"Z":74},"Side":[16.0,48.0]}},)"
              R"({"Id":"v2","Name":"Sidestep right","Weight":50,"Recipe":{"Kind":"Sidestep","Aim":{"X":0,"Y":500,"Z":74},"Side":[-48.0,-16.0]}}],)"
              R"("Engage":{"OnSight":"Fight","AtEnd":"Loop"}})");
    // A second pair keeps the end from before the first.
    editor::variants::make_sidestep_pair(bench.editing, 0);
    // By the second call AtEnd already reads Loop. Saving it again would overwrite Hold, and the
    // author's end would be lost.
    ASSERT_TRUE(bench.bot_view.saved_ends.contains("b1"));
    EXPECT_EQ(bench.bot_view.saved_ends.at("b1"), base::json::Value("Hold"));
    // One Sidestep left: nothing is put back yet. Hold needs no To, so the change goes through.
    EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 0, "Hold"));
    EXPECT_NE(bot_text(bench).find(R"("AtEnd":"Loop")"), std::string::npos);
    // This changes the last Sidestep, so Hold goes back into AtEnd and the saved entry is dropped.
    EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 1, "Hold"));
    EXPECT_NE(bot_text(bench).find(R"("Engage":{"OnSight":"Fight","AtEnd":"Hold"})"), std::string::npos) << bot_text(bench);
    EXPECT_FALSE(bench.bot_view.saved_ends.contains("b1"));
}

// Here there is no former end to put back, so once the last Sidestep is gone AtEnd is removed, and
// the Engage that was made just to hold it goes too. Wackamole is accepted on a bot without a
// swing, as Hold is.
TEST(VariantOperations, SidestepOnABotWithoutEngageLeavesNoEngageBehind)
{
    Bench bench(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    editor::variants::make_sidestep_pair(bench.editing, 0);
    EXPECT_NE(bot_text(bench).find(R"("Engage":{"AtEnd":"Loop"})"), std::string::npos);
    EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 0, "Hold"));
    EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 1, "Wackamole"));
    EXPECT_EQ(bot_text(bench).find("Engage"), std::string::npos) << bot_text(bench);
}

TEST(VariantOperations, AnEndTheAuthorChoseMeanwhileStays)
{
    Bench bench(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Engage":{"AtEnd":"Hold"}})");
    editor::variants::make_sidestep_pair(bench.editing, 0);
    editor::variants::set_on_sight(bench.document, 0, "Rush");
    auto* bot = &bench.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0);
    // Written straight into the arena, this stands for a choice made after the pair. AtEnd no
    // longer reads Loop, so when the last Sidestep goes the saved Hold must not replace Retreat.
    bot->get_if<base::json::Object>()->find("Engage")->get_if<base::json::Object>()->insert_or_assign("AtEnd", "Retreat");
    EXPECT_TRUE(editor::variants::mix_variants(bench.editing, 0)); // no swing: refused, nothing restored
    EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 0, "Hold"));
    EXPECT_FALSE(editor::variants::set_recipe_kind(bench.editing, 0, 1, "Hold"));
    EXPECT_NE(bot_text(bench).find(R"("Engage":{"OnSight":"Rush","AtEnd":"Retreat"})"), std::string::npos) << bot_text(bench);
}

// The only swing is in the third of five variants, so the search has to look past the first. All
// five are replaced, Ids start again at v1, the weights 65, 25 and 10 add up to 100, and the first
// variant is shown.
TEST(VariantOperations, MixReplacesEveryVariantWithTheThreeKinds)
{
    Bench bench(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1"},{"Id":"v2"},{"Id":"v3","Recipe":{"Kind":"Wide","To":{"X":100,"Y":0,"Z":0}}},{"Id":"v4"},{"Id":"v5"}]})");
    EXPECT_FALSE(editor::variants::mix_variants(bench.editing, 0));
    EXPECT_EQ(bot_text(bench),
              R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)"
              R"({"Id":"v1","Name":"Wide swing","Weight":65.0,"Recipe":{"Kind":"Wide","To":{"X":100,"Y":0,"Z":0},"Aim":{"X":0,"Y":500,"Z":74}}},)"
              R"({"Id":"v2","Name":"Jiggle","Weight":25.0,"Recipe":{"Kind":"Jiggle","To":{"X":100,"Y":0,"Z":0},"Aim":{"X":0,"Y":500,"Z":74}}},)"
              R"({"Id":"v3","Name":"Jump peek","Weight":10.0,"Recipe":{"Kind":"JumpPeek","To":{"X":100,"Y":0,"Z":0},"Aim":{"X":0,"Y":500,"Z":74}}}]})");
    EXPECT_EQ(bench.shown(), 0u);
}

TEST(VariantOperations, SwingEndMovesTheShownToOrAddsAWideSwing)
{
    Bench bench(wide_bot);
    // Coordinates are rounded to three decimals, so 12.34567 is written as 12.346, while whole
    // numbers stay without a fraction. The shown variant keeps its kind and only its To moves.
    editor::variants::set_swing_end(bench.editing, 0, {12.34567, -8, 1});
    EXPECT_NE(bot_text(bench).find(R"("To":{"X":12.346,"Y":-8,"Z":1})"), std::string::npos) << bot_text(bench);
    Bench bare(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    // With no variant to change, a Wide swing is added with Weight 100, unlike the Weight of 1
    // that add_variant gives.
    editor::variants::set_swing_end(bare.editing, 0, {5, 6, 7});
    EXPECT_EQ(bot_text(bare),
              R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Name":"Wide swing","Weight":100,)"
              R"("Recipe":{"Kind":"Wide","To":{"X":5,"Y":6,"Z":7},"Aim":{"X":0,"Y":500,"Z":74}}}]})");
}

TEST(VariantOperations, RandomnessMembersAndPresets)
{
    editor::OpenDocument document = document_with_bot(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Engage":{"OnSight":"Fight"}})");
    {
        // The inner block ends the edit before the text is read. Randomness is placed before the
        // Engage that was already there, not at the end of the bot.
        auto edit = editor::begin_edit(document, "Set randomness");
        editor::variants::set_randomness(edit, 0, "Start", 1.5);
    }
    EXPECT_EQ(bot_text(document), R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Start":1.5},"Engage":{"OnSight":"Fight"}})");
    {
        auto edit = editor::begin_edit(document, "Set randomness");
        editor::variants::set_randomness(edit, 0, "OffsetMax", 30);
        // Once Offset is set to 0, the OffsetMax of 30 from the line before must not remain.
        editor::variants::set_randomness(edit, 0, "Offset", 0);
    }
    EXPECT_EQ(bot_text(document).find("OffsetMax"), std::string::npos);
    {
        auto edit = editor::begin_edit(document, "Set randomness");
        editor::variants::set_randomness(edit, 0, "Offset", std::nullopt);
        // An empty optional removes a member. Start is the last one left, so the Randomness object
        // goes with it.
        editor::variants::set_randomness(edit, 0, "Start", std::nullopt);
    }
    EXPECT_EQ(bot_text(document).find("Randomness"), std::string::npos) << bot_text(document);

    editor::variants::apply_randomness_preset(document, 0, "Medium");
    EXPECT_NE(bot_text(document).find(R"("Randomness":{"Speed":0.05,"Reach":0.15})"), std::string::npos) << bot_text(document);
    const auto& bot = document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(0);
    EXPECT_EQ(editor::variants::randomness_preset(bot), "Medium");
    // A preset replaces the whole object: the Speed and Reach of Medium must be gone, which the
    // closing brace right after Waits in the expected text proves.
    editor::variants::apply_randomness_preset(document, 0, "Low");
    EXPECT_NE(bot_text(document).find(R"("Randomness":{"Waits":0.1})"), std::string::npos) << bot_text(document);
    editor::variants::apply_randomness_preset(document, 0, "High");
    EXPECT_NE(bot_text(document).find(R"("Randomness":{"Waits":0.4,"Speed":0.1,"Reach":0.3,"Offset":24})"), std::string::npos);
    const std::string high = bot_text(document);
    // Preset names are matched by case, so "low" is unknown and leaves the bot as High made it.
    editor::variants::apply_randomness_preset(document, 0, "low");
    EXPECT_EQ(bot_text(document), high);
}

// Keys at T of zero or below count as the start, so those at 0 and -1 turn to Rush while the one
// at 0.5 keeps Shoot. The bot had no Engage, so one is added after Variants.
TEST(VariantOperations, OnSightRewritesOnlyTheKeysAtTheStart)
{
    editor::OpenDocument document = document_with_bot(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"OnSight":[{"T":0,"V":"Fight"},{"T":-1,"V":"Fight"},{"T":0.5,"V":"Shoot"}]}}]})");
    editor::variants::set_on_sight(document, 0, "Rush");
    EXPECT_EQ(bot_text(document),
              R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"OnSight":[{"T":0,"V":"Rush"},)"
              R"({"T":-1,"V":"Rush"},{"T":0.5,"V":"Shoot"}]}}],"Engage":{"OnSight":"Rush"}})");
}

TEST(VariantMirror, ReflectsAcrossTheLineOfSight)
{
    struct Case {
        const char* name;
        std::string_view bot;
        std::string_view expected_part;
    };
    // With the line at angle a, a yaw v becomes 2a - v. Facing +Y, a is 90: 30 turns into 150, and
    // a key without V counts as 0 and gives 180, written as -180. The point (10, 5) becomes (-10,
    // 5). With the line along +X, a is 0, so 45 turns into -45 and Y changes sign instead.
    const Case cases[] = {
        {"facing +Y without an aim",
         R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[{"Id":"v1","Recipe":{"Kind":"Sidestep","To":{"X":10,"Y":5,"Z":3},"Side":[16,48]},"Timeline":{"Yaw":[{"T":0,"V":30},{"T":1}]}}]})",
         R"("Recipe":{"Kind":"Sidestep","To":{"X":-10,"Y":5,"Z":3},"Side":[-48,-16]},"Timeline":{"Yaw":[{"T":0,"V":150},{"T":1,"V":-180}]})"},
        {"an aim along +X decides the line",
         R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":10,"Y":5,"Z":0},"Aim":{"X":300,"Y":0,"Z":64}},"Timeline":{"Yaw":[{"T":0,"V":45}]}}]})",
         R"("Recipe":{"Kind":"Wide","To":{"X":10,"Y":-5,"Z":0},"Aim":{"X":300,"Y":0,"Z":64}},"Timeline":{"Yaw":[{"T":0,"V":-45}]})"},
        {"an aim within a unit leaves the line to the yaw",
         R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":10,"Y":5,"Z":3},"Aim":{"X":0.5,"Y":0,"Z":0}}}]})",
         R"("To":{"X":-10,"Y":5,"Z":3})"},
        {"recorded frames get x, y and w; path entries of four only",
         R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Frames":{"Frames":[{"x":1,"y":2,"w":10},{}],"Throws":[{"Path":[[0,1,2,3],[0,1,2],[0,1,2,3,4]]}]}}]})",
         R"("Frames":{"Frames":[{"x":1,"y":-2,"w":-10},{"x":0,"y":0,"w":0}],"Throws":[{"Path":[[0,1,-2,3],[0,1,2],[0,1,2,3,4]]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::OpenDocument document = document_with_bot(c.bot);
        // No player spawn: the aim comes only from the variant.
        document.arena.get_if<base::json::Object>()->erase("Player");
        // The spawn was erased directly in the arena and not through an edit, so the document has
        // to be told that it changed.
        editor::mark_changed(document);
        editor::variants::mirror_variant(document, 0, 0);
        EXPECT_NE(bot_text(document).find(c.expected_part), std::string::npos) << bot_text(document);
    }
}

TEST(VariantMirror, TwiceGivesBackThePoints)
{
    editor::OpenDocument document = document_with_bot(
        R"({"Id":"b1","Pos":{"X":3,"Y":-7,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":120.5,"Y":40.25,"Z":8}}],"Yaw":[{"T":0,"V":-170}]},"Motion":{"Steps":[{"Throw":{"Release":{"Pos":{"X":10,"Y":20,"Z":30},"Velocity":{"X":1,"Y":0,"Z":5}}}}]}}]})");
    const std::string before = bot_text(document);
    editor::variants::mirror_variant(document, 0, 0);
    // Without this check a mirror that did nothing would pass the test. The final comparison is of
    // exact text, so rounding may not leave a trace in numbers such as 120.5 or 40.25.
    EXPECT_NE(bot_text(document), before);
    editor::variants::mirror_variant(document, 0, 0);
    EXPECT_EQ(bot_text(document), before);
}

TEST(VariantMirror, SideAndMissingIndices)
{
    // The entries are negated and their order is reversed, which keeps the lower bound first. An
    // entry that is not a number counts as 0.
    const auto side = editor::variants::mirror_side(std::vector<base::json::Value>{16, "x", 48.5});
    ASSERT_EQ(side.size(), 3u);
    EXPECT_EQ(side[0], base::json::Value(-48.5));
    EXPECT_EQ(side[1], base::json::Value(0));
    EXPECT_EQ(side[2], base::json::Value(-16));
    editor::OpenDocument document = document_with_bot(wide_bot);
    const auto revision = document.revision;
    // One bot with one variant is open, so variant 4 and bot 3 do not exist. Both calls must do
    // nothing, without even raising the revision.
    editor::variants::mirror_variant(document, 0, 4);
    editor::variants::mirror_variant(document, 3, 0);
    EXPECT_EQ(document.revision, revision);
}

TEST(VariantRoll, TheSameSeedDrawsTheSameVariantAndPlaysFromTheStart)
{
    Bench bench(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Weight":1},{"Id":"v2","Weight":1},{"Id":"v3","Weight":1}]})");
    std::set<std::size_t> drawn;
    // The seeds are fixed, so the draws are the same on every run and the check that all three
    // variants come up cannot fail by chance.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const auto first = editor::variants::drawn_variant(bench.document, 0, seed);
        ASSERT_TRUE(first);
        EXPECT_EQ(editor::variants::drawn_variant(bench.document, 0, seed), first);
        drawn.insert(*first);
    }
    EXPECT_EQ(drawn.size(), 3u); // every variant can come up
    // Moved off zero first, so that the return to the start can be seen.
    bench.timeline.playhead = 4;
    editor::variants::roll_bot_with_seed(bench.editing, 0, 17);
    EXPECT_EQ(bench.shown(), editor::variants::drawn_variant(bench.document, 0, 17));
    EXPECT_TRUE(bench.bot_view.roll_preview.on);
    EXPECT_EQ(bench.bot_view.roll_preview.seed, 17u);
    EXPECT_EQ(bench.timeline.playhead, 0);
    EXPECT_TRUE(bench.timeline.playing);

    Bench bare(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}})");
    bare.timeline.playhead = 2;
    // With no variants there is nothing to draw, so the roll preview stays off, yet the playhead
    // still goes back to the start.
    editor::variants::roll_bot(bare.editing, 0);
    EXPECT_FALSE(bare.bot_view.roll_preview.on);
    EXPECT_EQ(bare.timeline.playhead, 0);
}

} // namespace
