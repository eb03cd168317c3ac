/*
 * Checks how a problem body from the service is read into a Problem: which bodies are refused and
 * with what words, which defaults fill absent members, and how deep a body may nest. Most bodies
 * are the shared minimal members with something added. Refusals go through check_cases, which
 * looks for words in the decoding error, and accepted bodies go through read_ok, whose result is
 * then compared member by member. Both the object form and the array form of a record are covered.
 */
#include "contract/problem.h"

#include "contract/tests/record_cases.h"

#include <gtest/gtest.h>

namespace {

using contract::Problem;
using contract::ProblemMeta;
using contract::testing::check_cases;
using contract::testing::read_ok;
using contract::testing::RecordCase;

// The braces are missing on purpose of use: object() adds them, so cases can put more members
// before or after these three.
const std::string minimal = R"("title":"Not Found","status":404,"code":"arena.not_found")";

std::string object(const std::string& members)
{
    return "{" + members + "}";
}

TEST(Problem, AcceptedAndRefusedBodies)
{
    // The third text holds the words the error must contain; an empty one means the body reads. A
    // number's spelling decides its type, so 404.0 is refused although its value is whole. Null is
    // fine for detail, request_id, min_version and meta, but not for type or errors. Unknown
    // members are skipped without conversion, which is why 1e400, too large for a double, does no
    // harm. In the array form the places are fixed: the first four are required, later ones may be
    // missing from the end, and a tenth is an error.
    check_cases<Problem>({
        {"only the required members", object(minimal), ""},
        {"status at its maximum", R"({"title":"t","status":65535,"code":"c"})", ""},
        {"status above 16 bits", R"({"title":"t","status":65536,"code":"c"})", "invalid value: integer `65536`"},
        {"negative status", R"({"title":"t","status":-1,"code":"c"})", "invalid value: integer `-1`"},
        {"status with a fraction", R"({"title":"t","status":404.0,"code":"c"})", "invalid type: floating point"},
        {"status with a half", R"({"title":"t","status":404.5,"code":"c"})", "invalid type: floating point"},
        {"status as text", R"({"title":"t","status":"404","code":"c"})", "invalid type: string"},
        {"no code", R"({"title":"t","status":404})", "missing field `code`"},
        {"first missing member is named", R"({"code":"c"})", "missing field `title`"},
        {"title in another case is unknown", R"({"Title":"t","status":1,"code":"c"})", "missing field `title`"},
        {"code twice with equal values", object(minimal + R"(,"code":"arena.not_found")"), "duplicate field `code`"},
        {"meta twice", object(minimal + R"(,"meta":null,"meta":{})"), "duplicate field `meta`"},
        {"type null", object(minimal + R"(,"type":null)"), "invalid type: unit value"},
        {"errors null", object(minimal + R"(,"errors":null)"), "invalid type: unit value"},
        {"errors with a number in a list", object(minimal + R"(,"errors":{"a":[1]})"), "invalid type: integer"},
        {"errors with a null list", object(minimal + R"(,"errors":{"a":null})"), "invalid type: unit value"},
        {"detail as a number", object(minimal + R"(,"detail":5)"), "invalid type: integer"},
        {"nulls for the optional members",
         object(minimal + R"(,"detail":null,"request_id":null,"min_version":null,"meta":null)"), ""},
        {"unknown members of every kind", object(R"("x":{"y":[1,{"z":null}]},)" + minimal + R"(,"n":1e400,"b":true)"),
         ""},
        {"meta current beyond 32 bits", object(minimal + R"(,"meta":{"current":2147483648})"), ""},
        {"meta max negative", object(minimal + R"(,"meta":{"max":-1})"), ""},
        {"meta max a text", object(minimal + R"(,"meta":{"max":"1"})"), "invalid type: string"},
        {"meta messages null", object(minimal + R"(,"meta":{"messages":null})"), "invalid type: unit value"},
        {"meta ids twice", object(minimal + R"(,"meta":{"ids":[],"ids":[]})"), "duplicate field `ids`"},
        {"white space after the body", object(minimal) + " \t\r\n", ""},
        {"a second value after the body", object(minimal) + " {}", "text after the JSON value"},
        {"a string is no problem", R"("Not Found")", "invalid type: string"},
        {"empty body", "", "empty"},
        {"array form with the first four", R"(["about:blank","t",400,"c"])", ""},
        {"array form of three", R"(["about:blank","t",400])", "invalid length 3"},
        {"array form of all nine", R"(["x","t",400,"c",null,{},null,"1.2",null])", ""},
        {"array form of ten", R"(["x","t",400,"c",null,{},null,"1.2",null,1])", "invalid length 10"},
    });
}

TEST(Problem, DefaultsAndMembers)
{
    Problem plain = read_ok<Problem>(object(minimal));
    // api_problem must build the same value that the minimal body reads as, defaults included.
    EXPECT_EQ(plain, contract::client::api_problem(404, "arena.not_found", "Not Found"));
    EXPECT_EQ(plain.kind, "about:blank");
    EXPECT_TRUE(plain.errors.empty());

    // The default "about:blank" stands in for an absent type only; an empty text is kept as it is.
    EXPECT_EQ(read_ok<Problem>(object(minimal + R"(,"type":"")")).kind, "");
    EXPECT_EQ(read_ok<Problem>(object(minimal + R"(,"type":"https://x/p")")).kind, "https://x/p");

    // The name member appears twice inside errors. That is allowed in this map, whereas a repeated
    // member of the problem or its meta is refused.
    Problem full = read_ok<Problem>(object(minimal + R"(,"errors":{"name":["b"],"email":["a1","a2"],"name":["c"]},)"
                                                     R"("detail":"d","request_id":"r","min_version":"2.0",)"
                                                     R"("meta":{"max":9007199254740992})"));
    std::vector<std::string> fields;
    for (const auto& [field, messages] : full.errors)
        fields.push_back(field);
    // The body names "name" first; the map hands its keys back sorted, and the repeated key once.
    EXPECT_EQ(fields, (std::vector<std::string>{"email", "name"}));
    EXPECT_EQ(full.errors.at("email"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(full.errors.at("name"), (std::vector<std::string>{"c"})); // the later list replaces the earlier
    EXPECT_EQ(full.detail, "d");
    EXPECT_EQ(full.request_id, "r");
    EXPECT_EQ(full.min_version, "2.0");
    ASSERT_TRUE(full.meta.has_value());
    // This is 2 to the power of 53, far beyond 32 bits, and must come back exactly.
    EXPECT_EQ(full.meta->max, 9007199254740992u);
    EXPECT_TRUE(full.meta->messages.empty());
    EXPECT_TRUE(full.meta->ids.empty());
    EXPECT_EQ(full.meta->current, std::nullopt);
    // A number of the meta out of its kind's range is left out, the problem kept.
    Problem odd_meta = read_ok<Problem>(object(minimal + R"(,"meta":{"current":-1,"max":18446744073709551615})"));
    ASSERT_TRUE(odd_meta.meta.has_value());
    EXPECT_EQ(odd_meta.meta->current, std::nullopt);
    EXPECT_EQ(odd_meta.meta->max, std::nullopt);

    Problem empty_meta = read_ok<Problem>(object(minimal + R"(,"meta":{})"));
    // An empty meta object gives a present meta with default members, which is not the same as
    // having no meta.
    EXPECT_EQ(empty_meta.meta, ProblemMeta{});

    // Keys in byte order: a prefix first, upper case before lower case.
    Problem order = read_ok<Problem>(object(minimal + R"(,"errors":{"ab":[],"a":[],"B":[],"\u00e9":[]})"));
    // The list still holds the names of the earlier problem.
    fields.clear();
    for (const auto& [field, messages] : order.errors)
        fields.push_back(field);
    // The escaped letter is decoded to UTF-8 before sorting. Its first byte, 0xC3, comes after the
    // ASCII letters only when bytes are compared as unsigned.
    EXPECT_EQ(fields, (std::vector<std::string>{"B", "a", "ab", "\xC3\xA9"}));

    // Five places are given, so the fifth is detail and the rest take their defaults.
    Problem array = read_ok<Problem>(R"(["about:blank","t",400,"c","d"])");
    EXPECT_EQ(array.detail, "d");
    EXPECT_TRUE(array.errors.empty());
    // Meta is the ninth place and can itself be an array, in the order current, expected, max,
    // messages, ids. The last is missing here and reads as empty.
    EXPECT_EQ(read_ok<Problem>(R"(["x","t",400,"c",null,{},null,null,[5,"m",7,["a"]]])").meta,
              (ProblemMeta{.current = 5, .expected = "m", .max = 7, .messages = {"a"}, .ids = {}}));
}

TEST(Problem, NestingLimit)
{
    // The outer object counts as one level, so depth 127 means that object and 126 arrays inside
    // it. The arrays sit in an unknown member, which shows that the limit holds for skipped values
    // too. The depth must be at least 1.
    auto nested = [](int depth) {
        return "{" + minimal + R"(,"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    // read_ok throws when a body does not read, so the absence of an exception is the whole check.
    EXPECT_NO_THROW(read_ok<Problem>(nested(127)));
    check_cases<Problem>({{"128 levels", nested(128), "more than 127 levels deep"}});
}

} // namespace
