// Every text the service sends has a length the launcher keeps and a page shows: a stand-in whose every answer has
// every free text member at megabytes (each answer within the answer limit) serves every page that shows them, and
// each page stays small, the launcher's peak with it.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "base/tests/temp_folder.h"
#include "base/uuid.h"
#include "test-support/long_texts.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A page of the launcher, a few hundred KB at most, whatever the service's texts hold.
constexpr std::size_t most_page_bytes = 400 * 1024;

// The page as the window shows it: a hidden field's value is sent back, never drawn, and keeps the id it names as
// it came (a character left out there would name another thing), so it is left out of what is looked at.
std::string shown_part(std::string page)
{
    const std::string hidden = "<input type=\"hidden\"";
    for (std::size_t at = page.find(hidden); at != std::string::npos; at = page.find(hidden, at + 1)) {
        const std::size_t end = page.find('>', at);
        const std::size_t value = page.find(" value=\"", at);
        if (value == std::string::npos || value > end)
            continue;
        const std::size_t from = value + 8;
        page.erase(from, page.find('"', from) - from);
    }
    return page;
}

TEST(OutsideTexts, EveryPageOfLongServiceTextsStaysSmall)
{
    WEIGHS_MEMORY();
    base::testing::TempFolder temp("long-texts");
    const fs::path fixtures = temp.path() / "fixtures";
    test_support::long_texts::write_long_fixtures(DEVAPI_FIXTURES_DIR, fixtures);

    test::PageServerOptions options{nullptr, test::put_off_setup()};
    options.fixtures = fixtures;
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    test_support::HeapTaken taken;
    const std::vector<std::string> pages = {
        "/dashboard",
        "/dashboard/arenas",
        "/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f",
        "/dashboard/sets",
        "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d",
        "/dashboard/my-sets/4d5e6f7a-8b9c-4dae-bfc0-3b4c5d6e7f80",
        "/dashboard/community",
        "/dashboard/zeduvas",
        "/dashboard/community/zeduvas",
        "/dashboard/search?q=W",
        "/dashboard/team",
        "/dashboard/team/sets",
        "/dashboard/team/zeduvas",
        "/dashboard/academy",
        "/dashboard/academy/aim-fundamentals",
        "/dashboard/academy/aim-fundamentals/peeking",
        "/dashboard/guide",
        "/dashboard/guide/getting-started",
        "/dashboard/support",
        "/dashboard/support/faq",
        "/dashboard/tickets",
        "/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a",
        "/dashboard/profile",
        "/dashboard/connections",
        "/dashboard/creator",
        "/dashboard/matches",
        "/dashboard/game",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        test::Connection connection(server.port());
        test::Reply reply = connection.send(test::request("GET", page, server.page_headers(), ""));
        EXPECT_EQ(reply.status, 200u);
        EXPECT_LT(reply.body.size(), most_page_bytes);
        const std::string shown = shown_part(reply.body);
        for (std::string_view mark : {"\x1b", "\x07", "\x08", "\xc2\x9b", "\u202e", "\u2066"})
            EXPECT_EQ(shown.find(mark), std::string::npos) << "a page shows an outside text's " << mark.size()
                                                           << "-byte control";
        EXPECT_EQ(shown.find('\0'), std::string::npos);
        // The page does show the service's texts: cut, and ending in an ellipsis.
        EXPECT_NE(reply.body.find("W\u2026"), std::string::npos);
        RecordProperty(page, std::to_string(reply.body.size()));
        if (reply.body.size() < most_page_bytes)
            for (const std::string& fault : html_test::markup_faults(reply.body))
                ADD_FAILURE() << fault;
    }
    // An application the administrator refused, with a reason as long as the others.
    test::PageClient client(server);
    ASSERT_EQ(client.post("/dashboard/creator/apply", "code=NOVA10&message=hi").status, 303u);
    {
        test::Connection control(server.api().port());
        const std::string reason = R"({"reason":")" + std::string(50'000, 'W') + R"("})";
        ASSERT_EQ(control.send(test::request("POST", "/_control/creator/reject",
                                             {"Host: 127.0.0.1", "Content-Type: application/json"}, reason))
                      .status,
                  200u);
    }
    // A page that shows a long text in full (a description, an arena's brief, a page's summary, a notice's reason, a
    // ticket's title on its own page, a course's outcomes, a picture's or a video's caption, a creator decision's
    // reason) says right after it how much of it is left out, as a message's body does: the
    // first cut text after the element that shows it is followed by the note, with a count of the many characters
    // the fixture's text runs on past its limit.
    struct ShownInFull {
        const char* page;
        const char* element; // where the text is shown
        const char* within = ""; // where on the page that element is looked for from
    };
    const std::vector<ShownInFull> shown_in_full = {
        {"/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f", "<p class=\"page-lead\">"},
        {"/dashboard/sets", "<p class=\"text-sm leading-6 text-fg-muted\">", "<article class=\"set-card\""},
        {"/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "<p class=\"page-lead\">"},
        {"/dashboard/guide/getting-started", "<p class=\"page-lead\">"},
        {"/dashboard/guide/getting-started", "<figcaption>"},
        {"/dashboard/academy/aim-fundamentals", "<li>", "aria-labelledby=\"outcomes-heading\""},
        {"/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a", "<h1 class=\"page-title"},
        {"/dashboard", "<p class=\"text-fg\">"},
        {"/dashboard/creator", "<div class=\"flash flash-error\" role=\"status\">"},
    };
    const std::regex note("^W\u2026</[a-z0-9]+>\\s*<p[^>]*>and ([0-9][0-9,]*) more characters</p>");
    for (const ShownInFull& c : shown_in_full) {
        SCOPED_TRACE(c.page);
        test::Connection connection(server.port());
        test::Reply reply = connection.send(test::request("GET", c.page, server.page_headers(), ""));
        ASSERT_EQ(reply.status, 200u);
        const std::size_t element = reply.body.find(c.element, reply.body.find(c.within));
        const std::size_t cut = reply.body.find("W\u2026", element);
        if (element == std::string::npos || cut == std::string::npos) {
            ADD_FAILURE() << "the page shows no cut text in " << c.element;
            continue;
        }
        const std::string after = reply.body.substr(cut, 400);
        std::smatch found;
        if (!std::regex_search(after, found, note)) {
            ADD_FAILURE() << "no note after the cut text: " << after.substr(0, 200);
            continue;
        }
        std::string digits = found[1].str();
        std::erase(digits, ',');
        EXPECT_GT(std::stoull(digits), 1'000u) << found[0].str();
    }

    // The answers are megabytes each, read one page at a time; what the launcher keeps of them is what the pages
    // show.
    EXPECT_LT(taken.kib(), 256 * 1024);
    RecordProperty("taken_kib", std::to_string(taken.kib()));
}

// The stand-in's answer file with `edit` made to its rows (each row an object), as JSON text.
std::string edited_fixture(const fs::path& file, std::size_t rows, const std::function<void(base::json::Object&)>& edit)
{
    std::ifstream in(fs::path(DEVAPI_FIXTURES_DIR) / file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto document = base::json::parse(text).value();
    base::json::Value value = base::json::read_json_value(document.root()).value();
    if (auto* object = value.get_if<base::json::Object>()) {
        edit(*object);
        return base::json::to_text(value).value();
    }
    base::json::Array& items = *value.get_if<base::json::Array>();
    base::json::Array grown;
    for (std::size_t row = 0; row < rows; ++row) {
        base::json::Value copy = items[row % items.size()];
        edit(*copy.get_if<base::json::Object>());
        grown.push_back(std::move(copy));
    }
    return base::json::to_text(base::json::Value(std::move(grown))).value();
}

// The answers of the pages that made the window hang, each near the answer limit: a ticket of a 60,000,000-letter
// title, 500 tickets of 120,000-letter titles, a page of arenas and one of sets with names and descriptions of
// 1,000,000 letters. Each page is what its rows take, whatever its answer held.
TEST(OutsideTexts, ThePagesOfTheLongestAnswersStaySmall)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* page;
        const char* path;
        std::string body;
    };
    const std::string ticket = "8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a";
    auto letters = [](std::size_t count) { return base::json::Value(std::string(count, 'W')); };
    const std::vector<Case> cases = {
        {"/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a", "v1/me/support/tickets/{ticket}",
         edited_fixture("support/tickets/" + ticket + ".json", 0,
                        [&](base::json::Object& row) {
                            row.insert_or_assign("title", letters(60'000'000));
                            row.insert_or_assign("fixed_in", letters(1'000'000));
                        })},
        {"/dashboard/tickets", "v1/me/support/tickets",
         R"({"unread_count":0,"tickets":)" + [&] {
                 std::string rows = "[";
                 for (int i = 0; i < 500; ++i)
                     rows += std::string(i == 0 ? "" : ",") + R"({"id":")" + ticket + R"(","kind":"bug","title":")" +
                             std::string(120'000, 'W') + R"(","status":"open","fixed_in":null,"has_unread":false,)"
                             R"("created_at":"2025-03-01T16:20:00Z","updated_at":"2025-03-03T09:12:00Z"})";
                 return rows + "]}";
             }()},
        {"/dashboard/arenas", "v1/arenas",
         R"({"page":1,"per_page":24,"total":24,"items":)" +
             edited_fixture("training/arenas.json", 24,
                            [&](base::json::Object& row) {
                                row.insert_or_assign("name", letters(1'000'000));
                                row.insert_or_assign("brief", letters(1'000'000));
                            }) +
             "}"},
        {"/dashboard/sets", "v1/sets",
         R"({"page":1,"per_page":24,"total":24,"items":)" +
             edited_fixture("training/sets.json", 24,
                            [&](base::json::Object& row) {
                                row.insert_or_assign("name", letters(1'000'000));
                                row.insert_or_assign("description", letters(1'000'000));
                            }) +
             "}"},
    };
    test::PageServer server({nullptr, test::put_off_setup()});
    state::set_locale(server.state(), "en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_LT(c.body.size(), std::size_t{64} << 20);
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::malformed_body;
        rule.method = "GET";
        rule.path = c.path;
        rule.body = c.body;
        server.api().clear_failures();
        server.api().inject_failure(rule).value();
        test_support::HeapTaken taken;
        test::Connection connection(server.port());
        test::Reply reply = connection.send(test::request("GET", c.page, server.page_headers(), ""));
        ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
        EXPECT_LT(reply.body.size(), most_page_bytes);
        EXPECT_NE(reply.body.find("W\u2026"), std::string::npos);
        RecordProperty(std::string(c.page) + " bytes", std::to_string(reply.body.size()));
        RecordProperty(std::string(c.page) + " heap_kib", std::to_string(taken.kib()));
    }
}

} // namespace
