/*
 * Renders the page layouts through small sample templates and checks the HTML as text, by
 * searching for exact fragments or counting them. Many tests start from bare_frame() or
 * test::full_frame(), change the fields they are about, render again and look at what appeared or
 * vanished. Localized wording is mostly fetched by message id from the localizer and escaped, so
 * it may change freely, while the markup around it must match byte for byte. A table of cases then
 * sends one hostile string through the values that layouts write. Icon shapes and error pages are
 * checked along the way.
 */
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/templates/samples/account.h"
#include "core/tests/templates/samples/compact.h"
#include "core/tests/templates/samples/dashboard.h"
#include "core/tests/templates/samples/overlay.h"
#include "core/tests/templates/samples/setup.h"
#include "core/error/error_page.h"
#include "core/page/icons.h"
#include "core/page/sections.h"
#include "core/page/render.h"

#include "base/file.h"
#include "html/tests/escaped.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

// Built on first use and then shared by the tests. The registry is const, so one test cannot
// change it under another.
std::shared_ptr<const i18n::LanguageRegistry> registry()
{
    static auto shared = test::registry_of(test::public_languages());
    return shared;
}

// The eleven languages of this registry are all public, so pages made from it offer a choice of
// language. The test of the language menu builds a registry of its own for the other cases.
web::page::LanguageContext english()
{
    return web::page::language_context(registry(), "en");
}

// A frame without flash and update offer, but with an account name, a path and a version. Tests
// rely on these values: "v1.4.0" is looked for in the page, and "/dashboard/sets" comes back as
// the next field of posted forms.
web::page::PageFrame bare_frame()
{
    return web::page::page_frame(english(), std::nullopt, "Ola", "/dashboard/sets", "1.4.0", std::nullopt);
}

// Takes the frame by value: a test that renders it again passes a copy, one that is done with it
// moves it in.
test::DashboardSample dashboard(web::page::PageFrame frame, std::string section = "sets")
{
    return {std::move(frame), test::sample_me(), std::move(section), "Title", "Body"};
}

std::string render(const test::DashboardSample& page)
{
    return web::page::render_template(test_pages::samples::render_dashboard, page).value();
}

// Counts matches that do not overlap, as the search goes on behind the whole match: "aa" is found
// once in "aaa". The part must not be empty, or the search would stay where it is and not end.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

std::string t(std::string_view id)
{
    return html_test::escaped(i18n::localizer::text(*english().localizer, id));
}

TEST(DashboardLayout, DocumentSkeletonAndScripts)
{
    std::string page = render(dashboard(bare_frame()));
    EXPECT_TRUE(page.starts_with("<!doctype html>\n<html lang=\"en\">"));
    EXPECT_NE(page.find("<title>Title · Marrowfin</title>\n<meta name=\"robots\" content=\"noindex\">"),
              std::string::npos);
    EXPECT_NE(page.find("data-select-search=\"" + t("select-search") + "\""), std::string::npos);
    EXPECT_NE(page.find("class=\"titlebar\" role=\"region\" aria-label=\"Window\" data-shell-drag=\"deep\""), std::string::npos);
    EXPECT_NE(page.find("v1.4.0</bdi>"), std::string::npos);
    // Collects the addresses in page order. Module scripts are deferred and run in the order of
    // the document, so the comparison below fixes their order as well as their number.
    std::vector<std::string> scripts;
    const std::string script = "<script type=\"module\" src=\"";
    for (auto at = page.find(script); at != std::string::npos; at = page.find(script, at + 1)) {
        // The search text ends with the opening quote, so start is the first character of the
        // address and the next quote ends it.
        auto start = at + script.size();
        scripts.push_back(page.substr(start, page.find('"', start) - start));
    }
    EXPECT_EQ(scripts, (std::vector<std::string>{"/assets/js/dialog.js", "/assets/js/server-pill.js",
                                                 "/assets/js/copy.js", "/assets/js/launch-ask.js",
                                                 "/assets/js/titlebar.js", "/assets/js/filters.js",
                                                 "/assets/js/header-menus.js", "/assets/js/disclosure.js",
                                                 "/assets/js/select.js", "/assets/js/length-limits.js",
                                                 "/assets/js/arrival.js", "/assets/js/kept-forms.js"}));
    // Nothing optional: no flash, banner, pill, connect box or question; the body follows main at once.
    EXPECT_EQ(page.find("flash flash-"), std::string::npos);
    EXPECT_EQ(page.find("launcher-update"), std::string::npos);
    EXPECT_EQ(page.find("data-server-pill"), std::string::npos);
    EXPECT_EQ(page.find("data-launch-ask"), std::string::npos);
    EXPECT_NE(page.find("<main id=\"content\" tabindex=\"-1\" class=\"page-column flex-1 py-8\">\n<div class=\"card"), std::string::npos);

    // The showcase script is looked for together with its neighbour, since it must come right
    // behind launch-ask.js and not merely be somewhere in the page.
    auto frame = bare_frame();
    frame.showcase = true;
    page = render(dashboard(std::move(frame)));
    EXPECT_NE(page.find("launch-ask.js\"></script>\n<script type=\"module\" src=\"/assets/js/showcase.js\"></script>"),
              std::string::npos);
}

TEST(DashboardLayout, CurrentSectionIsMarkedInEveryNavigation)
{
    struct Case {
        std::string section;
        std::string href; // of the marked entries
        std::size_t marked;
    };
    // The number of marks depends on how many navigations hold and mark the section: 3 for
    // zeduvas, 2 for team, 1 for game. An empty name is the dashboard's own start page, and a name
    // that no entry has marks nothing.
    for (const Case& c : std::vector<Case>{{"zeduvas", "/dashboard/zeduvas", 3},
                                           {"", "/dashboard", 3},
                                           {"team", "/dashboard/team", 2},
                                           {"game", "/dashboard/game", 1},
                                           {"privacy", "/dashboard/privacy", 1},
                                           {"nothing", "", 0}}) {
        SCOPED_TRACE(c.section);
        std::string page = render(dashboard(bare_frame(), c.section));
        EXPECT_EQ(count(page, "aria-current=\"page\""), c.marked);
        // Each marked entry is a link to the section: the nearest "<a href" before the mark.
        std::size_t found = 0;
        for (auto at = page.find("aria-current=\"page\""); at != std::string::npos;
             at = page.find("aria-current=\"page\"", at + 1)) {
            auto link = page.rfind("<a href=\"", at);
            ASSERT_NE(link, std::string::npos);
            // From the link and from the mark, the next closing bracket must be the same one. If
            // they differ, the mark sits in some later tag, such as a span inside the link.
            EXPECT_EQ(page.find('>', link), page.find('>', at)) << "the mark is not on the link";
            // 9 is the length of the searched text, from the opening bracket to the quote before
            // the address.
            auto start = link + 9;
            EXPECT_EQ(page.substr(start, page.find('"', start) - start), c.href);
            ++found;
        }
        EXPECT_EQ(found, c.marked);
    }
    std::string page = render(dashboard(bare_frame(), "sets"));
    // Sections that are not live are links everywhere; only the account menu marks them, the menus show badges.
    EXPECT_EQ(count(page, "href=\"/dashboard/matchmaking\""), 3u);
    EXPECT_EQ(count(page, "<span class=\"badge badge-beta ml-auto\">"), 4u); // two sections, sidebar and drawer
    EXPECT_EQ(count(page, "<span class=\"badge badge-new ml-auto\">" + t("badge-new")), 2u);
    EXPECT_EQ(count(page, "<span class=\"soon-pill ml-auto\">"), 1u); // privacy
    EXPECT_EQ(count(page, "<span class=\"my-1 h-px w-6 bg-edge\" aria-hidden=\"true\"></span>"), 2u);
}

TEST(DashboardLayout, CompactNavigationHasTheRailAlone)
{
    // Both templates get the same page value, so differences come from the layouts alone. The
    // checks on the full page also prove that the fragments missing from the compact one are
    // spelled as a layout writes them; a misspelt fragment would be missing everywhere.
    test::DashboardSample page = dashboard(bare_frame(), "academy");
    std::string compact = web::page::render_template(test_pages::samples::render_compact, page).value();
    std::string full = render(page);
    EXPECT_EQ(compact.find("<aside"), std::string::npos);
    EXPECT_EQ(compact.find("contents xl:hidden"), std::string::npos);
    EXPECT_NE(full.find("<aside"), std::string::npos);
    EXPECT_NE(full.find("<div class=\"contents xl:hidden\">"), std::string::npos);
    // The rail and the drawer still mark the section; the menu is written once, in the drawer.
    EXPECT_EQ(count(compact, "aria-current=\"page\""), 2u);
    EXPECT_EQ(count(compact, "<p class=\"nav-group\">"), 3u);
    // The full layout writes the three groups twice, in the sidebar and in the drawer, which makes
    // 6 against the 3 above.
    EXPECT_EQ(count(full, "<p class=\"nav-group\">"), 6u);
}

TEST(DashboardLayout, BellCountsAndNoticeMenu)
{
    struct Case {
        std::size_t notices;
        bool failed;
        std::string bell;   // the bell-count text, empty for none
        bool dismiss_all;
        std::string_view panel_id;
    };
    // The figure is written out up to 9, and 12 becomes "9+". Dismissing all is offered from two
    // notices on. In the failed case the count and that button stay, but the failure text takes
    // the place of the items.
    for (const Case& c : std::vector<Case>{{0, false, "", false, "notice-empty"},
                                           {1, false, "1", false, ""},
                                           {2, false, "2", true, ""},
                                           {9, false, "9", true, ""},
                                           {12, false, "9+", true, ""},
                                           {3, true, "3", true, "notice-failed"}}) {
        SCOPED_TRACE(c.notices);
        auto frame = bare_frame();
        frame.notices_failed = c.failed;
        for (std::size_t i = 0; i < c.notices; ++i)
            frame.notices.push_back({"id-" + std::to_string(i), "text", "2025-01-01", std::nullopt, std::nullopt, false});
        // Must be read before the next line moves the frame into the sample, which takes the
        // notices with it.
        std::string label = html_test::escaped(web::page::notice_bell_label(frame));
        std::string page = render(dashboard(std::move(frame)));
        EXPECT_NE(page.find("aria-label=\"" + label + "\""), std::string::npos);
        // Without notices the badge is left out as a whole instead of showing a 0.
        if (c.bell.empty()) {
            EXPECT_EQ(page.find("bell-count"), std::string::npos);
        } else {
            EXPECT_NE(page.find("<span class=\"bell-count\" aria-hidden=\"true\">" + c.bell + "</span>"),
                      std::string::npos);
        }
        EXPECT_EQ(page.find(t("notice-dismiss-all")) != std::string::npos, c.dismiss_all);
        // The first item stands for the list: it is there when there are notices and reading them
        // did not fail. Comparing two truth values checks presence and absence in one line.
        EXPECT_EQ(page.find("data-notice=\"id-0\"") != std::string::npos, c.notices > 0 && !c.failed);
        if (!c.panel_id.empty()) {
            EXPECT_NE(page.find(t(c.panel_id)), std::string::npos);
        }
    }
}

TEST(DashboardLayout, NoticeItemParts)
{
    auto frame = bare_frame();
    // The first notice has a reason and a link; the second has neither but sets the last flag. The
    // arena hint is expected exactly once, so a page that wrote it for both would fail.
    frame.notices.push_back({"n1", "Set taken down", "2025-03-14", "Reason text", "/dashboard/my-sets/s1", false});
    frame.notices.push_back({"n2", "Arena taken down", "2025-03-15", std::nullopt, std::nullopt, true});
    std::string page = render(dashboard(std::move(frame)));
    EXPECT_NE(page.find("<p class=\"text-fg\">Reason text</p>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"/dashboard/my-sets/s1\" class=\"app-btn app-btn-muted btn-sm\">" + t("set-edit")),
              std::string::npos);
    EXPECT_EQ(count(page, t("notice-arena-hint")), 1u);
    // The form for n2 sends the notice's id and, as next, the path the frame was made with.
    EXPECT_NE(page.find("<input type=\"hidden\" name=\"id\" value=\"n2\"><input type=\"hidden\" name=\"next\" "
                        "value=\"/dashboard/sets\">"),
              std::string::npos);
}

// Both banners, the dashboard's and the set-up's, after a failed try: the failure of the version offered says why
// and what to do, and offers a try again instead of "Update now"; one of another version (a check found a newer one
// since) is not this offer's, and the offer stands as usual.
TEST(UpdateBanners, AFailedTryOfTheOfferedVersionSaysWhyAndOffersATryAgain)
{
    using ports::UpdateStep;
    // The frame runs 1.4.0 and is offered 1.5.0. A failure is told when its version equals the
    // offered one, and its step picks the sentence; 1.4.9 with the same signature step leaves the
    // plain offer.
    const struct {
        std::string_view name;
        std::optional<ports::UpdateFailure> failure;
        std::optional<std::string> said; // the banner's sentence when it says the failure
    } cases[] = {
        {"no failure", std::nullopt, std::nullopt},
        {"download", ports::UpdateFailure{"1.5.0", UpdateStep::download}, "launcher-update-failed-download"},
        {"signature", ports::UpdateFailure{"1.5.0", UpdateStep::signature}, "launcher-update-failed-signature"},
        {"start", ports::UpdateFailure{"1.5.0", UpdateStep::start}, "launcher-update-failed-start"},
        {"another version", ports::UpdateFailure{"1.4.9", UpdateStep::signature}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = web::page::page_frame(english(), std::nullopt, "Ola", "/dashboard/sets", "1.4.0",
                                           web::page::UpdateOffer{std::string("1.5.0"), c.failure});
        // The frame is copied into both samples, because frame.t below still needs it for the
        // expected sentences.
        test::SetupSample setup{frame, "Server", "2", "Body"};
        const std::string pages[] = {
            render(dashboard(frame)),
            web::page::render_template(test_pages::samples::render_setup, setup).value(),
        };
        for (const std::string& page : pages) {
            // Formatting the expected sentence through the frame's own localizer puts the version
            // into it just as the page does, along with any marks the formatter sets around an
            // argument.
            const std::string offered =
                html_test::escaped(frame.t("launcher-update-available", i18n::StringArg{"version", "1.5.0"}));
            // Each branch also checks that the signs of the other state are absent, so a banner
            // that wrote both would fail.
            if (c.said) {
                EXPECT_NE(page.find(html_test::escaped(frame.t(*c.said, i18n::StringArg{"version", "1.5.0"}))),
                          std::string::npos);
                EXPECT_NE(page.find("data-update-banner data-update-failed"), std::string::npos);
                EXPECT_NE(page.find(">" + t("launcher-update-retry") + "</button>"), std::string::npos);
                EXPECT_EQ(page.find(offered), std::string::npos);
                EXPECT_EQ(page.find(t("launcher-update-now")), std::string::npos);
            } else {
                EXPECT_NE(page.find(offered), std::string::npos);
                EXPECT_NE(page.find(">" + t("launcher-update-now") + "</button>"), std::string::npos);
                EXPECT_EQ(page.find("data-update-failed"), std::string::npos);
            }
        }
    }
}

TEST(DashboardLayout, PlayButtonUpdateBannerAndTicketBadge)
{
    // One frame goes through four renderings and keeps what was set before: desktop and the
    // offered version stay on after the second.
    auto frame = bare_frame();
    std::string page = render(dashboard(frame));
    // The closing bracket matters: it tells the disabled button here from the enabled one below,
    // where data-launch is the last attribute.
    EXPECT_NE(page.find("data-launch disabled>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"soon-pill hidden @6xl/main:inline\">"), std::string::npos);
    EXPECT_EQ(page.find("avatar-dot"), std::string::npos);
    EXPECT_EQ(page.find("href=\"/dashboard/tickets\""), std::string::npos);

    frame.desktop = true;
    frame.update_version = "1.5.0";
    // The first member is the count and the second decides whether tickets are shown at all. {0,
    // true} gives the link without a badge, {12, true} adds "9+" and the dot on the avatar, and
    // {12, false} removes both link and dot whatever the count.
    frame.ticket_badge = {0, true};
    page = render(dashboard(frame));
    EXPECT_NE(page.find("data-launch>"), std::string::npos);
    EXPECT_EQ(page.find("soon-pill hidden"), std::string::npos);
    EXPECT_NE(page.find(html_test::escaped(frame.t("launcher-update-available", i18n::StringArg{"version", "1.5.0"}))),
              std::string::npos);
    EXPECT_NE(page.find("href=\"/dashboard/tickets\" class=\"menu-item\">"), std::string::npos);
    EXPECT_EQ(page.find("badge badge-new ml-auto\">9"), std::string::npos);
    EXPECT_EQ(page.find("avatar-dot"), std::string::npos);

    frame.ticket_badge = {12, true};
    page = render(dashboard(frame));
    EXPECT_NE(page.find(t("nav-tickets") + " <span class=\"badge badge-new ml-auto\">9+</span>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"avatar-dot\" aria-hidden=\"true\"></span>"), std::string::npos);

    frame.ticket_badge = {12, false};
    page = render(dashboard(frame));
    EXPECT_EQ(page.find("avatar-dot"), std::string::npos);
    EXPECT_EQ(page.find("href=\"/dashboard/tickets\""), std::string::npos);
}

TEST(DashboardLayout, LanguageMenuOnlyWithAChoiceOrAPreview)
{
    // English is hidden here and registry_of adds the base language pl, so one public language is
    // left. With nothing to choose from, there must be no form that posts to /locale.
    std::vector<i18n::LocaleInfo> english_only = {{"en", "English", "en", i18n::LocaleStatus::hidden, std::nullopt, 1}};
    auto hidden = test::registry_of(english_only);
    auto frame = web::page::page_frame(web::page::language_context(hidden, "pl"), std::nullopt, std::nullopt, "/",
                                       "1", std::nullopt);
    std::string page = render(dashboard(frame));
    EXPECT_EQ(page.find("action=\"/locale\""), std::string::npos);
    EXPECT_EQ(page.find("locale-switch"), std::string::npos);

    // The same registry, but the page itself is in the hidden language: the menu now names it in a
    // line of plain text, still without a form.
    frame = web::page::page_frame(web::page::language_context(hidden, "en"), std::nullopt, std::nullopt, "/", "1",
                                  std::nullopt);
    page = render(dashboard(frame));
    EXPECT_EQ(page.find("action=\"/locale\""), std::string::npos);
    EXPECT_NE(page.find("<p class=\"font-medium text-fg-muted/60\">English · "), std::string::npos);

    page = render(dashboard(bare_frame()));
    EXPECT_NE(page.find("action=\"/locale\""), std::string::npos);
    // The menu marks its language with the value "true" while the navigation uses "page", so this
    // count is not disturbed by the marked section.
    EXPECT_EQ(count(page, "aria-current=\"true\""), 1u);
    EXPECT_NE(page.find("name=\"locale\" value=\"en\" lang=\"en\" class=\"text-left font-medium text-fg\" "
                        "aria-current=\"true\">English</button>"),
              std::string::npos);
}

TEST(DashboardLayout, FlashConnectBoxAndLaunchQuestion)
{
    // Unlike bare_frame(), this frame has the optional parts filled in: flash, connect box, play
    // pill and launch question. The test reads them back and then changes or removes two.
    auto frame = test::full_frame(english(), "/dashboard/sets");
    std::string page = render(dashboard(frame));
    EXPECT_NE(page.find("<div class=\"mb-6\"><div class=\"flash flash-success\" role=\"status\">"), std::string::npos);
    EXPECT_NE(page.find("data-copy=\"connect 127.0.0.1:27015\""), std::string::npos);
    // The zeduva question posts arena, zeduva, launch and next, in that order.
    EXPECT_NE(page.find("<input type=\"hidden\" name=\"arena\" value=\"arena-1\">\n<input type=\"hidden\" "
                        "name=\"zeduva\" value=\"zeduva-2\">\n<input type=\"hidden\" name=\"launch\" value=\"1\">\n"
                        "<input type=\"hidden\" name=\"next\" value=\"/dashboard/sets\">"),
              std::string::npos);
    // The state line shows the pill's own title and tone, never the play request's.
    EXPECT_NE(page.find("<span class=\"h-2 w-2 shrink-0 rounded-full bg-accent\" aria-hidden=\"true\"></span><span>" +
                        html_test::escaped(frame.play_pill->title) + "</span>"),
              std::string::npos);
    EXPECT_NE(page.find("autofocus>" + html_test::escaped(frame.launch_label) + "</button>"), std::string::npos);

    // The second member ends up in the class name, so "error" gives flash-error where the frame
    // before gave flash-success.
    frame.flash = web::page::FlashView{"Broken", "error"};
    // The state line of the launch question is drawn from the pill, so it must go when the pill
    // does.
    frame.play_pill.reset();
    page = render(dashboard(frame));
    EXPECT_NE(page.find("<div class=\"flash flash-error\" role=\"status\">Broken</div>"), std::string::npos);
    EXPECT_EQ(page.find("data-launch-ask-state"), std::string::npos);
}

TEST(DashboardLayout, ServerPillShowsThePlayRequestInsteadOfTheServer)
{
    auto frame = bare_frame();
    // At first the pill carries the server's state alone, here starting, which shows as a pulsing
    // dot in the warning tone.
    frame.play_pill = web::page::server_pill(server::Starting{}, *frame.language.localizer, std::nullopt);
    std::string page = render(dashboard(frame));
    EXPECT_NE(page.find("data-server-pill data-state=\"starting\" data-poll=\"3000\" "
                        "data-status-url=\"/dashboard/game/status\""),
              std::string::npos);
    EXPECT_NE(page.find("rounded-full animate-pulse bg-warn"), std::string::npos);
    // The overlay is laid over the same pill, and its title, word and tone are then shown in place
    // of the server's. Its last member is true here, which turns the dot to the danger tone.
    frame.play_pill->play = web::page::PlayOverlay{"Failed to launch", "Failed", std::nullopt, true};
    page = render(dashboard(frame));
    EXPECT_NE(page.find("title=\"Failed to launch\"><span class=\"h-2 w-2 shrink-0 rounded-full bg-danger\""),
              std::string::npos);
    EXPECT_NE(page.find("@4xl/main:inline\" aria-hidden=\"true\">Failed</span>"), std::string::npos);
}

// However long the state's wording (a failure's own text, a play's label), the pill keeps to its box in the header
// and cuts its word there; the whole text stays in the tooltip and for screen readers.
TEST(DashboardLayout, ServerPillCutsALongWordToItsBox)
{
    // One run of letters without a space, so that breaking the line could not make it fit.
    const std::string long_word(300, 'w');
    auto frame = bare_frame();
    // The word in the pill can come from the server's state, from a play request or from a running
    // game. The three cases are built from one base pill and differ in the overlay they add.
    auto plain = web::page::server_pill(server::Starting{}, *frame.language.localizer, std::nullopt);
    plain.short_label = long_word;
    auto playing = plain;
    playing.play = web::page::PlayOverlay{"Sending", long_word, std::nullopt, false};
    auto in_game = plain;
    in_game.game = web::page::GameShown{"The game runs", long_word, "running"};
    const struct {
        const char* name;
        web::page::ServerPill pill;
    } cases[] = {{"server", plain}, {"play", playing}, {"game", in_game}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame.play_pill = c.pill;
        std::string page = render(dashboard(frame));
        // The attribute stands inside the opening tag of the link, so searching backwards from it
        // finds the start of the pill. Cutting up to the closing tag keeps the checks from
        // matching other parts of the page.
        auto start = page.rfind("<a ", page.find("data-server-pill"));
        ASSERT_NE(start, std::string::npos);
        std::string pill = page.substr(start, page.find("</a>", start) - start);
        EXPECT_NE(pill.find("<a href=\"/dashboard/game\" class=\"flex min-w-0 max-w-[12rem] items-center gap-2 px-2 "
                            "text-xs font-bold text-fg-muted hover:text-fg\" data-server-pill"),
                  std::string::npos)
            << pill;
        // The cutting is left to the browser, so the markup must still hold all 300 letters. The
        // truncate class needs a limit to cut at, which the max-w and min-w-0 classes checked
        // above give through the link.
        EXPECT_NE(pill.find("<span class=\"hidden truncate @4xl/main:inline\" aria-hidden=\"true\">" + long_word
                            + "</span>"),
                  std::string::npos)
            << pill;
    }
}

TEST(OtherLayouts, AccountSetupAndOverlay)
{
    // The second member of the flash is false and the message comes out in the error tone. Its
    // first member appears in the page unchanged.
    auto frame = web::page::page_frame(english(), state::Flash{"flash-error-x", false}, std::nullopt, "/login", "1.4.0",
                                       web::page::UpdateOffer{std::string("1.5.0"), std::nullopt});
    test::AccountSample account{frame, "Sign in", "Body"};
    std::string page = web::page::render_template(test_pages::samples::render_account, account).value();
    EXPECT_NE(page.find("<title>Sign in · Marrowfin</title>"), std::string::npos);
    EXPECT_NE(page.find(t("account-hero-title")), std::string::npos);
    EXPECT_NE(page.find("<div class=\"flash flash-error\" role=\"status\">flash-error-x</div>"), std::string::npos);
    // Changes the copy inside the account sample. The frame itself stays without an account name,
    // which the set-up page below relies on.
    account.frame.account_name = "Ola";
    page = web::page::render_template(test_pages::samples::render_account, account).value();
    EXPECT_EQ(page.find(t("account-hero-title")), std::string::npos);

    test::SetupSample setup{frame, "Server", "2", "Body"};
    page = web::page::render_template(test_pages::samples::render_setup, setup).value();
    EXPECT_NE(page.find("<meta name=\"robots\" content=\"noindex\">\n<meta http-equiv=\"refresh\" content=\"600\">"),
              std::string::npos);
    EXPECT_NE(page.find("<div class=\"mx-auto mb-6 w-full max-w-xl\"><div class=\"flash flash-error\""),
              std::string::npos);
    // The update form sends the visitor back by next, which is the path given to page_frame above.
    EXPECT_NE(page.find("action=\"/update\" role=\"none\"><input type=\"hidden\" name=\"next\" value=\"/login\">"),
              std::string::npos);
    // Logging out is offered although the frame has no account name; what is left out is the
    // element for the name.
    EXPECT_NE(page.find("action=\"/logout\""), std::string::npos);
    EXPECT_EQ(page.find("max-w-48 truncate"), std::string::npos); // no account name
    EXPECT_NE(page.find("<p class=\"eyebrow\">" +
                        html_test::escaped(frame.t("setup-step", i18n::StringArg{"step", "2"})) + "</p>"),
              std::string::npos);
    // Pieces of the dashboard's layout. Finding one here would mean that the set-up page had taken
    // over a part it does not use.
    for (std::string_view dashboard_only : {"server-pill.js", "data-notice-menu", "app-rail", "launch-ask"})
        EXPECT_EQ(page.find(dashboard_only), std::string::npos) << dashboard_only;

    // The overlay takes no PageFrame, just a language and whether it fills the screen, so the
    // title suffix, the robots line and the dialog script of the other pages are expected to be
    // missing.
    test::OverlaySample overlay{{english(), true}, "Body"};
    page = web::page::render_template(test_pages::samples::render_overlay, overlay).value();
    // Comparing the very beginning of the page also fixes the empty line behind the doctype.
    EXPECT_TRUE(page.starts_with("<!doctype html>\n\n<html lang=\"en\" class=\"overlay-root\">"));
    EXPECT_NE(page.find("<title>" + t("overlay-title") + "</title>"), std::string::npos);
    EXPECT_EQ(page.find("Marrowfin</title>"), std::string::npos);
    EXPECT_EQ(page.find("robots"), std::string::npos);
    EXPECT_EQ(page.find("dialog.js"), std::string::npos);
    EXPECT_NE(page.find("data-display=\"fullscreen\""), std::string::npos);
    EXPECT_NE(page.find("class=\"overlay-minimized\""), std::string::npos);
    // Without fullscreen both the display attribute and the minimized part must go, so the word is
    // not to be found anywhere in the page.
    overlay.overlay.fullscreen = false;
    page = web::page::render_template(test_pages::samples::render_overlay, overlay).value();
    EXPECT_EQ(page.find("fullscreen"), std::string::npos);
    EXPECT_EQ(page.find("overlay-minimized"), std::string::npos);
}

TEST(Icons, ShapesByNameAndEmptyForUnknownNames)
{
    // Two names that begin alike must not be taken for each other.
    EXPECT_NE(web::page::icon_shapes("chevrons-up-down"), web::page::icon_shapes("chevron-down"));
    EXPECT_FALSE(web::page::icon_shapes("bell").empty());
    EXPECT_TRUE(web::page::icon_shapes("star").empty());
    // Names are compared with their case: a capital letter makes a known name as unknown as
    // "star", and both give an empty text instead of an error.
    EXPECT_TRUE(web::page::icon_shapes("Chevron-down").empty());
    // The simplified shapes, not the icon set's current drawings: the crosshair has its four ticks only.
    EXPECT_EQ(web::page::icon_shapes("crosshair"), R"(<path d="M12 3v6M12 15v6M3 12h6M15 12h6"/>)");
    // Position 0 means that the drawing begins with this bar.
    EXPECT_EQ(web::page::icon_shapes("bars").find("<rect x=\"4\" y=\"11\" width=\"4\" height=\"9\" rx=\"1\"/>"), 0u);
    // The select script draws its magnifier itself; both must be the same figure.
    std::string select_script
        = base::read_file(std::string(MARROWFIN_SOURCE_DIR) + "/core/assets/files/js/select.js", test_file_limit)
              .value();
    // The figure exists twice, as markup here and as a list of elements in the script, so a change
    // to one has to be made in the other. The script is read from the source directory, which must
    // therefore be there when the test runs.
    EXPECT_EQ(web::page::icon_shapes("search"), R"(<circle cx="11" cy="11" r="8"/><path d="m21 21-4.3-4.3"/>)");
    EXPECT_NE(select_script.find(R"(["circle", { cx: "11", cy: "11", r: "8" }], ["path", { d: "m21 21-4.3-4.3" }])"),
              std::string::npos);
    // Two names for one drawing; callers may use either.
    EXPECT_EQ(web::page::icon_shapes("language"), web::page::icon_shapes("languages"));
    // An unknown icon name yields an empty text, so a misspelt one in the navigation would simply
    // leave a gap in the page. Going through the real menu entries makes it fail here, with the
    // name in the message.
    for (const auto& group : web::page::nav_groups())
        for (const auto& section : group.sections)
            EXPECT_FALSE(web::page::icon_shapes(section.icon).empty()) << section.icon;
    for (const auto& section : web::page::account_menu())
        EXPECT_FALSE(web::page::icon_shapes(section.icon).empty()) << section.icon;
}

// One hostile text through every place a layout writes a value: it must come out escaped, never as markup.
const std::string hostile = R"(<script>alert('x')</script>&"quoted")";
// The same text with its five special characters as numeric references. Each is replaced once:
// escaping twice would turn the first one into "&#38;#60;" and the search for this text would
// fail.
const std::string escaped = "&#60;script&#62;alert(&#39;x&#39;)&#60;/script&#62;&#38;&#34;quoted&#34;";

// The name becomes a part of the test's name, so it must be unique in the table and, by
// GoogleTest's rules, made of letters, digits and underscores. The page is kept as a function so
// that rendering happens inside the running test and not while the tests are being registered.
struct EscapeCase {
    std::string name;
    std::function<std::string()> render;
};

// Starts from the full frame because the changes reach into optional parts and lists, such as
// flash, launch_ask, play_pill->play and notices[0]. Those have to be filled before a case can
// write to them.
std::string with_dashboard(const std::function<void(test::DashboardSample&)>& change)
{
    test::DashboardSample page = dashboard(test::full_frame(english(), "/dashboard"));
    change(page);
    return render(page);
}

std::vector<EscapeCase> escape_cases()
{
    using Page = test::DashboardSample;
    // A new field that a layout writes needs a row here to be covered. PillTitle and
    // PillShortLabel drop the play overlay first, since its words would be shown instead of the
    // pill's own and the hostile text would not reach the page.
    std::vector<EscapeCase> cases = {
        {"Title", [] { return with_dashboard([](Page& p) { p.title = hostile; }); }},
        {"DisplayName", [] { return with_dashboard([](Page& p) { p.me.display_name = hostile; }); }},
        {"Nickname", [] { return with_dashboard([](Page& p) { p.me.steam.nickname = hostile; }); }},
        {"SteamId", [] { return with_dashboard([](Page& p) { p.me.steam.steam_id64 = hostile; }); }},
        {"AvatarUrl", [] { return with_dashboard([](Page& p) { p.me.steam.avatar_url = hostile; }); }},
        {"ProfileUrl", [] { return with_dashboard([](Page& p) { p.me.steam.profile_url = hostile; }); }},
        {"Version", [] { return with_dashboard([](Page& p) { p.frame.version = hostile; }); }},
        {"UpdateVersion", [] { return with_dashboard([](Page& p) { p.frame.update_version = hostile; }); }},
        {"CurrentPath", [] { return with_dashboard([](Page& p) { p.frame.current_path = hostile; }); }},
        {"SearchText", [] { return with_dashboard([](Page& p) { p.frame.search_text = hostile; }); }},
        {"LanguageName", [] { return with_dashboard([](Page& p) { p.frame.language_name = hostile; }); }},
        {"LanguageOption", [] { return with_dashboard([](Page& p) { p.frame.languages[0].native_name = hostile; }); }},
        {"LanguageCode", [] { return with_dashboard([](Page& p) { p.frame.languages[0].code = hostile; }); }},
        {"Flash", [] { return with_dashboard([](Page& p) { p.frame.flash->text = hostile; }); }},
        {"NoticeText", [] { return with_dashboard([](Page& p) { p.frame.notices[0].text = hostile; }); }},
        {"NoticeReason", [] { return with_dashboard([](Page& p) { p.frame.notices[0].reason = hostile; }); }},
        {"NoticeDate", [] { return with_dashboard([](Page& p) { p.frame.notices[0].date = hostile; }); }},
        {"NoticeId", [] { return with_dashboard([](Page& p) { p.frame.notices[0].id = hostile; }); }},
        {"NoticeLink", [] { return with_dashboard([](Page& p) { p.frame.notices[0].link = hostile; }); }},
        {"LaunchLabel", [] { return with_dashboard([](Page& p) { p.frame.launch_label = hostile; }); }},
        {"PillTitle", [] { return with_dashboard([](Page& p) { p.frame.play_pill->play.reset(); p.frame.play_pill->title = hostile; }); }},
        {"PillShortLabel", [] { return with_dashboard([](Page& p) { p.frame.play_pill->play.reset(); p.frame.play_pill->short_label = hostile; }); }},
        {"PlayLabel", [] { return with_dashboard([](Page& p) { p.frame.play_pill->play->label = hostile; }); }},
        {"PlayShortLabel", [] { return with_dashboard([](Page& p) { p.frame.play_pill->play->short_label = hostile; }); }},
        {"ConnectShown", [] { return with_dashboard([](Page& p) { p.frame.connect_box->shown = hostile; }); }},
        {"ConnectCopied", [] { return with_dashboard([](Page& p) { p.frame.connect_box->copied = hostile; }); }},
        {"AskSentence", [] { return with_dashboard([](Page& p) { p.frame.launch_ask->sentence = hostile; }); }},
        {"AskExtra", [] { return with_dashboard([](Page& p) { p.frame.launch_ask->extra = hostile; }); }},
        {"AskFieldValue", [] { return with_dashboard([](Page& p) { p.frame.launch_ask->fields[0].second = hostile; }); }},
        {"Body", [] { return with_dashboard([](Page& p) { p.body = hostile; }); }},
        {"AccountName", [] {
             // The text goes in as the account name given to page_frame, so the way from there
             // through the frame to the set-up page is covered too.
             auto frame = web::page::page_frame(english(), std::nullopt, hostile, "/setup", "1", std::nullopt);
             test::SetupSample page{frame, "T", "2", "B"};
             return web::page::render_template(test_pages::samples::render_setup, page).value();
         }},
        {"SetupStep", [] {
             // The step is an argument of the message setup-step, so the text reaches the page
             // inside a localized sentence.
             test::SetupSample page{bare_frame(), "T", hostile, "B"};
             return web::page::render_template(test_pages::samples::render_setup, page).value();
         }},
        {"AccountFlash", [] {
             // The account layout is a template of its own, so the dashboard's Flash case says
             // nothing about it.
             auto frame = bare_frame();
             frame.flash = web::page::FlashView{hostile, "success"};
             test::AccountSample page{frame, "T", "B"};
             return web::page::render_template(test_pages::samples::render_account, page).value();
         }},
        {"ErrorRequestId", [] {
             // The page for this error prints the request id, which is given as a separate
             // argument and not through a frame.
             web::Response answer = web::error::error_page(web::Unexpected{}, hostile, english());
             // Copied into a string because the view points into the answer, which ends with this
             // function.
             return std::string(answer.body.view());
         }},
        {"OverlayBody", [] {
             // The overlay has its own template and no frame; the body is the value it takes from
             // the page.
             test::OverlaySample page{{english(), false}, hostile};
             return web::page::render_template(test_pages::samples::render_overlay, page).value();
         }},
    };
    return cases;
}

TEST(ErrorPage, ShowsTheLaunchersOwnVersion)
{
    web::Response answer = web::error::error_page(web::NotFound{}, std::nullopt, english());
    // The macro is a string literal that the compiler joins with its neighbours. The brackets on
    // both sides make the match whole: a page showing v1.4.0 would not pass for version 1.4.
    EXPECT_NE(std::string(answer.body.view()).find(">v" LAUNCHER_VERSION "<"), std::string::npos)
        << "the version the launcher reports, not the build project's";
}

// An answer of the service that was not taken: the page says why, in every language, with the request id where the
// fault lies with what the service sent.
TEST(ErrorPage, AnAnswerNotTakenSaysWhyInEveryLanguage)
{
    using Why = web::AnswerRefused::Why;
    struct Case {
        Why why;
        unsigned status;
        const char* title;
        const char* message;
        bool request_id;
    };
    // The first two share status and title and differ in the message alone. When there was no room
    // the status is 503 and the id must stay out of the page, although it is passed in there as
    // well.
    const Case cases[] = {
        {Why::unreadable, 502, "status-unreadable-title", "status-unreadable", true},
        {Why::too_long, 502, "status-unreadable-title", "status-too-long", true},
        {Why::no_room, 503, "status-busy-title", "status-busy", false},
    };
    for (std::string_view code : test::language_codes) {
        // The expected texts below come from this context's localizer, since t() knows English
        // alone.
        auto language = web::page::language_context(registry(), std::string(code));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.message);
            web::Response answer = web::error::error_page(web::AnswerRefused{c.why}, "req-7", language);
            std::string page(answer.body.view());
            EXPECT_EQ(answer.status, c.status);
            EXPECT_NE(page.find(html_test::escaped(i18n::localizer::text(*language.localizer, c.title))),
                      std::string::npos);
            EXPECT_NE(page.find(html_test::escaped(i18n::localizer::text(*language.localizer, c.message))),
                      std::string::npos);
            // Holds in both directions: the id must be found where it is expected and must be
            // missing where it is not.
            EXPECT_EQ(page.find("req-7") != std::string::npos, c.request_id);
        }
    }
}

// Empty, but needed: TEST_P takes the type of its parameter from this class.
class Escaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, HostileValueIsWrittenAsText)
{
    std::string page = GetParam().render();
    // Requiring the escaped form keeps a case from passing because its value was not written at
    // all.
    EXPECT_NE(page.find(escaped), std::string::npos);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    // Looks at the quotes apart from the tag: inside an attribute a raw quote would end the value
    // even if the angle brackets were escaped.
    EXPECT_EQ(page.find("\"quoted\""), std::string::npos);
}

// Makes one test of each row, named after it, so a failure shows at once which value was written
// raw. These run under EveryPath/Escaping, apart from the plain test of the same suite name below.
INSTANTIATE_TEST_SUITE_P(EveryPath, Escaping, testing::ValuesIn(escape_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Escaping, TextsOfTheLocalizerAreEscapedToo)
{
    // A Fluent argument carries the hostile text into a message: the message's output is escaped like any value.
    auto frame = test::full_frame(english(), "/dashboard");
    frame.update_version = hostile;
    std::string page = render(dashboard(frame));
    // The expected sentence is formatted with the hostile value first and escaped afterwards as a
    // whole. Escaping the argument before formatting as well would give a different text and fail.
    EXPECT_NE(page.find(html_test::escaped(frame.t("launcher-update-available", i18n::StringArg{"version", hostile}))),
              std::string::npos);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
}

} // namespace
