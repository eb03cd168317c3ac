/*
 * Checks the indented text written for an arena document, both against fixed expectations and by
 * comparing two writers with each other. A text is parsed and read into records, which are written
 * either through a value tree or directly by arena::doc::pretty_text. Both take an optional guide,
 * the parsed source, from which free members are copied as they were written, while typed members
 * come from the records. The same table of cases feeds the fixed expectations and the comparison,
 * so a new case is checked both ways.
 */
#include "arena-format/doc/pretty_text.h"

#include "arena-format/bench/large_arena.h"
#include "arena-format/raw/arena_reader.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    // Becomes part of the gtest name through the generator at the end of the list, so it must be
    // unique and made of letters and digits.
    const char* name;
    std::string document;
    std::string pretty; // the text, or the error
};

// Runs all the stages and returns the first error's text in place of the output. A case can
// therefore expect a failure with the same string comparison, and an unexpected one shows its
// message in the mismatch.
std::string pretty(const std::string& text)
{
    auto document = base::json::parse(text);
    if (!document)
        return document.error().to_string();
    auto arena = arena::raw::arena_from_value(document->root());
    if (!arena)
        return arena.error().to_string();
    auto written = arena_test::tree_pretty_text(arena::to_json_value(*arena), &document->root());
    return written ? *written : written.error();
}

// The four members every case needs, in the order the writer gives them whatever their order in
// the source. The closing brace is left off so that a case can append its own members.
const std::string head = "{\n  \"Id\": \"a\",\n  \"Map\": \"m\",\n  \"Name\": \"n\",\n  \"Format\": 2";

class PrettyText : public testing::TestWithParam<Case> { };

TEST_P(PrettyText, LaysTheDocumentOut)
{
    EXPECT_EQ(pretty(GetParam().document), GetParam().pretty);
}

// Typed values are written anew: 1.50 becomes 1.5, 1e17 becomes 1E+17, -0.0 becomes -0, and a
// less-than sign becomes an escape. Free values keep their source spelling, so 1.50 and 1e17 stay.
// That is also why 1e400, beyond a double's range, is refused in `Skill` but copied in `Big`. A
// null typed member such as `Rules` is left out, while empty lists and objects are kept.
INSTANTIATE_TEST_SUITE_P(Doc, PrettyText,
    testing::Values(Case { "Minimal", R"({"Format":2,"Name":"n","Map":"m","Id":"a"})", head + "\n}" },
        Case { "FreeMembersAsWritten", R"({"Zzz":{"b":1.50,"a":2},"Id":"a","Map":"m","Name":"n","Format":2})",
            head + ",\n  \"Zzz\": {\n    \"b\": 1.50,\n    \"a\": 2\n  }\n}" },
        Case { "FreeMembersInDocumentOrder", R"({"Q":1e17,"Id":"a","Map":"m","Name":"n","Format":2,"P":[]})",
            head + ",\n  \"Q\": 1e17,\n  \"P\": []\n}" },
        Case { "EmptyContainers", R"({"Id":"a","Map":"m","Name":"n","Format":2,"Bots":[],"Skill":{},"Rules":null})",
            head + ",\n  \"Bots\": [],\n  \"Skill\": {}\n}" },
        Case { "NestedRecordAndNumberForms",
            R"({"Id":"a","Map":"m","Name":"n","Format":2,"Bots":[{"Pos":{"Z":1e17,"Y":-0.0,"X":0.5},"Id":"a<b","Yaw":0,"Layout":-3}]})",
            head
                + ",\n  \"Bots\": [\n    {\n      \"Id\": \"a\\u003Cb\",\n      \"Pos\": {\n        \"X\": 0.5,\n      "
                  "  \"Y\": -0,\n"
                  "        \"Z\": 1E+17\n      },\n      \"Yaw\": 0,\n      \"Layout\": -3\n    }\n  ]\n}" },
        Case { "KeysOfRecordingsRetyped",
            R"({"Id":"a","Map":"m","Name":"n","Format":2,"Routes":[{"Id":"r","Recording":{"Frames":[],"Rate":32,"Fire":[{"Hold":true,"T":1.50}]}}]})",
            head
                + ",\n  \"Routes\": [\n    {\n      \"Id\": \"r\",\n      \"Recording\": {\n        \"Rate\": 32,\n"
                  "        \"Frames\": [],\n        \"Fire\": [\n          {\n            \"T\": 1.5,\n"
                  "            \"Hold\": true\n          }\n        ]\n      }\n    }\n  ]\n}" },
        Case { "InfiniteTypedNumber", R"({"Id":"a","Map":"m","Name":"n","Format":2,"Skill":{"Reaction":1e400}})",
            "a number that is not finite can't be stored" },
        Case { "InfiniteFreeNumber", R"({"Id":"a","Map":"m","Name":"n","Format":2,"Big":-1e400})",
            head + ",\n  \"Big\": -1e400\n}" }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Levels deeper than the indent kept ready and names that need escapes take roads of their own, laid out alike.
TEST(PrettyText, DeepLevelsAndEscapedNames)
{
    constexpr int levels = 40;
    std::string document = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Free":)";
    std::string expected = head + ",\n  \"Free\": ";
    for (int level = 0; level < levels; ++level) {
        document += R"({"Say \"hi\"":)";
        expected += "{\n" + std::string(2 * (level + 2), ' ') + "\"Say \\u0022hi\\u0022\": ";
    }
    document += "[1]";
    expected += "[\n" + std::string(2 * (levels + 2), ' ') + "1\n" + std::string(2 * (levels + 1), ' ') + "]";
    // Counts down from 39 to 0, closing the innermost object first, at 80 spaces, and the
    // outermost at two.
    for (int level = levels; level-- > 0;) {
        document += "}";
        expected += "\n" + std::string(2 * (level + 1), ' ') + "}";
    }
    document += "}";
    expected += "\n}";
    EXPECT_EQ(pretty(document), expected);

    // The first check went through the value tree. The document is parsed again here because
    // pretty() keeps its own to itself, and the direct writer needs both the records and the root
    // as its guide.
    auto parsed = base::json::parse(document);
    ASSERT_TRUE(parsed.has_value());
    auto arena = arena::raw::arena_from_value(parsed->root());
    ASSERT_TRUE(arena.has_value()) << arena.error().to_string();
    auto written = arena::doc::pretty_text(*arena, &parsed->root());
    ASSERT_TRUE(written.has_value()) << written.error();
    EXPECT_EQ(*written, expected);
}

// The entry writes the text straight from the records; it must be the value tree's text to the byte, with a guide and
// without one, and fail where the tree's fails.
void expect_records_give_the_trees_text(const std::string& text)
{
    auto document = base::json::parse(text);
    ASSERT_TRUE(document) << document.error().to_string();
    // Every text given here must read; a case meant to fail may do so only in writing, as the
    // infinite typed number does. An assertion in this helper ends the helper, not the calling
    // test.
    auto arena = arena::raw::arena_from_value(document->root());
    ASSERT_TRUE(arena) << arena.error().to_string();
    // The cast gives both list elements the same pointer type, which a braced list in a range loop
    // needs.
    for (const base::json::RawValue* guide : { &document->root(), static_cast<const base::json::RawValue*>(nullptr) }) {
        SCOPED_TRACE(guide != nullptr ? "guided" : "unguided");
        auto from_tree = arena_test::tree_pretty_text(arena::to_json_value(*arena), guide);
        auto from_records = arena::doc::pretty_text(*arena, guide);
        // Must come first: once both are known to have succeeded or failed together, looking at
        // the tree's result is enough to choose between comparing texts and comparing errors.
        ASSERT_EQ(from_records.has_value(), from_tree.has_value());
        if (from_tree)
            EXPECT_EQ(*from_records, *from_tree);
        else
            EXPECT_EQ(from_records.error(), from_tree.error());
    }
}

// Runs for the cases listed above although it is declared after them, since gtest pairs tests with
// instantiations when the run starts.
TEST_P(PrettyText, TheRecordsGiveTheTreesText)
{
    expect_records_give_the_trees_text(GetParam().document);
}

TEST(PrettyText, TheRecordsGiveTheTreesTextOnTheGeneratedArena)
{
    // Bots with recipes, recordings and steps, free notes, solutions: every kind of record the reader knows.
    expect_records_give_the_trees_text(arena_bench::large_arena());
}

TEST(PrettyText, FreeValuesWithoutAGuide)
{
    using arena::WriterMember;
    using arena::WriterValue;
    // The last field of a member marks it as free. Both members here are free, and b comes before
    // a to show that the names are not sorted.
    WriterValue free_object(WriterValue::Object {
        WriterMember { "b", WriterValue(2.0), true }, WriterMember { "a", WriterValue(std::uint64_t { 1 }), true } });
    WriterValue document(WriterValue::Object { WriterMember { "Id", WriterValue("x"), false },
        WriterMember { "Gone", WriterValue(WriterValue::Absent {}), false }, WriterMember { "Kept", free_object, true },
        WriterMember { "Other", WriterValue(true), true } });

    // Without a guide, free members come from the value, in its order.
    EXPECT_EQ(arena_test::tree_pretty_text(document, nullptr).value(),
        "{\n  \"Id\": \"x\",\n  \"Kept\": {\n    \"b\": 2,\n    \"a\": 1\n  },\n  \"Other\": true\n}");

    // With a guide, only the free members the guide has, copied from it; a guide that is no object at the place of
    // a free object leaves it to the value.
    auto guide = base::json::parse(R"({"Kept":[1.0],"Id":"ignored"})");
    // `Id` is typed, so its text stays x and the guide's value is passed over. `Kept` is copied
    // with its 1.0 intact, and `Other` disappears because the guide does not have it.
    EXPECT_EQ(arena_test::tree_pretty_text(document, &guide->root()).value(),
        "{\n  \"Id\": \"x\",\n  \"Kept\": [\n    1.0\n  ]\n}");
    auto inner = base::json::parse(R"({"Id":"x"})");
    // Both members are free and the guide names neither, so nothing is left but an empty object on
    // one line.
    EXPECT_EQ(arena_test::tree_pretty_text(free_object, &inner->root()).value(), "{}");
}

} // namespace
