// The help menu and a ticket's attachments of answers longer than the launcher keeps: the rows read, and after them
// how many more the answer held, in the page language.
#include "core/support/help/help_page.h"
#include "core/support/templates/help.h"
#include "core/support/templates/ticket.h"
#include "core/support/tickets/pages.h"

#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"

#include "contract/client/answer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the frame both page builders put around their content; the code picks the language, and
// that is what the plural tests at the end vary.
web::page::PageFrame frame(std::string_view code)
{
    auto language = web::page::language_context(test::registry_of(test::public_languages()), code);
    return web::page::page_frame(std::move(language), std::nullopt, "Ola", "/dashboard/guide", "1.4.0", std::nullopt);
}

// Writes a JSON array of count pages as text, with slugs and titles numbered from 0: pages(2, "t")
// gives t-0 "Page t0" and t-1 "Page t1". Only the first page receives children; the rest get an
// empty array. Passing one call's result as the children of another therefore builds a tree that
// is wide at several depths but branches only along its first page.
std::string pages(std::size_t count, std::string_view prefix, std::string_view children = "[]")
{
    std::string out = "[";
    for (std::size_t n = 0; n < count; ++n)
        out += fmt::format(R"({}{{"slug": "{}-{}", "title": "Page {}{}", "children": {}}})", n == 0 ? "" : ",", prefix, n,
                           prefix, n, n == 0 ? children : "[]");
    return out + "]";
}

// The guide's menu of a tree of `top` pages, the first with `children` pages below it, the first of those with
// `grandchildren`.
std::string help_menu(std::size_t top, std::size_t children, std::size_t grandchildren, std::string_view code)
{
    // The innermost call is built first: grandchildren go under c-0, and the children under t-0.
    // Going through the decoder gives the test the same contract types an answer yields.
    auto tree = contract::client::decode_body<contract::PageTree>(fmt::format(
        R"({{"section": "guide", "pages": {}}})", pages(top, "t", pages(children, "c", pages(grandchildren, "g")))));
    EXPECT_TRUE(tree.has_value());
    help::HelpPage page;
    page.frame = frame(code);
    page.section = "guide";
    page.entry = web::page::section_by_name("guide").value();
    page.tree = help::help_nodes(tree->pages, "");
    // The count comes from the full decoded pages, because the menu nodes no longer hold the rows
    // that were cut.
    page.tree_left_out = help::pages_left_out(tree->pages);
    page.title = "Getting started";
    return web::page::render_template(support::templates::render_help, page).value();
}

// The page of a ticket with `attachments` attachments.
std::string ticket_page(std::size_t attachments, std::string_view code)
{
    // Each id ends in n as twelve hex digits, so attachment 10 ends in 00000000000a and no two
    // attachments share an id.
    std::string listed = "[";
    for (std::size_t n = 0; n < attachments; ++n)
        listed += fmt::format(R"({}{{"id": "9e0f1a2b-3c4d-4e5f-9a6b-{:012x}", "kind": "logs", "size_bytes": {}}})",
                              n == 0 ? "" : ",", n, 1000 + n);
    auto ticket = contract::client::decode_body<contract::SupportTicket>(
        R"({"id": "8d9e0f1a-2b3c-4d5e-8f6a-000000000001", "kind": "bug", "title": "Ticket", "status": "open", )"
        R"("fixed_in": null, "has_unread": false, "created_at": "2025-03-01T16:20:00Z", )"
        R"("updated_at": "2025-03-03T09:12:00Z", "messages": [], "attachments": )" +
        listed + R"(], "can_answer": true})");
    EXPECT_TRUE(ticket.has_value());
    web::page::LoadedPage loaded{{test::sample_me(), {}}, frame(code)};
    auto view = tickets::ticket_view(std::move(loaded), std::move(*ticket));
    return web::page::render_template(support::templates::render_ticket, view).value();
}

// The limits tested are 500 pages in one list and 100 attachments. The case of 502, 500 and 510
// pages goes over by 2 at the top, by 0 among the children and by 10 among the grandchildren, and
// the menu tells this as one note of 12.
TEST(SupportCutLists, EveryListPastItsLimitSaysHowManyMoreTheAnswerHeld)
{
    struct Case {
        const char* name;
        std::string page;
        std::string last_row; // the last row shown, which the note follows
        std::string note;     // empty: the page has no note of more
    };
    const Case cases[] = {
        {"top pages at their limit", help_menu(500, 0, 0, "en"), "Page t499<", ""},
        {"top pages past it", help_menu(503, 0, 0, "en"), "Page t499<", "and 3 more pages"},
        {"a page's children past their limit", help_menu(1, 501, 0, "en"), "Page t0<", "and 1 more page"},
        {"left out at every depth, counted together", help_menu(502, 500, 510, "en"), "Page t499<",
         "and 12 more pages"},
        {"attachments at their limit", ticket_page(100, "en"), "data-attachments", ""},
        {"attachments past it", ticket_page(104, "en"), "data-attachments", "and 4 more attachments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Searching for the note from this position on proves the order as well: a note written
        // before the last kept row would not be found.
        const auto last = c.page.find(c.last_row);
        ASSERT_NE(last, std::string::npos);
        if (c.note.empty()) {
            // At exactly the limit nothing was left out, so not even a note of zero more may
            // follow.
            EXPECT_EQ(c.page.find(" more ", last), std::string::npos);
            continue;
        }
        EXPECT_NE(c.page.find(c.note, last), std::string::npos) << c.note;
    }
}

TEST(SupportCutLists, TheNotesAreInThePageLanguageWithTheirPluralForms)
{
    // Each count is chosen for a plural form: 2 takes the form for few in Ukrainian and Polish, 5
    // the form for many in Slovak, and 1 the singular in German. The numbers are what is left
    // after the limit, so 502 pages give 2 and 101 attachments give 1.
    EXPECT_NE(help_menu(502, 0, 0, "uk").find("і ще 2 сторінки"), std::string::npos);
    EXPECT_NE(help_menu(505, 0, 0, "sk").find("a ešte 5 stránok"), std::string::npos);
    EXPECT_NE(ticket_page(101, "de").find("und 1 weiterer Anhang"), std::string::npos);
    EXPECT_NE(ticket_page(102, "pl").find("i jeszcze 2 załączniki"), std::string::npos);
}

} // namespace
