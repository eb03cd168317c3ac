// The launcher's window as a screen reader meets it, read through the accessibility tree of the real window: a page
// that arrives (by a link or by a form that posts and loads the next page) names itself in the window's title and
// takes the focus where its content begins, and what a page says changed (a flash drawn into the next page) is
// announced.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/screen_reader.h"

#include "tools/fake_cs2/install.h"

#include "base/json/value.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;
using test_support::atspi::AccessibilityReader;
using test_support::atspi::Event;
using test_support::atspi::Object;

class ScreenReaderRoad : public RoadLauncher {
protected:
    ScreenReaderRoad() : RoadLauncher("screen-reader-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        reader_ = desktop::testing::join_the_screen_reader(extra_env_);
        ASSERT_NE(reader_, nullptr);
        RoadLauncher::SetUp();
    }

    // What a screen reader hears of a page that has arrived after `act`: a focus on a named object of the new page
    // (the object that holds the focus once it is there), and the window's title, which follows the page's; the
    // test fails where it hears silence.
    void expect_arrival_said(Session& session, const Object& window, const std::string& what,
                             const std::function<void()>& act, std::string_view path)
    {
        reader_->clear_events();
        act();
        ASSERT_TRUE(wait_for_path(session, path).has_value()) << what;
        auto title = session.title();
        ASSERT_TRUE(title.has_value()) << what;
        // The new page is read as a screen reader reads a page that has loaded, so that it sends its own changes.
        (void)reader_->tree(window);
        std::optional<test_support::atspi::Node> focused;
        auto focus = reader_->wait_for(
            [&](const Event& event) {
                if (!event.is_focus() || event.source.name.empty() || event.source.role == "frame")
                    return false;
                focused = reader_->focused(window);
                return focused && focused->role == event.source.role && focused->name == event.source.name;
            },
            15s);
        EXPECT_TRUE(focus.has_value()) << what << ": no focus on a named object of \"" << *title
                                       << "\" after it arrived; it holds the focus: "
                                       << (focused ? focused->role + " \"" + focused->name + "\"" : "nothing")
                                       << "; heard:\n"
                                       << reader_->event_log();
        EXPECT_TRUE(reader_->pump_until([&] { return window.read().name == *title; }, 10s))
            << what << ": the window is named \"" << window.read().name << "\", the page \"" << *title << "\"";
    }

    AccessibilityReader* reader_ = nullptr;
};

// A link of the navigation, a form that posts and loads the next page (sign-out), and the flash the next page
// brings: each arrival is said, the flash announced.
TEST_F(ScreenReaderRoad, APageThatArrivesIsSaidAndItsFlashAnnounced)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();

    ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
        *session, *window, "a link of the navigation",
        [&] { press(*session, "a.nav-item[href$='/dashboard/arenas']"); }, "/dashboard/arenas"));
    ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
        *session, *window, "a link of the navigation",
        [&] { press(*session, "a.nav-item[href$='/dashboard/matches']"); }, "/dashboard/matches"));
    ASSERT_NO_FATAL_FAILURE(expect_arrival_said(
        *session, *window, "sign-out",
        [&] {
            click(*session, "details[data-header-menu]:has(form[action$='/logout']) > summary");
            submit(*session, "details[data-header-menu] form[action$='/logout'] button", "/logout");
        },
        "/login"));
    auto flash = session->execute("return document.querySelector('.flash')?.textContent.trim() ?? '';");
    ASSERT_TRUE(flash.has_value() && flash->get_if<std::string>() && !flash->get_if<std::string>()->empty())
        << "the sign-in page shows the sign-out flash";
    const std::string said = *flash->get_if<std::string>();
    EXPECT_TRUE(reader_->wait_for([&](const Event& event) { return event.announcement() == said; }, 10s))
        << "the flash \"" << said << "\" is not announced; heard:\n"
        << reader_->event_log() << "\nthe window:\n"
        << reader_->tree(*window).outline();

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

// The server pill, the header's play button and the game card are brought up to date at every poll of the server's
// status; a control among them that holds the focus keeps it across the poll, as the screen reader and the next Tab
// find it.
TEST_F(ScreenReaderRoad, TheFocusStaysOnTheHeaderAndTheCardAcrossThePolls)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/game"));
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/game").has_value());
    ASSERT_TRUE(session->wait_for_element("[data-game-card]", 30s).has_value());
    auto window = desktop::testing::launcher_window(*reader_, *driver_);
    ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();

    const std::string polled = "finished processing request method=GET path=/dashboard/game/status ";
    for (const char* control : {"[data-server-pill]", "[data-play-button] button:not([disabled])",
                                "[data-game-card] a[href], [data-game-card] button"}) {
        SCOPED_TRACE(control);
        base::json::Array args;
        args.push_back(base::json::Value(std::string(control)));
        auto focused_here = session->execute("const e = document.querySelector(arguments[0]); if (!e) return false;"
                                             "e.focus(); return document.activeElement === e;",
                                             std::move(args));
        ASSERT_TRUE(focused_here && focused_here->get_if<bool>()) << "no such control";
        if (!*focused_here->get_if<bool>())
            continue; // a control the page shows but does not let take the focus (a play button held)
        std::optional<test_support::atspi::Node> before;
        ASSERT_TRUE(reader_->pump_until([&] { return (before = reader_->focused(*window)) && !before->name.empty(); }))
            << "the screen reader finds no named focus on " << control;
        const std::size_t polls = home_.count(polled);
        ASSERT_TRUE(home_.wait_for_log(polled, polls + 1, 90s)) << "no poll of the server's status";
        // The answer has been drawn once the page's script has had a moment after the answer left.
        reader_->pump(1s);
        auto after = reader_->focused(*window);
        EXPECT_TRUE(after && after->role == before->role && after->name == before->name)
            << before->role << " \"" << before->name << "\" lost the focus at a poll; it went to "
            << (after ? after->role + " \"" + after->name + "\"" : "nothing");
        auto still = script_text(*session, "return String(document.activeElement?.matches(" +
                                               std::string("'") + control + "'));");
        EXPECT_EQ(still, "true") << "the page's focus left " << control << " at a poll";
    }

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
