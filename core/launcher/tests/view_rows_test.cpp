/*
 * Checks the functions that turn domain data into display rows: currencies, team members, and a
 * ticket's messages and attachments, plus the size text and link splitting the ticket rows show.
 * Most tests walk a table of cases, build the input anew for each one and compare whole rows, so a
 * change to any compared field shows up. The row builders append to a vector the caller passes in
 * and leave earlier rows in place. Where wording or dates depend on the language, a localizer is
 * made for each case from a language code and a format locale.
 */
#include "core/profile/currency.h"
#include "core/team/member_rows.h"
#include "core/support/tickets/body_segments.h"
#include "core/support/tickets/rows.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The code is matched exactly: "EUR" selects its row, while "eur" or no current currency selects
// none. A code without a known symbol, such as CHF, is its own label.
TEST(CurrencyRows, EveryCodeInOrderWithItsLabelAndOnlyTheCurrentOneSelected)
{
    struct Case {
        const char* name;
        std::optional<std::string> current;
        std::vector<profile::CurrencyRow> rows;
    };
    const std::vector<std::string> codes{"PLN", "EUR", "CHF"};
    const Case cases[] = {
        {"NoCurrent", std::nullopt, {{"PLN", "PLN (z\u0142)", false}, {"EUR", "EUR (\u20ac)", false}, {"CHF", "CHF", false}}},
        {"Euro", "EUR", {{"PLN", "PLN (z\u0142)", false}, {"EUR", "EUR (\u20ac)", true}, {"CHF", "CHF", false}}},
        {"CaseCounts", "eur", {{"PLN", "PLN (z\u0142)", false}, {"EUR", "EUR (\u20ac)", false}, {"CHF", "CHF", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row put in beforehand shows that the call appends: one old row plus three codes
        // makes four, and the comparison starts at the second.
        std::vector<profile::CurrencyRow> rows{{"USD", "kept", false}};
        profile::currency_rows(codes, c.current, rows);
        ASSERT_EQ(rows.size(), 4u) << "the rows are appended";
        EXPECT_EQ(std::vector<profile::CurrencyRow>(rows.begin() + 1, rows.end()), c.rows);
    }
    // Labels do not depend on the list of offered codes, so UAH and SEK get their symbols too, and
    // an empty code gives an empty label.
    EXPECT_EQ(profile::currency_label("UAH"), "UAH (\u20b4)");
    EXPECT_EQ(profile::currency_label("SEK"), "SEK (kr)");
    EXPECT_EQ(profile::currency_label(""), "");
}

// Only the last byte differs between these ids, so two ids are equal exactly when their numbers
// are.
base::Uuid uuid(std::uint8_t last)
{
    base::Uuid::Bytes bytes{};
    bytes[15] = last;
    return base::Uuid(bytes);
}

// The result is unwrapped without a check, so the text must be valid RFC 3339.
base::Timestamp at(std::string_view text)
{
    return base::parse_rfc3339(text).value();
}

// The avatar address is built from the id, so person 2 gets 2.png, which the expected rows below
// rely on. Everyone shares one joining time, at noon UTC.
contract::TeamPerson person(std::uint8_t id, std::string name, contract::TeamRole role, bool owner = false)
{
    return {uuid(id), std::move(name), "https://cdn.example/" + std::to_string(id) + ".png", role, owner,
            at("2025-03-04T12:00:00Z")};
}

// The language code picks the role words and the format locale the date's form: the same day reads
// 3/4/25 for en-US and 4.03.2025 for pl-PL. Of the two flags in each expected row, the first marks
// the owner and the second the viewer.
TEST(TeamMemberRows, LabelsDatesAndTheViewersOwnRowPerLanguage)
{
    struct Case {
        const char* code;
        const char* format_locale;
        std::vector<team::TeamMemberRow> rows;
    };
    const std::optional<std::string> avatar1 = "https://cdn.example/1.png";
    const std::optional<std::string> avatar2 = "https://cdn.example/2.png";
    const std::optional<std::string> avatar3 = "https://cdn.example/3.png";
    const Case cases[] = {
        {"en", "en-US",
         {{"Ola", avatar1, "Coach", "3/4/25", true, false, uuid(1)},
          {"Ola", avatar2, "Player", "3/4/25", false, true, uuid(2)},
          {"Ben", avatar3, "Player", "3/4/25", false, false, uuid(3)}}},
        {"pl", "pl-PL",
         {{"Ola", avatar1, "Trener", "4.03.2025", true, false, uuid(1)},
          {"Ola", avatar2, "Gracz", "4.03.2025", false, true, uuid(2)},
          {"Ben", avatar3, "Gracz", "4.03.2025", false, false, uuid(3)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto localizer = test::localizer_of(c.code, c.format_locale);
        // The viewer shares a display name with the coach: only the id tells them apart. A role word the launcher
        // does not know reads as unknown and shows as a player.
        std::vector<contract::TeamPerson> members = {person(1, "Ola", contract::TeamRole::coach, true),
                                                     person(2, "Ola", contract::TeamRole::player),
                                                     person(3, "Ben", contract::TeamRole::unknown)};
        std::vector<team::TeamMemberRow> rows;
        team::member_rows(std::move(members), *localizer, uuid(2), rows);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(TeamMemberRows, RowsAreAppendedAndAnEmptyListAddsNone)
{
    auto localizer = test::localizer_of("en", "en-US");
    std::vector<team::TeamMemberRow> rows(1);
    team::member_rows({}, *localizer, uuid(1), rows);
    EXPECT_EQ(rows.size(), 1u);
    // The viewer's id, 9, belongs to nobody in the list, so the new row must not be marked as the
    // viewer's.
    team::member_rows({person(1, "A", contract::TeamRole::player)}, *localizer, uuid(9), rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].display_name, "A");
    EXPECT_FALSE(rows[1].is_you);
}

// The date shown comes from the first of a message's two times: the staff message's second one, on
// the 6th, appears nowhere in the expected rows. The last field of a row is true for staff.
TEST(TicketRows, MessagesShowAuthorDateAndLinkedBody)
{
    auto localizer = test::localizer_of("de", "de-DE");
    // 23:30 UTC on the 4th is already the 5th in Warsaw.
    std::vector<contract::SupportMessage> messages = {
        {uuid(1), contract::SupportAuthor::player, "It broke", at("2025-03-04T10:00:00Z"), at("2025-03-04T10:00:00Z")},
        {uuid(2), contract::SupportAuthor::staff, "See https://help.example/x.", at("2025-03-04T23:30:00Z"),
         at("2025-03-06T00:00:00Z")},
    };
    std::vector<tickets::TicketMessageRow> rows;
    tickets::message_rows(std::move(messages), *localizer, rows);
    using Kind = tickets::BodySegment::Kind;
    const std::vector<tickets::TicketMessageRow> expected = {
        {"Du", "04.03.25", {{Kind::text, "It broke"}}, false},
        {"Marrowfin-Team", "05.03.25", {{Kind::text, "See "}, {Kind::link, "https://help.example/x"}, {Kind::text, "."}},
         true},
    };
    EXPECT_EQ(rows, expected);
}

// Only the kind's name is translated; the size keeps its decimal point in Polish as well. 1572864
// bytes are 1.5 times 1048576, hence 1.5 MB.
TEST(TicketRows, AttachmentsShowKindAndSize)
{
    struct Case {
        const char* code;
        const char* format_locale;
        std::vector<tickets::TicketAttachmentRow> rows;
    };
    const Case cases[] = {
        {"en", "en-US", {{"Screenshot", "2 KB"}, {"Launcher logs", "1.5 MB"}, {"Diagnostics", "1 KB"}}},
        {"pl", "pl-PL", {{"Zrzut ekranu", "2 KB"}, {"Dzienniki launchera", "1.5 MB"}, {"Diagnostyka", "1 KB"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto localizer = test::localizer_of(c.code, c.format_locale);
        std::vector<contract::SupportAttachmentInfo> attachments = {
            {uuid(1), contract::SupportAttachmentKind::screenshot, 1025},
            {uuid(2), contract::SupportAttachmentKind::logs, 1572864},
            {uuid(3), contract::SupportAttachmentKind::diagnostics, 0},
        };
        std::vector<tickets::TicketAttachmentRow> rows;
        tickets::attachment_rows(std::move(attachments), *localizer, rows);
        EXPECT_EQ(rows, c.rows);
    }
}

// Below 1048576 bytes the size is rounded up to whole kilobytes, with 1 KB as the least, so 1025
// gives 2 KB. From there on it is cut to one decimal, so 10485759 stays at 9.9 MB. The largest
// 64-bit value guards against overflow: multiplying the bytes by ten before dividing would wrap
// around.
TEST(TicketRows, SizesRoundKilobytesUpAndCutMegabytes)
{
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "1 KB"},
        {1, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {1153433, "1.0 MB"}, // just below 1.1 MB
        {1153434, "1.1 MB"},
        {1572864, "1.5 MB"},
        {10485759, "9.9 MB"},
        {10485760, "10.0 MB"},
        {18446744073709551615u, "17592186044415.9 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(tickets::size_text(c.bytes), c.text);
    }
}

TEST(TicketBody, LinksRunUpToWhiteSpaceQuotesAndAngleBrackets)
{
    using Kind = tickets::BodySegment::Kind;
    using Segments = std::vector<tickets::BodySegment>;
    struct Case {
        const char* name;
        std::string body;
        Segments segments;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"plain", "no links here, http://plain.example", {{Kind::text, "no links here, http://plain.example"}}},
        {"only a link", "https://a.example/p?q=1", {{Kind::link, "https://a.example/p?q=1"}}},
        {"links back to back", "https://a\"https://b<x>https://c",
         {{Kind::link, "https://a"}, {Kind::text, "\""}, {Kind::link, "https://b"}, {Kind::text, "<x>"},
          {Kind::link, "https://c"}}},
        {"ends at a line break", "1. https://a.example/\n2. done",
         {{Kind::text, "1. "}, {Kind::link, "https://a.example/"}, {Kind::text, "\n2. done"}}},
        {"ends at a no-break space", "https://a.example/\xC2\xA0ok",
         {{Kind::link, "https://a.example/"}, {Kind::text, "\xC2\xA0ok"}}},
        {"keeps other characters", "https://例え.jp/ä", {{Kind::link, "https://例え.jp/ä"}}},
        {"the bare prefix", "go https:// now", {{Kind::text, "go https:// now"}}},
        {"closing punctuation", "see (https://a.example/x).", {{Kind::text, "see ("}, {Kind::link, "https://a.example/x"},
                                                                {Kind::text, ")."}}},
        {"punctuation inside", "https://a.example/?q=1;b", {{Kind::link, "https://a.example/?q=1;b"}}},
        {"letter case counts", "HTTPS://a.example", {{Kind::text, "HTTPS://a.example"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto segments = tickets::body_segments(c.body);
        EXPECT_EQ(segments, c.segments);
        std::string joined;
        for (const auto& segment : segments)
            joined += segment.text;
        // Joined in order, the segments must give back the body byte for byte, so splitting never
        // drops, repeats or changes text.
        EXPECT_EQ(joined, c.body);
    }
}

} // namespace
