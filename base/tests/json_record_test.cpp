/*
 * Reads JSON objects into structs by way of constant tables that tie each member to a name, a
 * reader and a rule for its absence, and compares the struct or the error with exact texts. Small
 * records stand for the different uses: one with every kind of member and an array form, one that
 * keeps unknown members, and a nest of records where an error gathers its path on the way out.
 * Parsing comes first and has its own rule for repeated names, so tests of a repeated member tell
 * the parser to let it through to the record. The later tests cover positions in the text,
 * aliases, member order and the cost of keeping many unknown members.
 */
#include "base/json/enum_reader.h"
#include "base/json/from_text.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace json = base::json;
using json::RawError;
using json::RawValue;

// A record of the web API's kind: any order, unknown members skipped, optional and defaulted members, an
// enumeration, and the array form.
enum class Kind { arena, set };
// In the order of the enumerators of Kind, because a name's index gives the value.
constexpr json::EnumVariant kind_variants[] = { { "arena" }, { "set" } };

// A record row takes its reader as a template argument and calls it with the value alone. This
// function supplies the table of names that the general enumeration reader also needs.
base::Result<Kind, RawError> read_kind(const RawValue& value)
{
    return json::read_enum<Kind>(value, kind_variants);
}

// The initialisers matter to the record: a defaulted member that is absent keeps what stands here,
// so version reads as 7 when the document leaves it out.
struct Notice {
    std::string id;
    Kind kind = Kind::arena;
    std::optional<std::string> reason;
    std::uint16_t version = 7;
    std::vector<std::string> tags;
    std::optional<std::int32_t> revision;
};

// The kinds of row differ in how they take absence and null. A required member must be there and
// goes to its reader even when null; an optional one is empty for both; a defaulted one may be
// absent, but null goes to its reader and is refused. The order of the rows matters twice: it is
// the order of the elements in the array form, and it decides which missing member is reported
// first. The array may end early only where the remaining rows are defaulted or trailing.
constexpr json::Record notice_record { "Notice",
    {
        json::required<&Notice::id, json::read_text>("id"),
        json::required<&Notice::kind, read_kind>("kind"),
        json::optional<&Notice::reason, json::read_text>("reason"),
        json::defaulted<&Notice::version, json::read_int<std::uint16_t>>("version"),
        json::defaulted<&Notice::tags, json::read_text_list>("tags"),
        json::optional_trailing<&Notice::revision, json::read_int<std::int32_t>>("revision"),
    },
    { .array_form = json::ArrayForm::accepted } };

// Writes an absent optional as a dash, so that absent and empty can be told apart in the expected
// texts. The tags are formatted as a list with quoted strings.
std::string show(const Notice& n)
{
    return fmt::format("id={} kind={} reason={} version={} tags={} revision={}", n.id,
        json::enum_name(n.kind, kind_variants), n.reason.value_or("-"), n.version, n.tags,
        n.revision ? std::to_string(*n.revision) : std::string("-"));
}

// Records of the arena's kind: members kept when unknown, no array form, records nested in lists.
struct Source {
    std::string kind;
    std::optional<std::string> title;
    // Receives every member that no row names, in the order of the document.
    json::Object extra_members;
};

// The row for the rest has no name and takes what the named rows leave. Names are matched with
// their case, so "kind" would land among the extra members and "Kind" would still be missing. No
// array form is given, so a sequence is refused.
constexpr json::Record source_record { "Source",
    {
        json::required<&Source::kind, json::read_text>("Kind"),
        json::optional<&Source::title, json::read_text>("Title"),
        json::rest<&Source::extra_members, json::keep_json_member>(),
    } };

struct V3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The option changes only how a number found in place of the object is named: 7 is reported as
// `7.0`. Other wrong types keep their usual names.
constexpr json::Record v3_record { "V3",
    {
        json::required<&V3::x, json::read_number>("X"),
        json::required<&V3::y, json::read_number>("Y"),
        json::required<&V3::z, json::read_number>("Z"),
    },
    { .found_number = json::FoundNumber::as_float } };

// Turns the record into a plain function, the shape a row of another record needs to nest it.
base::Result<V3, RawError> read_v3(const RawValue& value)
{
    return v3_record.read(value);
}

struct Bot {
    std::string id;
    V3 pos;
};

constexpr json::Record bot_record { "Bot",
    {
        json::required<&Bot::id, json::read_text>("Id"),
        json::required<&Bot::pos, read_v3>("Pos"),
    } };

base::Result<Bot, RawError> read_bot(const RawValue& value)
{
    return bot_record.read(value);
}

// The list reader adds the element's index to the path of a failed read, between the member name
// added by the arena and the one added by the bot.
base::Result<std::vector<Bot>, RawError> read_bots(const RawValue& value)
{
    return json::read_list(value, read_bot);
}

struct Arena {
    std::optional<std::vector<Bot>> bots;
};

// Being optional, the list tells an absent member from an empty array: the first leaves the
// optional empty, the second holds a vector of no bots.
constexpr json::Record arena_record { "Arena", { json::optional<&Arena::bots, read_bots>("Bots") } };

struct Case {
    const char* name;
    std::string input;
    std::string shown; // the record, or the error in its path form
};

class NoticeRecord : public testing::TestWithParam<Case> { };

// Repeated names are allowed in the parser here, so the record's own rule is what gets tested: a
// known name may come once, an unknown one as often as it likes. The text must parse before the
// record is tried, so a mistake in a row's JSON ends the test with the parser's message.
TEST_P(NoticeRecord, ReadsByTheTable)
{
    auto document = json::parse(GetParam().input, { .max_depth = 127, .duplicates = json::DuplicateNames::allow });
    ASSERT_TRUE(document.has_value()) << document.error().to_string();
    auto notice = notice_record.read(document->root());
    EXPECT_EQ(notice ? show(*notice) : notice.error().to_string(), GetParam().shown);
}

// Several rows fix which error wins when two are possible. A repeated name is refused before its
// value is looked at, so a second id of 5 is a duplicate and not a wrong type. A null counts as
// given, so a second reason is a duplicate too. Absence is judged only after the whole object has
// been read, so a bad kind is reported ahead of the missing id. An array of a wrong length names
// the full number of elements, 6, even though shorter ones can be valid.
const Case notice_cases[] = {
    { "RequiredOnly", R"({"id":"n1","kind":"set"})", "id=n1 kind=set reason=- version=7 tags=[] revision=-" },
    { "AnyOrderUnknownSkipped", R"({"extra":[1,{"x":[null]}],"kind":"arena","tags":["a"],"Id":5,"id":"n"})",
        R"(id=n kind=arena reason=- version=7 tags=["a"] revision=-)" },
    { "AllMembers", R"({"id":"n","kind":{"set":null},"reason":"r","version":65535,"tags":[],"revision":-2})",
        "id=n kind=set reason=r version=65535 tags=[] revision=-2" },
    { "OptionalNullIsAbsent", R"({"id":"n","kind":"set","reason":null,"revision":null})",
        "id=n kind=set reason=- version=7 tags=[] revision=-" },
    { "MissingRequired", R"({"kind":"set"})", "missing field `id`" },
    { "FirstMissingInDeclaredOrder", R"({"reason":"r"})", "missing field `id`" },
    { "DuplicateRequired", R"({"id":"a","kind":"set","id":"b"})", "duplicate field `id`" },
    { "DuplicateBeforeItsValueIsRead", R"({"id":"a","id":5,"kind":"set"})", "duplicate field `id`" },
    { "DuplicateOptionalAfterNull", R"({"id":"a","kind":"set","reason":null,"reason":"x"})",
        "duplicate field `reason`" },
    { "UnknownNameMayRepeat", R"({"id":"a","kind":"set","x":1,"x":2})",
        "id=a kind=set reason=- version=7 tags=[] revision=-" },
    { "ErrorInsideAMemberWinsOverMissing", R"({"kind":"zeduva"})",
        "kind: unknown variant `zeduva`, expected `arena` or `set`" },
    { "EnumerationCaseSensitive", R"({"id":"a","kind":"Set"})",
        "kind: unknown variant `Set`, expected `arena` or `set`" },
    { "RequiredNull", R"({"id":null,"kind":"set"})", "id: invalid type: unit value, expected a string" },
    { "DefaultedNullRefused", R"({"id":"a","kind":"set","version":null})",
        "version: invalid type: unit value, expected u16" },
    { "DefaultedOutOfRange", R"({"id":"a","kind":"set","version":65536})",
        "version: invalid value: integer `65536`, expected u16" },
    { "DefaultedNegative", R"({"id":"a","kind":"set","version":-1})",
        "version: invalid value: integer `-1`, expected u16" },
    { "DefaultedFraction", R"({"id":"a","kind":"set","version":1.5})",
        "version: invalid type: floating point `1.5`, expected u16" },
    { "DefaultedExponent", R"({"id":"a","kind":"set","version":1e2})",
        "version: invalid type: floating point `100.0`, expected u16" },
    { "ElementOfAMember", R"({"id":"a","kind":"set","tags":["x",1]})",
        "tags[1]: invalid type: integer `1`, expected a string" },
    { "NotARecord", "5", "invalid type: integer `5`, expected struct Notice" },
    { "StringIsNotARecord", R"("x")", R"(invalid type: string "x", expected struct Notice)" },
    { "NullIsNotARecord", "null", "invalid type: unit value, expected struct Notice" },
    { "ArrayFormWithNullOptional", R"(["n","set",null])", "id=n kind=set reason=- version=7 tags=[] revision=-" },
    { "ArrayFormFull", R"(["n","set","r",3,["t"],7])", R"(id=n kind=set reason=r version=3 tags=["t"] revision=7)" },
    { "ArrayFormEndsAfterDefaulted", R"(["n","set",null,3])", "id=n kind=set reason=- version=3 tags=[] revision=-" },
    { "ArrayFormOptionalKeepsItsElement", R"(["n","set"])",
        "invalid length 2, expected struct Notice with 6 elements" },
    { "ArrayFormEmpty", "[]", "invalid length 0, expected struct Notice with 6 elements" },
    { "ArrayFormTooLong", R"(["n","set","r",3,["t"],7,8])",
        "invalid length 7, expected struct Notice with 6 elements" },
    { "ArrayFormElementFails", R"(["n",5,null])",
        "[1]: invalid type: floating point `5.0`, expected a string or an object with one key" },
};

// The row names become test names and so must be unique, with only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Json, NoticeRecord, testing::ValuesIn(notice_cases), [](const auto& info) { return std::string(info.param.name); });

// Goes from the text to the struct in one call, which parses, reads and gives any error its line
// and column. Errors of the parser and of the record come back in the same form.
TEST(JsonRecord, ApiErrorsCarryLineAndColumn)
{
    json::ParseOptions api { .max_depth = 127, .duplicates = json::DuplicateNames::allow };
    auto read = [&](std::string_view text) {
        auto notice = json::from_text(text, api, [](const RawValue& v) { return notice_record.read(v); });
        return notice ? show(*notice) : notice.error().to_string();
    };
    // A missing member has no place of its own, so the error points at the closing brace: the text
    // is 15 characters long and the brace is the last.
    EXPECT_EQ(read(R"({"kind": "set"})"), "missing field `id` at line 1 column 15");
    // A duplicate is placed at the start of the repeated name, column 28, and not at its value.
    EXPECT_EQ(read(R"({"id": "a", "kind": "set", "id": "b"})"), "duplicate field `id` at line 1 column 28");
    EXPECT_EQ(read("{\n  \"id\": 5,\n  \"kind\": \"set\"\n}"),
        "invalid type: integer `5`, expected a string at line 2 column 9");
    // A wrong length is placed at the closing bracket, the twelfth character.
    EXPECT_EQ(read(R"(["n", "set"])"), "invalid length 2, expected struct Notice with 6 elements at line 1 column 12");
    EXPECT_EQ(read(R"({"id": "a", "kind": "set"} x)"), "text after the JSON value at line 1 column 28");
    // A member no row names is skipped by the record but not by the parser, so a stray comma
    // inside it still fails the whole text. The position is that of the bracket found where a
    // value should start.
    EXPECT_EQ(
        read(R"({"id": "a", "kind": "set", "skipped": [1,]})"), "not the start of a JSON value at line 1 column 42");
    // White space after the value is no error, unlike the x above.
    EXPECT_EQ(read(R"({"id": "a", "kind": "set"}  )"), "id=a kind=set reason=- version=7 tags=[] revision=-");
}

// Zeta comes before Alpha in the result, as in the document, although a known member stood between
// them. Title has a row, so its null leaves the optional empty and is not kept as an extra.
TEST(JsonRecord, UnknownMembersAreKeptInDocumentOrder)
{
    auto document = json::parse(R"({"Zeta": 1.0, "Kind": "map", "Alpha": {"b": -0, "a": 1e400}, "Title": null})");
    ASSERT_TRUE(document.has_value());
    auto source = source_record.read(document->root());
    ASSERT_TRUE(source.has_value()) << source.error().to_string();
    EXPECT_EQ(source->kind, "map");
    EXPECT_FALSE(source->title.has_value());
    // The kept values are written anew and not copied as text: 1.0 stays a floating point, -0
    // becomes -0.0, and 1e400 was read as an infinity, which JSON can't express, so it is written
    // as null.
    EXPECT_EQ(json::to_text(json::Value(source->extra_members)).value(), R"({"Zeta":1.0,"Alpha":{"b":-0.0,"a":null}})");
}

// A record of thousands of unknown members keeps each with a few name comparisons, not one with each kept before it:
// a document from outside may carry any number of them.
TEST(JsonRecord, ManyUnknownMembersAreKeptWithoutComparingEachWithAllBefore)
{
    constexpr int count = 4000;
    std::string text = "{";
    std::string kept = "{";
    for (int i = 0; i < count; ++i) {
        // 7919 and 4000 share no factor, so the remainders run through 0 to 3999 once each, in a
        // scattered order. No name repeats, and the order of the names gives no help to a search
        // that relies on sorting.
        std::string member = fmt::format("\"u{}\":{}", (i * 7919) % count, i);
        text += member + ",";
        // Builds the expected text alongside, without the two known members. The comma goes in
        // front here, since nothing follows the last kept member; in the input it goes behind, as
        // Title is still to come.
        kept += (i > 0 ? "," : "") + member;
        // Puts a known member in the middle of the unknown ones, so that the run of extras is
        // broken once.
        if (i == count / 2)
            text += R"("Kind":"map",)";
    }
    text += R"("Title":"t"})";
    kept += "}";
    auto document = json::parse(text);
    ASSERT_TRUE(document.has_value()) << document.error().to_string();
    // The counter only runs on, so the cost of the read is the difference of two values. The
    // second is taken before the lookups further down, which might add to it.
    std::uint64_t before = json::detail::object_name_comparisons;
    auto source = source_record.read(document->root());
    std::uint64_t comparisons = json::detail::object_name_comparisons - before;
    ASSERT_TRUE(source.has_value()) << source.error().to_string();
    EXPECT_EQ(source->kind, "map");
    EXPECT_EQ(source->title, "t");
    EXPECT_EQ(json::to_text(json::Value(source->extra_members)).value(), kept);
    ASSERT_NE(source->extra_members.find("u3919"), nullptr);
    // For i = 1 the name is 7919 % 4000 = 3919, so this member must hold 1. The name u4000 is the
    // first one past the range and must not be found.
    EXPECT_EQ(*source->extra_members.find("u3919"), json::Value(1));
    EXPECT_EQ(source->extra_members.find("u4000"), nullptr);
    // Allows 16000 comparisons for 4000 members. Comparing each member with all those kept before
    // it would take 4000 * 3999 / 2 = 7998000, so the bound leaves room for a change of method but
    // not for that one.
    EXPECT_LE(comparisons, 4u * count);
}

// The two strings would fit the first two rows in order, yet the sequence is refused by its type,
// since this record did not ask for the array form.
TEST(JsonRecord, ArrayFormOnlyWhereTheRecordAllowsIt)
{
    auto document = json::parse(R"(["map", "title"])");
    auto source = source_record.read(document->root());
    ASSERT_FALSE(source.has_value());
    EXPECT_EQ(source.error().to_string(), "invalid type: sequence, expected struct Source");
}

TEST(JsonRecord, NestedErrorsCarryTheWholePath)
{
    // The indentation inside the raw string is part of the JSON text. Moving these lines sideways
    // changes the column expected below. The second bot gives its coordinates in reverse order and
    // reads well, so the error comes from index 2.
    std::string_view text = R"({"Bots": [
        {"Id": "a", "Pos": {"X": 1, "Y": 2, "Z": 3}},
        {"Id": "b", "Pos": {"Z": 3, "Y": 2, "X": 1}},
        {"Id": "c", "Pos": {"X": 1, "Y": "2", "Z": 3}}]})";
    auto document = json::parse(text);
    ASSERT_TRUE(document.has_value());
    auto arena = arena_record.read(document->root());
    ASSERT_FALSE(arena.has_value());
    EXPECT_EQ(arena.error().to_string(), R"(Bots[2].Pos.Y: invalid type: string "2", expected f64)");
    // The located form gives the position in place of the path. The refused "2" is on the fourth
    // line of the text, at column 42 with the eight leading spaces counted.
    EXPECT_EQ(arena.error().located(text).to_string(), R"(invalid type: string "2", expected f64 at line 4 column 42)");

    auto good = json::parse(R"({"Bots": [{"Id": "a", "Pos": {"X": 1, "Y": 2, "Z": 3}}]})");
    auto read = arena_record.read(good->root());
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->bots.has_value());
    EXPECT_EQ(read->bots->at(0).pos.z, 3.0);
    auto missing = json::parse(R"({"Bots": [{"Id": "a", "Pos": {"X": 1, "Z": 3}}]})");
    // A missing member is an error of the record that lacks it, so the path ends at Pos and the
    // name appears in the message only.
    EXPECT_EQ(arena_record.read(missing->root()).error().to_string(), "Bots[0].Pos: missing field `Y`");
}

// Puts wrong values where a nested record should be. How a number is named depends on the record
// that refuses it, not on the outermost one.
TEST(JsonRecord, NamesARefusedNumberAsTheRecordAsks)
{
    struct NumberCase {
        std::string_view input;
        std::string shown;
    };
    // The point names every number a float; the bot, a record like any other, tells a whole number apart.
    const NumberCase cases[] = {
        { R"({"Bots": [{"Id": "a", "Pos": 7}]})", "Bots[0].Pos: invalid type: floating point `7.0`, expected struct V3" },
        { R"({"Bots": [{"Id": "a", "Pos": -7}]})",
            "Bots[0].Pos: invalid type: floating point `-7.0`, expected struct V3" },
        { R"({"Bots": [{"Id": "a", "Pos": 7.5}]})",
            "Bots[0].Pos: invalid type: floating point `7.5`, expected struct V3" },
        { R"({"Bots": [{"Id": "a", "Pos": true}]})",
            "Bots[0].Pos: invalid type: boolean `true`, expected struct V3" },
        { R"({"Bots": [7]})", "Bots[0]: invalid type: integer `7`, expected struct Bot" },
    };
    for (const NumberCase& c : cases) {
        auto document = json::parse(c.input);
        ASSERT_TRUE(document.has_value()) << c.input;
        auto arena = arena_record.read(document->root());
        ASSERT_FALSE(arena.has_value()) << c.input;
        EXPECT_EQ(arena.error().to_string(), c.shown);
        // The offset must be there also for an error made deep in a nest, or the line and column
        // could not be worked out later.
        EXPECT_TRUE(arena.error().offset.has_value()) << c.input;
    }
}

struct Locale {
    std::string locale;
    std::string next;
};

// The alias belongs to the row, so either name fills the same struct member.
constexpr json::Record locale_record { "Locale",
    {
        json::defaulted<&Locale::locale, json::read_text>("locale"),
        json::defaulted<&Locale::next, json::read_text>("next").also("back"),
    } };

// Giving both names counts as giving the member twice, even though no name repeats in the text.
// The error names the member by the row's first name.
TEST(JsonRecord, AliasSelectsTheSameMember)
{
    auto read = [](std::string_view text) {
        auto document = json::parse(text, { .duplicates = json::DuplicateNames::allow });
        auto locale = locale_record.read(document->root());
        return locale ? locale->next : locale.error().to_string();
    };
    EXPECT_EQ(read(R"({"back": "/a"})"), "/a");
    EXPECT_EQ(read(R"({"next": "/b"})"), "/b");
    EXPECT_EQ(read(R"({"back": "/a", "next": "/b"})"), "duplicate field `next`");
    // With neither name present the member keeps its initial value, the empty string, and no error
    // is made.
    EXPECT_EQ(read(R"({"locale": "pl"})"), "");
}

// A member is looked for first at the row after the last one matched, which is only sound where no name or alias is
// given to two rows: members in any order find their rows, a repeat is still a duplicate, and in a table where a name
// repeats the first row of that name takes the member, as a search from the top gives.
struct Pick {
    std::string first;
    std::string second;
    std::string third;
};

// The name "b" is given twice on purpose: it is the first row's own name and the alias of the
// third. Since it belongs to the first row, the third can be reached only as "c".
constexpr json::Record pick_record { "Pick",
    {
        json::defaulted<&Pick::first, json::read_text>("b"),
        json::defaulted<&Pick::second, json::read_text>("a"),
        json::defaulted<&Pick::third, json::read_text>("c").also("b"),
    } };

// Goes through all 6 orders of the three members, with an unknown one at each of 4 places, 24
// texts in all. The result must be the same for each, wherever the search for a row begins.
TEST(JsonRecord, MembersFindTheirRowsInAnyOrder)
{
    const std::string members[] = { R"("X": 1)", R"("Y": 2)", R"("Z": 3)" };
    // Must start sorted: next_permutation returns false once it wraps round to the sorted order,
    // so any other start would leave orders out.
    int order[] = { 0, 1, 2 };
    do {
        // The bound is inclusive, because position 3 puts the unknown member after the last known
        // one.
        for (std::size_t unknown_at = 0; unknown_at <= 3; ++unknown_at) {
            std::vector<std::string> parts;
            for (int i : order)
                parts.push_back(members[i]);
            parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(unknown_at), R"("W": 4)");
            std::string text = "{" + fmt::format("{}", fmt::join(parts, ", ")) + "}";
            SCOPED_TRACE(text);
            auto document = json::parse(text);
            auto v3 = v3_record.read(document->root());
            ASSERT_TRUE(v3.has_value()) << v3.error().to_string();
            EXPECT_EQ(fmt::format("{} {} {}", v3->x, v3->y, v3->z), "1 2 3");
        }
    } while (std::next_permutation(std::begin(order), std::end(order)));

    // An empty string stands for success, so a read that wrongly succeeds can't match any of the
    // error texts below.
    auto read = [](const auto& record, std::string_view text) {
        auto document = json::parse(text, { .duplicates = json::DuplicateNames::allow });
        auto read = record.read(document->root());
        return read ? std::string() : read.error().to_string();
    };
    // The repeat comes straight after the first Y, when the next row in line is Z; the search has
    // to look back and find that Y was already filled.
    EXPECT_EQ(read(v3_record, R"({"X": 1, "Y": 2, "Y": 3, "Z": 4})"), "duplicate field `Y`");
    EXPECT_EQ(read(v3_record, R"({"X": 1, "Y": 2, "X": 3, "Z": 4})"), "duplicate field `X`");
    // The first member matches the second row. That must not make the first row count as passed,
    // so X is still reported missing.
    EXPECT_EQ(read(v3_record, R"({"Y": 2, "Z": 4})"), "missing field `X`");

    // After "a" fills the second row, the next in line is the third, whose alias is "b". Taking it
    // would put the text in the wrong member; the first row has to win, and the third stays empty.
    auto document = json::parse(R"({"a": "second", "b": "first"})");
    auto pick = pick_record.read(document->root());
    ASSERT_TRUE(pick.has_value()) << pick.error().to_string();
    EXPECT_EQ(fmt::format("{}/{}/{}", pick->first, pick->second, pick->third), "first/second/");
}

struct Tag {
    std::string name;
};

constexpr json::Record tag_record { "Tag", { json::required<&Tag::name, json::read_text>("name") },
    { .array_form = json::ArrayForm::accepted } };

// With a single row the message says "1 element", without the plural ending used for Notice and
// its 6 elements. The member is required, so an empty array is too short.
TEST(JsonRecord, ArrayFormOfOneMemberNamesOneElement)
{
    auto document = json::parse(R"([])");
    auto tag = tag_record.read(document->root());
    ASSERT_FALSE(tag.has_value());
    EXPECT_EQ(tag.error().to_string(), "invalid length 0, expected struct Tag with 1 element");
}

} // namespace
