/*
 * Checks shell windows from the outside, through their handles, through the GTK window underneath
 * and through the pixels on the screen. A test builds options, creates the window through app()
 * and pumps the loop until the expected state shows, because sizes, loads, titles and closing
 * settle only as events are handled. Hooks and signal handlers write into locals of the test, so a
 * window or handler that could still write must be gone before those locals are. One test runs the
 * application's own loop instead, fed with tasks by a second thread.
 */
#include "platform/shell/application.h"

#include "platform/shell/gtk_internals.h"
#include "platform/shell/tests/gui/gui_fixture.h"
#include "test-support/page_server.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::shell::testing::inner_size;
using platform::shell::testing::is_open;
using namespace std::chrono_literals;
using platform::shell::Application;
using platform::shell::LogicalPosition;
using platform::shell::LogicalSize;
using platform::shell::PageLoad;
using platform::shell::Rgba;
using platform::shell::ShellError;
using platform::shell::WindowEvent;
using platform::shell::WindowOptions;

// Only a suite name; all behaviour comes from the fixture.
class ShellWindow : public platform::shell::testing::GuiTest {};

// Sets nothing but the label, so whatever else a test relies on is stated in the test and the rest
// stays at its defaults.
WindowOptions options_for(const std::string& label)
{
    WindowOptions options;
    options.label = label;
    return options;
}

TEST_F(ShellWindow, SizesFollowTheOptionsAndTheMinimum)
{
    // The headless display is one 1280x1024 monitor at scale 1.
    auto monitor = app().primary_monitor_size();
    ASSERT_TRUE(monitor.has_value());
    // Dereferencing takes off the outer layer, which can hold an error; what is left is an
    // optional size, so the expected value is wrapped in one too.
    EXPECT_EQ(*monitor, std::optional<LogicalSize>(LogicalSize{1280, 1024}));

    WindowOptions options = options_for("main");
    options.title = "Marrowfin";
    options.decorations = false;
    options.inner_size = {640, 480};
    options.min_inner_size = LogicalSize{400, 300};
    options.visible = true;
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    auto toplevel = platform::shell::toplevel_of(**window).value();
    // Being mapped means the window is on the display; decoration, title and size are read only
    // after that.
    ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(toplevel)); }));
    EXPECT_FALSE(gtk_window_get_decorated(toplevel));
    EXPECT_STREQ(gtk_window_get_title(toplevel), "Marrowfin");
    EXPECT_EQ(inner_size(**window), (LogicalSize{640, 480}));

    // Below the minimum in both directions, so 200 by 200 must end up as 400 by 300.
    ASSERT_TRUE((*window)->set_inner_size({200, 200}).has_value());
    EXPECT_TRUE(pump_until([&] { return inner_size(**window) == LogicalSize{400, 300}; }, 5s))
        << "a size below the minimum grows to the minimum";
    ASSERT_TRUE((*window)->set_outer_position({30, 40}).has_value());
    // The display answers a move later than the call returns, so the position is polled rather
    // than read once.
    EXPECT_TRUE(pump_until([&] { return (*window)->outer_position().value() == LogicalPosition{30, 40}; }, 5s));
    EXPECT_EQ((*window)->inner_position().value(), (LogicalPosition{30, 40})) << "no frame without decorations";

    ASSERT_TRUE((*window)->hide().has_value());
    // Visibility, unlike size and position, is read right after the call with no pumping between.
    EXPECT_FALSE((*window)->is_visible().value());
    ASSERT_TRUE((*window)->show().has_value());
    EXPECT_TRUE((*window)->is_visible().value());
}

TEST_F(ShellWindow, LabelsNameOneOpenWindowUntilItCloses)
{
    std::vector<WindowEvent> events;
    WindowOptions options = options_for("main");
    options.window_event = [&](WindowEvent event) {
        // Other window events are left out, so that the list can be compared as a whole.
        if (event == WindowEvent::close_requested || event == WindowEvent::destroyed)
            events.push_back(event);
    };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    // The lookup gives back the very handle that creation returned, and null for a label without a
    // window.
    EXPECT_EQ(app().window("main"), *window);
    EXPECT_EQ(app().window("overlay"), nullptr);

    auto twin = app().create_window(options_for("main"));
    ASSERT_FALSE(twin.has_value());
    EXPECT_EQ(twin.error().kind, ShellError::Kind::duplicate_label);
    // An empty label has its own kind of error, invalid, and is not treated as a duplicate.
    auto nameless = app().create_window(options_for(""));
    ASSERT_FALSE(nameless.has_value());
    EXPECT_EQ(nameless.error().kind, ShellError::Kind::invalid);
    // The label "setup" is not in use, so the address is the only ground for refusing this window.
    auto bad_address = app().create_window([] {
        WindowOptions o = options_for("setup");
        o.url = "no scheme here";
        return o;
    }());
    ASSERT_FALSE(bad_address.has_value());
    EXPECT_EQ(bad_address.error().kind, ShellError::Kind::invalid);

    ASSERT_TRUE((*window)->close().has_value());
    // The close comes through as two events while the loop runs: first the request, then the
    // destruction.
    ASSERT_TRUE(pump_until([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<WindowEvent>{WindowEvent::close_requested, WindowEvent::destroyed}));
    EXPECT_EQ(app().window("main"), nullptr);
    EXPECT_FALSE(is_open(**window));
    // The handle outlives its window; a call on it then returns an error of kind closed.
    auto after = (*window)->show();
    ASSERT_FALSE(after.has_value());
    EXPECT_EQ(after.error().kind, ShellError::Kind::closed);
    // The address is well formed this time, so the refusal comes from the closed window and not
    // from the address.
    EXPECT_FALSE((*window)->load_url("http://127.0.0.1/").has_value());

    EXPECT_TRUE(app().create_window(options_for("main")).has_value()) << "the label is free again";
}

// The page's close button asks to close while another window of the program holds GTK's grab (a popup menu, a
// drag, a tooltip's window as the pointer leaves another one): the window closes at the first ask, where GTK's own
// close dropped the request while the grab stood and the button needed a second click.
TEST_F(ShellWindow, ACloseAskedWhileAnotherWindowHoldsTheGrabCloses)
{
    std::vector<WindowEvent> events;
    WindowOptions options = options_for("main");
    options.visible = true;
    options.window_event = [&](WindowEvent event) {
        if (event == WindowEvent::close_requested || event == WindowEvent::destroyed)
            events.push_back(event);
    };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    auto toplevel = platform::shell::toplevel_of(**window).value();
    ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(toplevel)); }));

    // Made with GTK directly and not through app(), so the shell has no label or handle for it.
    GtkWidget* popup = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(popup), 10, 10);
    gtk_window_resize(GTK_WINDOW(popup), 40, 20);
    gtk_widget_show(popup);
    ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(popup); }));
    gtk_grab_add(popup);

    ASSERT_TRUE((*window)->close().has_value());
    // The checks under the grab do not end the test when they fail, so the release of the grab and
    // the popup's destruction below are still reached.
    EXPECT_TRUE(pump_until([&] { return events.size() == 2; }, 5s)) << "the close was dropped under the grab";
    EXPECT_EQ(events, (std::vector<WindowEvent>{WindowEvent::close_requested, WindowEvent::destroyed}));
    EXPECT_EQ(app().window("main"), nullptr);
    // Released only after the checks: the window above had to close while the grab stood.
    gtk_grab_remove(popup);
    gtk_widget_destroy(popup);
}

TEST_F(ShellWindow, TasksFromOtherThreadsRunInOrderOnTheGuiThread)
{
    // The list and the flag need no lock, because the worker only posts; the tasks touch them on
    // the GUI thread, and the checks read them after the loop has ended and the worker has been
    // joined.
    std::vector<int> order;
    bool all_on_gui_thread = true;
    auto poster = app().poster();
    Application* application = &app();
    // The worker starts before the loop does, so tasks posted early have to wait for the loop and
    // must not be lost.
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            // The number is copied because the loop variable changes and is gone before a task may
            // run; the rest is captured by reference and outlives the loop.
            poster.post([&, i] {
                order.push_back(i);
                all_on_gui_thread = all_on_gui_thread && application->on_gui_thread();
            });
        }
        // Asked for after the last post, so all 200 tasks must still run before the loop ends;
        // quitting may not overtake them.
        application->quit(7);
        application->quit(9);
    });
    int code = app().run();
    // The loop can end on the first quit while the worker is still making the second, so the
    // thread is joined before anything it uses goes away.
    worker.join();
    EXPECT_EQ(code, 7) << "the first quit wins";
    // Checked before indexing, since a shorter list would be read past its end.
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_TRUE(all_on_gui_thread);

    // A handle kept past the application's end drops its tasks instead of running them on a dead loop.
    bool ran = false;
    // Ends the application in the middle of the test. GoogleTest calls TearDown again after the
    // body, so the fixture's version has to bear a second call.
    TearDown();
    poster.post([&] { ran = true; });
    pump_for(100ms);
    EXPECT_FALSE(ran);
}

// The colour of one screen pixel.
Rgba screen_pixel(int x, int y)
{
    // Read from the root window, so this is what the screen shows at that point, whichever window
    // painted it.
    GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
    // When nothing could be read, a default colour is returned instead of following a null
    // pointer.
    if (pixel == nullptr)
        return {};
    const guchar* bytes = gdk_pixbuf_read_pixels(pixel);
    // The bytes belong to the pixel buffer and are copied before it is released. With a single
    // pixel the first three bytes are red, green and blue; the alpha is set to opaque here.
    Rgba colour{bytes[0], bytes[1], bytes[2], 255};
    g_object_unref(pixel);
    return colour;
}

TEST_F(ShellWindow, ShowsTheRenderedPageOverItsBackground)
{
    test_support::PageServer server({{"/", test_support::PageAnswer{R"html(<!doctype html>
<style>
  body { margin: 0; background: #0f141a; color: #e6edf3; font: 28px sans-serif; }
  #card { position: absolute; left: 40px; top: 40px; width: 320px; height: 120px; background: rgb(200, 40, 40); }
</style>
<div id="card">Marrowfin shell</div>)html"}}});
    bool loaded = false;
    WindowOptions options = options_for("main");
    options.url = server.url("/");
    options.decorations = false;
    options.inner_size = {640, 400};
    // The same colour as the page's body, #0f141a: 0x0f is 15, 0x14 is 20 and 0x1a is 26. A point
    // beside the card thus has one expected colour, whether the page or the window's background
    // fills it.
    options.background = Rgba{15, 20, 26, 255};
    options.hooks.page_load = [&](PageLoad event, const std::string&) { loaded = event == PageLoad::finished; };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    // With no frame and the corner at 0,0, positions in the page are positions on the screen. The
    // card spans 40 to 360 across and 40 to 160 down, so the point 200,140 lies in it, below its
    // text; 600,360 is in the window but outside the card.
    ASSERT_TRUE((*window)->set_outer_position({0, 0}).has_value());
    ASSERT_TRUE((*window)->show().has_value());
    ASSERT_TRUE(pump_until([&] { return loaded; }));

    // WebKit paints a moment after the load has finished.
    EXPECT_TRUE(pump_until([] { return screen_pixel(200, 140) == Rgba{200, 40, 40, 255}; }, 10s));
    EXPECT_EQ(screen_pixel(600, 360), (Rgba{15, 20, 26, 255}));
    // The window ends at 640 by 400, so this point is beyond it in both directions.
    EXPECT_EQ(screen_pixel(900, 700), (Rgba{0, 0, 0, 255})) << "outside the window: the bare screen";

    // The folder must exist before the picture is written into it; one that already exists is no
    // error.
    std::filesystem::create_directories(SHELL_ARTIFACTS);
    // Saves a picture of the whole screen. SHELL_ARTIFACTS has to be a string literal, because the
    // file name is joined to it by the compiler.
    auto import = platform::Process::start("/usr/bin/import",
                                           {.args = {"-window", "root", SHELL_ARTIFACTS "/shell-window.png"}});
    ASSERT_TRUE(import.has_value()) << import.error().to_string();
    // import talks to the X server while this loop keeps answering the window's paint requests.
    std::optional<platform::ExitStatus> status;
    ASSERT_TRUE(pump_until([&] {
        // Asks without blocking. A failed query counts as not finished yet, so a lasting failure
        // ends as a timeout of the wait.
        status = import->try_wait().value_or(std::nullopt);
        return status.has_value();
    }));
    EXPECT_TRUE(status->success()) << status->to_string();
}

// A window that follows its page is titled as the page it shows, and by its own title while a page has none or
// changes its title later; one that does not keeps its own.
TEST_F(ShellWindow, AWindowThatFollowsItsPageTakesThePagesTitle)
{
    test_support::PageServer server(
        {{"/titled", test_support::PageAnswer{"<!doctype html><title>Arenas · Marrowfin</title><p>arenas"}},
         {"/renamed", test_support::PageAnswer{"<!doctype html><title>Sets · Marrowfin</title><p>sets"
                                               "<script>setTimeout(() => { document.title = 'Set 4 · Marrowfin'; }, 50);</script>"}},
         {"/bare", test_support::PageAnswer{"<!doctype html><p>no title"}}});
    // The same pages are shown twice, first in a window that follows them and then in one that
    // must stay "Marrowfin" throughout.
    for (bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "follows its page" : "keeps its own title");
        bool loaded = false;
        WindowOptions options = options_for(follows ? "main" : "overlay");
        options.title = "Marrowfin";
        options.title_follows_page = follows;
        options.url = server.url("/titled");
        options.hooks.page_load = [&](PageLoad event, const std::string&) { loaded = event == PageLoad::finished; };
        auto window = app().create_window(std::move(options));
        ASSERT_TRUE(window.has_value());
        auto toplevel = platform::shell::toplevel_of(**window).value();
        auto title = [&] { return std::string(gtk_window_get_title(toplevel)); };
        ASSERT_TRUE(pump_until([&] { return loaded; }));
        EXPECT_TRUE(pump_until([&] { return title() == (follows ? "Arenas · Marrowfin" : "Marrowfin"); }, 5s)) << title();

        // The first page loads as "Sets · Marrowfin" and renames itself 50 ms later, so the
        // awaited title is the later one. The second has no title, so the one left by the page
        // before it must give way to the window's own.
        for (const auto& [path, wanted] : {std::pair<std::string, std::string>{"/renamed", "Set 4 · Marrowfin"},
                                           {"/bare", "Marrowfin"}}) {
            // Cleared before the load starts; left true from the last page, it would end the wait
            // below at once.
            loaded = false;
            ASSERT_TRUE((*window)->load_url(server.url(path)).has_value());
            ASSERT_TRUE(pump_until([&] { return loaded; }));
            EXPECT_TRUE(pump_until([&, wanted = wanted] { return title() == (follows ? wanted : "Marrowfin"); }, 5s))
                << path << ": " << title();
        }
        ASSERT_TRUE((*window)->close().has_value());
        // The load hook writes to a variable of this turn of the loop, so the window must be gone
        // before the turn ends.
        ASSERT_TRUE(pump_until([&] { return app().window(follows ? "main" : "overlay") == nullptr; }));
    }
}

// Between two titled pages the window goes from one title to the other: never by its own title while the next page
// loads, which a screen reader would say as the window's new name before the page's.
TEST_F(ShellWindow, AWindowGoingBetweenTitledPagesIsNeverTitledByItsOwnName)
{
    test_support::PageServer server(
        {{"/arenas", test_support::PageAnswer{"<!doctype html><title>Arenas · Marrowfin</title><p>arenas"}},
         {"/sets", test_support::PageAnswer{"<!doctype html><title>Sets · Marrowfin</title><p>sets"}},
         {"/bare", test_support::PageAnswer{"<!doctype html><p>no title"}}});
    bool loaded = false;
    WindowOptions options = options_for("main");
    options.title = "Marrowfin";
    options.title_follows_page = true;
    options.url = server.url("/arenas");
    options.hooks.page_load = [&](PageLoad event, const std::string&) { loaded = event == PageLoad::finished; };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    auto toplevel = platform::shell::toplevel_of(**window).value();
    ASSERT_TRUE(pump_until([&] { return loaded; }));
    ASSERT_TRUE(pump_until([&] { return std::string(gtk_window_get_title(toplevel)) == "Arenas · Marrowfin"; }, 5s));
    // Takes down each title the window is given, including one that stands too briefly for polling
    // to notice.
    std::vector<std::string> titles;
    // The plus turns the lambda into a plain function pointer, as a GLib callback has to be. It
    // can therefore capture nothing, and the list reaches it through the data pointer.
    auto record = +[](GObject* object, GParamSpec*, gpointer data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(gtk_window_get_title(GTK_WINDOW(object)));
    };
    // Connected only after the first page's title has settled, so the window's own title from
    // before that load is not recorded.
    const gulong handler = g_signal_connect(toplevel, "notify::title", G_CALLBACK(record), &titles);

    // Each load starts with the last page's title gone from the view.
    for (const std::string path : {"/sets", "/arenas", "/sets"}) {
        // Each turn judges its own load only. The three turns cover both directions, from
        // "/arenas" to "/sets" and back.
        titles.clear();
        loaded = false;
        ASSERT_TRUE((*window)->load_url(server.url(path)).has_value());
        ASSERT_TRUE(pump_until([&] { return loaded; }));
        const std::string wanted = path == "/sets" ? "Sets · Marrowfin" : "Arenas · Marrowfin";
        EXPECT_TRUE(pump_until([&] { return std::string(gtk_window_get_title(toplevel)) == wanted; }, 5s)) << path;
        // Whole titles are compared, so "Sets · Marrowfin" does not count although it ends in the
        // same word. A list of "Marrowfin" followed by "Sets · Marrowfin" would count 1 and fail.
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "Marrowfin"), 0)
            << path << ": the window was titled " << ::testing::PrintToString(titles);
    }
    // A page without a title still gives the window its own, once it has loaded.
    loaded = false;
    ASSERT_TRUE((*window)->load_url(server.url("/bare")).has_value());
    ASSERT_TRUE(pump_until([&] { return loaded; }));
    EXPECT_TRUE(pump_until([&] { return std::string(gtk_window_get_title(toplevel)) == "Marrowfin"; }, 5s))
        << gtk_window_get_title(toplevel);
    // The handler holds a bare pointer to the local list, so it is taken off while the window
    // still exists and before the list goes away.
    g_signal_handler_disconnect(toplevel, handler);
    ASSERT_TRUE((*window)->close().has_value());
    ASSERT_TRUE(pump_until([&] { return app().window("main") == nullptr; }));
}

} // namespace
