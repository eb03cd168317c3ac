// The markup a page gives a text of a right-to-left script to lay it out by its own letters (a <bdi>, dir="auto")
// stands where markup may stand: a stand-in whose every free text is led by Arabic or by a Latin word, in turns,
// serves every page that shows them, and no attribute, title or field holds a <bdi>, every <bdi> is closed, and
// each page keeps to the markup rules.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/right_to_left_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The quoted attribute values of the page that hold a "<": the engine's own markup written inside one, where it
// would show as text (a value's own "<" is a reference).
std::vector<std::string> markup_in_attributes(const std::string& page)
{
    std::vector<std::string> found;
    enum class State { text, tag, quoted } state = State::text;
    char quote = '"';
    std::size_t tag = 0;
    for (std::size_t at = 0; at < page.size(); ++at) {
        const char c = page[at];
        if (state == State::text && c == '<') {
            state = State::tag;
            tag = at;
        } else if (state == State::tag && (c == '"' || c == '\'')) {
            state = State::quoted;
            quote = c;
        } else if (state == State::tag && c == '>') {
            state = State::text;
        } else if (state == State::quoted && c == quote) {
            state = State::tag;
        } else if (state == State::quoted && c == '<') {
            found.push_back(page.substr(tag, 120));
            state = State::tag;
        }
    }
    return found;
}

// The texts of the elements that hold no markup (a title, a field, a choice) that hold a <bdi>.
std::vector<std::string> markup_in_plain_elements(const std::string& page)
{
    std::vector<std::string> found;
    for (const std::string name : {"title", "textarea", "option"}) {
        for (std::size_t at = page.find("<" + name); at != std::string::npos; at = page.find("<" + name, at + 1)) {
            const std::size_t end = page.find("</" + name + ">", at);
            const std::size_t bdi = page.find("<bdi", at);
            if (end != std::string::npos && bdi < end)
                found.push_back(page.substr(at, 120));
        }
    }
    return found;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(TextDirection, TheMarkupOfRightToLeftTextsStandsOnlyInPageText)
{
    test::RightToLeftPages right_to_left;
    test::PageServer& server = right_to_left.server();
    const std::vector<std::string> pages = {
        "/dashboard", "/dashboard/arenas", "/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f",
        "/dashboard/sets", "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "/dashboard/community",
        "/dashboard/community/arenas", "/dashboard/zeduvas", "/dashboard/community/zeduvas", "/dashboard/my-sets",
        "/dashboard/search?q=%D8%AA%D8%AF%D8%B1%D9%8A%D8%A8", "/dashboard/team", "/dashboard/team/sets",
        "/dashboard/team/zeduvas", "/dashboard/academy", "/dashboard/academy/aim-fundamentals",
        "/dashboard/academy/aim-fundamentals/peeking", "/dashboard/guide", "/dashboard/guide/getting-started",
        "/dashboard/support", "/dashboard/support/faq", "/dashboard/tickets",
        "/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a", "/dashboard/profile", "/dashboard/connections",
        "/dashboard/creator", "/dashboard/matches", "/dashboard/game",
    };
    std::size_t isolated = 0;
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        test::Connection connection(server.port());
        test::Reply reply = connection.send(test::request("GET", page, server.page_headers(), ""));
        ASSERT_EQ(reply.status, 200u);
        EXPECT_NE(reply.body.find("\u062A\u062F\u0631\u064A\u0628"), std::string::npos) << "no Arabic text shown";
        if (page == "/dashboard/matches") {
            EXPECT_NE(reply.body.find(test_support::right_to_left_texts::arabic_led.substr(0, 43)), std::string::npos)
                << "the demo's file name is not shown";
        }
        EXPECT_EQ(markup_in_attributes(reply.body), std::vector<std::string>{});
        EXPECT_EQ(markup_in_plain_elements(reply.body), std::vector<std::string>{});
        EXPECT_EQ(count_of(reply.body, "<bdi>") + count_of(reply.body, "<bdi "), count_of(reply.body, "</bdi>"));
        isolated += count_of(reply.body, "<bdi>") + count_of(reply.body, " dir=\"auto\"");
        for (const std::string& fault : html_test::markup_faults(reply.body))
            ADD_FAILURE() << fault;
    }
    EXPECT_GT(isolated, pages.size());
}

} // namespace
