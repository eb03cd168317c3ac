// The launcher's window as a screen reader meets it, read through the accessibility tree of the real window: a page
// that arrives (by a link or by a form that posts and loads the next page) names itself in the window's title and
// takes the focus where its content begins, and what a page says changed (a flash drawn into the next page) is
// announced.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/screen_reader.h"

#include "tools/fake_cs2/install.h"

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

} // namespace
