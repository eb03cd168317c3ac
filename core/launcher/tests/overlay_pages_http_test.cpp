// The in-game overlay's pages over HTTP against the web API stand-in: the home with its two tabs, the connect page
// of a routine and a bootcamp, and the notices that stand in for them, in every language.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"
#include "core/tests/text_count.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A plain substring search: the expected markup must match byte for byte, attribute order and
// spacing included.
bool has(const std::string& page, std::string_view part)
{
    return page.find(part) != std::string::npos;
}

using test::count;

// GoogleTest builds a new fixture for each test, so a locale, player answer or flag set in one
// test does not reach the next. The client is made from the server, which therefore comes first.
class OverlayOverHttp : public testing::Test {
protected:
    test::PageServer server;
    test::PageClient client{server};
};

TEST_F(OverlayOverHttp, EveryPageInEveryLanguage)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        for (std::string_view target : {"/overlay", "/overlay?tab=bootcamps", "/overlay/play/routine/aim-warmup-15",
                                        "/overlay/play/bootcamp/entry-week", "/overlay/play/routine/nope"}) {
            SCOPED_TRACE(std::string(target));
            auto reply = client.get(std::string(target));
            EXPECT_EQ(reply.status, target.ends_with("nope") ? 404u : 200u);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            // The lang attribute shows that the locale set above reached the page, the 404 notice
            // included.
            EXPECT_TRUE(has(reply.body, "<html lang=\"" + std::string(code) + "\" class=\"overlay-root\">"));
            test::expect_finished_texts(reply.body);
        }
        // The signed-out notice has texts of its own to check in each language. The answer is put
        // back to Ok afterwards, or the next language's pages would all be notices.
        server.set_me(test::MeAnswer::Unauthorized);
        test::expect_finished_texts(client.get("/overlay").body);
        server.set_me(test::MeAnswer::Ok);
    }
}

TEST_F(OverlayOverHttp, HomeShowsTheSelectedTabOnly)
{
    state::set_locale(server.state(), "en");
    // The tab's value is matched exactly: other capitals, or a trailing space once %20 is decoded,
    // fall back to the routines, as does no value at all.
    for (std::string query : {"", "?tab=routines", "?tab=BOOTCAMPS", "?tab=bootcamps%20"}) {
        SCOPED_TRACE(query);
        auto page = client.get("/overlay" + query).body;
        EXPECT_TRUE(has(page, "<h1 class=\"overlay-title\">Ready, Nova?</h1>"));
        EXPECT_TRUE(has(page, "<a class=\"overlay-tab\" href=\"/overlay?tab=routines\" aria-current=\"page\">Routines "
                              "<span class=\"overlay-tab-count\">4</span></a>"));
        // The count on the tab and the number of cards drawn must agree, here 4, and the last card
        // is numbered with two digits, "04".
        EXPECT_EQ(count(page, "class=\"routine-card tone-"), 4u);
        EXPECT_FALSE(has(page, "bootcamp-card"));
        EXPECT_TRUE(has(page, "<a class=\"routine-card tone-hatch\" href=\"/overlay/play/routine/aim-warmup-15\">"));
        EXPECT_TRUE(has(page, "<span class=\"routine-number\">04</span>"));
    }
    auto page = client.get("/overlay?tab=bootcamps").body;
    EXPECT_TRUE(has(page, "href=\"/overlay?tab=bootcamps\" aria-current=\"page\">Bootcamps"));
    // Exactly one tab is marked as current, so the routines tab has lost its mark.
    EXPECT_EQ(count(page, "aria-current=\"page\""), 1u);
    EXPECT_EQ(count(page, "class=\"bootcamp-card tone-"), 2u);
    EXPECT_FALSE(has(page, "routine-card"));
    // Adds up the finished days of both bootcamp cards, 3 and 4, so the page holds 7 such marks.
    EXPECT_EQ(count(page, "overlay-day overlay-day-done"), 3u + 4u);
    EXPECT_EQ(count(page, "badge badge-new"), 1u);
}

TEST_F(OverlayOverHttp, ConnectPagesOfTheSamplesAndNotFoundForTheRest)
{
    state::set_locale(server.state(), "en");
    auto routine = client.get("/overlay/play/routine/aim-warmup-15").body;
    // The page starts at progress 0 with its three steps pending.
    EXPECT_TRUE(has(routine, "<main class=\"overlay-panel overlay-connect tone-hatch\" data-connect data-progress=\"0\" id=\"content\" tabindex=\"-1\">"));
    EXPECT_TRUE(has(routine, "<p class=\"overlay-eyebrow\">Starting · Routine</p>"));
    EXPECT_TRUE(has(routine, "<h1 class=\"overlay-title\">Aim warm-up 15</h1>"));
    EXPECT_TRUE(has(routine, "<p class=\"connect-sub\">Aim warm-up 15 · 15 min · 6 drills</p>"));
    EXPECT_TRUE(has(routine, "Frankfurt · 18 ms · 128 tick"));
    EXPECT_EQ(count(routine, "data-step data-state=\"pending\""), 3u);

    auto bootcamp = client.get("/overlay/play/bootcamp/entry-week").body;
    EXPECT_TRUE(has(bootcamp, "overlay-connect tone-lime"));
    // The locale is English, yet the title stays Polish: names come from the sample data and are
    // not translated. A bootcamp's second line names something other than its title, where the
    // routine's repeats it.
    EXPECT_TRUE(has(bootcamp, "<h1 class=\"overlay-title\">Tydzień entry fraggera</h1>"));
    EXPECT_TRUE(has(bootcamp, "<p class=\"connect-sub\">Mirage: wejścia na A · 25 min · 9 drills</p>"));

    // Kind and id are both case-sensitive, and an id counts only under its own kind: aim-warmup-15
    // is a routine, so asking for it as a bootcamp finds nothing. The last path belongs to no page
    // at all and gets the same notice.
    for (std::string path : {"/overlay/play/Routine/aim-warmup-15", "/overlay/play/set/aim-warmup-15",
                             "/overlay/play/routine/Aim-warmup-15", "/overlay/play/bootcamp/aim-warmup-15",
                             "/overlay/no/such/page"}) {
        SCOPED_TRACE(path);
        auto reply = client.get(path);
        EXPECT_EQ(reply.status, 404u);
        EXPECT_TRUE(has(reply.body, "<h1 class=\"overlay-title\">Not found</h1>"));
        EXPECT_TRUE(has(reply.body, "<a class=\"app-btn app-btn-muted mt-2\" href=\"/overlay\">Back to the list</a>"));
        // This notice leads back to the list and has no button that opens the launcher, unlike the
        // notices for a player who cannot be loaded.
        EXPECT_FALSE(has(reply.body, "data-overlay-main"));
    }
}

TEST_F(OverlayOverHttp, APlayerWhoCannotBeLoadedGetsANoticeInPlace)
{
    state::set_locale(server.state(), "en");
    struct Case {
        test::MeAnswer me;
        unsigned status;
        std::string title;
    };
    // States the player can meet in ordinary use are answered with 200 and a title of their own;
    // the last two answers share the general error notice and its 500.
    const Case cases[] = {{test::MeAnswer::Unauthorized, 200, "Sign in in the launcher"},
                          {test::MeAnswer::UpdateRequired, 200, "Update required"},
                          {test::MeAnswer::Unavailable, 200, "No connection"},
                          // The stand-in service is on this computer, where nothing answers.
                          {test::MeAnswer::Unreachable, 200, "Service not running"},
                          {test::MeAnswer::NotMe, 500, "Something went wrong"},
                          {test::MeAnswer::RateLimited, 500, "Something went wrong"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        server.set_me(c.me);
        // The connect page needs the player as well: its routine exists, but the notice takes its
        // place.
        for (std::string path : {"/overlay", "/overlay/play/routine/aim-warmup-15"}) {
            auto reply = client.get(path);
            EXPECT_EQ(reply.status, c.status) << path;
            EXPECT_TRUE(has(reply.body, "<h1 class=\"overlay-title\">" + c.title + "</h1>")) << path;
            EXPECT_TRUE(has(reply.body, "data-overlay-main>Open the launcher</button>")) << path;
            // No Location header, so the overlay stays at the address it asked for and is not
            // redirected.
            EXPECT_FALSE(reply.headers.get("location")) << path;
        }
    }
    // The player is not signed out by the overlay: the session stays for the launcher window.
    server.set_me(test::MeAnswer::Ok);
    EXPECT_EQ(client.get("/overlay").status, 200u);
}

TEST_F(OverlayOverHttp, TheBarSaysWhenTheGameIsMinimised)
{
    state::set_locale(server.state(), "en");
    state::set_pending_flag(server.state(), true);
    // One path gives a page and the other the not-found notice, so both kinds of answer must carry
    // the display mark and the bar's message once the flag is set.
    for (std::string path : {"/overlay", "/overlay/play/routine/nope"}) {
        auto page = client.get(path).body;
        EXPECT_TRUE(has(page, "data-display=\"fullscreen\"")) << path;
        EXPECT_TRUE(has(page, "class=\"overlay-minimized\"")) << path;
    }
}

} // namespace
