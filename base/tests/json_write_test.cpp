/*
 * Checks JSON output and the value tree behind it. Values, raw parsed values and direct writer
 * calls are turned into text under the different options, and texts are read back into values to
 * show that both directions agree. The object tests cover order and lookup through edits, repeated
 * names and renames, since the order of members is part of the output.
 */
#include "base/json/writer.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace {

namespace json = base::json;
using json::Array;
using json::Object;
using json::Value;

// The parameter type tells the compiler what nested brace lists are, so that the tests can spell
// out members in place.
Object object(std::vector<Object::Member> members)
{
    return Object(std::move(members));
}

// "b" stays ahead of "a": members are written in the order given, not sorted.
TEST(JsonWriter, CompactKeepsMemberOrder)
{
    Value value = object({ { "b", 1 }, { "a", Array { true, nullptr, "x" } }, { "c", Object() }, { "d", Array() } });
    EXPECT_EQ(json::to_text(value).value(), R"({"b":1,"a":[true,null,"x"],"c":{},"d":[]})");
}

// Empty containers stay on one line even in this layout, and no line break follows the last brace.
TEST(JsonWriter, PrettyIndentsTwoSpacesPerLevel)
{
    Value value = object(
        { { "Id", "a" }, { "Format", 2 }, { "Source", object({ { "Kind", "map" }, { "Pos", Array { 1, 2 } } }) },
            { "Tags", Array() }, { "Extra", Object() } });
    EXPECT_EQ(json::to_text(value, { .layout = json::Layout::pretty }).value(),
        "{\n"
        "  \"Id\": \"a\",\n"
        "  \"Format\": 2,\n"
        "  \"Source\": {\n"
        "    \"Kind\": \"map\",\n"
        "    \"Pos\": [\n"
        "      1,\n"
        "      2\n"
        "    ]\n"
        "  },\n"
        "  \"Tags\": [],\n"
        "  \"Extra\": {}\n"
        "}");
}

TEST(JsonWriter, NumbersInTheirShortestForm)
{
    // Whole doubles keep ".0", which sets them apart from integers when read back, and the sign of
    // -0.0 survives. The 64-bit limits must come out digit for digit, which a detour through
    // double would lose. By default, infinity and NaN become null.
    Array numbers { 2.0, 2.5, -1024.0, 0.1, -0.0, 1e21, std::numeric_limits<std::uint64_t>::max(),
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<double>::infinity(), std::nan("") };
    EXPECT_EQ(json::to_text(Value(numbers)).value(),
        "[2.0,2.5,-1024.0,0.1,-0.0,1e+21,18446744073709551615,-9223372036854775808,null,null]");
    EXPECT_EQ(
        json::to_text(Value(Array { 2.0, 0.5 }), { .whole_doubles = json::WholeDoubles::bare }).value(), "[2,0.5]");
    // One refused number fails the whole text, although the 1.0 before it could be written.
    auto refused = json::to_text(
        Value(Array { 1.0, -std::numeric_limits<double>::infinity() }), { .non_finite = json::NonFinite::refuse });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().to_string(), "a number that is not finite can't be stored");
}

TEST(JsonWriter, FloatsInTheirOwnShortestForm)
{
    json::Writer writer;
    // Widened to double, 0.1f would need 0.10000000149011612; the shortest form that suits a float
    // is 0.1.
    writer.begin_array().number_f32(0.1f).number_f32(2.0f).number_f32(std::numeric_limits<float>::quiet_NaN());
    writer.number_f32(-std::numeric_limits<float>::infinity()).end_array();
    EXPECT_EQ(std::move(writer).finish().value(), "[0.1,2.0,null,null]");
    json::Writer refusing({ .non_finite = json::NonFinite::refuse });
    // The refused number raises no error at the call itself; the failure shows in the result of
    // finish.
    refusing.number_f32(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(std::move(refusing).finish().has_value());
}

TEST(JsonWriter, StringsEscapedAsJsonNeeds)
{
    EXPECT_EQ(json::to_text(Value("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f \xC3\xA9<")).value(),
        "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xC3\xA9<\"");
    // The bad byte is in a member's name, so names are checked as well as string values.
    auto invalid = json::to_text(Value(object({ { "a\xFF", 1 } })));
    ASSERT_FALSE(invalid.has_value());
    EXPECT_EQ(invalid.error().to_string(), "a string that is not valid UTF-8 can't be written");
}

TEST(JsonWriter, RawValuesKeepTheirNumberTexts)
{
    // Only numbers keep their spelling: the spaces go, and the escaped é is written as its two
    // UTF-8 bytes.
    auto document = json::parse(R"({ "b": 1.50, "a": [1e2, -0, "\u00e9"] })").value();
    EXPECT_EQ(json::to_text(document.root()).value(), "{\"b\":1.50,\"a\":[1e2,-0,\"\xC3\xA9\"]}");
}

TEST(JsonWriter, PieceByPiece)
{
    json::Writer writer;
    // The writer puts in commas and colons itself. A uint8_t is a character type in C++, so the 7
    // also shows that it is written as a number.
    writer.begin_object().key("n").integer(std::uint8_t { 7 }).key("list").begin_array();
    writer.integer(-3).number(0.25).boolean(false).null().end_array();
    writer.key("s").string("x").end_object();
    EXPECT_EQ(std::move(writer).finish().value(), R"({"n":7,"list":[-3,0.25,false,null],"s":"x"})");
}

TEST(JsonValue, ReadByTheNumberRule)
{
    // Integers without a sign become unsigned, negative ones signed, and those past 64 bits
    // double: 18446744073709551615 still fits, one more does not. A fraction makes a double even
    // when whole, as in 5.0.
    auto document = json::parse(
        R"([5, -5, 5.0, -0, 1e400, 18446744073709551615, 18446744073709551616, "t", true, null, {"k": []}])");
    auto value = json::read_json_value(document->root()).value();
    // This refers into the value above, which must outlive it.
    const Array& items = *value.get_if<Array>();
    EXPECT_EQ(items[0], Value(std::uint64_t { 5 }));
    EXPECT_EQ(items[1], Value(std::int64_t { -5 }));
    EXPECT_EQ(items[2], Value(5.0));
    // -0 becomes a double because no integer can hold its sign. Since -0.0 equals 0.0, only
    // signbit can tell them apart, and the type is asserted first because get_if is dereferenced.
    ASSERT_TRUE(items[3].is<double>());
    EXPECT_TRUE(std::signbit(*items[3].get_if<double>()));
    // No finite double holds 1e400, so it reads as null rather than infinity.
    EXPECT_TRUE(items[4].is_null());
    EXPECT_EQ(items[5], Value(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(items[6], Value(18446744073709551616.0));
    EXPECT_EQ(items[7], Value("t"));
    EXPECT_EQ(items[8], Value(true));
    EXPECT_TRUE(items[9].is_null());
    EXPECT_EQ(items[10], Value(object({ { "k", Array() } })));
    // Non-negative signed values take the unsigned form.
    EXPECT_EQ(Value(std::int64_t { 5 }), Value(std::uint64_t { 5 }));
}

TEST(JsonValue, RepeatedNamesKeepTheFirstPlace)
{
    // Twenty names, m0 to m19, then m3 once more: the repeat must replace the value 3 in the
    // fourth place and add no member. The short text checks the same rule on two names.
    std::string long_object = "{";
    for (int i = 0; i < 20; ++i)
        long_object += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    long_object += "\"m3\":\"again\"}";
    for (std::string text : { std::string(R"({"a":1,"b":2,"a":3})"), long_object }) {
        SCOPED_TRACE(text);
        auto document = json::parse(text, { .duplicates = json::DuplicateNames::allow });
        // Copies the object out, because the value it is taken from is a temporary that ends with
        // this statement.
        Object read = *json::read_json_value(document->root()).value().get_if<Object>();
        auto first = read.begin();
        EXPECT_EQ(read.size(), text == long_object ? 20u : 2u);
        EXPECT_EQ(first->first, text == long_object ? "m0" : "a");
        EXPECT_EQ(*read.find(text == long_object ? "m3" : "a"), text == long_object ? Value("again") : Value(3));
        EXPECT_EQ(std::next(first, text == long_object ? 3 : 0)->first, text == long_object ? "m3" : "a");
    }
}

TEST(JsonValue, ObjectEditsKeepPlaces)
{
    Object o = object({ { "a", 1 }, { "b", 2 } });
    // Assigning to a known name changes the value in place, while a new name goes to the end.
    // Erase tells whether there was a member to remove.
    o.insert_or_assign("a", "one");
    o.insert_or_assign("c", 3);
    EXPECT_TRUE(o.erase("b"));
    EXPECT_FALSE(o.erase("b"));
    EXPECT_EQ(json::to_text(Value(o)).value(), R"({"a":"one","c":3})");
}

// The same edits on objects long enough to be looked up by their names' hashes, renames through the iterators too.
TEST(JsonValue, LongObjectEditsKeepPlaces)
{
    // The same steps must give the same results at each size, whichever way names are looked up.
    for (int count : { 15, 16, 17, 100, 1000 }) {
        Object o;
        for (int i = 0; i < count; ++i)
            o.insert_or_assign("m" + std::to_string(i), i);
        o.insert_or_assign("m3", "three");
        EXPECT_TRUE(o.erase("m1"));
        EXPECT_FALSE(o.erase("m1"));
        // m1 was erased, so it now joins at the end and the size is back at count. The order is
        // m0, m2, m3 and so on, which puts m3 at index 2.
        o.insert_or_assign("m1", "back");
        ASSERT_EQ(o.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(std::next(o.begin(), 2)->first, "m3");
        EXPECT_EQ(*o.find("m3"), Value("three"));
        EXPECT_EQ(*o.find("m1"), Value("back"));
        EXPECT_EQ(std::prev(o.end())->first, "m1");
        // Erasing m1 moved these members one place forward, so a lookup that still used their old
        // places would return a neighbour's value. The numbers start at 4 because m3 was given a
        // new value.
        for (int i = 4; i < count; ++i)
            EXPECT_EQ(*std::as_const(o).find("m" + std::to_string(i)), Value(i)) << count << " " << i;
        EXPECT_EQ(o.find("m" + std::to_string(count)), nullptr);
        // The name is changed behind the object's back, through the iterator. Lookup must then
        // miss the old name and find the new one, and assigning to the new name must change the
        // first member instead of adding another.
        o.begin()->first = "renamed";
        EXPECT_EQ(o.find("m0"), nullptr);
        EXPECT_EQ(*o.find("renamed"), Value(0));
        o.insert_or_assign("renamed", "again");
        EXPECT_EQ(o.begin()->second, Value("again"));
        EXPECT_EQ(o.size(), static_cast<std::size_t>(count));
        // The copy must be able to look up names by itself.
        Object copy = o;
        EXPECT_EQ(*copy.find("m3"), Value("three"));
        EXPECT_EQ(copy, o);
    }
}

TEST(JsonValue, WriteAndReadBack)
{
    // The signed 0 compares equal to the unsigned 0 that is read back, as non-negative integers
    // share one form.
    Value value = object({ { "text", "line\nbreak \xF0\x9F\x98\x80" },
        { "numbers", Array { 0, -1, 0.5, 1e300, std::numeric_limits<std::uint64_t>::max() } },
        { "nested", object({ { "empty", Object() }, { "list", Array { Array {}, nullptr, false } } }) } });
    for (json::Layout layout : { json::Layout::compact, json::Layout::pretty }) {
        std::string text = json::to_text(value, { .layout = layout }).value();
        auto document = json::parse(text);
        ASSERT_TRUE(document.has_value()) << document.error().to_string();
        EXPECT_EQ(json::read_json_value(document->root()).value(), value);
        // Writing the parsed text directly, without building a value, must give the same bytes in
        // the same layout.
        EXPECT_EQ(json::to_text(document->root(), { .layout = layout }).value(), text);
    }
}

TEST(JsonWriter, AsciiEscapesAreSafeInsideHtml)
{
    std::string text = json::to_text(
        Value("a<b>&'+`\"\\ \xC3\xA9\xF0\x9F\x98\x80\t\x1f\x7f/\n\b\f\r"), { .escapes = json::Escapes::ascii })
                           .value();
    EXPECT_EQ(text,
        "\"a\\u003Cb\\u003E\\u0026\\u0027\\u002B\\u0060\\u0022\\\\ \\u00E9\\uD83D\\uDE00\\t\\u001F\\u007F/"
        "\\n\\b\\f\\r\"");
    // The escapes change only the spelling: reading the text gives back the string that was
    // written.
    EXPECT_EQ(json::read_json_value(json::parse(text)->root()).value(),
        Value("a<b>&'+`\"\\ \xC3\xA9\xF0\x9F\x98\x80\t\x1f\x7f/\n\b\f\r"));
}

// A writer given its reader's count of values writes a text the reader takes, and refuses one value more: the count
// is the reader's own, containers and member values each one, member names none.
TEST(JsonWriter, AWriterGivenTheReadersCountOfValuesWritesOnlyWhatTheReaderTakes)
{
    // Writes an object with one array of the given number of integers, so the count of values is
    // that number plus two.
    auto write = [](std::size_t max_values, int elements) {
        json::Writer out({ .max_values = max_values });
        out.begin_object().key("a").begin_array();
        for (int i = 0; i < elements; ++i)
            out.integer(i);
        out.end_array().end_object();
        return std::move(out).finish();
    };
    // The object, its member's array and three numbers.
    auto fits = write(5, 3);
    ASSERT_TRUE(fits.has_value()) << fits.error().message;
    EXPECT_TRUE(json::parse(*fits, { .max_values = 5 }).has_value());
    // A fourth number makes six values against a limit of five.
    auto over = write(5, 4);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().message, "more than 5 values");
    // The writer gave no text to try, so the one it refused is written out by hand to show that
    // the reader refuses it too.
    EXPECT_FALSE(json::parse(R"({"a":[0,1,2,3]})", { .max_values = 5 }).has_value());
}

} // namespace

