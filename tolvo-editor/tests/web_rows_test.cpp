// The arena list's rows and labels, and the derived members of an arena.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/derived.h"
#include "tolvo-editor/services/backend/rows.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::backend::ArenaRow;

// The text must be valid JSON: the parsed root and the value read from it are used without a
// check, so a broken literal ends up as a misuse here, not as a failed expectation.
base::json::Value json(std::string_view text)
{
    auto parsed = base::json::parse(text);
    return base::json::read_json_value(parsed->root()).value();
}

// Values are compared through their written form, so the expected strings in these tests also fix
// the order of members and the form of numbers, not only the content.
std::string text(const base::json::Value& value)
{
    return base::json::to_text(value).value();
}

TEST(ArenaRows, WhereAndVotesLabels)
{
    const std::optional<std::string> me = "me";
    struct Case {
        const char* name;
        ArenaRow row;
        std::string where;
        std::optional<std::string> votes;
    };
    // Each case starts from revision 3 and changes only what it is about, which is why "r3" ends
    // every expected label except the draft's: a local row shows no revision.
    auto row = [](auto change) {
        ArenaRow r;
        r.revision = 3;
        change(r);
        return r;
    };
    // Owner and publication choose the label once a row is neither local, official nor a team's:
    // an owner equal to `me` gives "private" or "published", another owner gives "community".
    // Votes are expected only for the published rows of `me`; the others expect no label at all.
    const Case cases[] = {
        {"a draft", row([](ArenaRow& r) { r.local = true; }), "draft", std::nullopt},
        {"a named team", row([](ArenaRow& r) {
             r.team = base::Uuid{};
             // The padding must go before the name is joined in: " Alpha " has to give "team Alpha
             // · P1 · r3" without doubled spaces.
             r.team_name = " Alpha ";
             r.author_name = "P1";
         }),
         "team Alpha · P1 · r3", std::nullopt},
        {"a team without a name or author", row([](ArenaRow& r) { r.team = base::Uuid{}; }), "team · r3",
         std::nullopt},
        {"a team named with no-break spaces only", row([](ArenaRow& r) {
             // No-break spaces count as blank too, so this name trims to nothing and the label
             // equals that of a team with no name.
             r.team = base::Uuid{};
             r.team_name = "\u00a0\u00a0";
         }),
         "team · r3", std::nullopt},
        {"another's without a name", row([](ArenaRow& r) { r.owner = "them"; }), "community · r3", std::nullopt},
        {"official", row([](ArenaRow& r) { r.official = true; }), "official · r3", std::nullopt},
        {"mine, private", row([](ArenaRow& r) { r.owner = "me"; }), "private · r3", std::nullopt},
        {"mine, published, 1 vote", row([](ArenaRow& r) {
             r.owner = "me";
             r.published = true;
             r.votes_up = 1;
         }),
         "published · r3", "1 vote"},
        {"3 up 1 down", row([](ArenaRow& r) {
             // Four votes are too few for a share: 3 of 4 would be 75%, but only the count is
             // expected.
             r.owner = "me";
             r.published = true;
             r.votes_up = 3;
             r.votes_down = 1;
         }),
         "published · r3", "4 votes"},
        {"4 up 2 down", row([](ArenaRow& r) {
             // With six votes the share comes first: 4 of 6 is 66.7%, rounded to 67%, and the
             // count is up and down together.
             r.owner = "me";
             r.published = true;
             r.votes_up = 4;
             r.votes_down = 2;
         }),
         "published · r3", "67% · 6 votes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::backend::where_label(c.row, me), c.where);
        EXPECT_EQ(editor::backend::votes_label(c.row, me), c.votes);
    }
}

TEST(ArenaRows, TheCategoryAmongTheFilters)
{
    editor::CachedFilters filters;
    // The expected results are the first string of a pair, such as "utility", not the second,
    // "Utility".
    filters.filters.categories = {{"aim", "Aim"}, {"utility", "Utility"}};
    // Tags are trimmed and lowercased before they are matched, so " UTILITY " finds "utility".
    // Ranked has to match exactly: "aim" is found and "Aim" is not. A number among the tags is
    // passed over without failing.
    struct Case {
        std::string arena;
        std::optional<std::string> category;
    } cases[] = {
        {R"({"Tags":["Retake"," UTILITY "]})", "utility"},
        {R"({"Tags":["retake"],"Ranking":{"Ranked":"aim"}})", "aim"},
        {R"({"Tags":["retake"],"Ranking":{"Ranked":"Aim"}})", std::nullopt},
        {R"({"Tags":[1,"x"]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::backend::category_of(json(c.arena), filters), c.category) << c.arena;
    // Without filters there is nothing to match against, so even a tag that is a category
    // elsewhere gives none.
    EXPECT_EQ(editor::backend::category_of(json(R"({"Tags":["aim"]})"), std::nullopt), std::nullopt);
}

TEST(ArenaRows, SummariesAndCounts)
{
    // A summary of format 1 becomes a row of kind "old", and its tags and category are dropped
    // although both are filled in here.
    contract::ArenaSummary old;
    old.format = 1;
    old.tags.rows = {"aim"};
    old.category = "aim";
    const ArenaRow old_row = editor::backend::row_from_summary(old);
    EXPECT_EQ(old_row.kind, "old");
    EXPECT_TRUE(old_row.tags.empty());
    EXPECT_FALSE(old_row.category);

    std::vector<ArenaRow> rows(3);
    rows[0].tags = {"aim", "awp"};
    rows[1].tags = {"aim"};
    rows[2].tags = {"smokes"};
    using Counts = std::vector<std::pair<std::string, std::size_t>>;
    // The result is a vector, so its order is checked as well: "aim" with two rows comes before
    // the tags with one.
    EXPECT_EQ(editor::backend::tag_counts(rows), (Counts{{"aim", 2}, {"awp", 1}, {"smokes", 1}}));
    // Six entries leave three. The empty string, the number and the lone em space (U+2003) drop
    // out; the rest are trimmed, also of U+00A0 and U+3000, and lowercased. The escapes stand in a
    // raw literal, so the JSON parser decodes them, not the compiler.
    EXPECT_EQ(editor::backend::normalized_strings(
                  json(R"({"Tags":[" Aim ","",3,"Entry","\u00a0Smokes\u3000","\u2003"]})"), "Tags"),
              (std::vector<std::string>{"aim", "entry", "smokes"}));
}

TEST(DerivedMembers, StrippedAndCarried)
{
    // The two variants differ in what their Motion is worth: v1 has a Recipe, so its Motion is
    // derived and can be stripped, while v2 has Frames and must keep its Motion.
    const auto arena = json(R"({"Bots":[{"Id":"b","Randomness":{"Offset":3,"OffsetMax":9},"Variants":[)"
                            R"({"Id":"v1","Recipe":{},"Motion":{"m":1}},{"Id":"v2","Frames":[],"Motion":{"m":2}}]}]})");
    EXPECT_EQ(text(editor::arena::strip_derived_members(arena)),
              R"({"Bots":[{"Id":"b","Randomness":{"Offset":3},"Variants":[{"Id":"v1","Recipe":{}},)"
              R"({"Id":"v2","Frames":[],"Motion":{"m":2}}]}]})");

    // The destination's own values win: Offset stays 1 and v2 keeps its Motion. Only the derived
    // members come over, OffsetMax 9 and the Motion of v1, each written after the members already
    // there. Bot c has no counterpart and stays as it is.
    auto destination = json(R"({"Bots":[{"Id":"b","Randomness":{"Offset":1},"Variants":[)"
                            R"({"Id":"v1","Recipe":{}},{"Id":"v2","Frames":[],"Motion":{"own":1}}]},)"
                            R"({"Id":"c","Variants":[]}]})");
    editor::arena::carry_derived_members(arena, destination);
    EXPECT_EQ(text(destination),
              R"({"Bots":[{"Id":"b","Randomness":{"Offset":1,"OffsetMax":9},"Variants":[)"
              R"({"Id":"v1","Recipe":{},"Motion":{"m":1}},{"Id":"v2","Frames":[],"Motion":{"own":1}}]},)"
              R"({"Id":"c","Variants":[]}]})");
    // A bot without Randomness gets none.
    auto bare = json(R"({"Bots":[{"Id":"b"}]})");
    editor::arena::carry_derived_members(arena, bare);
    EXPECT_EQ(text(bare), R"({"Bots":[{"Id":"b"}]})");

    // A ranking without a Difficulty and an arena without a Ranking both give 1, the same number
    // as the fallback.
    EXPECT_EQ(editor::arena::preview_difficulty(json(R"({"Ranking":{"Ranked":"aim"}})")), 1);
    EXPECT_EQ(editor::arena::preview_difficulty(json(R"({"Ranking":{"Difficulty":"Smart"}})")), 5);
    EXPECT_EQ(editor::arena::preview_difficulty(json(R"({"Ranking":{"Difficulty":"Expert"}})")), 3);
    EXPECT_EQ(editor::arena::preview_difficulty(json(R"({})")), 1);
}

// Format 2 is the integer 2 only; the saved text leaves out what the service adds and what the editor derives (a
// recorded variant's Motion is the author's and stays).
TEST(DerivedMembers, TheFormatAndTheSavedText)
{
    // The written form of the number matters: 2.0 equals 2 but is refused, as is the string. A
    // root that isn't an object answers false instead of failing.
    for (const auto& [arena, current] : std::vector<std::pair<const char*, bool>>{
             {R"({"Format":2})", true}, {R"({"Format":2.0})", false}, {R"({"Format":"2"})", false},
             {R"({"Format":3})", false}, {R"({})", false}, {R"([2])", false}})
        EXPECT_EQ(editor::backend::is_current_format(json(arena)), current) << arena;
    EXPECT_EQ(editor::backend::saved_text(json(R"({"Id":"a","Revision":3,"Owner":"o","RulesRevision":"r","Name":"n"})")),
              R"({"Id":"a","Name":"n"})");
    // Only OffsetMax is taken out of Randomness; the object itself stays, even when that leaves it
    // empty.
    EXPECT_EQ(editor::backend::saved_text(json(R"({"Bots":[{"Id":"b","Randomness":{"OffsetMax":9},"Variants":[)"
                                               R"({"Id":"v1","Recipe":{},"Motion":{"m":1}},)"
                                               R"({"Id":"v2","Frames":[],"Motion":{"m":2}}]}]})")),
              R"({"Bots":[{"Id":"b","Randomness":{},"Variants":[{"Id":"v1","Recipe":{}},)"
              R"({"Id":"v2","Frames":[],"Motion":{"m":2}}]}]})");
}

// The saved text is written from the arena as it is, leaving members out on the way: it must read as the arena copied
// with those members taken out, whatever shape the members have.
TEST(DerivedMembers, TheSavedTextIsTheStrippedCopysText)
{
    // The shapes cover service members inside a bot, entries that aren't objects, a second Bots
    // below Tail, and Motion written before the Recipe or Frames that decides its fate, so a
    // writer going member by member can't judge it from what it has passed so far.
    for (const char* arena : {
             R"({"Revision":3,"Bots":[{"Id":"b","Revision":1,"Owner":"o","Motion":{"m":0},"Randomness":{"Offset":3,)"
             R"("OffsetMax":9},"Variants":[{"Id":"v1","Motion":{"m":1},"Recipe":{}},)"
             R"({"Id":"v2","Frames":[],"Motion":{"m":2}},3,[{"Motion":1}]]},7,null],"Owner":"o","Tail":{"Bots":[)"
             R"({"Randomness":{"OffsetMax":1}}]}})",
             R"({"Bots":{"Randomness":{"OffsetMax":1}}})",
             R"({"Bots":[{"Randomness":[{"OffsetMax":1}],"Variants":{"Motion":1}}]})",
             R"({"Bots":[{"Variants":[{"Motion":{"Frames":[]},"Frames":[{"T":0}]},{"Id":"v","Motion":null}]}]})",
             R"({"Bots":[]})",
             R"({})",
             R"([{"Revision":1}])",
             R"("text")",
         }) {
        const base::json::Value value = json(arena);
        // This checks that both ways agree, not what either leaves out; the tests with literal
        // results fix that.
        EXPECT_EQ(editor::backend::saved_text(value),
                  text(editor::arena::strip_derived_members(editor::api::without_service_members(value))))
            << arena;
    }
}

// A recipe variant whose counterpart has no Motion keeps its own; a bot not in the source is left alone.
TEST(DerivedMembers, AMotionTheSourceLacksStays)
{
    const auto source = json(R"({"Bots":[{"Id":"b","Variants":[{"Id":"v1","Recipe":{}}]}]})");
    auto destination = json(R"({"Bots":[{"Id":"b","Variants":[{"Id":"v1","Recipe":{},"Motion":{"own":1}}]},)"
                            R"({"Id":"z","Randomness":{"OffsetMax":4}}]})");
    // Carrying changes the destination in place, so its text has to be taken beforehand to compare
    // with.
    const std::string before = text(destination);
    editor::arena::carry_derived_members(source, destination);
    EXPECT_EQ(text(destination), before);
}

// The ranking is read as the arena format reads it: a member that doesn't read makes the whole ranking count as
// missing, and the difficulty falls back to Normal.
TEST(DerivedMembers, TheRankingsDifficultyAsTheFormatReadsIt)
{
    // Expert alone gives 3, but next to a Ranked of 3, which isn't a string, it gives 1. The same
    // happens with the unknown "sniping", and names are case-sensitive, so "hard" isn't read. Easy
    // with a valid Ranked gives 0, which shows that 1 is not a lower bound.
    const std::vector<std::pair<const char*, int>> cases = {
        {R"({"Ranking":{"Difficulty":"Nightmare"}})", 4},
        {R"({"Ranking":{"Ranked":"awp","Difficulty":"Easy"}})", 0},
        {R"({"Ranking":{"Ranked":"sniping","Difficulty":"Hard"}})", 1},
        {R"({"Ranking":{"Ranked":3,"Difficulty":"Expert"}})", 1},
        {R"({"Ranking":{"Difficulty":"hard"}})", 1},
        {R"({"Ranking":{"Difficulty":null}})", 1},
        {R"({"Ranking":"Hard"})", 1},
    };
    for (const auto& [arena, difficulty] : cases)
        EXPECT_EQ(editor::arena::preview_difficulty(json(arena)), difficulty) << arena;
}

} // namespace
