// The ticket pages of answers longer than the launcher keeps: the list of tickets and a ticket's conversation show
// the rows read, and after them how many more the answer held, in the page language.
#include "core/support/tickets/pages.h"
#include "core/support/templates/ticket.h"
#include "core/support/templates/ticket_list.h"

#include "core/page/render.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/text_count.h"

#include "contract/client/answer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using test::count;

web::page::LoadedPage loaded(std::string_view code, std::string path)
{
    auto language = web::page::language_context(test::registry_of(test::public_languages()), code);
    return {{test::sample_me(), {}},
            web::page::page_frame(std::move(language), std::nullopt, "Ola", std::move(path), "1.4.0", std::nullopt)};
}

std::string summary_fields(std::size_t n)
{
    return fmt::format(R"("id": "8d9e0f1a-2b3c-4d5e-8f6a-{:012x}", "kind": "bug", "title": "Ticket {}", )"
                       R"("status": "open", "fixed_in": null, "has_unread": false, )"
                       R"("created_at": "2025-03-01T16:20:00Z", "updated_at": "2025-03-03T09:12:00Z")",
                       n, n);
}

// The list page of an answer of `tickets` tickets, in `code`.
std::string list_page(std::size_t tickets, std::string_view code = "en")
{
    std::string answer = R"({"unread_count": 0, "tickets": [)";
    for (std::size_t n = 0; n < tickets; ++n)
        answer += (n == 0 ? "{" : ",{") + summary_fields(n) + "}";
    auto list = contract::client::decode_body<contract::SupportTicketList>(answer + "]}");
    EXPECT_TRUE(list.has_value());
    auto view = tickets::ticket_list_view(loaded(code, "/dashboard/tickets"), std::move(*list));
    return web::page::render_template(support::templates::render_ticket_list, view).value();
}

// The page of a ticket whose conversation has `messages` messages, in `code`.
std::string ticket_page(std::size_t messages, std::string_view code = "en")
{
    std::string answer = "{" + summary_fields(1) + R"(, "messages": [)";
    for (std::size_t n = 0; n < messages; ++n)
        answer += fmt::format(R"({}{{"id": "9e0f1a2b-3c4d-4e5f-9a6b-{:012x}", "author": "player", "body": "Message {}", )"
                              R"("created_at": "2025-03-01T16:20:00Z", "updated_at": "2025-03-01T16:20:00Z"}})",
                              n == 0 ? "" : ",", n, n);
    auto ticket = contract::client::decode_body<contract::SupportTicket>(answer + R"(], "attachments": [], "can_answer": true})");
    EXPECT_TRUE(ticket.has_value());
    auto view = tickets::ticket_view(loaded(code, "/dashboard/tickets/x"), std::move(*ticket));
    return web::page::render_template(support::templates::render_ticket, view).value();
}

TEST(TicketPages, RowsPastTheLimitAreCountedBelowTheList)
{
    struct Case {
        const char* name;
        std::size_t tickets;
        std::size_t messages;
        std::size_t ticket_rows;
        std::size_t message_rows;
        std::string list_note; // empty: none
        std::string ticket_note;
    };
    const Case cases[] = {
        {"AtTheLimits", 500, 1'000, 500, 1'000, "", ""},
        {"OneMoreEach", 501, 1'001, 500, 1'000, "and 1 more ticket", "and 1 more message"},
        {"ManyMore", 100'003, 20'500, 500, 1'000, "and 99,503 more tickets", "and 19,500 more messages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = list_page(c.tickets);
        EXPECT_EQ(count(list, "data-ticket-row"), c.ticket_rows);
        const std::string ticket = ticket_page(c.messages);
        EXPECT_EQ(count(ticket, "Message "), c.message_rows);
        for (const auto& [page, note, last] : {std::tuple{list, c.list_note, std::string("Ticket 499<")},
                                              std::tuple{ticket, c.ticket_note, std::string("Message 999<")}}) {
            if (note.empty()) {
                EXPECT_EQ(count(page, " more ticket") + count(page, " more message"), 0u);
                continue;
            }
            // The note follows the last row shown.
            const auto row = page.find(last);
            ASSERT_NE(row, std::string::npos);
            EXPECT_NE(page.find(note, row), std::string::npos) << note;
        }
    }
}

TEST(TicketPages, TheNotesAreInThePageLanguageWithTheirPluralForms)
{
    struct Case {
        const char* code;
        std::size_t more;
        std::string tickets;
        std::string messages;
    };
    const Case cases[] = {
        {"de", 1, "und 1 weiteres Ticket", "und 1 weitere Nachricht"},
        {"pl", 3, "i jeszcze 3 zgłoszenia", "i jeszcze 3 wiadomości"},
        {"ru", 5, "и ещё 5 обращений", "и ещё 5 сообщений"},
        {"cs", 2, "a ještě 2 tikety", "a ještě 2 zprávy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NE(list_page(500 + c.more, c.code).find(c.tickets), std::string::npos) << c.tickets;
        EXPECT_NE(ticket_page(1'000 + c.more, c.code).find(c.messages), std::string::npos) << c.messages;
    }
}

} // namespace
