/*
 * Runs the JSON parser over whole texts and checks the tree it builds or the exact error it
 * reports. Two tables carry most cases: accepted texts are parsed and written back compactly for
 * comparison, and refused texts must give a fixed message with line and column. The tests after
 * them cover the caller's options for depth, value count and repeated names, and then what a
 * document keeps: whether its numbers are short, the offsets of its values, and strings that
 * outlast the source text.
 */
#include "base/json/parse.h"

#include "base/json/writer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using base::json::DuplicateNames;
using base::json::ParseOptions;
using base::json::RawKind;
using base::json::RawValue;

// Gives depth lists inside each other, so nested(2) is [[]]. The opening bracket of level n stands
// at column n, which is the column the depth errors below name.
std::string nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// Compact text of what was read: shows the decoded strings, the kept number texts and the member order.
std::string compact(const RawValue& value)
{
    return base::json::to_text(value).value();
}

// One text the parser must take. The input and read_as differ where reading normalizes something,
// such as white space or escapes, and are equal where the text must come through unchanged.
struct Accepted {
    const char* name;
    std::string input;
    std::string read_as; // compact text of the tree
};

class ParseAccepts : public testing::TestWithParam<Accepted> { };

TEST_P(ParseAccepts, ReadsTheValue)
{
    auto document = base::json::parse(GetParam().input);
    // Stops the test here on failure, since the next line reads through the document.
    ASSERT_TRUE(document.has_value()) << document.error().to_string();
    EXPECT_EQ(compact(document->root()), GetParam().read_as);
}

const Accepted accepted[] = {
    { "Zero", "0", "0" },
    { "MinusZero", "-0", "-0" },
    { "MinusZeroFractionExponent", "-0.0e-0", "-0.0e-0" },
    { "NumberTextKeptAsWritten", "-0.50e+3", "-0.50e+3" },
    { "CapitalExponent", "1E2", "1E2" },
    { "BeyondDoubleRange", "1e400", "1e400" },
    { "BeyondUnsigned64", "18446744073709551616", "18446744073709551616" },
    { "BelowSigned64", "-9223372036854775809", "-9223372036854775809" },
    { "ManyDigits", "123456789012345678901234567890.000000000000000000001",
        "123456789012345678901234567890.000000000000000000001" },
    { "Literals", "[true,false,null]", "[true,false,null]" },
    { "WhiteSpaceAround", " \t\r\n[ 1 ,\n2\t]\r\n", "[1,2]" },
    { "EmptyArray", "[]", "[]" },
    { "EmptyObject", "{}", "{}" },
    { "EmptyArrayWithSpace", "[ ]", "[]" },
    { "EmptyObjectWithSpace", "{ }", "{}" },
    { "MembersInDocumentOrder", R"({"b":1,"a":{"d":[],"c":null}})", R"({"b":1,"a":{"d":[],"c":null}})" },
    { "SimpleEscapes", R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")" },
    { "UnicodeEscape", R"("\u00e9\u20AC")", "\"\u00e9\u20ac\"" },
    { "EscapedNul", R"("a\u0000b")", R"("a\u0000b")" },
    { "SurrogatePair", R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\"" },
    { "RawUtf8", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"" },
    { "LargestCodePoint", "\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x8F\xBF\xBF\"" },
    { "Delete", "\"\x7F\"", "\"\x7F\"" },
    { "EscapedNameDecoded", R"({"\u0061":1})", R"({"a":1})" },
    { "SixtyFourLevels", nested(64), nested(64) },
    { "ScalarsInsideTheDeepestLevel", std::string(63, '[') + "[1,\"x\",null" + std::string(64, ']'),
        std::string(63, '[') + "[1,\"x\",null" + std::string(64, ']') },
    { "LongObjectWithDistinctNames",
        R"({"a0":0,"a1":1,"a2":2,"a3":3,"a4":4,"a5":5,"a6":6,"a7":7,"a8":8,"a9":9,"b0":0,"b1":1,"b2":2,"b3":3,"b4":4,"b5":5,"b6":6,"b7":7})",
        R"({"a0":0,"a1":1,"a2":2,"a3":3,"a4":4,"a5":5,"a6":6,"a7":7,"a8":8,"a9":9,"b0":0,"b1":1,"b2":2,"b3":3,"b4":4,"b5":5,"b6":6,"b7":7})" },
};

// The row's name becomes part of the test's name, so it must be unique in its table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Json, ParseAccepts, testing::ValuesIn(accepted), [](const auto& info) { return std::string(info.param.name); });

// One text the parser must refuse. The error is compared whole, so a change of wording or of the
// reported place fails the row.
struct Refused {
    const char* name;
    std::string input;
    std::string error; // the whole error text, with line and column
};

class ParseRefuses : public testing::TestWithParam<Refused> { };

TEST_P(ParseRefuses, NamesTheFaultAndWhereItIs)
{
    auto document = base::json::parse(GetParam().input);
    ASSERT_FALSE(document.has_value());
    EXPECT_EQ(document.error().to_string(), GetParam().error);
}

// Writes the members m0 to m39 and then m0 again, so the repeat is far from the first use. The
// comma the loop leaves after m39 separates the last member.
std::string repeated_name_object()
{
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    return text + "\"m0\":1}";
}

// Columns count bytes from 1. Most faults are reported at the byte that breaks the rule: "01"
// fails at its second digit. A repeated name is reported at its opening quote; in the long object
// the tail "m0":1} is 7 bytes, so that quote is at column size - 6. Half a surrogate pair is
// reported just after the escapes read: column 8 after one six-byte escape, 14 after two. Bad
// UTF-8 is reported at the first byte of its sequence.
const Refused refused[] = {
    { "Empty", "", "the text is empty: a JSON value is expected" },
    { "OnlyWhiteSpace", " \r\n\t", "the text is empty: a JSON value is expected" },
    { "LeadingZero", "01", "a number with a leading zero at line 1 column 2" },
    { "NegativeLeadingZero", "-012", "a number with a leading zero at line 1 column 3" },
    { "MinusAlone", "-", "a number needs a digit at line 1 column 2" },
    { "MinusLetter", "-a", "a number needs a digit at line 1 column 2" },
    { "MinusInfinity", "-Infinity", "a number needs a digit at line 1 column 2" },
    { "PlusSign", "+1", "not the start of a JSON value at line 1 column 1" },
    { "LeadingPoint", ".5", "not the start of a JSON value at line 1 column 1" },
    { "PointWithoutDigit", "1.", "a number needs a digit after its point at line 1 column 3" },
    { "PointBeforeExponent", "1.e5", "a number needs a digit after its point at line 1 column 3" },
    { "ExponentWithoutDigit", "1e", "a number needs a digit in its exponent at line 1 column 3" },
    { "ExponentSignWithoutDigit", "1e+", "a number needs a digit in its exponent at line 1 column 4" },
    { "LetterAfterNumber", "1x", "a number ends badly at line 1 column 2" },
    { "SecondPoint", "1.5.3", "a number ends badly at line 1 column 4" },
    { "Hexadecimal", "0x1F", "a number ends badly at line 1 column 2" },
    { "ColonAfterNumber", "1:", "a number ends badly at line 1 column 2" },
    { "NotANumber", "NaN", "not the start of a JSON value at line 1 column 1" },
    { "LiteralRunsOn", "truex", "text after the JSON value at line 1 column 5" },
    { "ShortLiteral", "nul", "not the start of a JSON value at line 1 column 1" },
    { "CapitalLiteral", "True", "not the start of a JSON value at line 1 column 1" },
    { "SecondValue", "[] []", "text after the JSON value at line 1 column 4" },
    { "TrailingCommaInArray", "[1,]", "not the start of a JSON value at line 1 column 4" },
    { "MissingComma", "[1 2]", "a ',' or ']' is expected at line 1 column 4" },
    { "ArrayNotClosed", "[1", "the text ends inside a list at line 1 column 3" },
    { "ArrayOpenOnly", "[", "the text ends where a value is expected at line 1 column 2" },
    { "ArrayClosedByBrace", "[1}", "a ',' or ']' is expected at line 1 column 3" },
    { "DuplicateName", R"({"a":1,"a":2})", "the member 'a' is written twice at line 1 column 8" },
    { "DuplicateNameInLongObject", repeated_name_object(),
        "the member 'm0' is written twice at line 1 column " + std::to_string(repeated_name_object().size() - 6) },
    { "DuplicateDecodedName", R"({"a":1,"\u0061":2})", "the member 'a' is written twice at line 1 column 8" },
    { "MissingColon", R"({"a" 1})", "a ':' is expected after a member name at line 1 column 6" },
    { "TextEndsBeforeColon", R"({"a")", "a ':' is expected after a member name at line 1 column 5" },
    { "UnquotedName", "{1:2}", "a member name in double quotes is expected at line 1 column 2" },
    { "SingleQuotedName", "{'a':2}", "a member name in double quotes is expected at line 1 column 2" },
    { "TrailingCommaInObject", R"({"a":1,})", "a member name in double quotes is expected at line 1 column 8" },
    { "ObjectOpenOnly", "{", "the text ends inside an object at line 1 column 2" },
    { "ObjectEndsAfterComma", R"({"a":1,)", "the text ends inside an object at line 1 column 8" },
    { "ObjectNotClosed", R"({"a":1)", "the text ends inside an object at line 1 column 7" },
    { "MemberWithoutValue", R"({"a":)", "the text ends where a value is expected at line 1 column 6" },
    { "MissingCommaBetweenMembers", R"({"a":1 "b":2})", "a ',' or '}' is expected at line 1 column 8" },
    { "StringNotClosed", "\"abc", "the text ends inside a string at line 1 column 5" },
    { "TextEndsAfterBackslash", "\"\\", "the text ends inside a string at line 1 column 3" },
    { "TabInString", "\"a\tb\"", "a control character inside a string (write it as an escape) at line 1 column 3" },
    { "LineFeedInString", "\"a\nb\"",
        "a control character inside a string (write it as an escape) at line 1 column 3" },
    { "UnknownEscape", R"("\x")", "an escape JSON doesn't have at line 1 column 3" },
    { "ShortUnicodeEscape", R"("\u12")", "a \\u escape needs four hexadecimal digits at line 1 column 6" },
    { "WrongHexDigit", R"("\u12G4")", "a \\u escape needs four hexadecimal digits at line 1 column 6" },
    { "TextEndsInUnicodeEscape", R"("\u12)", "a \\u escape needs four hexadecimal digits at line 1 column 6" },
    { "HighSurrogateAlone", R"("\ud83d")", "a string with half a surrogate pair at line 1 column 8" },
    { "HighSurrogateAtEnd", R"("\ud83d)", "a string with half a surrogate pair at line 1 column 8" },
    { "LowSurrogateAlone", R"("\ude00")", "a string with half a surrogate pair at line 1 column 8" },
    { "HighSurrogateThenLetter", R"("\ud83d\u0041")", "a string with half a surrogate pair at line 1 column 14" },
    { "TwoHighSurrogates", R"("\ud83d\ud83d")", "a string with half a surrogate pair at line 1 column 14" },
    { "InvalidUtf8Byte", "\"\xFF\"", "invalid UTF-8 inside a string at line 1 column 2" },
    { "OverlongUtf8", "\"\xC0\xAF\"", "invalid UTF-8 inside a string at line 1 column 2" },
    { "EncodedSurrogate", "\"\xED\xA0\x80\"", "invalid UTF-8 inside a string at line 1 column 2" },
    { "TruncatedUtf8", "\"a\xE2\x82\"", "invalid UTF-8 inside a string at line 1 column 3" },
    { "BeyondUnicode", "\"\xF4\x90\x80\x80\"", "invalid UTF-8 inside a string at line 1 column 2" },
    { "InvalidUtf8InEscapedString", "\"\\n\x80\"", "invalid UTF-8 inside a string at line 1 column 4" },
    { "ByteOrderMark", "\xEF\xBB\xBF{}", "not the start of a JSON value at line 1 column 1" },
    { "FormFeedIsNoWhiteSpace", "[\f]", "not the start of a JSON value at line 1 column 2" },
    { "NoBreakSpaceIsNoWhiteSpace", "[\xC2\xA0]", "not the start of a JSON value at line 1 column 2" },
    { "Comment", "// x\n1", "not the start of a JSON value at line 1 column 1" },
    { "SixtyFiveLevels", nested(65), "more than 64 levels deep at line 1 column 65" },
    { "SixtyFiveLevelsOfObjects", std::string(64, '[') + "{}" + std::string(64, ']'),
        "more than 64 levels deep at line 1 column 65" },
    { "ErrorOnSecondLine", "{\n  \"a\": tru\n}", "not the start of a JSON value at line 2 column 8" },
    { "TwoByteCharacterCountsTwoColumns", "[\"\xC3\xA9\", x]", "not the start of a JSON value at line 1 column 8" },
    { "CarriageReturnIsAnOrdinaryByte", "[\r\n1 x]", "a ',' or ']' is expected at line 2 column 3" },
    { "CarriageReturnAloneKeepsTheLine", "[\r1 x]", "a ',' or ']' is expected at line 1 column 5" },
};

INSTANTIATE_TEST_SUITE_P(
    Json, ParseRefuses, testing::ValuesIn(refused), [](const auto& info) { return std::string(info.param.name); });

TEST(JsonParse, NestingLimitIsTheCallers)
{
    // A caller can raise the depth limit above the default 64 and let names repeat; 127 levels
    // then pass, and the bracket of level 128 is the one refused.
    ParseOptions api { .max_depth = 127, .duplicates = DuplicateNames::allow };
    EXPECT_TRUE(base::json::parse(nested(127), api).has_value());
    auto deeper = base::json::parse(nested(128), api);
    ASSERT_FALSE(deeper.has_value());
    EXPECT_EQ(deeper.error().to_string(), "more than 127 levels deep at line 1 column 128");
    // Only containers count: a scalar at the top is never too deep.
    EXPECT_TRUE(base::json::parse("1", { .max_depth = 0 }).has_value());
    // With a limit of 0 even an empty list is one level too many.
    EXPECT_FALSE(base::json::parse("[]", { .max_depth = 0 }).has_value());
}

// Every value counts, containers and members' values too, and the one past the limit fails where it starts: a
// text of a few bytes a value cannot become a tree many times its size.
TEST(JsonParse, ValueLimitIsMetWhereTheValuePastItStarts)
{
    // The list itself and its two numbers make exactly 3 values.
    EXPECT_TRUE(base::json::parse("[1,2]", { .max_values = 3 }).has_value());
    // The fourth value is the number 3, which starts at column 6.
    auto list = base::json::parse("[1,2,3]", { .max_values = 3 });
    ASSERT_FALSE(list.has_value());
    EXPECT_EQ(list.error().to_string(), "more than 3 values at line 1 column 6");
    // The outer object, the inner object and the list use up the three values, so true, the
    // fourth, is refused at column 12. The names a and b don't count.
    auto object = base::json::parse(R"({"a":{"b":[true]}})", { .max_values = 3 });
    ASSERT_FALSE(object.has_value());
    EXPECT_EQ(object.error().to_string(), "more than 3 values at line 1 column 12");
    // Parsing without options has a limit as well, which the text built next runs into.
    EXPECT_EQ(ParseOptions {}.max_values, base::json::most_values);
    // The leading 0, most_values further zeros and the list itself make most_values + 2 values, so
    // the text is refused whatever the constant is set to.
    std::string many = "[0";
    for (std::size_t i = 0; i < base::json::most_values; ++i)
        many += ",0";
    many += "]";
    auto refused = base::json::parse(many);
    ASSERT_FALSE(refused.has_value());
    // The bare message is compared here, without the position, because the column would change
    // with the constant.
    EXPECT_EQ(refused.error().message, fmt::format("more than {} values", base::json::most_values));
}

TEST(JsonParse, RepeatedNamesAreKeptWhenAllowed)
{
    // With repeats allowed nothing is merged or overwritten: all three members stay in document
    // order, the second a at index 2 with its own value.
    auto document = base::json::parse(R"({"a":1,"b":2,"a":3})", { .duplicates = DuplicateNames::allow });
    ASSERT_TRUE(document.has_value());
    auto members = document->root().members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[2].name(), "a");
    EXPECT_EQ(members[2].value.number_text(), "3");
    // find() gives the first.
    EXPECT_EQ(document->root().find("a")->number_text(), "1");
    // A name the object lacks gives a null pointer, so a caller must test the result before
    // reading through it.
    EXPECT_EQ(document->root().find("c"), nullptr);
}

// A document whose numbers are all short skips the look for numbers beyond a double's range: one exponent or one
// long number anywhere, however deep and wherever else the text looks like one, must keep it.
TEST(JsonParse, NotesWhetherEveryNumberIsShort)
{
    // These two straddle the limit: a number of short_number characters is already long, and one
    // of short_number - 1 is still short.
    const std::string long_digits(base::json::RawDocument::short_number, '1');
    const std::string almost_long(base::json::RawDocument::short_number - 1, '9');
    struct Case {
        std::string text;
        bool numbers_short;
    };
    // The whole text of a number is measured, sign and point included. In the third row the minus,
    // almost_long without 3 digits and ".5" add up to short_number - 1 characters and stay short;
    // in the last row the minus brings short_number - 1 digits up to the limit. An exponent makes
    // a number not short at any length, as 3e0 shows two levels down.
    const Case cases[] = {
        { R"({"a":[1,-2.5,0,0.0001,123456789012345]})", true },
        { R"({"e":"1e999","E":["2E5"]})", true }, // exponents in strings and names are not numbers
        { "[" + almost_long + ",-" + almost_long.substr(3) + ".5]", true },
        { "[]", true },
        { R"({"a":[1,{"b":[2,3e0]}]})", false },
        { R"([1E-5])", false },
        { R"([-0.5e+2])", false },
        { "[" + long_digits + "]", false },
        { "[0." + std::string(base::json::RawDocument::short_number, '0') + "]", false },
        { "-" + std::string(base::json::RawDocument::short_number - 1, '7'), false },
    };
    for (const Case& c : cases) {
        auto document = base::json::parse(c.text);
        ASSERT_TRUE(document.has_value()) << c.text;
        EXPECT_EQ(document->numbers_short(), c.numbers_short) << c.text;
    }
}

TEST(JsonParse, ValuesKnowWhereTheyStand)
{
    // The doubled backslash puts a JSON escape into the text: backslash and n, not a line feed.
    // The line breaks around the member are real ones.
    std::string text = "{\n  \"list\": [1, \"x\\ny\", {\"k\": null}]\n}";
    auto document = base::json::parse(text);
    ASSERT_TRUE(document.has_value());
    const RawValue& root = document->root();
    EXPECT_EQ(root.offset(), 0u);
    // End offsets point one past the last byte, so the end of the root equals the size of the
    // text.
    EXPECT_EQ(root.end_offset(), text.size());
    const auto& member = root.members()[0];
    EXPECT_EQ(member.name_offset(), text.find("\"list\""));
    const RawValue& list = member.value;
    ASSERT_EQ(list.kind(), RawKind::array);
    EXPECT_EQ(list.offset(), text.find('['));
    EXPECT_EQ(list.end_offset(), text.find(']') + 1);
    const RawValue& escaped = list.elements()[1];
    // Offsets refer to the source and not to the decoded string: this value has three characters
    // but spans six bytes, with its quotes and the two-byte escape.
    EXPECT_EQ(escaped.string(), "x\ny");
    EXPECT_EQ(escaped.offset(), text.find("\"x"));
    EXPECT_EQ(escaped.end_offset(), text.find("y\"") + 2);
    const RawValue& null = list.elements()[2].members()[0].value;
    EXPECT_TRUE(null.is_null());
    // The null starts at byte 29 of the second line, counting the two leading spaces.
    EXPECT_EQ(base::json::text_position(text, null.offset()), (base::json::TextPosition { 2, 29 }));
}

TEST(JsonParse, DocumentOutlivesTheTextAndMoves)
{
    std::string text = R"({"name":"a\u00e9b","plain":"value","n":12.5})";
    auto document = base::json::parse(text);
    ASSERT_TRUE(document.has_value());
    // Overwriting the text at its old length means that a string still pointing into it would most
    // likely read as x's below, instead of passing by luck.
    text.assign(text.size(), 'x');
    // The lookups go through the moved document, so names, strings and number texts must survive
    // the move too. One string has an escape to decode and the other has none.
    base::json::RawDocument moved = std::move(*document);
    EXPECT_EQ(moved.root().find("name")->string(), "a\u00e9b");
    EXPECT_EQ(moved.root().find("plain")->string(), "value");
    EXPECT_EQ(moved.root().find("n")->number_text(), "12.5");
}

TEST(JsonParse, PositionsCountLinesAndBytes)
{
    using base::json::text_position;
    using base::json::TextPosition;
    EXPECT_EQ(text_position("abc", 0), (TextPosition { 1, 1 }));
    EXPECT_EQ(text_position("abc", 2), (TextPosition { 1, 3 }));
    EXPECT_EQ(text_position("a\nbc", 3), (TextPosition { 2, 2 }));
    // The offset just past the last byte is valid, and after a closing line feed it is the start
    // of a new line.
    EXPECT_EQ(text_position("a\n", 2), (TextPosition { 2, 1 }));
    // Clipped to the end of the text.
    EXPECT_EQ(text_position("ab", 10), (TextPosition { 1, 3 }));
}

} // namespace
