/*
 * Follows an arena from its JSON text to its revision and checks each stage on the way: numbers,
 * string escapes, the order of names, the stripping of defaults, the canonical text and the
 * digest. The helpers at the top parse a text and give back the arena, its revision or the
 * canonical form of a bare JSON value. Fixed tables hold the exact spellings, and wide loops
 * compare the quick roads with a plain reference such as std::to_chars or real UTF-16 units. The
 * last tests work on whole documents: what may change without touching the revision, and that a
 * large or reread document gives the same result.
 */
#include "arena-format/revision/revision.h"

#include "arena-format/raw/arena_reader.h"
#include "arena-format/revision/canonical.h"
#include "arena-format/revision/shapes.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/text/code_points.h"
#include "arena-format/text/message_number.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using arena::revision::number_text;

// The text must be a valid arena document, as both results are dereferenced after their checks.
// The arena is moved out and the parsed document is gone on return, so callers work with the arena
// alone.
arena::Arena read_arena(const std::string& text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document) << text;
    auto arena = arena::raw::arena_from_value(document->root());
    EXPECT_TRUE(arena) << arena.error().to_string();
    return arena.release_value();
}

std::string revision(const std::string& text)
{
    return arena::revision::document_revision(read_arena(text));
}

// Writes a bare JSON value in canonical form without calling strip_defaults, so default values
// stay in. The text must be valid JSON.
std::string canonical(const std::string& json)
{
    auto document = base::json::parse(json);
    auto value = base::json::read_json_value(document->root());
    std::string text;
    arena::revision::write_canonical(*value, text);
    return text;
}

TEST(Revision, NumberText)
{
    struct Case {
        double value;
        const char* text;
    };
    // Both signs of zero give "0". Plain digits reach 1e16 and go down to 0.0001; 1e17 and 0.00001
    // take an exponent with a capital E, a sign and at least two digits. 18446744073709551615.0 is
    // 2^64 as a double, so its shortest digits end in 9552 and not in the digits of the literal.
    const Case cases[] = {
        { 0.0, "0" },
        { -0.0, "0" },
        { 0.25, "0.25" },
        { 123.45, "123.45" },
        { 1500, "1500" },
        { 1e16, "10000000000000000" },
        { 1e17, "1E+17" },
        { 0.0001, "0.0001" },
        { 0.00001, "1E-05" },
        { -2.5e-7, "-2.5E-07" },
        { 18446744073709551615.0, "1.8446744073709552E+19" },
        { 1.2345678901234568e17, "1.2345678901234568E+17" },
        { 1e300, "1E+300" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// Between 10^-4 and 10^15 a number that is no whole number is written plain with its shortest round-trip digits:
// exactly what the standard library's shortest fixed form gives. Checked over values with few decimals (written
// without the general digit search) and many, and at the edges of the few-decimals road.
TEST(Revision, NumberTextOfFractionsIsTheShortestPlainText)
{
    std::vector<double> values = { 0.1, 0.2, 0.3, 1e-4, 1.5e-4, 0.000123, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0,
        123456789.123456, 99999999999999.9, 999999999999999.9, 4503599627370495.5, 0.30000000000000004,
        1.0000000000000002, 12345.6789012345, 64.015625, 1e15 - 0.5, 5e-4, 9.999999e-5 };
    // The rows mix eighths, which are exact in binary, with hundredths, thirds and products that
    // need up to 17 digits. The ldexp row spreads values over exponents from -10 to 49, from below
    // a thousandth to some 10^14, which stays under the upper limit of the check.
    for (int i = 1; i < 4000; ++i) {
        values.push_back(i / 8.0);
        values.push_back(i / 100.0);
        values.push_back(i * 0.37);
        values.push_back(i / 3.0);
        values.push_back(1.0 / i);
        values.push_back(i * 1234.5678);
        values.push_back(i * 1e-4);
        values.push_back(std::ldexp(0.7 + i * 1e-5, i % 60 - 10));
    }
    for (double magnitude : values) {
        for (double value : { magnitude, -magnitude }) {
            // Only fractions written plain are compared. Values such as 9.999999e-5, which falls
            // below the lower limit, and 8 / 8.0, which is whole, are passed over here.
            if (std::fabs(value) < 1e-4 || std::fabs(value) >= 1e15 || std::trunc(value) == value)
                continue;
            char expected[64];
            // Without a precision, to_chars gives the fewest digits that read back to the same
            // double. It writes no terminating zero, so the string below is built from both
            // pointers.
            char* end = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed).ptr;
            // An assertion stops at the first mismatch instead of reporting thousands, and
            // hexfloat shows the exact double that failed.
            ASSERT_EQ(number_text(value), std::string(expected, end)) << std::hexfloat << value;
        }
    }
}

// The pretty text copies a number's text from the document where it is already in the form the value is written in,
// trailing zeros of a fraction aside; the test of that form must never take a text that the value is not written as.
TEST(Revision, MessageNumberFormIsToldWithoutWritingIt)
{
    struct Case {
        const char* text;
        double value;
        const char* form; // empty when the text is not taken
    };
    // Sign, digits and value all have to agree: "0" is not taken for -0.0, nor "0.3" for 0.1 +
    // 0.2. Zeros at the end of a fraction are cut, and the point goes with them when nothing is
    // left, so "300.0" gives a prefix of 3 characters. An empty form does not always mean that the
    // text is wrong: the 16 digits of "1234567890123456" match their value and are still not
    // taken.
    const Case cases[] = {
        { "0", 0.0, "0" },
        { "-0", -0.0, "-0" },
        { "0", -0.0, "" },
        { "-0", 0.0, "" },
        { "0.0", 0.0, "0" },
        { "-0.000", -0.0, "-0" },
        { "00", 0.0, "" },
        { "64", 64.0, "64" },
        { "300.0", 300.0, "300" },
        { "-160.03125", -160.03125, "-160.03125" },
        { "1.5", 1.5, "1.5" },
        { "1.50", 1.5, "1.5" },
        { "1.05", 1.05, "1.05" },
        { "1.5", 2.5, "" },
        { "-1.5", 1.5, "" },
        { "01.5", 1.5, "" },
        { "1e2", 100.0, "" },
        { "1.0e2", 100.0, "" },
        { "1E+17", 1e17, "" },
        { "0.1", 0.1, "0.1" },
        { "0.0001", 1e-4, "0.0001" },
        { "0.00012", 1.2e-4, "0.00012" },
        { "0.00001", 1e-5, "" },
        { "123456789012345", 123456789012345.0, "123456789012345" },
        { "12345678901234.50", 12345678901234.5, "12345678901234.5" },
        { "1234567890123456", 1234567890123456.0, "" },
        { "0.30000000000000004", 0.1 + 0.2, "" },
        { "0.3", 0.1 + 0.2, "" },
        { "", 0.0, "" },
        { "-", 0.0, "" },
        { "1.", 1.0, "" },
        { ".5", 0.5, "" },
    };
    for (const Case& c : cases) {
        std::string_view text = c.text;
        // A prefix of 0 means that the text is not taken, and substr then gives the empty string
        // that the table uses for this case.
        EXPECT_EQ(text.substr(0, arena::text::message_number_prefix(text, c.value)), c.form) << '"' << c.text << '"';
    }

    // Texts with up to 17 decimals of values near and far from short decimals: each one taken is the value's form.
    std::size_t taken = 0;
    for (int i = -3000; i < 3000; ++i) {
        // The last value divides by 7 when i is 0, which avoids a division by zero.
        for (double value : { i / 8.0, i * 0.37, i / 3.0, i * 1234.5678, i * 1e-4, 1.0 / (i == 0 ? 7 : i) }) {
            for (int decimals = 0; decimals <= 17; ++decimals) {
                char text[64];
                int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
                // Printing rounds the value, so the text is checked against the number it reads
                // back as. One third with two decimals is "0.33", which must be compared as 0.33;
                // -0.0001 with two decimals is "-0.00" and reads as negative zero.
                double read = std::strtod(text, nullptr);
                if (std::size_t form = arena::text::message_number_prefix({ text, std::size_t(length) }, read)) {
                    ++taken;
                    ASSERT_EQ(std::string(text, form), arena::text::message_number(read)) << text;
                }
            }
        }
    }
    // Texts that are not taken are skipped above, so a function that refused everything would pass
    // the loop. This floor makes sure that enough of the roughly 648,000 texts were really
    // compared.
    EXPECT_GT(taken, 10'000u);
}

TEST(Revision, StringEscapes)
{
    struct Case {
        std::string text;
        const char* written;
    };
    const Case cases[] = {
        { "a<b", R"("a\u003Cb")" },
        { "\"&'+>`", R"("\u0022\u0026\u0027\u002B\u003E\u0060")" },
        { "\xc3\xa9", R"("\u00E9")" },
        { "\xf0\x9f\x98\x80", R"("\uD83D\uDE00")" },
        { "\t\n\\/", R"("\t\n\\/")" },
        { "\x1f\x7f", R"("\u001F\u007F")" },
    };
    for (const Case& c : cases) {
        std::string out;
        arena::revision::write_string(c.text, out);
        EXPECT_EQ(out, c.written);
    }
}

TEST(Revision, OrdersNamesByUtf16Units)
{
    // Capitals sort before small letters, so "a" comes last, and "Bomb" precedes "Bots" because m
    // is before t.
    EXPECT_EQ(canonical(R"({"a":1,"Bots":2,"Bomb":3})"), R"({"Bomb":3,"Bots":2,"a":1})");
    // U+1F600 is written with surrogates, which sort before U+FFFD.
    EXPECT_TRUE(arena::revision::utf16_order("\xf0\x9f\x98\x80", "\xef\xbf\xbd") < 0);
    EXPECT_TRUE(arena::revision::utf16_order("ab", "a") > 0);
    // The canonical writer itself leaves out Name, Color and Colour, so they are missing here
    // although strip_defaults has not run. The numbers take their canonical form: 1.0 becomes 1,
    // 1e2 becomes 100 and -0 becomes 0.
    EXPECT_EQ(canonical(R"({"Name":1,"Color":2,"Colour":3,"x":[1.0,1e2,-0]})"), R"({"x":[1,100,0]})");
}

// Names that part at an ASCII byte are ordered by that byte without reading their code points: that must give the
// order of their UTF-16 code units for every text, bytes that are no UTF-8 included, where a character's reading
// depends on the bytes after it.
TEST(Revision, Utf16OrderAgreesWithTheCodeUnits)
{
    // The reference: it spells a text out in UTF-16 units, reading code points just as
    // code_point_at does, broken bytes included. Values above 0xFFFF are split into surrogates:
    // for U+1F600 the rest is 0xF600, its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
    // give 0xDE00.
    auto units = [](std::string_view text) {
        std::u16string out;
        for (std::size_t at = 0; at < text.size();) {
            arena::text::CodePoint point = arena::text::code_point_at(text, at);
            at += point.length;
            if (point.value > 0xFFFF) {
                out.push_back(static_cast<char16_t>(0xD800 + ((point.value - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((point.value - 0x10000) & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(point.value));
            }
        }
        return out;
    };
    // Whole characters stand beside a lone lead byte, a cut-off sequence, a lone continuation byte
    // and 0xFF. Joining pieces makes new readings: "\xc3" followed by "\x80" becomes the single
    // character U+00C0, while "\xc3" followed by "a" stays broken.
    const std::string_view pieces[] = { "", "a", "b", "Z", "\xc3", "\xc3\xa9", "\xef\xbf\xbd", "\xf0\x9f\x98\x80",
        "\xe2\x80", "\x80", "\xff" };
    std::vector<std::string> texts;
    for (std::string_view first : pieces) {
        for (std::string_view second : pieces) {
            for (std::string_view third : { "", "a", "b" })
                texts.push_back(std::string(first) + std::string(second) + std::string(third));
        }
    }
    // Each of the 363 texts meets every other one and itself, in both orders. Some are equal
    // though joined from different pieces, so equality is checked as well.
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            std::strong_ordering expected = units(a).compare(units(b)) <=> 0;
            ASSERT_EQ(arena::revision::utf16_order(a, b), expected)
                << testing::PrintToString(a) << " " << testing::PrintToString(b);
        }
    }
}

TEST(Revision, StripsDefaultsAndEmptyMembers)
{
    struct Case {
        const char* name;
        const char* tree;
        const char* stripped;
    };
    // What counts as a default depends on where a member stands and on its neighbours. An Intact
    // state goes from a Vent but stays on a Door, and T1 of 0.5 goes from a Break but stays on a
    // Launch. Inner defaults go first: Release loses its Delay of 0, and the InTurn left over is
    // then dropped whole, while a Delay of 2 keeps both members. The text "0.5" is no number and
    // stays. Rules ends as {} because its Name is left out only by the canonical writer, after
    // empty members have been dropped.
    const Case cases[] = {
        { "EmptyPlayerGoesBombStays", R"({"Player":{"Team":"T"},"Skill":{},"Bomb":{},"Tags":[],"Locks":[]})",
            R"({"Bomb":{}})" },
        { "EmptyBeforeStays", R"({"Bots":[{"Before":[],"Variants":[],"Yaw":0.0}]})", R"({"Bots":[{"Before":[]}]})" },
        { "ReleaseAfterItsOwnDefaults",
            R"({"Bots":[{"Release":{"When":"InTurn","Delay":0}},{"Release":{"When":"InTurn","Delay":2}}]})",
            R"({"Bots":[{},{"Release":{"Delay":2,"When":"InTurn"}}]})" },
        { "WorldState",
            R"({"World":[{"Kind":"Vent","State":"Intact"},{"Kind":"Door","State":"Intact"},{"Kind":"Glass","State":"Broken"}]})",
            R"({"World":[{"Kind":"Vent"},{"Kind":"Door","State":"Intact"},{"Kind":"Glass","State":"Broken"}]})" },
        { "PropTimes",
            R"({"Props":[{"Kind":"Break","T1":0.5},{"Kind":"Bhop","T1":0.1,"T2":1.0},{"Kind":"Launch","T1":0.5},{"Kind":"Break","T1":"0.5"}]})",
            R"({"Props":[{"Kind":"Break"},{"Kind":"Bhop"},{"Kind":"Launch","T1":0.5},{"Kind":"Break","T1":"0.5"}]})" },
        { "RecordingListsAndFlights",
            R"({"Routes":[{"Recording":{"Throws":[],"Weapon":1,"Fire":[]}}],"Zeduvas":[{"Flight":{}}]})",
            R"({"Routes":[{"Recording":{"Fire":[]}}],"Zeduvas":[{}]})" },
        { "OnlyOmittedMembersLeft", R"({"Rules":{"Name":"x"},"Pacing":{"Wait":[0.6,2.0],"AtOnce":1}})",
            R"({"Rules":{}})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = base::json::parse(c.tree);
        arena::WriterValue value = arena::from_json(base::json::read_json_value(document->root()).value());
        // Strips the tree in place. The root of each row must be an object, since the pointer from
        // get_if is dereferenced, and "Arena" names the shape whose rules apply at the root.
        arena::revision::strip_defaults(*value.get_if<arena::WriterValue::Object>(), "Arena");
        std::string text;
        arena::revision::write_canonical(value, text);
        // The expected tree goes through the canonical writer too, so a row may list its members
        // in any order.
        EXPECT_EQ(text, canonical(c.stripped));
    }
}

// Several tests below share this document. A change to it can alter the expected text and revision
// in FixedDocument, and the test that turns a bot searches it for the exact text "Yaw":0.
const std::string fixed = R"({"Id":"a","Map":"de_mirage","Name":"n","Format":2,
    "Bots":[{"Id":"b1","Pos":{"X":1,"Y":2.5,"Z":-3},"Yaw":0,"Team":"CT","Release":{"When":"InTurn","Delay":0}}],
    "Zones":[{"Id":"z","Shape":"Box","Role":"Fail","Name":"zone","Color":"red"}],
    "Zzz":{"b":1.50,"a":[1,"x<y"]}})";

TEST(Revision, FixedDocument)
{
    arena::Arena arena = read_arena(fixed);
    // Gone are the Id, Name and Format of the arena, the bot's default Yaw, Team and Release, and
    // the zone's Name and Color. The Ids of bots and zones stay. The unknown Zzz is kept, with its
    // names sorted, 1.50 shortened and "<" escaped.
    EXPECT_EQ(arena::revision::revision_text(arena),
        R"({"Bots":[{"Id":"b1","Pos":{"X":1,"Y":2.5,"Z":-3}}],"Map":"de_mirage",)"
        R"("Zones":[{"Id":"z","Role":"Fail","Shape":"Box"}],"Zzz":{"a":[1,"x\u003Cy"],"b":1.5}})");
    EXPECT_EQ(arena::revision::document_revision(arena), "096a5e489f0d2630");
    EXPECT_EQ(revision(R"({"Id":"x","Map":"m","Name":"y","Format":2})"), "1aa7675aa7dc2d5d");
}

// The revision of an arena whose canonical text runs to megabytes is digested as the text is written: it is the
// revision of the whole text, taken at once.
TEST(Revision, ALargeArenaHasTheRevisionOfItsWholeText)
{
    std::string text = R"({"Format":2,"Id":"a","Map":"de_mirage","Name":"n","Bots":[)";
    // 3000 bots with a Weapon of 900 letters each come to about 2.7 million bytes. The letter
    // changes from bot to bot, so neighbouring stretches of the text differ.
    for (int i = 0; i < 3000; ++i)
        text += std::string(i == 0 ? "" : ",") + R"({"Id":"b)" + std::to_string(i) + R"(","Weapon":")"
            + std::string(900, static_cast<char>('a' + i % 26)) + R"(","Pos":{"X":)" + std::to_string(i)
            + R"(,"Y":0,"Z":0}})";
    const arena::Arena arena = read_arena(text + "]}");
    const std::string whole = arena::revision::revision_text(arena);
    // Guards the premise of the test: should the canonical text shrink below 2 MiB, the comparison
    // would no longer cover a text of the intended size.
    ASSERT_GT(whole.size(), std::size_t{2} << 20);
    EXPECT_EQ(arena::revision::document_revision(arena), arena::revision::revision_of_text(whole));
}

TEST(Revision, IgnoresWhatDoesNotChangePlay)
{
    const std::string base_revision = revision(fixed);
    // This variant renames the arena, adds Tags, Brief, Template, Agent and an empty Solutions,
    // drops Team and Delay, which were at their defaults, and writes InTurn as {"InTurn":null}. It
    // also adds defaults to the zone and respells numbers, with 15e-1 for 1.50.
    const std::string same[] = {
        R"({"Id":"other","Map":"de_mirage","Name":"renamed","Format":2,"Tags":["x"],"Brief":"b","Template":"t",
            "Bots":[{"Id":"b1","Pos":{"X":1.0,"Y":2.5,"Z":-3},"Agent":"a","Release":{"When":{"InTurn":null}}}],
            "Zones":[{"Id":"z","Shape":"Box","Role":"Fail","Yaw":0,"OnLeave":"Fail"}],
            "Solutions":[],"Zzz":{"a":[1e0,"x<y"],"b":15e-1}})",
    };
    for (const std::string& text : same)
        EXPECT_EQ(revision(text), base_revision);
    std::string turned = fixed;
    // The 7 is the length of "Yaw":0 with its quotes. This is the counter-check: a yaw of 90 is no
    // default and must change the revision, which a digest blind to its input would fail.
    turned.replace(turned.find("\"Yaw\":0"), 7, "\"Yaw\":90");
    EXPECT_NE(revision(turned), base_revision);
}

// The revision text is made from the writer's tree itself; writing the tree as compact text and reading that back
// first gives the same text, whatever the number forms and free members.
TEST(Revision, TheTreeGivesTheTextOfItsCompactTextReadBack)
{
    // The documents gather forms that a trip through text could alter: negative zero, both ends of
    // the 64-bit integer range, very small and very large doubles, 2.0 beside whole numbers, empty
    // lists and objects, escaped characters, and free members nested inside typed ones.
    const std::string documents[] = {
        fixed,
        R"({"Id":"a","Map":"m","Name":"n","Format":2,"Zzz":{"z":-0.0,"big":18446744073709551615,"neg":-9223372036854775808,
            "tiny":1e-300,"huge":1e300,"f":0.1,"w":2.0,"e":[],"o":{},"n":null,"t":true,"s":"\u00e9\ud83d\ude00"}})",
        R"({"Id":"a","Map":"m","Name":"n","Format":2,"Bots":[{"Id":"b","Pos":{"X":0.5,"Y":-0.0,"Z":1e17},"Yaw":-0.0,
            "Variants":[{"Id":"v","Weight":1.0,"Frames":{"Rate":64,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}],
            "Fire":[{"T":0.5,"V":true}]}}]}],"Targets":[{"Id":"t","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":2,
            "Cols":3,"Spacing":32.0},"Size":8.0,"Height":[64,64.5]}],"Events":[{"When":{"Event":"Start"},
            "Do":[{"Score":2.5,"Extra":{"k":[1,2.0]}}]}]})",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        arena::Arena arena = read_arena(text);
        auto written = arena_test::compact_text(arena);
        ASSERT_TRUE(written);
        auto reread = base::json::parse(*written);
        ASSERT_TRUE(reread);
        auto value = base::json::read_json_value(reread->root());
        ASSERT_TRUE(value);
        // One side starts from the tree made of the reread JSON and the other from the arena
        // itself, so both ways into revision_text have to agree.
        EXPECT_EQ(arena::revision::revision_text(arena::from_json(*value)), arena::revision::revision_text(arena));
    }
}

} // namespace
