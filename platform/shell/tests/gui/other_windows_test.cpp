// Windows of other programs (made here on a second X connection, as another program would) found by their
// process id and brought to the front; the monitor under the pointer; a refused close request.
#include "platform/shell/other_windows.h"

#include "platform/shell/tests/gui/gui_fixture.h"
#include "platform/shell/tests/gui/x_input.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

using platform::shell::testing::is_open;
using platform::shell::testing::GuiTest;
using platform::shell::testing::x_display;

// A top-level window on a connection of its own, claiming to belong to `pid`.
class ForeignWindow {
public:
    // Makes the window through its own connection, so the server treats it as another client's;
    // `title` may be null, which leaves the window without a name.
    ForeignWindow(long pid, const char* title, bool mapped)
    {
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, 200, 100, 0, 0, 0x203040);
        if (title != nullptr)
            XStoreName(display_, window_, title);
        // Xlib takes data of format 32 as an array of `long`, even where a `long` has 64 bits,
        // which is why `pid` is a `long` and not a `pid_t`.
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        if (mapped)
            XMapWindow(display_, window_);
        // Requests wait in this connection's buffer; without the round trip, the application,
        // asking over another connection, could look before the window exists.
        XSync(display_, False);
    }
    ~ForeignWindow()
    {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    unsigned long id() const { return window_; }

private:
    Display* display_ = nullptr;
    ::Window window_ = 0;
};

class OtherWindows : public GuiTest {};

TEST_F(OtherWindows, FindsTheShownTitledWindowOfTheProcessAndFocusesIt)
{
    // Each of the first three windows misses one condition: a title, being mapped, or the right
    // process id. Only `game` meets them all, so its id is the one valid answer.
    ForeignWindow untitled(4242, nullptr, true);
    ForeignWindow hidden(4242, "game hidden", false);
    ForeignWindow stranger(777, "someone else", true);
    ForeignWindow game(4242, "game", true);

    // No window made here claims 99, so the search has to go on to the second id.
    pid_t wanted[] = {99, 4242};
    auto found = platform::shell::find_process_window(app(), wanted);
    ASSERT_TRUE(found.has_value()) << found.error().message;
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->id, game.id());
    EXPECT_FALSE((*found)->minimised);

    // Finding nothing counts as success with an empty optional, not as an error.
    pid_t nobody[] = {5};
    auto none = platform::shell::find_process_window(app(), nobody);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());

    ASSERT_TRUE(platform::shell::activate_window(app(), **found).has_value());
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(x_display(), &focused, &revert);
    EXPECT_EQ(focused, game.id());
}

TEST_F(OtherWindows, AWindowThatHasGoneIsReported)
{
    platform::shell::OtherWindow gone;
    {
        // The inner scope destroys the window and closes its connection before the activation, so
        // `gone` holds an id that was valid once.
        ForeignWindow game(4242, "game", true);
        gone.id = game.id();
    }
    auto activated = platform::shell::activate_window(app(), gone);
    ASSERT_FALSE(activated.has_value());
    EXPECT_EQ(activated.error().kind, platform::shell::ShellError::Kind::closed);
}

TEST_F(OtherWindows, TheMonitorUnderThePointerIsTheWholeScreen)
{
    // With no source window and the root as destination, the pointer goes to the absolute position
    // (700, 500).
    XWarpPointer(x_display(), 0, DefaultRootWindow(x_display()), 0, 0, 0, 0, 700, 500);
    XSync(x_display(), False);
    auto monitor = app().monitor_under_pointer();
    ASSERT_TRUE(monitor.has_value()) << monitor.error().message;
    ASSERT_TRUE(monitor->has_value());
    // The expected area holds only on a display with a single monitor of 1280 by 1024.
    platform::shell::MonitorArea whole{{0, 0}, {1280, 1024}};
    EXPECT_EQ(**monitor, whole);
    auto primary = app().primary_monitor_area();
    ASSERT_TRUE(primary.has_value() && primary->has_value());
    EXPECT_EQ(**primary, whole);
}

TEST_F(OtherWindows, ARefusedCloseKeepsTheWindow)
{
    int requests = 0;
    platform::shell::WindowOptions options;
    options.label = "overlay";
    options.refuse_close = true;
    options.window_event = [&requests](platform::shell::WindowEvent event) {
        if (event == platform::shell::WindowEvent::close_requested)
            ++requests;
    };
    auto window = app().create_window(std::move(options));
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE((*window)->show().has_value());
    // The call succeeds although the close is refused: the refusal shows only in the event and in
    // the window staying.
    ASSERT_TRUE((*window)->close().has_value());
    // Gives a close that wrongly went through time to take effect before the checks.
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(is_open(**window));
    EXPECT_NE(app().window("overlay"), nullptr);
}

} // namespace
