/*
 * Pins down which strings pass as model paths, colours and builtin names, how text is lowercased,
 * how a double is spelled in a message, and how a prop is read from JSON and written back. Most
 * tests walk a table and stream the input, or set it as a trace, so that a failure names its row.
 * The prop test takes the longest road: the text is parsed, read by read_prop, and then either the
 * error text or the compact text from the codec is compared.
 */
#include "arena-format/props/models.h"

#include "arena-format/raw/readers.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/text/lower_case.h"
#include "arena-format/text/code_points.h"
#include "arena-format/text/message_number.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Props, ModelPaths)
{
    struct Case {
        const char* text;
        bool is_path;
    };
    // A path needs a name between the folder and the extension, so "models/.vmdl" is refused.
    // Upper case in any part, a "..", a trailing space, a backslash and a letter outside ASCII are
    // each refused in a row of their own.
    const Case cases[] = {
        { "models/x.vmdl", true },
        { "models/.vmdl", false },
        { "models/props/crate.vmdl", true },
        { "models/dev/dev-cube_2.vmdl", true },
        { "Models/props/crate.vmdl", false },
        { "models/props/Crate.vmdl", false },
        { "models/../crate.vmdl", false },
        { "models/props/crate.vmdl ", false },
        { "models/props\\crate.vmdl", false },
        { "models/props/cr\xc3\xa9te.vmdl", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(arena::props::is_model_path(c.text), c.is_path) << c.text;
}

TEST(Props, Colours)
{
    EXPECT_TRUE(arena::props::is_colour("#00ff7F"));
    // Exactly six hex digits must follow the '#': five, seven and the three-digit short form are
    // all refused.
    for (const char* text : { "00FF7F", "#00FF7", "#00FF7FF", "#0G0000", "#fff", "" })
        EXPECT_FALSE(arena::props::is_colour(text)) << text;
}

TEST(Props, BuiltinModelsAndBoxes)
{
    EXPECT_EQ(arena::props::builtin_model("Crate"), 3u);
    // Names match in full and by case, so neither a trailing space nor a longer name that starts
    // with "Crate" is taken.
    for (const char* text : { "cube", "Cube ", "Crate2" })
        EXPECT_FALSE(arena::props::builtin_model(text)) << text;
    // The bound is a float widened to double. 7.1f widened differs from the double 7.1, so the
    // expected value needs the same cast.
    EXPECT_EQ(arena::props::builtin_box("Pallet")->high.z, static_cast<double>(7.1f));
    EXPECT_FALSE(arena::props::builtin_box("pallet"));
}

TEST(Text, LowerCase)
{
    EXPECT_EQ(arena::text::lower_case("KZ-Map"), "kz-map");
    EXPECT_EQ(arena::text::lower_case("\xc4\xb0"), "\xc4\xb0"); // U+0130 stays
    EXPECT_EQ(arena::text::lower_case("\xce\xa3\xce\x91"), "\xcf\x83\xce\xb1"); // no final sigma
    // Letters of two and four bytes change too: U+00C9 to U+00E9, U+0100 to U+0101 and U+10400 to
    // U+10428.
    EXPECT_EQ(arena::text::lower_case("\xc3\x89\xc4\x80\xf0\x90\x90\x80"), "\xc3\xa9\xc4\x81\xf0\x90\x90\xa8");
}

TEST(Text, MessageNumber)
{
    struct Case {
        double value;
        const char* text;
    };
    // Zero keeps its sign here, unlike in the canonical numbers of a revision, where -0.0 is
    // written as 0.
    const Case cases[] = {
        { 25, "25" },
        { 0.05, "0.05" },
        { 2.5, "2.5" },
        { 1e20, "1E+20" },
        { 0.0, "0" },
        { -0.0, "-0" },
        { std::numeric_limits<double>::quiet_NaN(), "NaN" },
        { std::numeric_limits<double>::infinity(), "Infinity" },
        { -std::numeric_limits<double>::infinity(), "-Infinity" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(arena::text::message_number(c.value), c.text);
}

TEST(Props, JsonForm)
{
    struct Case {
        const char* text;
        const char* result; // the error, or the compact form written back
    };
    // The first row shows what the written form settles: Model comes before Pos, a Kind given as
    // {"Bhop":null} becomes plain "Bhop", and the unknown Note is kept at the end. In the error
    // rows a fault inside a member carries that member's name in front, as in "Force: missing
    // field `V`".
    const Case cases[] = {
        { R"({"Id":"p","Pos":{"X":0,"Y":0,"Z":0},"Model":"Cube","Note":"x","Kind":{"Bhop":null},"T1":0.25})",
            R"({"Id":"p","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","T1":0.25,"Note":"x"})" },
        { R"({"Id":"p","Pos":{"X":0,"Y":0,"Z":0},"Model":"Cube","Kind":"bhop"})",
            "Kind: unknown variant `bhop`, expected one of `Normal`, `Bhop`, `Launch`, `Break`" },
        { R"({"Id":"p","Model":"Cube"})", "missing field `Pos`" },
        { R"({"Id":"p","Pos":[0,0,0],"Model":"Cube"})", "Pos: invalid type: sequence, expected struct V3" },
        { R"({"Id":"p","Pos":{"X":0,"Y":0,"Z":0},"Model":"Cube","Force":{"H":300}})", "Force: missing field `V`" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto document = base::json::parse(c.text);
        ASSERT_TRUE(document);
        auto prop = arena::raw::read_prop(document->root());
        // One column serves both outcomes, so a prop that is wrongly accepted fails below, where
        // its compact text is compared with the expected error.
        if (!prop) {
            EXPECT_EQ(prop.error().to_string(), c.result);
            continue;
        }
        EXPECT_EQ(arena_test::compact_text(arena::raw::Codec<arena::Prop>::write(*prop)).value(), c.result);
    }
}

} // namespace
