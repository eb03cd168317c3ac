/*
 * Drags files from a second program onto the application's window with simulated mouse input and
 * checks that the drop hook gets the local paths while the page stays where it was. The second
 * program prints "ready" once it can be dragged from, and only then does the mouse move. All
 * waiting is done by pumping the main loop, because the window under test runs in this same
 * process and must handle the drag meanwhile.
 */
#include "platform/shell/application.h"

#include "platform/shell/tests/gui/gui_fixture.h"
#include "test-support/page_server.h"
#include "platform/shell/tests/gui/x_input.h"

#include "platform/process.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace {

using platform::shell::testing::shown_url;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::shell::PageLoad;
using platform::shell::WindowOptions;

class FileDrop : public platform::shell::testing::GuiTest {
protected:
    // Drags from the other program's window at (800, 100) to (300, 200) on the screen, moving in steps so that
    // both programs see the motion.
    void drag_to_window()
    {
        Display* display = platform::shell::testing::x_display();
        XTestFakeMotionEvent(display, -1, 800, 100, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        pump_for(100ms);
        // Twenty steps of 25 left and 5 down lead from (800, 100) to (800 - 500, 100 + 100) =
        // (300, 200). The pump after each step lets this window handle the motion before the next
        // one.
        for (int step = 1; step <= 20; ++step) {
            XTestFakeMotionEvent(display, -1, 800 - step * 25, 100 + step * 5, CurrentTime);
            XFlush(display);
            pump_for(30ms);
        }
        pump_for(200ms);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    platform::Process start_source(const std::vector<std::string>& urls)
    {
        std::vector<std::string> args = {"700", "0"};
        args.insert(args.end(), urls.begin(), urls.end());
        auto source = platform::Process::start(fs::path(SHELL_TEST_PROGRAMS) / "platform_shell_drag_source",
                                               {.args = args, .stdout_mode = platform::Stdio::pipe});
        // Throws because this helper returns a value, and gtest's ASSERT macros only work in
        // functions that return void.
        if (!source)
            throw std::runtime_error(source.error().to_string());
        // Wait for "ready" while keeping this program's loop going.
        std::string seen;
        pump_until([&] {
            pollfd watch{source->stdout_pipe().get(), POLLIN, 0};
            char buffer[64];
            // A zero timeout makes poll return at once, so the read never blocks the main loop.
            // The text is collected in `seen` because "ready" may arrive split over several reads.
            if (::poll(&watch, 1, 0) > 0) {
                ssize_t got = ::read(source->stdout_pipe().get(), buffer, sizeof buffer);
                if (got > 0)
                    seen.append(buffer, size_t(got));
            }
            return seen.find("ready") != std::string::npos;
        }, 10s);
        pump_for(200ms);
        return std::move(source).value();
    }
};

TEST_F(FileDrop, DroppedFilesReachTheHookAndThePageStays)
{
    test_support::PageServer server({{"/", test_support::PageAnswer{"<!doctype html><body style='margin:0'>drop here"}}});
    std::vector<std::vector<fs::path>> drops;
    std::vector<std::string> loads;
    WindowOptions options;
    options.label = "main";
    options.url = server.url("/");
    // Without decorations, and placed at (0, 0), the 600 by 400 window has the drop point (300,
    // 200) at its middle, while the drag's start at x = 800 lies outside it.
    options.decorations = false;
    options.inner_size = {600, 400};
    options.hooks.file_drop = [&](std::vector<fs::path> paths) { drops.push_back(std::move(paths)); };
    options.hooks.page_load = [&](PageLoad event, const std::string& url) {
        // Only the start of a load is recorded, so one visit to a page adds one entry.
        if (event == PageLoad::started)
            loads.push_back(url);
    };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE((*window)->set_outer_position({0, 0}).has_value());
    ASSERT_TRUE((*window)->show().has_value());
    // The page must have begun to load before the drag, or its own first load could be mistaken
    // for one caused by the drop.
    ASSERT_TRUE(pump_until([&] { return !loads.empty(); }));
    pump_for(300ms);

    // The web address in the middle must be left out of the drop, the other two must keep their
    // order, and %20 must come back as a space.
    platform::Process source =
        start_source({"file:///tmp/matches/first%20match.dem", "https://example.com/not-a-file", "file:///tmp/b.dem.zst"});
    drag_to_window();
    ASSERT_TRUE(pump_until([&] { return !drops.empty(); }, 10s));
    EXPECT_EQ(drops.front(), (std::vector<fs::path>{"/tmp/matches/first match.dem", "/tmp/b.dem.zst"}));
    // Gives a second drop or an unwanted page load time to show up before the counts are checked.
    pump_for(500ms);
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(loads, std::vector<std::string>{server.url("/")}) << "the webview never loads a dropped file";
    EXPECT_EQ(shown_url(**window), server.url("/"));
    // The other program has to end by itself within ten seconds. A failed wait is turned into an
    // empty result, so it fails the check just as a timeout does.
    EXPECT_TRUE(source.wait_for(10s).value_or(std::nullopt).has_value());
}

} // namespace
