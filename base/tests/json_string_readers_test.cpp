/*
 * Feeds short JSON texts to the string readers for timestamps, UUIDs and calendar dates, and
 * compares the outcome as text. Small helpers turn a reader's result into one string, either the
 * formatted value or the error's message, so a single comparison covers success and failure alike.
 * The last test puts the UUID and text readers in a record table and checks them through objects
 * and arrays.
 */
#include "base/json/string_readers.h"

#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace json = base::json;

// The parse result is used unchecked, so the text must be valid JSON even where the reader is
// expected to fail. The document lives until the reader returns its own string, so nothing refers
// to it afterwards.
std::string read(std::string_view text, const std::function<std::string(const json::RawValue&)>& reader)
{
    auto document = json::parse(text);
    return reader(document->root());
}

std::string timestamp(const json::RawValue& value)
{
    auto time = json::read_timestamp(value);
    return time ? base::format_rfc3339(*time) : time.error().to_string();
}

std::string uuid(const json::RawValue& value)
{
    auto id = json::read_uuid(value);
    return id ? id->to_string() : id.error().to_string();
}

std::string date(const json::RawValue& value)
{
    auto day = json::read_calendar_date(value);
    if (!day)
        return day.error().to_string();
    // A four-digit year takes ten characters and the closing zero, which fits.
    char text[16];
    auto ymd = day->ymd();
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
}

TEST(JsonStringReaders, TimestampsAreHeldInUtc)
{
    // 12:00 at two hours ahead of UTC is 10:00 UTC; the offset itself is not kept.
    EXPECT_EQ(read(R"("2024-03-07T12:00:00+02:00")", timestamp), "2024-03-07T10:00:00Z");
    EXPECT_EQ(read(R"("2024-03-07T12:00:00.250Z")", timestamp), "2024-03-07T12:00:00.250Z");
    // Comparing with the parser's own error holds the reader to passing that message on unchanged,
    // without fixing its wording here.
    EXPECT_EQ(read(R"("2024-03-07T12:00:00+24:00")", timestamp),
        base::parse_rfc3339("2024-03-07T12:00:00+24:00").error().to_string());
    EXPECT_EQ(read(R"("yesterday")", timestamp), base::parse_rfc3339("yesterday").error().to_string());
    // A number is not taken as seconds since an epoch: a value that is no string fails by its
    // type, before any date parsing.
    EXPECT_EQ(read("1709805600", timestamp),
        "invalid type: integer `1709805600`, expected an RFC 3339 formatted date and time string");
    EXPECT_EQ(read("null", timestamp), "invalid type: unit value, expected an RFC 3339 formatted date and time string");
}

TEST(JsonStringReaders, UuidsInEveryTextForm)
{
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Hyphenated, bare upper-case digits, braced, and with an upper-case URN prefix: the four are
    // printed back in the one lower-case hyphenated form.
    for (const char* text : { R"("0f8fad5b-d9cb-469f-a165-70867728950e")", R"("0F8FAD5BD9CB469FA16570867728950E")",
             R"("{0f8fad5b-d9cb-469f-a165-70867728950e}")", R"("URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e")" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(read(text, uuid), canonical);
    }
    EXPECT_EQ(read(R"("")", uuid), base::Uuid::parse("").error().to_string());
    EXPECT_EQ(read("5", uuid), "invalid type: integer `5`, expected a UUID string");
}

TEST(JsonStringReaders, CalendarDates)
{
    // One-digit months and days are accepted; the zeros come from the helper's format.
    EXPECT_EQ(read(R"("2024-3-7")", date), "2024-03-07");
    EXPECT_EQ(read(R"("2024-02-29")", date), "2024-02-29");
    // 2023 is no leap year, so a well-formed but impossible date gets the same kind of error as a
    // malformed one.
    EXPECT_EQ(read(R"("2023-02-29")", date), R"(invalid value: string "2023-02-29", expected a formatted date string)");
    EXPECT_EQ(read(R"("07.03.2024")", date), R"(invalid value: string "07.03.2024", expected a formatted date string)");
    EXPECT_EQ(read("5", date), "invalid type: integer `5`, expected a formatted date string");
}

struct TeamRef {
    base::Uuid id;
    std::optional<std::string> name;
};

// The order of the fields matters: in array form the id is element 0 and the name element 1.
constexpr json::Record team_ref_record { "TeamRef",
    {
        json::required<&TeamRef::id, json::read_uuid>("id"),
        json::optional<&TeamRef::name, json::read_text>("name"),
    },
    { .array_form = json::ArrayForm::accepted } };

TEST(JsonStringReaders, ServeRecordTables)
{
    auto show = [](std::string_view text) -> std::string {
        auto document = json::parse(text);
        auto team = team_ref_record.read(document->root());
        return team ? team->id.to_string() + " " + team->name.value_or("-") : team.error().to_string();
    };
    EXPECT_EQ(show(R"({"name": "Team", "id": "0F8FAD5BD9CB469FA16570867728950E"})"),
        "0f8fad5b-d9cb-469f-a165-70867728950e Team");
    // Null in the optional name's place leaves it empty, shown as "-". Leaving the element out, as
    // in the next check, is a length error: the array form needs both places filled.
    EXPECT_EQ(show(R"(["0f8fad5b-d9cb-469f-a165-70867728950e", null])"), "0f8fad5b-d9cb-469f-a165-70867728950e -");
    EXPECT_EQ(show(R"(["0f8fad5b-d9cb-469f-a165-70867728950e"])"),
        "invalid length 1, expected struct TeamRef with 2 elements");
    // The record puts the member's name before the reader's message, so the error tells where it
    // arose.
    EXPECT_EQ(show(R"({"id": "x"})"), "id: " + base::Uuid::parse("x").error().to_string());
}

} // namespace
