/*
 * Holds the ASCII text helpers to changing, comparing and trimming ASCII bytes alone, whatever
 * bytes stand around them. Tables of cases cover case changes, comparisons without case and
 * trimming, with UTF-8 and Latin-1 bytes that must come through untouched. One further test walks
 * through the 256 byte values and compares the single-character helpers with the C library in the
 * "C" locale.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace {

// "É" and "é" in UTF-8, and the Latin-1 bytes of "É" and "é": none of them is an ASCII letter.
constexpr std::string_view utf8_e_acute_upper = "\xC3\x89";
// Differs from the upper-case form only by 0x20 in the last byte (0x89 and 0xA9), the same step as
// between "A" and "a". A comparison that ignored that bit without checking for a letter would call
// the two equal.
constexpr std::string_view utf8_e_acute_lower = "\xC3\xA9";

TEST(AsciiCase, ChangesOnlyAsciiLetters)
{
    struct Case {
        std::string name;
        std::string text;
        std::string lower;
        std::string upper;
    };
    // Edges takes the neighbours of the letter ranges: "@" and "[" stand just outside A to Z, "`"
    // and "{" just outside a to z, so a range off by one shows here.
    const Case cases[] = {
        {"Empty", "", "", ""},
        {"Letters", "MiXed Case", "mixed case", "MIXED CASE"},
        {"Edges", "@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},
        {"Utf8Stays", "\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\x89T\xC3\xA9"},
        {"Latin1Stays", "\xC9\xE9", "\xC9\xE9", "\xC9\xE9"},
        {"DottedCapitalIStays", "\xC4\xB0I", "\xC4\xB0i", "\xC4\xB0I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::ascii_lower(c.text), c.lower);
        EXPECT_EQ(base::ascii_upper(c.text), c.upper);
    }
    // Also proves that the single-character forms can be used in constant expressions; a change
    // that ends that stops the build.
    static_assert(base::ascii_lower('Q') == 'q' && base::ascii_upper('q') == 'Q' && base::ascii_lower('1') == '1');
}

TEST(AsciiCase, ComparesWithoutAsciiCase)
{
    // The flags ask about other within text, never the reverse: starts is whether text starts with
    // other.
    struct Case {
        std::string name;
        std::string text;
        std::string other;
        bool equal;
        bool starts;
        bool ends;
        bool contains;
    };
    // An empty other is a prefix, a suffix and a part of any text, but equals only an empty one.
    // Longer has an other that is longer than the text, where a suffix check must not count back
    // past the start. "[" and "{" are 0x20 apart without being letters.
    const Case cases[] = {
        {"BothEmpty", "", "", true, true, true, true},
        {"EmptyOther", "abc", "", false, true, true, true},
        {"SameWord", "Content-Type", "content-TYPE", true, true, true, true},
        {"Prefix", "Content-Type", "CONTENT", false, true, false, true},
        {"Suffix", "demo.DEM", ".dem", false, false, true, true},
        {"Inside", "The Quick Fox", "quick", false, false, false, true},
        {"Longer", "ab", "abc", false, false, false, false},
        {"NeighbourBytes", "[", "{", false, false, false, false},
        {"Utf8NotFolded", std::string(utf8_e_acute_upper), std::string(utf8_e_acute_lower), false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::ascii_iequals(c.text, c.other), c.equal);
        EXPECT_EQ(base::ascii_istarts_with(c.text, c.other), c.starts);
        EXPECT_EQ(base::ascii_iends_with(c.text, c.other), c.ends);
        EXPECT_EQ(base::ascii_icontains(c.text, c.other), c.contains);
    }
}

// std::tolower follows the C locale of the process, which a GTK program sets from the environment; these helpers
// must not. Only the "C" locales are sure to exist here, so this shows the forms agree where std::tolower is ASCII.
TEST(AsciiCase, AgreesWithTheCLocaleOnEveryByte)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    // Counted as an int because std::tolower and its kin take values from 0 to 255 (or EOF); a
    // negative char would be undefined behaviour. Their results are cast back to char to compare
    // with the helpers' own.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        char c = static_cast<char>(byte);
        EXPECT_EQ(base::ascii_lower(c), static_cast<char>(std::tolower(byte)));
        EXPECT_EQ(base::ascii_upper(c), static_cast<char>(std::toupper(byte)));
        EXPECT_EQ(base::is_ascii_white_space(c), std::isspace(byte) != 0);
    }
}

TEST(AsciiWhiteSpace, TrimsTheNamedBytes)
{
    // bytes is the set to trim; start, end and both are the texts left after trimming that side or
    // the two together.
    struct Case {
        std::string name;
        std::string text;
        std::string bytes;
        std::string start;
        std::string end;
        std::string both;
    };
    const std::string white(base::ascii_white_space);
    // Trimming stops at the first byte outside the set: with only a space in it, " \ta\t " keeps
    // its tabs, and a leading "\r" shields the blanks behind it.
    const Case cases[] = {
        {"Empty", "", white, "", "", ""},
        {"OnlyWhite", " \t\n\v\f\r", white, "", "", ""},
        {"AllSix", "\v\f a b\t\r\n", white, "a b\t\r\n", "\v\f a b", "a b"},
        {"InsideStays", "a \t b", white, "a \t b", "a \t b", "a \t b"},
        {"NoBreakSpaceIsNotAscii", "\xC2\xA0x\xC2\xA0", white, "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0",
         "\xC2\xA0x\xC2\xA0"},
        {"SpacesAndTabsKeepLineBreaks", "\r\n \tv\t \r", std::string(base::spaces_and_tabs), "\r\n \tv\t \r",
         "\r\n \tv\t \r", "\r\n \tv\t \r"},
        {"SpacesAndTabs", " \tv\r\t ", std::string(base::spaces_and_tabs), "v\r\t ", " \tv\r", "v\r"},
        {"SpacesOnly", " \ta\t ", " ", "\ta\t ", " \ta\t", "\ta\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::trim_ascii_start(c.text, c.bytes), c.start);
        EXPECT_EQ(base::trim_ascii_end(c.text, c.bytes), c.end);
        EXPECT_EQ(base::trim_ascii(c.text, c.bytes), c.both);
        EXPECT_EQ(base::is_ascii_blank(c.text, c.bytes), c.both.empty());
    }
    EXPECT_EQ(base::trim_ascii(" \v x \f "), "x");
    // With two sets, the first is for the start and the second for the end. Here "\r" is not in
    // the first and "\n" not in the second, so nothing goes.
    EXPECT_EQ(base::trim_ascii("\r \tkey = value\t\r\n", " \t", " \t\r"), "\r \tkey = value\t\r\n");
    EXPECT_EQ(base::trim_ascii(" \tkey = value\t\r", " \t", " \t\r"), "key = value");
    // The start takes " \t" and the end takes the "\r\n" that is left, so the two sets together
    // empty the text.
    EXPECT_EQ(base::trim_ascii(" \t\r\n", " \t", " \t\r\n"), "");
    EXPECT_TRUE(base::is_ascii_blank("\t\n "));
    EXPECT_FALSE(base::is_ascii_blank("\xC2\xA0"));
}

} // namespace
