/*
 * Feeds small JSON texts to the readers, the error type, the element walk, the enumeration readers
 * and the value visitor, and compares each outcome with an exact text. The plain readers share one
 * table: a wrapper turns each reader's result, value or error, into a string, so readers of
 * different types can stand in the same column. The tests after the table build errors by hand or
 * write out the steps of a read, because they check the parts that readers are made of. Expected
 * error texts are compared whole, so a change of wording in the library shows up here as a failed
 * row.
 */
#include "base/json/enum_reader.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/visit.h"
#include "base/json/walk.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using base::json::RawError;
using base::json::RawValue;

// What a reader gives, as one text: the value formatted, or the error in its path form.
using Shown = std::function<std::string(const RawValue&)>;

// Hides the type a reader returns, so that a number reader and a list reader both fit in Shown.
// The value type must be one fmt can format; lists, arrays and tuples get that from fmt/ranges.h,
// which also puts quotes round the strings inside them. The reader is copied into the returned
// function and so outlives this call.
template <typename Reader> Shown shows(Reader reader)
{
    return [reader](const RawValue& value) -> std::string {
        auto read = reader(value);
        if (!read)
            return read.error().to_string();
        return fmt::format("{}", *read);
    };
}

// Takes the value out of the parse result without a check, so it suits only texts that parse under
// the default options. A text the parser refuses never reaches a reader and has no place in the
// tables that use this.
base::json::RawDocument parse(std::string_view text)
{
    return base::json::parse(text).value();
}

// One row of the table. The name becomes part of the test's name, so it must be unique in the
// table and made of letters, digits and underscores, as GoogleTest demands. The last field holds
// either the formatted value or the error in its path form, and nothing in the row says which of
// the two is meant.
struct ReaderCase {
    const char* name;
    Shown reader;
    std::string input;
    std::string shown;
};

class Readers : public testing::TestWithParam<ReaderCase> { };

// Since value and error end up in the same string, one comparison covers both outcomes, and a
// reader that succeeds where it should fail shows its value in the failure message.
TEST_P(Readers, GiveTheValueOrTheExactError)
{
    auto document = parse(GetParam().input);
    EXPECT_EQ(GetParam().reader(document.root()), GetParam().shown);
}

// These wrappers must stay above the table. Objects at namespace scope are initialised in the
// order of their definition within a source file, and the table copies each function, so one
// defined further down would be copied before it was constructed.
const Shown number = shows(base::json::read_number);
// Differs from the plain number reader in what lies beyond the range of a double: -1e400 reads
// there as an infinity, here it is refused as an invalid value, not as a wrong type.
const Shown finite = shows(base::json::read_finite_number);
// This reader names every number it refuses as a floating point, so -1 is shown as `-1.0`. The
// sized integer readers below show the same input as integer `-1` and call it an invalid value.
const Shown u64 = shows(base::json::read_u64);
const Shown text = shows(base::json::read_text);
const Shown boolean = shows(base::json::read_bool);
// The sized readers tell two failures apart. A whole number outside the type, such as 65536 here,
// is an invalid value; a number written with a fraction or an exponent is an invalid type, even
// where its value would fit, as with 1e2.
const Shown u16 = shows(base::json::read_int<std::uint16_t>);
const Shown i16 = shows(base::json::read_int<std::int16_t>);
const Shown i64 = shows(base::json::read_int<std::int64_t>);
const Shown u32 = shows(base::json::read_int<std::uint32_t>);
// By default -0 is refused as floating point `-0.0`, since no integer keeps the sign of zero. With
// this option it reads as 0. The range check is not loosened: 2147483648, one above the largest
// value, still fails.
const Shown i32_minus_zero_is_zero = shows(
    [](const RawValue& v) { return base::json::read_integer<std::int32_t>(v, base::json::MinusZero::is_zero); });
const Shown texts = shows(base::json::read_text_list);
// An element past the third is counted but not read, so [1, 2, 3, "x"] fails for its length 4 and
// not for the string. A wrong element within the first three is reported with its index.
const Shown triple = shows(base::json::read_number_array<3>);
const Shown f32 = shows(base::json::read_f32);
// A tuple takes one reader for each position, so the readers given also fix the length: two
// readers, size 2. The lambda is needed because the wrapper calls its reader with the value alone.
const Shown shot = shows([](const RawValue& v) {
    return base::json::read_tuple(v, base::json::read_int<std::uint32_t>, base::json::read_text);
});
// Unlike the tuple, one element reader serves both positions, and the length comes from the
// template argument.
const Shown pair_of_u32
    = shows([](const RawValue& v) { return base::json::read_fixed_array<2>(v, base::json::read_int<std::uint32_t>); });

// Many rows sit right at a limit. A whole number from -9223372036854775808 to 18446744073709551615
// is named an integer in an error; one step outside, it is held as a double and named a floating
// point. So 18446744073709551616 appears as `18446744073709552000.0`, its shortest digits filled
// up with zeros and never with an exponent. A number below the range of a double reads as zero and
// keeps its sign: -1e-400 gives -0.
const ReaderCase reader_cases[] = {
    { "NumberFromInteger", number, "1", "1" },
    { "NumberFromFraction", number, "1.0", "1" },
    { "NumberFromExponent", number, "1e0", "1" },
    { "NumberFromScaledExponent", number, "10e-1", "1" },
    { "NumberMinusZero", number, "-0", "-0" },
    { "NumberBeyondRangeIsInfinite", number, "1e400", "inf" },
    { "NumberBelowRangeIsZero", number, "-1e-400", "-0" },
    { "NumberFromString", number, R"("2")", R"(invalid type: string "2", expected f64)" },
    { "NumberFromBoolean", number, "true", "invalid type: boolean `true`, expected f64" },
    { "NumberFromArray", number, "[]", "invalid type: sequence, expected f64" },
    { "NumberFromNull", number, "null", "invalid type: unit value, expected f64" },
    { "FiniteNumber", finite, "2.5", "2.5" },
    { "FiniteNumberRefusesInfinity", finite, "-1e400", "invalid value: floating point `-inf`, expected a finite f64" },
    { "U64Largest", u64, "18446744073709551615", "18446744073709551615" },
    { "U64TooLarge", u64, "18446744073709551616",
        "invalid type: floating point `18446744073709552000.0`, expected u64" },
    { "U64Negative", u64, "-1", "invalid type: floating point `-1.0`, expected u64" },
    { "U64MinusZero", u64, "-0", "invalid type: floating point `-0.0`, expected u64" },
    { "U64Fraction", u64, "1.5", "invalid type: floating point `1.5`, expected u64" },
    { "U64PlainLargeFloat", u64, "1e21", "invalid type: floating point `1000000000000000000000.0`, expected u64" },
    { "U64PlainSmallFloat", u64, "1e-7", "invalid type: floating point `0.0000001`, expected u64" },
    { "U64FromNull", u64, "null", "invalid type: unit value, expected u64" },
    { "TextCopied", text, R"("a\"b")", "a\"b" },
    { "TextFromInteger", text, "12", "invalid type: integer `12`, expected a string" },
    { "TextFromFraction", text, "-0.5", "invalid type: floating point `-0.5`, expected a string" },
    { "TextFromObject", text, "{}", "invalid type: map, expected a string" },
    { "BoolTrue", boolean, "true", "true" },
    { "BoolFromInteger", boolean, "1", "invalid type: integer `1`, expected a boolean" },
    { "BoolFromString", boolean, R"("true")", R"(invalid type: string "true", expected a boolean)" },
    { "BoolFromNull", boolean, "null", "invalid type: unit value, expected a boolean" },
    { "FoundStringEscapes", boolean, R"("q\"b\\t\tc\r\n\u0000e\u001bx\u00a0\u0301\u00e9")",
        "invalid type: string \"q\\\"b\\\\t\\tc\\r\\n\\0e\\u{1b}x\\u{a0}\\u{301}\u00e9\", expected a boolean" },
    { "U16Largest", u16, "65535", "65535" },
    { "U16TooLarge", u16, "65536", "invalid value: integer `65536`, expected u16" },
    { "U16Negative", u16, "-1", "invalid value: integer `-1`, expected u16" },
    { "U16Fraction", u16, "1.5", "invalid type: floating point `1.5`, expected u16" },
    { "U16Exponent", u16, "1e2", "invalid type: floating point `100.0`, expected u16" },
    { "U16MinusZero", u16, "-0", "invalid type: floating point `-0.0`, expected u16" },
    { "U16Null", u16, "null", "invalid type: unit value, expected u16" },
    { "U16BeyondSixtyFourBits", u16, "18446744073709551616",
        "invalid type: floating point `18446744073709552000.0`, expected u16" },
    { "I16Smallest", i16, "-32768", "-32768" },
    { "I16TooSmall", i16, "-32769", "invalid value: integer `-32769`, expected i16" },
    { "I16TooLarge", i16, "32768", "invalid value: integer `32768`, expected i16" },
    { "I64Smallest", i64, "-9223372036854775808", "-9223372036854775808" },
    { "I64TooLarge", i64, "9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64" },
    { "I64BeyondSixtyFourBits", i64, "-9223372036854775809",
        "invalid type: floating point `-9223372036854776000.0`, expected i64" },
    { "I32MinusZeroAsZero", i32_minus_zero_is_zero, "-0", "0" },
    { "I32OutOfRange", i32_minus_zero_is_zero, "2147483648", "invalid value: integer `2147483648`, expected i32" },
    { "ListOfTexts", texts, R"(["a","b"])", R"(["a", "b"])" },
    { "EmptyList", texts, "[]", "[]" },
    { "ListElementFails", texts, R"(["a",5])", "[1]: invalid type: integer `5`, expected a string" },
    { "ListFromString", texts, R"("a")", R"(invalid type: string "a", expected a sequence)" },
    { "ListFromMap", texts, "{}", "invalid type: map, expected a sequence" },
    { "ListFromInteger", texts, "3", "invalid type: integer `3`, expected a sequence" },
    { "ListFromNegativeInteger", texts, "-3", "invalid type: integer `-3`, expected a sequence" },
    { "ListFromWholeFloat", texts, "3.0", "invalid type: floating point `3.0`, expected a sequence" },
    { "ListFromMinusZero", texts, "-0", "invalid type: floating point `-0.0`, expected a sequence" },
    { "ListFromHugeInteger", texts, "18446744073709551616",
        "invalid type: floating point `18446744073709552000.0`, expected a sequence" },
    { "ListFromInfinity", texts, "1e400", "invalid type: floating point `inf`, expected a sequence" },
    { "Triple", triple, "[1, 2.5, -3]", "[1, 2.5, -3]" },
    { "TripleTooShort", triple, "[1, 2]", "invalid length 2, expected an array of length 3" },
    { "TripleEmpty", triple, "[]", "invalid length 0, expected an array of length 3" },
    { "TripleTooLong", triple, "[1, 2, 3, 4]", "invalid length 4, expected fewer elements" },
    { "TripleTooLongBeforeWrongKind", triple, R"([1, 2, 3, "x"])", "invalid length 4, expected fewer elements" },
    { "TripleWrongElement", triple, R"([1, "x", 3])", R"([1]: invalid type: string "x", expected f64)" },
    { "TripleFromNumber", triple, "5", "invalid type: integer `5`, expected an array of length 3" },
    // The text is rounded once, straight to a float: 0.1 is the float nearest 0.1, shown here by its own digits.
    { "F32ShortestDigits", f32, "0.1", "0.1" },
    { "F32FromInteger", f32, "3", "3" },
    { "F32BeyondRangeIsInfinite", f32, "-1e39", "-inf" },
    { "F32BelowRangeIsZero", f32, "1e-50", "0" },
    { "F32FromNull", f32, "null", "invalid type: unit value, expected f32" },
    { "Tuple", shot, R"([7, "a"])", "(7, \"a\")" },
    { "TupleTooShort", shot, "[7]", "invalid length 1, expected a tuple of size 2" },
    { "TupleTooLong", shot, R"([7, "a", 1])", "invalid length 3, expected fewer elements" },
    { "TupleWrongElement", shot, "[7, 8]", "[1]: invalid type: integer `8`, expected a string" },
    { "TupleFromMap", shot, "{}", "invalid type: map, expected a tuple of size 2" },
    { "PairOfU32", pair_of_u32, "[16, 14]", "[16, 14]" },
    { "PairOfU32TooShort", pair_of_u32, "[3]", "invalid length 1, expected an array of length 2" },
    { "PairOfU32WrongElement", pair_of_u32, "[3, -1]", "[1]: invalid value: integer `-1`, expected u32" },
};

// The last argument names each test after its row instead of its index, so a single row can be
// picked with a filter and adding a row does not rename the others. GoogleTest wants a std::string
// back, hence the conversion from the char pointer.
INSTANTIATE_TEST_SUITE_P(
    Json, Readers, testing::ValuesIn(reader_cases), [](const auto& info) { return std::string(info.param.name); });

// Each call puts its segment in front of the path so far. That suits nested readers, where the
// innermost adds its segment first and every caller adds its own as the error passes up. Read the
// chain below from left to right as from the inside out.
TEST(JsonRawError, PathFormWritesTheOutermostSegmentFirst)
{
    RawError error = RawError::custom("bad").in_member("X").in_member("Pos").in_element(2).in_member("Bots");
    EXPECT_EQ(error.to_string(), "Bots[2].Pos.X: bad");
    // With an empty path the colon goes too.
    EXPECT_EQ(RawError::custom("bad").to_string(), "bad");
    // An index at the front of the path has no name or dot before it.
    EXPECT_EQ(RawError::custom("bad").in_element(0).to_string(), "[0]: bad");
    // Names are written as they are, dots included.
    EXPECT_EQ(RawError::custom("bad").in_member("a.b").in_member("X").to_string(), "X.a.b: bad");
}

// The error carries an offset into the text, and the line and column are counted from it only when
// asked for. The same text that was parsed must therefore be handed to the call, or the count
// would mean nothing.
TEST(JsonRawError, LocatedFormGivesLineAndColumnOfTheRefusedValue)
{
    // The 5 stands on the second line after two spaces, the four characters of the quoted name, a
    // colon and a space: 2 + 4 + 1 + 1 = 8, so it is at column 9.
    std::string_view text = "{\n  \"id\": 5\n}";
    auto document = parse(text);
    auto read = base::json::read_text(*document.root().find("id"));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(
        read.error().located(text).to_string(), "invalid type: integer `5`, expected a string at line 2 column 9");
    // An error that was never given an offset keeps its plain message and gains no made-up
    // position.
    EXPECT_EQ(RawError::custom("bad").located("x").to_string(), "bad");
}

// The wording follows the number of names: none has a sentence of its own, one stands alone, two
// are joined by "or", and from three on they become a list after "one of".
TEST(JsonRawError, UnknownVariantListsTheNames)
{
    std::string_view one[] = { "A" };
    std::string_view two[] = { "First", "Random" };
    std::string_view three[] = { "Left", "Right", "Both" };
    EXPECT_EQ(RawError::unknown_variant("x", {}).message, "unknown variant `x`, there are no variants");
    EXPECT_EQ(RawError::unknown_variant("x", one).message, "unknown variant `x`, expected `A`");
    EXPECT_EQ(RawError::unknown_variant("x", two).message, "unknown variant `x`, expected `First` or `Random`");
    EXPECT_EQ(
        RawError::unknown_variant("x", three).message, "unknown variant `x`, expected one of `Left`, `Right`, `Both`");
}

// A value of the document quoted in an error text is cut short: a fixed word of four million letters makes an
// error of some hundred bytes that says how much was left out, not one of four million.
TEST(JsonRawError, AValueQuotedInAnErrorIsCutShortWithTheCountLeftOut)
{
    const std::string word(4'000'000, 'W');
    // The part that stays, built from the library's own limit, so the expected texts follow when
    // that limit changes.
    const std::string shown(base::json::quoted_value_limit, 'W');
    // What is left out is counted in bytes, not in characters; the row with the two-byte é depends
    // on this.
    const std::string left_out = std::to_string(word.size() - shown.size()) + " more bytes";
    const std::string_view results[] = {"win", "loss", "draw"};
    // The messages are made while the table is filled, each by a different factory, so the cut is
    // checked wherever a value from the document gets into an error text, the path included.
    struct Case {
        std::string name;
        std::string message;
        std::string expected;
    };
    // The bytes E2 80 A6 are the ellipsis in UTF-8. It stands inside the closing quote mark and
    // the count outside, so the count can't be taken for part of the value. In the é row the text
    // is one byte over the limit, yet two bytes are left out, since half a character can't stay.
    // In the negative float the characters "-0." use up three places, which leaves room for the
    // limit less three zeros.
    const Case cases[] = {
        {"UnknownVariant", RawError::unknown_variant(word, results).message,
         "unknown variant `" + shown + "\xE2\x80\xA6` (" + left_out + "), expected one of `win`, `loss`, `draw`"},
        {"InvalidValueOfAString", RawError::invalid_value(base::json::found_string(word), "a UUID").message,
         "invalid value: string \"" + shown + "\xE2\x80\xA6\" (" + left_out + "), expected a UUID"},
        {"DuplicateField", RawError::duplicate_field(word).message,
         "duplicate field `" + shown + "\xE2\x80\xA6` (" + left_out + ")"},
        {"MemberInThePath", RawError::custom("invalid type: map, expected a string").in_member(word).to_string(),
         shown + "\xE2\x80\xA6 (" + left_out + "): invalid type: map, expected a string"},
        // A cut never splits a character: the "é" across the limit is left out whole.
        {"CutAtACharacter",
         RawError::unknown_variant(std::string(base::json::quoted_value_limit - 1, 'W') + "\xC3\xA9", results)
             .message,
         "unknown variant `" + std::string(base::json::quoted_value_limit - 1, 'W') +
             "\xE2\x80\xA6` (2 more bytes), expected one of `win`, `loss`, `draw`"},
        {"AtTheLimitWhole", RawError::unknown_variant(shown, results).message,
         "unknown variant `" + shown + "`, expected one of `win`, `loss`, `draw`"},
        // A number's plain form runs to hundreds of digits at either end of a double's range, and is cut as a text.
        {"HugeFloat", RawError::invalid_type(base::json::found_float(1e308), "a string").message,
         "invalid type: floating point `1" + std::string(base::json::quoted_value_limit - 1, '0') + "\xE2\x80\xA6` (" +
             std::to_string(base::json::plain_float_text(1e308).size() - base::json::quoted_value_limit) +
             " more bytes), expected a string"},
        {"TinyFloat", RawError::invalid_type(base::json::found_float(-1e-320), "a string").message,
         "invalid type: floating point `-0." + std::string(base::json::quoted_value_limit - 3, '0') +
             "\xE2\x80\xA6` (" +
             std::to_string(base::json::plain_float_text(-1e-320).size() - base::json::quoted_value_limit) +
             " more bytes), expected a string"},
        {"ShortFloatWhole", RawError::invalid_type(base::json::found_float(1.5e-7), "a string").message,
         "invalid type: floating point `0.00000015`, expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message, c.expected);
    }
    // As a reader meets it: a member read as a fixed word.
    auto document = base::json::parse("\"" + word + "\"").value();
    // The enumerators stand in the order of the variants below.
    enum class Result { win, loss, draw };
    constexpr base::json::EnumVariant variants[] = {{"win"}, {"loss"}, {"draw"}};
    auto read = base::json::read_enum<Result>(document.root(), variants);
    ASSERT_FALSE(read);
    // Compares with the first row of the table, so the unknown variant case must stay at the top.
    // It expects the same bytes from a real read as from the factory called directly.
    EXPECT_EQ(read.error().message, cases[0].expected);
}

// A walk goes through a sequence once, and finishing it demands that nothing is left. One element
// is read and two remain, so the first finish fails; it does not move the walk, which can go on
// from the second element.
TEST(JsonWalk, ElementWalkRefusesElementsLeftUnread)
{
    auto document = parse("[1, 2, 3]");
    base::json::ElementWalk walk(document.root());
    ASSERT_TRUE(walk.next(base::json::read_number).has_value());
    auto finished = walk.finish();
    ASSERT_FALSE(finished.has_value());
    // The length in the error is that of the whole sequence, 3, not the number of elements left,
    // 2.
    EXPECT_EQ(finished.error().to_string(), "invalid length 3, expected fewer elements");
    // Taking an element steps past it without converting it, and a null pointer marks the end.
    // With all three passed, the second finish finds nothing to refuse.
    while (walk.take() != nullptr) { }
    EXPECT_TRUE(walk.finish().has_value());
}

// The enumerators and the rows of the table below must keep the same order, since a name's
// position in the table gives the value: "Right" is at index 1 and reads as Click::right.
enum class Click { left, right, both };
constexpr base::json::EnumVariant click_variants[] = { { "Left" }, { "Right" }, { "Both" } };

// The last enumerator has a name of its own in the table and also serves as the catch-all, which
// is passed to the reader separately.
enum class Status { open, closed, unknown };
constexpr base::json::EnumVariant status_variants[] = { { "open" }, { "closed" }, { "unknown" } };

// A variant without content may be written as a string or as an object whose only key is the name
// and whose value is null. Both forms go through the same table of names, so both give the same
// error for a name that is not there.
TEST(JsonEnum, ReadsBothFormsWithExactErrors)
{
    struct Case {
        const char* input;
        std::string shown;
    };
    // Names are compared with their case, so "left" is unknown. No key and two keys give one and
    // the same error, as neither says which variant is meant. A number is always named a floating
    // point here, `5.0` for 5, unlike in the text reader, which would say integer `5`.
    const Case cases[] = {
        { R"("Right")", "1" },
        { R"({"Both": null})", "2" },
        { R"("left")", "unknown variant `left`, expected one of `Left`, `Right`, `Both`" },
        { R"({"Middle": null})", "unknown variant `Middle`, expected one of `Left`, `Right`, `Both`" },
        { "{}", "invalid value: map, expected an object with exactly one key" },
        { R"({"Left": null, "Right": null})", "invalid value: map, expected an object with exactly one key" },
        { R"({"Left": 1})", "Left: invalid type: floating point `1.0`, expected null" },
        { "5", "invalid type: floating point `5.0`, expected a string or an object with one key" },
        { "[1]", "invalid type: sequence, expected a string or an object with one key" },
        { "null", "invalid type: unit value, expected a string or an object with one key" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto document = parse(c.input);
        auto read = base::json::read_enum<Click>(document.root(), click_variants);
        // Success is shown as the enumerator's number, which checks the order of the table along
        // with the name.
        EXPECT_EQ(read ? std::to_string(static_cast<int>(*read)) : read.error().to_string(), c.shown);
    }
    // The way back from value to name goes through the same table.
    EXPECT_EQ(base::json::enum_name(Click::both, click_variants), "Both");
}

// With a catch-all an unknown name is no longer an error, in either form. "Open" falls to it too,
// as it differs in case from the known "open".
TEST(JsonEnum, CatchAllTakesEveryUnknownName)
{
    for (const char* input : { R"("archived")", R"({"archived": null})", R"("Open")" }) {
        SCOPED_TRACE(input);
        auto document = parse(input);
        EXPECT_EQ(
            base::json::read_enum<Status>(document.root(), status_variants, Status::unknown).value(), Status::unknown);
    }
    // The catch-all forgives the name only. The content must still be null, and the error path
    // carries the name as the document wrote it.
    auto document = parse(R"({"archived": 1})");
    auto read = base::json::read_enum<Status>(document.root(), status_variants, Status::unknown);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().to_string(), "archived: invalid type: floating point `1.0`, expected null");
}

// Reading a variant with content takes two steps: the first finds which variant is named, the
// second reads its content with a reader chosen for that variant.
TEST(JsonEnum, VariantsWithContent)
{
    // The flag in the second place says that a variant carries content and must be written as an
    // object.
    constexpr base::json::EnumVariant steps[] = { { "Wait", true }, { "Weapon", true }, { "Stop", false } };
    auto read_step = [&](std::string_view input) -> std::string {
        auto document = parse(input);
        // The choice holds the index of the variant in the table, not its name, so the same table
        // must be used for every lookup that follows.
        auto choice = base::json::visit_enum_value(document.root(), steps);
        if (!choice)
            return choice.error().to_string();
        // A variant without content is complete at this point, and there is nothing to hand to a
        // content reader.
        if (!steps[choice->variant].has_content)
            return std::string(steps[choice->variant].name);
        // Any error from the content gets the variant's name in front of its path, as in "Weapon:
        // invalid type".
        auto content = base::json::read_enum_content(*choice, base::json::read_text);
        return content ? std::string(steps[choice->variant].name) + " " + *content : content.error().to_string();
    };
    EXPECT_EQ(read_step(R"({"Weapon": "ak"})"), "Weapon ak");
    EXPECT_EQ(read_step(R"({"Weapon": 5})"), "Weapon: invalid type: integer `5`, expected a string");
    // A bare string names the variant but brings no content, so a variant that needs some is
    // refused, with words that speak of the variant's form and not of a JSON type.
    EXPECT_EQ(read_step(R"("Weapon")"), "invalid type: unit variant, expected newtype variant");
    EXPECT_EQ(read_step(R"("Stop")"), "Stop");
    EXPECT_EQ(read_step(R"({"Stop": null})"), "Stop");
}

// A visitor says what it accepts by the methods it has. This one has a boolean and a text method,
// so any other form is refused by the visit itself, with the text from expected() in the message.
struct TrueOrText {
    using result_type = base::Result<std::string, RawError>;
    std::string_view expected() const { return "true or a string"; }
    // A visitor may refuse a value of a form it accepts. That is an invalid value and not an
    // invalid type, and the visitor has to make the error itself. The factory gets only texts, so
    // the offset is added here; without it the error could not be given a line and column.
    result_type boolean(bool value, const RawValue& raw) const
    {
        if (!value)
            return base::unexpected(RawError::invalid_value("boolean `false`", expected()).at(raw.offset()));
        return std::string("true");
    }
    result_type text(std::string_view text, const RawValue&) const { return "text " + std::string(text); }
};

// Takes the first two elements of a sequence only.
struct FirstTwo {
    using result_type = base::Result<std::string, RawError>;
    std::string_view expected() const { return "two numbers"; }
    // Does not finish the walk. The check for unread elements comes from the visit after this
    // returns, which is why [1, 2, 3] fails although the sum was already made.
    result_type sequence(base::json::ElementWalk& walk, const RawValue&) const
    {
        double sum = 0;
        for (int i = 0; i < 2; ++i) {
            // TRY leaves the method with the error if the element is not a number. Past the end
            // there is no error but an empty value, counted as 0, so [1] gives 1.
            auto number = TRY(walk.next(base::json::read_number));
            sum += number.value_or(0);
        }
        return fmt::format("{}", sum);
    }
};

// Each input goes to both visitors, so every form is seen once where a method exists for it and
// once where none does. null, a map and a number fit neither and are refused by both.
TEST(JsonVisit, OffersTheFormThatFitsAndRefusesTheRest)
{
    struct Case {
        const char* input;
        std::string true_or_text;
        std::string first_two;
    };
    const Case cases[] = {
        { "true", "true", "invalid type: boolean `true`, expected two numbers" },
        { "false", "invalid value: boolean `false`, expected true or a string",
            "invalid type: boolean `false`, expected two numbers" },
        { R"("x")", "text x", R"(invalid type: string "x", expected two numbers)" },
        { "5", "invalid type: integer `5`, expected true or a string",
            "invalid type: integer `5`, expected two numbers" },
        { "-0", "invalid type: floating point `-0.0`, expected true or a string",
            "invalid type: floating point `-0.0`, expected two numbers" },
        { "null", "invalid type: unit value, expected true or a string",
            "invalid type: unit value, expected two numbers" },
        { "[1, 2]", "invalid type: sequence, expected true or a string", "3" },
        { "[1]", "invalid type: sequence, expected true or a string", "1" },
        { "[1, 2, 3]", "invalid type: sequence, expected true or a string",
            "invalid length 3, expected fewer elements" },
        { R"([1, "x"])", "invalid type: sequence, expected true or a string",
            R"([1]: invalid type: string "x", expected f64)" },
        { R"({"a": 1, "b": 2})", "invalid type: map, expected true or a string",
            "invalid type: map, expected two numbers" },
    };
    // Both visits use the root of one parsed document, so the second also shows that a read leaves
    // the document as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto document = parse(c.input);
        auto first = base::json::visit_value(document.root(), TrueOrText {});
        EXPECT_EQ(first ? *first : first.error().to_string(), c.true_or_text);
        auto second = base::json::visit_value(document.root(), FirstTwo {});
        EXPECT_EQ(second ? *second : second.error().to_string(), c.first_two);
    }
}

} // namespace
