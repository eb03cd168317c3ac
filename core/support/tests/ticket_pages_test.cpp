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

// The page of a ticket whose conversation has `messages` messages, each "Message <n>" followed by `filler`, in `code`.
std::string ticket_page(std::size_t messages, std::string_view code = "en", std::string_view filler = "")
{
    std::string answer = "{" + summary_fields(1) + R"(, "messages": [)";
    for (std::size_t n = 0; n < messages; ++n)
        answer += fmt::format(R"({}{{"id": "9e0f1a2b-3c4d-4e5f-9a6b-{:012x}", "author": "player", "body": "Message {}{}", )"
                              R"("created_at": "2025-03-01T16:20:00Z", "updated_at": "2025-03-01T16:20:00Z"}})",
                              n == 0 ? "" : ",", n, n, filler);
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

// A message is written into the page as far as a page shows it, and the conversation as far as a page holds: a body
// past its share ends with how many characters it has more, and the messages past the page's share are counted
// below the conversation as those past the list's limit are. Characters are counted, not bytes.
TEST(TicketPages, ALongMessageIsCutWhereThePageEndsAndSaysHowMuchIsLeftOut)
{
    struct Case {
        const char* name;
        std::size_t messages;
        std::string filler; // the JSON text of each body after "Message <n>"
        std::size_t message_rows;
        std::string last_shown; // the end of the last body shown
        std::string body_note; // empty: none
        std::string list_note; // empty: none
    };
    // "Message 0" and these make one message's share.
    const std::string letters(19'991, 'x');
    std::string two_byte_letters;
    for (std::size_t n = 0; n < 19'991 + 4; ++n)
        two_byte_letters += "\\u017e";
    const Case cases[] = {
        {"OneMessageAtItsShare", 1, letters, 1, "x<", "", ""},
        {"OneMessageOfThirtyMillionLetters", 1, std::string(30'000'000, 'x'), 1, "x<",
         "and 29,980,009 more characters", ""},
        {"LettersOfTwoBytesCountOnce", 1, two_byte_letters, 1, "\xc5\xbe<", "and 4 more characters", ""},
        // Messages of 19,009 and 19,010 characters: the 27th is the first to start past the page's share.
        {"AConversationPastThePagesShare", 100, std::string(19'000, 'x'), 27, "x<", "", "and 73 more messages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = ticket_page(c.messages, "en", c.filler);
        EXPECT_LT(page.size(), 1024u * 1024) << "bytes in the page";
        EXPECT_EQ(count(page, "Message "), c.message_rows);
        const auto last = page.rfind(c.last_shown, page.find("data-answer-form"));
        ASSERT_NE(last, std::string::npos);
        if (c.body_note.empty())
            EXPECT_EQ(count(page, " more character"), 0u);
        else
            EXPECT_NE(page.find(c.body_note, last), std::string::npos) << c.body_note;
        if (c.list_note.empty())
            EXPECT_EQ(count(page, " more message"), 0u);
        else
            EXPECT_NE(page.find(c.list_note, last), std::string::npos) << c.list_note;
    }
}

TEST(TicketPages, TheNotesAreInThePageLanguageWithTheirPluralForms)
{
    struct Case {
        const char* code;
        std::size_t more;
        std::string tickets;
        std::string messages;
        std::string characters;
    };
    const Case cases[] = {
        {"de", 1, "und 1 weiteres Ticket", "und 1 weitere Nachricht", "und 1 weiteres Zeichen"},
        {"pl", 3, "i jeszcze 3 zgłoszenia", "i jeszcze 3 wiadomości", "i jeszcze 3 znaki"},
        {"ru", 5, "и ещё 5 обращений", "и ещё 5 сообщений", "и ещё 5 символов"},
        {"cs", 2, "a ještě 2 tikety", "a ještě 2 zprávy", "a ještě 2 znaky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NE(list_page(500 + c.more, c.code).find(c.tickets), std::string::npos) << c.tickets;
        EXPECT_NE(ticket_page(1'000 + c.more, c.code).find(c.messages), std::string::npos) << c.messages;
        // "Message 0" and 19,991 letters make a body's share.
        EXPECT_NE(ticket_page(1, c.code, std::string(19'991 + c.more, 'x')).find(c.characters), std::string::npos)
            << c.characters;
    }
}

} // namespace
