#include "desktop/tests/gui/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <chrono>
#include <string_view>
#include <thread>
#include <utility>
#include <unordered_set>

namespace {

// Xlib ends the program on an error it has no handler for. A window another client owns may be destroyed between
// listing it and reading it (a launcher's window closing, a toolkit's helper window): the request then fails with
// BadWindow (BadDrawable or BadMatch for its picture), and the reader takes that window as not shown. Any other
// error is said on the test's output. Kept for the life of one display connection, whose errors are all read before
// the handler before it comes back.
int ignore_gone_window(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "x_window: the display refused request %d: %s\n", int(error->request_code), text);
    return 0;
}

class GoneWindowsIgnored {
public:
    explicit GoneWindowsIgnored(Display* display) : display_(display), before_(XSetErrorHandler(ignore_gone_window)) {}
    ~GoneWindowsIgnored()
    {
        XSync(display_, False);
        XSetErrorHandler(before_);
    }
    GoneWindowsIgnored(const GoneWindowsIgnored&) = delete;
    GoneWindowsIgnored& operator=(const GoneWindowsIgnored&) = delete;

private:
    Display* display_;
    int (*before_)(Display*, XErrorEvent*);
};

// A window that takes its page's title ("Arenas · Marrowfin") is titled by the product's name at its end. The
// separator between them is not compared: the window's legacy name holds it in Latin-1.
bool titled(std::string_view name, const std::string& title)
{
    return name == title || (name.size() > title.size() && name.ends_with(title) && name[name.size() - title.size() - 1] == ' ');
}

// The shown top-level window titled `title`; 0 when there is none. The toolkit's hidden helper windows may carry the
// same name; only a window on the screen counts.
::Window shown_window(Display* display, const std::string& title)
{
    ::Window root = DefaultRootWindow(display);
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr && titled(name, title))
            found = children[i];
        if (name != nullptr)
            XFree(name);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

bool desktop::testing::close_window(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    std::optional<GoneWindowsIgnored> ignored(std::in_place, display);
    bool sent = false;
    if (::Window window = shown_window(display, title); window != 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    }
    ignored.reset();
    XCloseDisplay(display);
    return sent;
}

std::optional<std::size_t> desktop::testing::window_colours(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<GoneWindowsIgnored> ignored(std::in_place, display);
    std::optional<std::size_t> colours;
    XWindowAttributes attributes{};
    ::Window window = shown_window(display, title);
    if (window != 0 && XGetWindowAttributes(display, window, &attributes)) {
        XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (image != nullptr) {
            std::unordered_set<unsigned long> seen;
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    seen.insert(XGetPixel(image, x, y));
            colours = seen.size();
            XDestroyImage(image);
        }
    }
    ignored.reset();
    XCloseDisplay(display);
    return colours;
}

std::optional<desktop::testing::Placement> desktop::testing::window_placement(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<GoneWindowsIgnored> ignored(std::in_place, display);
    std::optional<Placement> placement;
    XWindowAttributes attributes{};
    ::Window window = shown_window(display, title);
    if (window != 0 && XGetWindowAttributes(display, window, &attributes)) {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
            placement = Placement{x,
                                  y,
                                  attributes.width,
                                  attributes.height,
                                  DisplayWidth(display, DefaultScreen(display)),
                                  DisplayHeight(display, DefaultScreen(display))};
    }
    ignored.reset();
    XCloseDisplay(display);
    return placement;
}

namespace {

// Gives `events` the display once its test extension, which makes input as a person's hands would, is there: false
// without a display or the extension, or when `events` says its input was not taken.
template <typename Events> bool with_test_input(Events events)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    const bool taken = XTestQueryExtension(display, &event_base, &error_base, &major, &minor) && events(display);
    XSync(display, False);
    XCloseDisplay(display);
    return taken;
}

} // namespace

bool desktop::testing::click_at(int x, int y)
{
    return with_test_input([x, y](Display* display) {
        return XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime) &&
               XTestFakeButtonEvent(display, Button1, True, CurrentTime) &&
               XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    });
}

bool desktop::testing::press_keys_at_display(const std::vector<std::string>& keys)
{
    return with_test_input([&keys](Display* display) {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        for (const std::string& key : keys) {
            const KeySym symbol = XStringToKeysym(key.c_str());
            const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
            if (code == 0)
                return false;
            // An upper-case letter is its key with Shift held.
            const bool shifted = key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z';
            if (shifted)
                XTestFakeKeyEvent(display, shift, True, CurrentTime);
            const bool pressed = XTestFakeKeyEvent(display, code, True, CurrentTime) &&
                                 XTestFakeKeyEvent(display, code, False, CurrentTime);
            if (shifted)
                XTestFakeKeyEvent(display, shift, False, CurrentTime);
            XSync(display, False);
            if (!pressed)
                return false;
        }
        return true;
    });
}

std::optional<std::string> desktop::testing::clipboard_text()
{
    constexpr long most_words = 64 * 1024 / 4;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "PASTED", False);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);
    std::optional<std::string> text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        XEvent event{};
        if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            answered = true;
            if (event.xselection.property == 0)
                break;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, property, 0, most_words, False, AnyPropertyType, &type, &format,
                                   &count, &left, &data) == Success &&
                data != nullptr && format == 8 && left == 0)
                text = std::string(reinterpret_cast<const char*>(data), count);
            if (data != nullptr)
                XFree(data);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

namespace {

bool grab_refused = false;

int note_refused_grab(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        grab_refused = true;
    return 0;
}

} // namespace

desktop::testing::HeldOverlayCombination::HeldOverlayCombination()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    display_ = display;
    grab_refused = false;
    auto* before = XSetErrorHandler(note_refused_grab);
    XGrabKey(display, XKeysymToKeycode(display, XK_Caps_Lock), ControlMask | ShiftMask, DefaultRootWindow(display),
             False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(before);
    held_ = !grab_refused;
}

desktop::testing::HeldOverlayCombination::~HeldOverlayCombination()
{
    if (display_ != nullptr)
        XCloseDisplay(static_cast<Display*>(display_));
}

struct desktop::testing::FlickeringWindows::State {
    std::string title;
    std::atomic<std::size_t> flickered{0};
    std::jthread thread;
};

desktop::testing::FlickeringWindows::FlickeringWindows(std::string title) : state_(new State{std::move(title), {}, {}})
{
    state_->thread = std::jthread([state = state_](std::stop_token stop) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        // Eight shown at any time: each step destroys the oldest and shows a new one, so that a reader's listing
        // always holds some and often one that goes before it is read.
        std::deque<::Window> shown;
        while (!stop.stop_requested()) {
            ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
            XStoreName(display, window, state->title.c_str());
            XMapWindow(display, window);
            shown.push_back(window);
            if (shown.size() > 8) {
                XDestroyWindow(display, shown.front());
                shown.pop_front();
                ++state->flickered;
            }
            XSync(display, False);
        }
        for (auto window : shown)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    });
}

desktop::testing::FlickeringWindows::~FlickeringWindows()
{
    state_->thread = {};
    delete state_;
}

std::size_t desktop::testing::FlickeringWindows::flickered() const
{
    return state_->flickered.load();
}
