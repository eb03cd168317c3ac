// The ticket pages over HTTP against the web API stand-in: the list and the badge it sets, a ticket marked seen,
// the new-ticket form's checks, sending a ticket with its logs and diagnostics, answering, and the service's
// refusals and switch-off; and the guide and support help pages.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "core/frame/ticket_badge.h"

#include "content/tests/large_markdown.h"

#include "base/daily_file_sink.h"
#include "base/file.h"
#include "base/json/raw_error.h"
#include "base/log.h"
#include "base/log_entry.h"
#include "base/tests/temp_folder.h"
#include "platform/tests/temp_folder.h"
#include "test-support/log_lines.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* unread_ticket = "8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a";

// Each test gets a server and a client of its own, so badge, injected failures and recorded
// requests start afresh. The locale is set in the constructor because the tests compare English
// texts.
class TicketsOverHttp : public testing::Test {
protected:
    TicketsOverHttp() { state::set_locale(server.state(), "en"); }

    // Count and `known` together, since {0, false} means that no count is held, while {0, true}
    // means counted and nothing unread.
    std::pair<std::uint32_t, bool> badge()
    {
        auto count = support::badge::unread_count(server.state());
        return {count.count, count.known};
    }

    void refuse(std::string method, std::string path, std::uint16_t status, std::string code,
                std::map<std::string, std::vector<std::string>> errors = {})
    {
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::refused;
        rule.method = std::move(method);
        rule.path = std::move(path);
        rule.refused_status = status;
        rule.code = std::move(code);
        rule.errors = std::move(errors);
        server.api().inject_failure(rule).value();
    }

    // Must be declared before `client`, which is built from it: members are constructed in the
    // order of their declaration.
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(TicketsOverHttp, ListSetsTheBadgeAndOpeningTheUnreadTicketLowersIt)
{
    // Nothing has asked the service yet, so the count is not known.
    EXPECT_EQ(badge(), std::make_pair(0u, false));
    auto list = client.get("/dashboard/tickets");
    ASSERT_EQ(list.status, 200) << list.body;
    test::expect_finished_texts(list.body);
    EXPECT_NE(list.body.find("Bots stand still after a restart"), std::string::npos);
    EXPECT_NE(list.body.find("href=\"/dashboard/tickets/" + std::string(unread_ticket) + "\""), std::string::npos);
    EXPECT_NE(list.body.find("Fixed in 1.8.0"), std::string::npos);
    EXPECT_NE(list.body.find("avatar-dot"), std::string::npos);
    // Reading the list is enough to set the badge; no run of the badge task is needed.
    EXPECT_EQ(badge(), std::make_pair(1u, true));

    // An id in capitals and braces reaches the service in its canonical form.
    std::string braced = "{8D9E0F1A-2B3C-4D5E-8F6A-7B8C9D0E1F2A}";
    auto page = client.get("/dashboard/tickets/" + braced);
    ASSERT_EQ(page.status, 200) << page.body;
    test::expect_finished_texts(page.body);
    EXPECT_NE(page.body.find("Does it happen on the local server only"), std::string::npos);
    EXPECT_NE(page.body.find("Launcher logs · 48 KB"), std::string::npos);
    // The dot that the list page showed must already be missing from the page that opens the
    // ticket, not just from the next one.
    EXPECT_EQ(page.body.find("avatar-dot"), std::string::npos);
    // Recorded under the lower-case id without braces, although the address used the other form,
    // and just once.
    EXPECT_EQ(client.requests("PUT", "/v1/me/support/tickets/" + std::string(unread_ticket) + "/seen").size(), 1u);
    EXPECT_EQ(badge(), std::make_pair(0u, true));

    // Opening it again marks it seen again and leaves the count at 0.
    ASSERT_EQ(client.get("/dashboard/tickets/" + std::string(unread_ticket)).status, 200);
    EXPECT_EQ(badge(), std::make_pair(0u, true));
    // "abc" is no ticket id, so the 404 has to come from the launcher itself: the number of
    // requests to the service is the same before and after.
    auto nothing = client.requests("GET", "/v1/me/support/tickets/abc");
    EXPECT_EQ(client.get("/dashboard/tickets/abc").status, 404);
    EXPECT_EQ(client.requests("GET", "/v1/me/support/tickets/abc").size(), nothing.size());
}

// Shows that the code, and not the status alone, decides what a refusal means: two cases share
// status 503, but just one of them switches the tickets off.
TEST_F(TicketsOverHttp, RefusalsAndSwitchOff)
{
    struct Case {
        const char* name;
        std::uint16_t status;
        const char* code;
        // The status the launcher's page answers with, which can differ from the service's: a 413
        // for the list comes out as 500.
        unsigned answer;
        // True where the page shows the notice and the badge loses its count.
        bool badge_off;
    };
    const Case cases[] = {
        {"SwitchedOff", 503, "support.disabled", 503, true},
        {"OtherOutage", 503, "server.busy", 503, false}, // the error layer's unavailable page
        {"TooLarge", 413, "too_large", 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.api().clear_failures();
        // A good read first makes the badge known, so the checks after the refusal can tell a
        // count that was kept from one that was cleared.
        ASSERT_EQ(client.get("/dashboard/tickets").status, 200);
        refuse("GET", "v1/me/support/tickets", c.status, c.code);
        auto page = client.get("/dashboard/tickets");
        EXPECT_EQ(page.status, c.answer);
        if (c.badge_off) {
            EXPECT_NE(page.body.find("<h2 class=\"card-title\">Tickets are switched off</h2>"), std::string::npos);
            // The notice stands for a ticket page: the window's title stays the tickets' own.
            EXPECT_NE(page.body.find("<title>Tickets · Marrowfin</title>"), std::string::npos);
            // Switched-off tickets have no count to show, so the badge goes back to not known, not
            // to a known 0.
            EXPECT_EQ(badge(), std::make_pair(0u, false));
        } else {
            EXPECT_EQ(page.body.find("Tickets are switched off"), std::string::npos);
            // Another refusal says nothing about the tickets themselves, so the count from the
            // good read before it stays known.
            EXPECT_EQ(badge().second, true);
        }
    }
    // Removes the last case's refusal, which is for the same path as the rate limit set next.
    server.api().clear_failures();
    devapi::FailureRule limited;
    limited.kind = devapi::FailureKind::rate_limited;
    limited.path = "v1/me/support/tickets";
    limited.retry_after = 12;
    server.api().inject_failure(limited).value();
    auto page = client.get("/dashboard/tickets");
    EXPECT_EQ(page.status, 429);
    // The waiting time of the service's refusal has to reach the page.
    EXPECT_NE(page.body.find("12"), std::string::npos);
}

// Follows one ticket through the form: opened with values from the address, previewed, refused for
// bad input, sent with files and then answered. The later steps use the address that the sending
// step returned.
TEST_F(TicketsOverHttp, NewTicketFormChecksSendsAndAnswers)
{
    auto fresh = client.get("/dashboard/tickets/new?kind=idea&page=arena&arena=dust-1");
    ASSERT_EQ(fresh.status, 200) << fresh.body;
    test::expect_finished_texts(fresh.body);
    EXPECT_NE(fresh.body.find("<option value=\"idea\" selected>"), std::string::npos);
    EXPECT_NE(fresh.body.find("name=\"arena\" value=\"dust-1\""), std::string::npos);
    EXPECT_EQ(fresh.body.find("checked"), std::string::npos) << "no files for an idea";
    // Kinds are matched with their case: "Idea" is not taken as `idea`, so the box for the logs
    // comes ticked, which it does not for an idea.
    EXPECT_NE(client.get("/dashboard/tickets/new?kind=Idea").body.find("name=\"logs\" value=\"1\" checked"),
              std::string::npos);
    // A parameter given twice is refused rather than one of the two values being picked.
    EXPECT_EQ(client.get("/dashboard/tickets/new?kind=a&kind=b").status, 400);

    auto none = client.get("/dashboard/tickets/new/preview");
    EXPECT_EQ(none.body, "Nothing from this computer will be attached.");
    // Logs come first and the diagnostics follow after an empty line, as a JSON object.
    auto preview = client.get("/dashboard/tickets/new/preview?logs=1&diagnostics=1");
    ASSERT_EQ(preview.status, 200);
    EXPECT_TRUE(preview.body.starts_with("Launcher logs\n")) << preview.body;
    EXPECT_NE(preview.body.find("\n\nDiagnostics\n{"), std::string::npos) << preview.body;

    // The form's own checks, each told at its field in English.
    const struct {
        const char* name;
        std::string form;
        // Every message listed must appear, so a form with two bad fields is told about both at
        // once. The inputs lie just past the limits: 121 characters against 120 and 5001 against
        // 5000. "+++" decodes to three spaces and counts as empty.
        std::vector<std::string> messages;
    } checks[] = {
        {"both empty", "kind=bug&title=+++&body=", {"Enter a subject for the ticket.", "Write what it is about."}},
        {"a long subject", "kind=bug&title=" + std::string(121, 's') + "&body=b",
         {"The subject can have at most 120 characters."}},
        {"a subject of two lines", "kind=bug&title=a%0Ab&body=b", {"The subject must be a single line."}},
        {"a long text", "kind=bug&title=t&body=" + std::string(5001, 'b'), {"The text can have at most 5000 characters."}},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.name);
        auto refused = client.post("/dashboard/tickets", c.form);
        EXPECT_EQ(refused.status, 422);
        for (const auto& message : c.messages)
            EXPECT_NE(refused.body.find("<span class=\"field-error\">" + message + "</span>"), std::string::npos) << message;
    }
    // Checked after the whole loop: not one of the refused forms may have reached the service.
    EXPECT_TRUE(client.requests("POST", "/v1/me/support/tickets").empty());

    // Mixes good input with values the launcher has to cope with: a set and an attachment id that
    // are no ids, and a text with two kinds of line end. None of them may stop the ticket.
    auto sent = client.post("/dashboard/tickets", "kind=bug&page=set&set=nope&title=It+crashed&body=a%0D%0Ab%0Dc"
                                                  "&logs=1&diagnostics=1&attachment_ids=broken");
    ASSERT_EQ(sent.status, 303) << sent.body;
    std::string location(sent.headers.get("location").value_or(""));
    ASSERT_TRUE(location.starts_with("/dashboard/tickets/")) << location;
    auto filed = client.requests("POST", "/v1/me/support/tickets");
    ASSERT_EQ(filed.size(), 1u);
    // The form sent a, CR LF, b, CR, c. The pair becomes one line feed and the lone CR stays,
    // giving a\nb\rc in the JSON.
    EXPECT_NE(filed[0].body.find(R"("body":"a\nb\rc")"), std::string::npos) << filed[0].body;
    // "nope" is not an id, so the context keeps the page but sends null for the set.
    EXPECT_NE(filed[0].body.find(R"("context":{"page":"set","arena_id":null,"set_id":null,"launcher_version":"1.4.0")"),
              std::string::npos)
        << filed[0].body;
    auto announced = client.requests("POST", "/v1/me/support/attachments");
    // One announcement for each ticked box, logs before diagnostics; fatal because both are read
    // by index below.
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_NE(announced[0].body.find(R"("kind":"logs","content_type":"application/zstd")"), std::string::npos);
    EXPECT_NE(announced[1].body.find(R"("kind":"diagnostics","content_type":"application/json")"),
              std::string::npos);

    auto ticket = client.get(location);
    ASSERT_EQ(ticket.status, 200);
    EXPECT_NE(ticket.body.find("Your ticket has been sent."), std::string::npos);
    EXPECT_NE(ticket.body.find("Diagnostics · "), std::string::npos);

    // Answers: an empty one comes back refused with the field message, a real one is sent.
    auto empty = client.post(location + "/messages", "other=x");
    EXPECT_EQ(empty.status, 422);
    EXPECT_NE(empty.body.find("field-error"), std::string::npos);
    // The placeholder lets the rule match whatever id the service gave the new ticket.
    refuse("POST", "v1/me/support/tickets/{ticket}/messages", 503, "upstream.down");
    auto down = client.post(location + "/messages", "body=still+there");
    EXPECT_EQ(down.status, 503);
    // The typed answer must come back in its field, so that a failed service does not cost the
    // user the text.
    EXPECT_NE(down.body.find(">still there</textarea>"), std::string::npos);
    server.api().clear_failures();
    auto answered = client.post(location + "/messages", "body=one%0D%0Atwo");
    ASSERT_EQ(answered.status, 303);
    // A sent answer redirects to the ticket's own page, so reloading that page does not send the
    // answer again.
    EXPECT_EQ(answered.headers.get("location").value_or(""), location);
    EXPECT_NE(client.get(location).body.find("Reply sent."), std::string::npos);
}

// The reply and the new ticket's text share their limit of 5000 characters but not their wording.
// Both cases are refused with 422 and a message that speaks of a reply.
TEST_F(TicketsOverHttp, ARefusedReplyIsToldAboutTheReplyNotADescription)
{
    struct Case {
        const char* name;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"TooLong", "body=" + std::string(5001, 'a'), "Your reply can be 5000 characters long at most."},
        {"OnlySpaces", "body=+++", "Write your reply."},
    };
    const std::string ticket = std::string("/dashboard/tickets/") + unread_ticket;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = client.post(ticket + "/messages", c.body);
        EXPECT_EQ(page.status, 422) << page.body;
        test::expect_finished_texts(page.body);
        auto field = page.body.find("class=\"field-error\"");
        // The position is the start for the next search, so the message has to stand at or after
        // the field's error and not somewhere above it.
        ASSERT_NE(field, std::string::npos) << page.body;
        EXPECT_NE(page.body.find(c.message, field), std::string::npos) << page.body.substr(field, 200);
        // Words of the ticket form must not turn up on a ticket's page.
        EXPECT_EQ(page.body.find("description"), std::string::npos);
        EXPECT_EQ(page.body.find("Describe the problem"), std::string::npos);
    }
}

// Sends the same form against one refusal after another and checks three things: what was typed is
// still there, each message stands in its proper place, and the launcher asked the service just
// once.
TEST_F(TicketsOverHttp, ARefusedTicketComesBackWithWhatWasTypedAndTheServicesMessage)
{
    // A well-formed id, so the launcher passes it on and can put it back into the form.
    const std::string screenshot = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    struct Case {
        const char* name;
        std::uint16_t status;
        const char* code;
        // Message codes by the service's field name; the page shows the text that belongs to the
        // code, not the code itself.
        std::map<std::string, std::vector<std::string>> errors;
        const char* page_message; // the message over the form; none when every error sits at its field
        // Null where no message is expected at the subject; `body_error` works the same way for
        // the text.
        const char* title_error;
        const char* body_error;
        bool keeps_screenshot;
    };
    // An error for `kind` has no place of its own in the form, so its message moves to the top of
    // the page. With errors for `title` and `body` alone, nothing stands at the top.
    const Case cases[] = {
        {"FieldErrors", 422, "validation.failed", {{"title", {"message.length"}}, {"body", {"body.invalid"}}},
         nullptr, "Your message can be 500 characters long at most.",
         "The request could not be read. Please try again.", true},
        {"FieldErrorOfNoFormField", 422, "validation.failed", {{"kind", {"body.invalid"}}},
         "The request could not be read. Please try again.", nullptr, nullptr, true},
        {"TooManyOpen", 409, "support.too_many_open", {},
         "You have too many open tickets. Wait for an answer before you send a new one.", nullptr, nullptr, true},
        {"TooLarge", 413, "support.attachment_too_large", {},
         "This file is too large. A screenshot can be 5 MB at most.", nullptr, nullptr, true},
        {"WrongType", 415, "support.attachment_type", {},
         "This file type is not supported. Attach PNG or JPEG images.", nullptr, nullptr, true},
        // The service would refuse the same pictures again, so the form no longer holds them.
        {"ScreenshotInvalid", 422, "support.attachment_invalid", {},
         "This file could not be read. Attach another one.", nullptr, nullptr, false},
        {"RateLimited", 429, "rate_limited", {}, "Too many attempts. Please try again in 12 seconds.", nullptr,
         nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.api().clear_failures();
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::refused;
        rule.method = "POST";
        rule.path = "v1/me/support/tickets";
        rule.refused_status = c.status;
        rule.code = c.code;
        rule.errors = c.errors;
        // Set for every case, though just the rate-limited one shows it, as the 12 seconds in its
        // message.
        rule.retry_after = 12;
        server.api().inject_failure(rule).value();
        // Recorded requests pile up over the cases, so each one compares with the number before
        // its own post.
        auto filed = client.requests("POST", "/v1/me/support/tickets").size();

        auto page = client.post("/dashboard/tickets", "kind=idea&page=arena&arena=dust-1&title=Bots+stand+still"
                                                      "&body=They+freeze%0D%0Aafter+a+restart&attachment_ids=" +
                                                          screenshot);
        EXPECT_EQ(page.status, c.status) << page.body;
        EXPECT_EQ(client.requests("POST", "/v1/me/support/tickets").size(), filed + 1) << "sent once, no retry";
        test::expect_finished_texts(page.body);
        EXPECT_NE(page.body.find("<option value=\"idea\" selected>"), std::string::npos);
        EXPECT_NE(page.body.find("name=\"arena\" value=\"dust-1\""), std::string::npos);
        auto title = page.body.find("name=\"title\" value=\"Bots stand still\"");
        // The CR LF that was sent comes back as a single line feed.
        auto body = page.body.find(">They freeze\nafter a restart</textarea>");
        // Both positions serve as marks for the order checks below, so the case cannot go on
        // without them.
        ASSERT_NE(title, std::string::npos) << page.body;
        ASSERT_NE(body, std::string::npos) << page.body;
        // Compares two truths, so the hidden field must be present where the screenshot is kept
        // and absent where it is dropped.
        EXPECT_EQ(page.body.find("name=\"attachment_ids\" value=\"" + screenshot + "\"") != std::string::npos,
                  c.keeps_screenshot);

        auto alert = page.body.find("flash-error");
        if (c.page_message) {
            ASSERT_NE(alert, std::string::npos);
            EXPECT_NE(page.body.find(c.page_message, alert), std::string::npos);
            EXPECT_LT(alert, title) << "the message stands over the form";
        } else {
            EXPECT_EQ(alert, std::string::npos) << "every message sits at its field";
        }
        // A field's message follows its own field, before the next one.
        auto title_error = c.title_error ? page.body.find(c.title_error) : std::string::npos;
        // The guard is needed because searching for a null pointer is undefined.
        auto body_error = c.body_error ? page.body.find(c.body_error) : std::string::npos;
        if (c.title_error) {
            EXPECT_GT(title_error, title);
            // Also fails when the message is missing: find() then gives npos, the largest value,
            // which is not below `body`.
            EXPECT_LT(title_error, body);
        }
        if (c.body_error) {
            EXPECT_GT(body_error, body);
            // The comparison above would accept npos, as it is greater than any position, so a
            // missing message needs a check of its own.
            EXPECT_NE(body_error, std::string::npos);
        }
        // Messages for the whole form must not leave an error at a field as well.
        if (!c.title_error && !c.body_error) {
            EXPECT_EQ(page.body.find("field-error"), std::string::npos);
        }
    }
    server.api().clear_failures();
    auto sent = client.post("/dashboard/tickets", "title=Bots+stand+still&body=Again");
    EXPECT_EQ(sent.status, 303) << "the form sends again once the service takes it";
}

// The upload takes two steps, an announcement to the service and a PUT to the storage. Here the
// first succeeds and the second fails, so the launcher has to stop midway, before it files the
// ticket.
TEST_F(TicketsOverHttp, AFileStorageThatRefusesTheLogsKeepsTheFormAndFilesNoTicket)
{
    refuse("PUT", "_upload/{id}", 403, "storage.denied");
    auto page = client.post("/dashboard/tickets", "kind=bug&title=Bots+stand+still&body=They+freeze&logs=1");
    // The storage's 403 is not passed on, since it would read as a refusal of the user; the page
    // answers 502.
    EXPECT_EQ(page.status, 502) << page.body;
    test::expect_finished_texts(page.body);
    EXPECT_NE(page.body.find("Could not upload the attachments. Try again."), std::string::npos);
    EXPECT_NE(page.body.find("name=\"title\" value=\"Bots stand still\""), std::string::npos);
    EXPECT_NE(page.body.find(">They freeze</textarea>"), std::string::npos);
    // The box stays ticked, so sending the form again tries the logs again.
    EXPECT_NE(page.body.find("name=\"logs\" value=\"1\" checked"), std::string::npos);
    EXPECT_EQ(page.body.find("field-error"), std::string::npos);
    EXPECT_EQ(client.requests("POST", "/v1/me/support/attachments").size(), 1u) << "the logs were announced";
    EXPECT_EQ(client.requests("PUT", "/_upload/").size(), 1u) << "and put once, with no retry";
    EXPECT_TRUE(client.requests("POST", "/v1/me/support/tickets").empty()) << "no ticket without its attachments";
}

// Unlike a failed upload, attachments that the service has switched off do not hold the ticket
// back: it is filed with none, and the user is told.
TEST_F(TicketsOverHttp, AttachmentsSwitchedOffSendsTheTicketWithoutFiles)
{
    refuse("POST", "v1/me/support/attachments", 503, "support.attachments_disabled");
    auto sent = client.post("/dashboard/tickets", "title=Hi&body=There&logs=1&diagnostics=1&attachment_ids="
                                                  "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
    ASSERT_EQ(sent.status, 303) << sent.body;
    // The first announcement, for the logs, brings the refusal, and the launcher does not ask a
    // second time for the diagnostics.
    EXPECT_EQ(client.requests("POST", "/v1/me/support/attachments").size(), 1u) << "the diagnostics are skipped";
    auto filed = client.requests("POST", "/v1/me/support/tickets");
    ASSERT_EQ(filed.size(), 1u);
    // The screenshot id that came with the form is dropped too, not just the files the launcher
    // would have added.
    EXPECT_NE(filed[0].body.find(R"("attachment_ids":[])"), std::string::npos) << filed[0].body;
    std::string location(sent.headers.get("location").value_or(""));
    EXPECT_NE(client.get(location).body.find("without attachments"), std::string::npos);
}

TEST_F(TicketsOverHttp, HelpSectionsShowTheServicesPagesWithTheirMenu)
{
    // The section's address without a page shows its first page, which the menu marks as the
    // current one.
    auto index = client.get("/dashboard/guide");
    ASSERT_EQ(index.status, 200) << index.body;
    test::expect_finished_texts(index.body);
    EXPECT_NE(index.body.find("<li class=\"help-depth-0\"><a href=\"/dashboard/guide/getting-started\" "
                              "aria-current=\"page\">Getting started</a></li>"),
              std::string::npos);
    EXPECT_NE(index.body.find("<li class=\"help-depth-1\"><a href=\"/dashboard/guide/arenas\">"), std::string::npos);
    EXPECT_NE(index.body.find("class=\"cms-content\""), std::string::npos);

    auto page = client.get("/dashboard/support/contact");
    ASSERT_EQ(page.status, 200) << page.body;
    EXPECT_NE(page.body.find("href=\"/dashboard/support/contact\" aria-current=\"page\""), std::string::npos);
    EXPECT_NE(page.body.find("Reach the team behind Marrowfin."), std::string::npos);
    // The contact page's button opens the launcher's own ticket form in the launcher's window.
    EXPECT_NE(page.body.find("<a class=\"cms-button cms-button--primary\" href=\"/dashboard/tickets/new\">Open a ticket"),
              std::string::npos)
        << page.body;
    auto guide = client.get("/dashboard/guide/getting-started");
    EXPECT_NE(guide.body.find("href=\"/dashboard/arenas\">Open the arenas</a>"), std::string::npos) << guide.body;

    // A page whose content opens with its own title shows that title once, as the article's heading.
    for (auto [path, title] : {std::pair{"/dashboard/guide/getting-started", "Getting started"},
                               std::pair{"/dashboard/support/faq", "Frequently asked questions"}}) {
        SCOPED_TRACE(path);
        auto shown = client.get(path);
        ASSERT_EQ(shown.status, 200);
        // Matches the end of a heading of any level, but not the window's title or a menu link,
        // which close with other tags.
        std::string heading = std::string(">") + title + "</h";
        std::size_t headings = 0;
        for (auto at = shown.body.find(heading); at != std::string::npos; at = shown.body.find(heading, at + 1))
            ++headings;
        EXPECT_EQ(headings, 1u) << shown.body;
        EXPECT_NE(shown.body.find("<h2 class=\"app-heading\">" + std::string(title) + "</h2>"), std::string::npos);
    }

    // A slug of another form is not asked for.
    auto before = client.requests("GET", "/v1/content/pages/guide/").size();
    EXPECT_EQ(client.get("/dashboard/guide/Getting_Started").status, 404);
    EXPECT_EQ(client.requests("GET", "/v1/content/pages/guide/").size(), before);
    EXPECT_EQ(client.get("/dashboard/guide/missing-page").status, 404);
}

// A ticket's attachments on its page as served, each with its size; an attachment whose size no 64-bit count holds
// (2^64, -1) or that is otherwise not one the launcher can read is left out, and the ticket with the rest is shown.
TEST_F(TicketsOverHttp, EachAttachmentShowsItsSizeAndOneThatCannotBeReadCostsOnlyItself)
{
    struct Case {
        // Text and not a number, so that a case can hold what no integer type could: 2^64, a
        // negative number or a quoted string.
        std::string size_bytes; // as the answer writes it
        std::string shown;      // the page's row; empty: left out
    };
    // Below 1 MB a size is rounded up to whole KB, with at least 1: 1025 gives 2 KB and 1048575
    // gives 1024 KB. From 1048576 on it is shown in MB with one decimal, cut and not rounded:
    // 5242879 is just under 5 MB and gives 4.9. The largest size accepted is 2^53,
    // 9007199254740992.
    const Case cases[] = {
        {"0", "Launcher logs · 1 KB"},
        {"1023", "Launcher logs · 1 KB"},
        {"1024", "Launcher logs · 1 KB"},
        {"1025", "Launcher logs · 2 KB"},
        {"1048575", "Launcher logs · 1024 KB"},
        {"1048576", "Launcher logs · 1.0 MB"},
        {"1572864", "Launcher logs · 1.5 MB"},
        {"5242879", "Launcher logs · 4.9 MB"},
        {"18446744073709551616", ""},
        {"-1", ""},
        {"\"12\"", ""},
        {"9007199254740992", "Launcher logs · 8589934592.0 MB"},
        // Past the largest size a double holds exactly: no size of a file.
        {"9007199254740993", ""},
        {"18446744073709551615", ""},
    };
    // Each attachment gets its own id, ending in the case's number as 12 hexadecimal digits, so
    // none can be taken for a repeat of another.
    std::string attachments;
    for (std::size_t n = 0; n < std::size(cases); ++n)
        attachments += fmt::format(R"({}{{"id": "9e0f1a2b-3c4d-4e5f-9a6b-{:012x}", "kind": "logs", "size_bytes": {}}})",
                                   n == 0 ? "" : ",", n, cases[n].size_bytes);
    // This kind of rule lets the test write the answer itself. The JSON here is well formed; it is
    // single sizes that cannot be read.
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::malformed_body;
    rule.method = "GET";
    rule.path = "v1/me/support/tickets/" + std::string(unread_ticket);
    rule.body = R"({"id": ")" + std::string(unread_ticket) +
                R"(", "kind": "bug", "title": "Sizes", "status": "open", "fixed_in": null, "has_unread": false,
        "created_at": "2025-03-01T16:20:00Z", "updated_at": "2025-03-03T09:12:00Z", "messages": [],
        "attachments": [)" + attachments + R"(], "can_answer": true})";
    server.api().inject_failure(rule).value();

    auto page = client.get("/dashboard/tickets/" + std::string(unread_ticket));
    ASSERT_EQ(page.status, 200) << page.body.substr(0, 300);
    // Keeps the order of the cases, so the comparison at the end also catches a row that is extra,
    // missing or out of place.
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (!c.shown.empty())
            expected.push_back(c.shown);
    std::vector<std::string> rows;
    for (std::size_t at = page.body.find("Launcher logs · "); at != std::string::npos;
         at = page.body.find("Launcher logs · ", at + 1))
        rows.push_back(page.body.substr(at, page.body.find('<', at) - at));
    // A row is cut at the next tag, so it can end in the line feed and blanks of the page's
    // layout.
    for (std::string& row : rows)
        while (!row.empty() && (row.back() == '\n' || row.back() == ' '))
            row.pop_back();
    EXPECT_EQ(rows, expected);
}

// A member read as a fixed word holding four million letters: the page is refused as unreadable, and the
// launcher's log says so in one line of some hundred bytes, not in one of four million.
TEST_F(TicketsOverHttp, AFixedWordOfMillionsOfLettersIsRefusedInOneShortLogLine)
{
    base::testing::TempFolder logs{"tickets-log"};
    // init_logging() replaces the default logger of the whole process, so the old one is kept to
    // be put back.
    auto previous = spdlog::default_logger();
    ASSERT_TRUE(base::init_logging({.folder = logs.path(), .prefix = "launcher", .suffix = "log"}).has_value());
    const std::string word(4'000'000, 'W');
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::malformed_body;
    rule.method = "GET";
    rule.path = "v1/me/support/tickets/" + std::string(unread_ticket);
    rule.body = R"({"id": ")" + std::string(unread_ticket) + R"(", "kind": ")" + word +
                R"(", "title": "Sizes", "status": "open", "fixed_in": null, "has_unread": false,
        "created_at": "2025-03-01T16:20:00Z", "updated_at": "2025-03-03T09:12:00Z", "messages": [],
        "attachments": [], "can_answer": true})";
    server.api().inject_failure(rule).value();

    auto page = client.get("/dashboard/tickets/" + std::string(unread_ticket));
    // The lines must be in the file before it is read, and the old logger is back before the
    // checks, so a failed one cannot leave later tests logging into this folder.
    spdlog::default_logger()->flush();
    spdlog::set_default_logger(previous);
    // The fault lies in the service's answer and not in the request, hence 502.
    EXPECT_EQ(page.status, 502);
    auto name = base::daily_file_name("launcher", "log", std::chrono::system_clock::now());
    // The limit of 64 MiB leaves room for a log that did hold the whole word, so the length check
    // below would show it. A file that cannot be read gives an empty log, which fails the count of
    // refusals.
    const std::string log = base::read_file(logs.path() / name, std::uintmax_t{64} << 20).value_or("");
    // Views into `log`, which must outlive them.
    std::vector<std::string_view> refusals;
    for (std::string_view line : test_support::log_lines(log))
        if (line.find("web.error: the API's answer could not be read") != std::string_view::npos)
            refusals.push_back(line);
    ASSERT_EQ(refusals.size(), 1u) << log.substr(0, 2000);
    // The log quotes the first `quoted_value_limit` bytes of the word, then an ellipsis in UTF-8
    // and the number of bytes left out, so the length is still told without the text.
    EXPECT_NE(refusals[0].find("unknown variant `" + std::string(base::json::quoted_value_limit, 'W') +
                               "\xE2\x80\xA6` (" + std::to_string(word.size() - base::json::quoted_value_limit) +
                               " more bytes), expected one of `bug`, `idea`, `account`, `question`"),
              std::string_view::npos)
        << refusals[0];
    EXPECT_LT(refusals[0].size(), 1024u);
    EXPECT_EQ(test_support::one_line_faults(log, base::log_entry_limit + 64), "");
}

TEST_F(TicketsOverHttp, AGuidePageOfAMillionRowTableShowsWhatFitsAndSaysItIsTooLarge)
{
    // The service's answer: some 9 MB, a table of a million rows between two short paragraphs.
    std::string table = content_test::table(1'000'000, 2, "aa");
    std::string escaped;
    // Each line feed grows to two characters in JSON. With about one in eight bytes, 9/8 of the
    // size holds the result without growing the string on the way.
    escaped.reserve(table.size() * 9 / 8);
    // Both branches are views, so no string is made for each of the millions of characters; the
    // view of `c` is used up before the next turn.
    for (char c : table)
        escaped += c == '\n' ? std::string_view("\\n") : std::string_view(&c, 1);
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::malformed_body;
    rule.method = "GET";
    rule.path = "v1/content/pages/guide/getting-started";
    rule.body = R"({"section": "guide", "slug": "getting-started", "title": "Getting started", "locale": "en",
        "blocks": [{"id": "a", "type": "paragraph", "text": "Before the table."},
                   {"id": "t", "type": "paragraph", "text": ")" +
                escaped + R"("}, {"id": "b", "type": "paragraph", "text": "After the table."}],
        "media": [], "locales": ["en"], "version": 1, "published_at": "2025-02-20T15:30:00Z"})";
    server.api().inject_failure(rule).value();

    auto page = client.get("/dashboard/guide/getting-started");
    // A page that is too large still answers 200, with what could be shown.
    ASSERT_EQ(page.status, 200) << page.body.substr(0, 300);
    // The first paragraph closes its markup properly and the notice follows directly after it, so
    // the cut falls between blocks and not inside the table.
    const std::string shown =
        "<div class=\"cms-content\"><div class=\"cms-text\"><p>Before the table.</p>\n</div></div>\n";
    EXPECT_NE(page.body.find(shown + "<p role=\"status\">" + client.text("en", "help-too-large") + "</p>"),
              std::string::npos)
        << page.body;
    // Output stops at the block that does not fit: the short paragraph after the table is left out
    // too, and no cell of the table is shown.
    EXPECT_EQ(page.body.find("After the table."), std::string::npos);
    EXPECT_EQ(page.body.find("<td>"), std::string::npos);
    // The other guide pages are answered meanwhile and after.
    server.api().clear_failures();
    EXPECT_EQ(client.get("/dashboard/guide/arenas").status, 200);
}

// Offers log files alone, with no diagnostics and no secrets, so the preview holds nothing but the
// logs part.
class LogSources : public ports::SupportSources {
public:
    std::vector<std::filesystem::path> log_files() override { return files; }
    std::optional<ports::DiagnosticsSnapshot> diagnostics_snapshot() override { return std::nullopt; }
    std::vector<std::string> secrets() override { return {}; }

    std::vector<std::filesystem::path> files;
};

// Builds its own server rather than using the fixture, because the support sources have to be
// handed over when the server is made.
TEST(TicketPreview, APartEndsWithoutTheWhiteSpaceItEndedWith)
{
    // A log that ends in a no-break space, an em space and a line separator: white space as much as a line feed.
    platform::testing::TempFolder temp;
    auto sources = std::make_shared<LogSources>();
    sources->files = {temp.path() / "launcher.2027-01-03.log"};
    // The three special characters take several bytes each in UTF-8, so trimming byte by byte for
    // ASCII blanks would stop at them. Line feeds, a space and a tab stand around them, so both
    // sorts must be removed in any order.
    ASSERT_TRUE(base::write_new_file(sources->files[0], "the last line\n\u00a0\u2003\u2028\n \t", 0600).has_value());
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.support_sources = sources;
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    test::PageClient client{server};
    auto preview = client.get("/dashboard/tickets/new/preview?logs=1");
    ASSERT_EQ(preview.status, 200) << preview.body;
    // Compared as a whole, so a single white-space character left at the end fails the test.
    EXPECT_EQ(preview.body, "Launcher logs\nthe last line");
}

} // namespace
