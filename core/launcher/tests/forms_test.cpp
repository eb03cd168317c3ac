/*
 * Hands hand-made requests straight to the form and query readers and checks either the record
 * that comes out or the refusal's exact status and text. `form` builds the POST requests, and
 * `refusal` boils a read down to a status and a text that tables of cases can compare. The
 * expected messages are written out literally, so a changed wording in a reader fails here. The
 * tests share no state and can run in any order.
 */
#include "core/game_setup/forms.h"
#include "core/matches/forms.h"
#include "core/overlay/forms.h"
#include "core/profile/forms.h"
#include "core/showcase/forms.h"
#include "core/sign_in/forms.h"
#include "core/support/forms.h"
#include "core/team/forms.h"
#include "core/training/forms.h"
#include "web/forms/extract.h"

#include <gtest/gtest.h>

namespace {

using namespace web::forms;

// The body is set as given, so callers write it percent-encoded. An empty `content_type` leaves
// the header out altogether instead of sending an empty one.
web::Request form(std::string body, std::string content_type = "application/x-www-form-urlencoded")
{
    web::Request request(web::Method::Post, "/x");
    if (!content_type.empty())
        request.headers().set("content-type", content_type);
    request.set_body(std::move(body));
    return request;
}

// The refusal text of a record that cannot be read, or "" when it reads.
template <typename Record>
std::pair<unsigned, std::string> refusal(const web::Request& request, bool query = false)
{
    // Only the chosen reader runs. Both have to give a common result type for this to compile.
    auto read = query ? read_query<Record>(request) : read_form<Record>(request);
    // Status 0 stands for success, so a row that expects a refusal fails when its body reads after
    // all.
    if (read)
        return {0, ""};
    // The text is copied because `read`, which holds the body behind the view, ends with this
    // function.
    return {read.error().status, std::string(read.error().body.view())};
}

TEST(Forms, MalformedInputIsRefusedWithItsStatusAndText)
{
    struct Case {
        const char* name;
        // Filled while the table is being built, so every read has already run before the loop
        // below compares the first row.
        std::pair<unsigned, std::string> got;
        unsigned status;
        std::string text;
    };
    web::Request too_large(web::Method::Post, "/x");
    too_large.headers().set("content-type", "application/x-www-form-urlencoded");
    // A failed read of the body is planted in the request, as no body text given to `form` could
    // produce one.
    too_large.set_body_error(web::BodyTooLarge{});
    web::Request broken(web::Method::Post, "/x");
    broken.headers().set("content-type", "application/x-www-form-urlencoded");
    broken.set_body_error(web::BodyReadFailed{"bad chunk"});

    const std::string deserialize = "Failed to deserialize form body: ";
    // The status tells where reading stopped: 415 at the content type, 413 or 400 at the body
    // itself, 422 at the record. The last row has a duplicate in the query string, which is 400
    // instead. `back` and `next` fill the same member, so giving both counts as a duplicate of
    // `next`. The large numbers lie one past their limits: 18446744073709551616 is 2^64,
    // 2147483648 is 2^31.
    const std::vector<Case> cases = {
        {"no content type", refusal<NextForm>(form("next=%2F", "")), 415,
         "Form requests must have `Content-Type: application/x-www-form-urlencoded`"},
        {"other content type", refusal<NextForm>(form("next=%2F", "text/plain")), 415,
         "Form requests must have `Content-Type: application/x-www-form-urlencoded`"},
        {"too large", refusal<NextForm>(too_large), 413, "Failed to buffer the request body: length limit exceeded"},
        {"unreadable", refusal<NextForm>(broken), 400, "Failed to buffer the request body: bad chunk"},
        {"duplicate next", refusal<NextForm>(form("next=%2Fa&next=%2Fb")), 422, deserialize + "duplicate field `next`"},
        {"back and next", refusal<LocaleForm>(form("back=%2Fa&locale=en&next=%2Fb")), 422,
         deserialize + "duplicate field `next`"},
        {"missing render", refusal<ShowcaseForm>(form("")), 422, deserialize + "missing field `render`"},
        {"locale twice", refusal<LocaleForm>(form("locale=en&locale=de")), 422, deserialize + "duplicate field `locale`"},
        {"empty index", refusal<RemoveItemForm>(form("index=")), 422,
         deserialize + "index: cannot parse integer from empty string"},
        {"negative index", refusal<RemoveItemForm>(form("index=-1")), 422,
         deserialize + "index: invalid digit found in string"},
        {"lone plus", refusal<RemoveItemForm>(form("index=%2B")), 422, deserialize + "index: invalid digit found in string"},
        {"huge index", refusal<RemoveItemForm>(form("index=18446744073709551616")), 422,
         deserialize + "index: number too large to fit in target type"},
        {"revision too large", refusal<RevisionForm>(form("revision=2147483648")), 422,
         deserialize + "revision: number too large to fit in target type"},
        {"revision too small", refusal<RevisionForm>(form("revision=-2147483649")), 422,
         deserialize + "revision: number too small to fit in target type"},
        {"letters in a number", refusal<MoveItemForm>(form("from=1&to=2x")), 422,
         deserialize + "to: invalid digit found in string"},
        {"duplicate query", refusal<NextForm>(web::Request(web::Method::Get, "/s?next=%2Fa&next=%2Fb"), true), 400,
         "Failed to deserialize query string: duplicate field `next`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.first, c.status);
        EXPECT_EQ(c.got.second, c.text);
    }
}

TEST(Forms, WellFormedInputFillsTheRecord)
{
    // An absent key and an empty value stay apart: the first leaves `next` without a value, the
    // second gives it empty text.
    EXPECT_EQ(read_form<NextForm>(form(""))->next, std::nullopt);
    EXPECT_EQ(read_form<NextForm>(form("next="))->next, "");
    // Unknown keys are skipped and keys are case-sensitive: `Next` neither overwrites `next` nor
    // counts as its duplicate.
    EXPECT_EQ(read_form<NextForm>(form("next=%2Fdashboard%2Fsets&other=1&Next=%2Fx"))->next, "/dashboard/sets");
    EXPECT_EQ(read_form<NextForm>(form("%6Eext=%2Fa"))->next, "/a"); // keys are decoded before they are compared
    // The content type matches in any letter case and with parameters behind it. In the value, "+"
    // is a space and %2B a plus.
    EXPECT_EQ(read_form<NextForm>(form("next=a+b%2Bc", "Application/X-WWW-Form-Urlencoded; charset=UTF-8"))->next,
              "a b+c");
    EXPECT_EQ(read_form<LocaleForm>(form("back=%2Fa&locale=de"))->next, "/a");
    // An absent language is empty text, which the switch takes as no language it offers.
    EXPECT_EQ(read_form<LocaleForm>(form("next=%2F"))->locale, "");
    // Present but empty is enough for `render`, which is refused only when its key is missing;
    // `autostart` may be missing too.
    EXPECT_EQ(read_form<ShowcaseForm>(form("render="))->render, "");
    EXPECT_EQ(read_form<AutostartForm>(form(""))->autostart, "");

    // %2B3 decodes to "+3": a leading plus is accepted even by the unsigned index.
    auto remove = read_form<RemoveItemForm>(form("index=%2B3&revision=-7"));
    ASSERT_TRUE(remove.has_value());
    EXPECT_EQ(remove->index, 3u);
    EXPECT_EQ(remove->revision, -7);
    // A missing index reads as 0, whereas "index=" is refused.
    EXPECT_EQ(read_form<RemoveItemForm>(form(""))->index, 0u);
    EXPECT_EQ(read_form<RevisionForm>(form("revision=-2147483648"))->revision, -2147483648);
    EXPECT_EQ(read_form<RemoveItemForm>(form("index=18446744073709551615"))->index, 18446744073709551615u);

    auto settings = read_form<SetSettingsForm>(form("name=N&random_order=&repeat=2&revision=4"));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->random_order, "");
    EXPECT_EQ(settings->endless, std::nullopt);
    EXPECT_EQ(settings->revision, 4);

    EXPECT_EQ(read_query<NextForm>(web::Request(web::Method::Get, "/dashboard/game/status"))->next, std::nullopt);
    EXPECT_EQ(read_query<OfflineQuery>(web::Request(web::Method::Get, "/offline?back=%2Fdashboard"))->back,
              "/dashboard");
}

TEST(Forms, IntegersAreScannedFromTheLeftAndTheFirstFaultDecides)
{
    struct Case {
        const char* body;
        std::string text; // the refusal, or "" when the body reads
        // Compared only in rows whose `text` is empty; the refusal rows leave it at 0.
        std::int32_t revision = 0;
    };
    const std::string prefix = "Failed to deserialize form body: revision: ";
    // The order of faults decides the message. In 99999999999x the tenth digit already passes
    // 2147483647, so the x is never reached; in 9x99999999999 the x comes second, before anything
    // can overflow.
    const Case cases[] = {
        {"revision=-3", "", -3},
        {"revision=%2B7", "", 7},
        {"revision=007", "", 7},
        {"revision=2147483647", "", 2147483647},
        {"revision=99999999999x", prefix + "number too large to fit in target type"},
        {"revision=9x99999999999", prefix + "invalid digit found in string"},
        {"revision=-99999999999x", prefix + "number too small to fit in target type"},
        {"revision=", prefix + "cannot parse integer from empty string"},
        {"revision=%2B", prefix + "invalid digit found in string"},
        {"revision=-", prefix + "invalid digit found in string"},
        {"revision=+1", prefix + "invalid digit found in string"}, // "+" is a space in a form
        {"revision=1.0", prefix + "invalid digit found in string"},
        {"revision=--1", prefix + "invalid digit found in string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto read = read_form<RevisionForm>(form(c.body));
        if (c.text.empty()) {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->revision, c.revision);
        } else {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error().status, 422u);
            EXPECT_EQ(read.error().body.view(), c.text);
        }
    }
    EXPECT_EQ(refusal<MoveItemForm>(form("from=18446744073709551616")).second,
              "Failed to deserialize form body: from: number too large to fit in target type");
    // The unsigned members take no minus sign at all, not even before a zero.
    EXPECT_EQ(refusal<MoveItemForm>(form("to=-0")).second,
              "Failed to deserialize form body: to: invalid digit found in string");
}

TEST(Forms, TextMembersTakeAnyValueAndRecordsReadAlikeFromBodyAndQuery)
{
    // `port` is text in this record, so "abc" reads here; a numeric member would refuse it with
    // 422.
    auto remote = read_form<RemoteServerForm>(form("port=abc&host=&public_ack"));
    ASSERT_TRUE(remote.has_value());
    EXPECT_EQ(remote->port, "abc");
    EXPECT_EQ(remote->public_ack, ""); // a key without "=" is present and empty
    EXPECT_EQ(read_form<MatchSettingsForm>(form("budget_gb="))->budget_gb, "");
    EXPECT_EQ(read_form<SetSettingsForm>(form("repeat=lots"))->repeat, "lots");
    EXPECT_EQ(read_form<CurrencyForm>(form("currency=EUR&Currency=PLN"))->currency, "EUR");
    EXPECT_EQ(read_form<CurrencyForm>(form(""))->currency, "");
    // The byte FF is not valid UTF-8 and is replaced by U+FFFD, whose three bytes are EF BF BD,
    // instead of the form being refused.
    EXPECT_EQ(read_form<NextForm>(form("next=%2Fa%FF"))->next, "/a\xEF\xBF\xBD");

    // The encoded "?" and "=" belong to the value, which decodes to /dashboard?a=1 from the query
    // and the body alike.
    web::Request get(web::Method::Get, "/update?next=%2Fdashboard%3Fa%3D1");
    EXPECT_EQ(read_query<NextForm>(get)->next, read_form<NextForm>(form("next=%2Fdashboard%3Fa%3D1"))->next);
    EXPECT_EQ(refusal<NextForm>(web::Request(web::Method::Get, "/update?next&next"), true).first, 400u);
    EXPECT_EQ(refusal<NextForm>(form("next&next")).first, 422u);
}

TEST(Forms, ViewQueryAndPairsNeverRefuse)
{
    // This reader has no refusal to give: an absent query, an empty view and a repeated view all
    // come back as no value, and a repeat does not fall back to its first or last value.
    EXPECT_EQ(read_view_query(std::nullopt), std::nullopt);
    EXPECT_EQ(read_view_query("view=radar&x=1"), "radar");
    EXPECT_EQ(read_view_query("view="), std::nullopt);
    EXPECT_EQ(read_view_query("view=a&view=b"), std::nullopt);

    // The pairs are read without a content type and keep their order and their duplicates, so both
    // `kind` entries come back.
    web::Request ticket = form("kind=a&body=text&kind=b", "");
    EXPECT_EQ(read_form_pairs(ticket), (Pairs{{"kind", "a"}, {"body", "text"}, {"kind", "b"}}));
    web::Request broken(web::Method::Post, "/dashboard/tickets");
    // A body that could not be read gives an empty list, where the record readers would answer
    // 413.
    broken.set_body_error(web::BodyTooLarge{});
    EXPECT_TRUE(read_form_pairs(broken).empty());
}

} // namespace
