#include "platform/shell/other_windows.h"

#include "platform/shell/gtk_internals.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <gdk/gdkx.h>
#include <string>
#include <vector>

namespace platform::shell {

namespace {

// Every X call here may meet a window that has just gone; its error is trapped and turned into an answer.
class ErrorTrap {
public:
    explicit ErrorTrap(GdkDisplay* display) : display_(display) { gdk_x11_display_error_trap_push(display_); }
    ~ErrorTrap()
    {
        if (!popped_)
            gdk_x11_display_error_trap_pop_ignored(display_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // True when an X error happened since the trap was set.
    bool failed()
    {
        popped_ = true;
        return gdk_x11_display_error_trap_pop(display_) != 0;
    }

private:
    GdkDisplay* display_;
    bool popped_ = false;
};

base::Result<GdkDisplay*, ShellError> x11_display(const Application& app, const char* doing)
{
    if (!app.on_gui_thread())
        return base::unexpected(not_on_gui_thread(doing));
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return base::unexpected(ShellError{ShellError::Kind::no_display, "the display has gone away"});
    if (!GDK_IS_X11_DISPLAY(display))
        return base::unexpected(
            ShellError{ShellError::Kind::unsupported, "this desktop session does not let programs reach other windows"});
    return display;
}

// A property of 32-bit items (windows, cardinals); empty when the window lacks it.
std::vector<unsigned long> long_property(Display* x, ::Window window, const char* name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 4096, False, type, &actual, &format, &count,
                           &left, &data) != Success ||
        data == nullptr)
        return {};
    std::vector<unsigned long> items;
    if (format == 32) {
        auto* values = reinterpret_cast<unsigned long*>(data);
        items.assign(values, values + count);
    }
    XFree(data);
    return items;
}

bool has_title(Display* x, ::Window window)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 1, False,
                           XInternAtom(x, "UTF8_STRING", False), &actual, &format, &count, &left, &data) == Success &&
        data != nullptr) {
        XFree(data);
        if (count > 0)
            return true;
    }
    char* name = nullptr;
    if (XFetchName(x, window, &name) != 0 && name != nullptr) {
        bool titled = name[0] != '\0';
        XFree(name);
        return titled;
    }
    return false;
}

// ICCCM's WM_STATE: 1 normal, 3 iconic; withdrawn windows lack it or say 0.
std::optional<long> wm_state(Display* x, ::Window window)
{
    Atom wm_state = XInternAtom(x, "WM_STATE", False);
    auto items = long_property(x, window, "WM_STATE", wm_state);
    if (items.empty())
        return std::nullopt;
    return long(items[0]);
}

bool window_manager_runs(Display* x)
{
    return !long_property(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

std::vector<::Window> candidate_windows(Display* x)
{
    ::Window root = DefaultRootWindow(x);
    auto clients = long_property(x, root, "_NET_CLIENT_LIST", XA_WINDOW);
    if (!clients.empty())
        return {clients.begin(), clients.end()};
    ::Window root_back = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> windows;
    if (XQueryTree(x, root, &root_back, &parent, &children, &count) != 0 && children != nullptr) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

void send_root_message(Display* x, ::Window window, const char* name, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, name, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

ShellError gone(const OtherWindow& window)
{
    return ShellError{ShellError::Kind::closed, "the window " + std::to_string(window.id) + " has gone"};
}

} // namespace

base::Result<std::optional<OtherWindow>, ShellError> find_process_window(const Application& app,
                                                                        std::span<const pid_t> pids)
{
    GdkDisplay* display = TRY(x11_display(app, "listing windows"));
    Display* x = gdk_x11_display_get_xdisplay(display);
    ErrorTrap trap(display);
    for (::Window window : candidate_windows(x)) {
        auto owner = long_property(x, window, "_NET_WM_PID", XA_CARDINAL);
        if (owner.empty() || std::find(pids.begin(), pids.end(), pid_t(owner[0])) == pids.end())
            continue;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x, window, &attributes) == 0)
            continue;
        auto state = wm_state(x, window);
        bool minimised = state == 3;
        bool shown = attributes.map_state == IsViewable || minimised;
        if (!shown || !has_title(x, window))
            continue;
        return std::optional(OtherWindow{window, minimised});
    }
    return std::optional<OtherWindow>();
}

base::Result<void, ShellError> restore_window(const Application& app, const OtherWindow& window)
{
    GdkDisplay* display = TRY(x11_display(app, "restoring a window"));
    Display* x = gdk_x11_display_get_xdisplay(display);
    ErrorTrap trap(display);
    XMapRaised(x, window.id);
    XSync(x, False);
    if (trap.failed())
        return base::unexpected(gone(window));
    return {};
}

base::Result<void, ShellError> activate_window(const Application& app, const OtherWindow& window)
{
    GdkDisplay* display = TRY(x11_display(app, "activating a window"));
    Display* x = gdk_x11_display_get_xdisplay(display);
    ErrorTrap trap(display);
    if (window_manager_runs(x)) {
        // Source 2: a pager or task bar asks, which window managers honour over their focus-stealing rules.
        send_root_message(x, window.id, "_NET_ACTIVE_WINDOW", 2, long(CurrentTime));
    } else {
        XRaiseWindow(x, window.id);
        XSetInputFocus(x, window.id, RevertToParent, CurrentTime);
    }
    XSync(x, False);
    if (trap.failed())
        return base::unexpected(gone(window));
    return {};
}

} // namespace platform::shell
