// The new-ticket form: the local checks of the title and body, reading the posted pairs, the context the form was
// opened with, and the request it becomes.
#include "core/support/tickets/form.h"

#include "base/json/writer.h"
#include "core/tests/languages.h"

#include <gtest/gtest.h>

namespace {

// The platform the launcher runs on, as the support service names it: support staff read it to reproduce a fault.
#if defined(_WIN32)
constexpr std::string_view built_for = "windows";
#elif defined(__APPLE__)
constexpr std::string_view built_for = "macos";
#else
// Any system other than Windows and Apple's takes this branch. The value is used in the JSON
// expected by the last test.
constexpr std::string_view built_for = "linux";
#endif

// Repeats a unit that may be several bytes long: repeated("é", 120) is 120 characters but 240
// bytes, which lets the limits show that characters are counted.
std::string repeated(std::string_view unit, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += unit;
    return out;
}

// The limits are 120 characters for a title and 5000 for a body. The body's length is taken before
// trimming: 4990 letters and 20 spaces make 5010 and fail, while 4998 letters between two spaces
// make exactly 5000 and pass. Only a line break inside the title is refused; one at its end
// passes.
TEST(TicketForm, ChecksTellTheFirstFailingRuleOfEachField)
{
    struct Case {
        const char* name;
        std::string title;
        std::string body;
        // At most one code is expected for each field. A title of 121 letters, a line break and
        // one more letter breaks two rules and reports just the length.
        std::vector<std::string> title_codes;
        std::vector<std::string> body_codes;
    };
    const std::vector<Case> cases = {
        {"Passes", "Crash", "It crashed", {}, {}},
        {"TitleOfSpaces", " \t\u3000", "x", {"title.empty"}, {}},
        {"Title120Characters", repeated("é", 120), "x", {}, {}},
        {"Title121Characters", repeated("é", 121), "x", {"title.length"}, {}},
        {"TitleLineInside", "a\nb", "x", {"title.line"}, {}},
        {"TitleParagraphSeparator", "a\u2029b", "x", {"title.line"}, {}},
        {"TitleLineAtTheEnd", "a\n", "x", {}, {}},
        {"TooLongWinsOverLine", repeated("a", 121) + "\nb", "x", {"title.length"}, {}},
        {"BodyOfLineBreaks", "t", "\n\r\n\u2028", {}, {"body.empty"}},
        {"Body5000", "t", repeated("ж", 5000), {}, {}},
        {"Body5001", "t", repeated("ж", 5001), {}, {"body.length"}},
        {"BodyCountedBeforeTrimming", "t", repeated("ж", 4990) + repeated(" ", 20), {}, {"body.length"}},
        {"Body5000WithSpaces", "t", " " + repeated("ж", 4998) + " ", {}, {}},
        {"BothEmpty", "", "", {"title.empty"}, {"body.empty"}},
    };
    auto english = test::english_localizer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tickets::NewTicketForm form;
        form.title = c.title;
        form.body = c.body;
        auto checked = tickets::check_form(form, *english);
        // Collects the texts reported for one field; a form that passed has no error object and
        // gives an empty list.
        auto codes = [&](std::string_view field) {
            std::vector<std::string> out;
            if (checked)
                for (const auto& text : web::error::field_errors(*checked, field))
                    out.push_back(text);
            return out;
        };
        // The error holds translated texts, not codes, so the expected codes go through the same
        // localizer before they are compared.
        auto ids = [&](const std::vector<std::string>& list) {
            std::vector<std::string> out;
            for (const auto& code : list)
                out.push_back(i18n::localizer::error_text(*english, code));
            return out;
        };
        EXPECT_EQ(checked.has_value(), !c.title_codes.empty() || !c.body_codes.empty());
        EXPECT_EQ(codes("title"), ids(c.title_codes));
        EXPECT_EQ(codes("body"), ids(c.body_codes));
        if (checked) {
            // Errors of the form belong to its fields, so the general message stays unset.
            EXPECT_FALSE(checked->message.has_value());
        }
    }
}

TEST(TicketForm, ReadsThePostedPairs)
{
    // Browsers may post a name more than once, and the pairs here cover that: of the two kinds the
    // first is kept, while attachment_ids gathers its values into a list.
    web::forms::Pairs pairs = {
        {"kind", "Idea"},          {"kind", "question"},
        {"title", "T"},            {"body", "a\r\nb\rc\n"},
        {"logs", "yes"},           {"logs", "1"},
        {"diagnostics", "on"},     {"attachment_ids", "0F1E2D3C4B5A49788695A4B3C2D1E0F9"},
        {"attachment_ids", "bad"}, {"attachment_ids", "urn:uuid:0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"},
    };
    auto form = tickets::read_form(pairs);
    EXPECT_EQ(form.kind, "Idea");
    // The kind is stored as posted and only read later; Idea with a capital is no known kind and
    // falls back to bug.
    EXPECT_EQ(tickets::read_kind(form.kind), contract::SupportKind::bug);
    // Only the pair \r\n becomes \n; the lone \r between b and c stays.
    EXPECT_EQ(form.body, "a\nb\rc\n");
    EXPECT_TRUE(form.logs);
    // The value on does not count as ticked, though yes and 1 for the logs do.
    EXPECT_FALSE(form.diagnostics);
    // The value bad is dropped without an error. The other two are one id in two spellings, plain
    // hex and urn:uuid, and both are kept, so repeats are not removed here.
    ASSERT_EQ(form.attachment_ids.size(), 2u);
    EXPECT_EQ(form.attachment_ids[0], form.attachment_ids[1]);
    EXPECT_EQ(tickets::read_form({}), tickets::NewTicketForm{});
}

// A value that can't be read is left out and never fails the form: an unknown page becomes
// tickets, and a bad arena or set becomes unset. An arena may have 64 characters, counted as such,
// since 64 two-byte letters pass; one more, or a control character inside, drops it.
TEST(TicketForm, ContextKeepsOnlyWhatReads)
{
    struct Case {
        const char* name;
        std::string page, arena, set;
        tickets::SupportPage want_page;
        std::optional<std::string> want_arena;
        bool want_set;
    };
    const std::vector<Case> cases = {
        {"Known", "local_server", "dust-1", "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9", tickets::SupportPage::local_server,
         "dust-1", true},
        {"PageInCapitals", "Arena", "", "", tickets::SupportPage::tickets, std::nullopt, false},
        {"Arena64NonAscii", "arena", repeated("ł", 64), "x", tickets::SupportPage::arena, repeated("ł", 64), false},
        {"Arena65", "arena", repeated("a", 65), "", tickets::SupportPage::arena, std::nullopt, false},
        {"ArenaWithLineFeed", "arena", "a\nb", "", tickets::SupportPage::arena, std::nullopt, false},
        {"ArenaWithC1Control", "arena", "a\u0085", "", tickets::SupportPage::arena, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = tickets::ticket_context(c.page, c.arena, c.set);
        EXPECT_EQ(context.page, c.want_page);
        EXPECT_EQ(context.arena, c.want_arena);
        EXPECT_EQ(context.set.has_value(), c.want_set);
    }
}

TEST(TicketForm, RequestCarriesTheContextAndIds)
{
    tickets::NewTicketForm form;
    form.kind = "account";
    form.title = " Title\n";
    form.body = "Body";
    form.page = "set";
    // An id in braces and capitals is accepted, and the request below writes it in lower case
    // without the braces.
    form.set = "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}";
    config::CoreConfig config;
    config.version = "0.2.0-staging.127";
    // The staging channel goes out under the name nightly, as the expected JSON shows.
    config.channel = config::Channel::Staging;
    auto request = tickets::ticket_request(form, config, {});
    EXPECT_EQ(request.kind, contract::SupportKind::account);
    // The title is passed on as typed, with its space and line break; building the request trims
    // nothing.
    EXPECT_EQ(request.title, " Title\n");
    base::json::Writer out;
    out.value(base::json::Value(request.context));
    // The text is compared as a whole, so the order of the keys counts, and an arena that was not
    // given must appear as null instead of being left out.
    EXPECT_EQ(std::move(out).finish().value(),
              R"({"page":"set","arena_id":null,"set_id":"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9",)"
              R"("launcher_version":"0.2.0-staging.127","channel":"nightly","platform":")" +
                  std::string(built_for) + R"("})");
}

} // namespace
