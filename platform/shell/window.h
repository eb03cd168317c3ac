#pragma once
// A top-level window holding one webview, with the hooks through which the program decides where pages may go, and
// the window commands that pages without a system title bar need (minimise, maximise, close, drag).
//
// Pages reach the window through the call object `window.marrowfinShell`, present only in the top-level document:
//   minimize(), toggleMaximize(), close(), startDrag()  -> Promise<void>
//   isMaximized()                                        -> Promise<boolean>
//   emit(name, payload)                                  -> Promise<void>; reaches WebViewHooks::page_event
// An element with the attribute data-shell-drag="deep" drags the window from itself and everything inside it;
// data-shell-drag="false" exempts an element and everything inside it. A double click there toggles maximise.
#include "platform/shell/geometry.h"
#include "platform/shell/page_calls.h"
#include "platform/shell/shell_error.h"

#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

enum class NavigationDecision { allow, deny };

enum class PageLoad {
    started,  // the webview began loading an address
    finished, // that load ended, also when it failed
};

// A named event raised by a page through marrowfinShell.emit().
struct PageEvent {
    std::string name;
    std::string payload_json; // the payload as JSON text; "null" when the page gave none
    std::string page_url;     // the address of the top-level page that raised it
};

enum class WindowEvent {
    focused,
    unfocused,
    resized,
    close_requested, // the user or close() asked to close; the window is destroyed right after unless refused
    destroyed,       // the window is gone; label lookups no longer find it
};

// Hooks run on the GUI thread and must not block it. An empty hook takes the default named beside it.
struct WebViewHooks {
    // Every navigation of the page or a frame inside it, programmatic loads and redirects included, before any
    // request goes out. Default: allow.
    std::function<NavigationDecision(const std::string& url)> navigation = {};
    // A page asked for a new window or tab (a link with a target, window.open). No new window is ever made; the
    // hook learns the address, which may be empty. Default: nothing.
    std::function<void(const std::string& url)> new_window = {};
    // Default: nothing.
    std::function<void(PageLoad event, const std::string& url)> page_load = {};
    // Files dropped on the window, in the order the desktop lists them; the page never sees the drop and never
    // navigates to a dropped file. Items that are not local files are left out. When unset, drops are refused.
    std::function<void(std::vector<std::filesystem::path> paths)> file_drop = {};
    // Default: nothing.
    std::function<void(const PageEvent& event)> page_event = {};
    // A call through marrowfinShell.invoke(). Default: refused as an unknown call.
    std::function<void(PageCall call)> call = {};
};

// How far the window's web process may grow before the next page starts in a fresh one. The engine keeps what a
// heavy page took (decoded pictures, script heaps, media) in the process long after the page is gone, and no
// setting of its own gives it back; only a new process does. The limit is the larger of `growth` times the
// process's resident size as the window leaves its first page (the start figure) and that size plus `least_growth`
// bytes.
//
// Checked when a navigation of the top-level page that the navigation hook allowed, a GET going forward (not back in
// history), gets its answer. Over the limit, the page at that address is built in a view of its own, in a new web
// process, under the shown one and with its history and session storage, while the shown page stays as it is; once
// loaded, it takes the shown view's place, and the old view goes with its process, its page leaving as on any
// navigation. Cookies and local storage live outside the web processes and stay. The hooks see one navigation,
// started and finished once; the page server answers that address twice. An automation session's browsing context
// is the old view: it is gone then, and the window's one view is the new context.
//
// A move costs the navigation it happens on a tenth of a second or more, and a fresh process passes the limit again
// after a few ordinary pages (the engine's caches fill): within `least_interval` of a move the process is not
// checked, but once a page that grew it by at least `page_growth` bytes from the start of its load (a replay played,
// a video opened; 0: no page counts) has been left since the last move. What such a page took stays in the process
// after it. No page that `slow_when_fresh` names (by address; none when empty) moves: its first load in a fresh process
// costs much more than in the old one (a video's controls are built anew in each process), and the move waits for
// the next page.
struct WebProcessLimit {
    double growth = 1.2;
    std::uint64_t least_growth = 0;
    std::chrono::milliseconds least_interval{0};
    std::uint64_t page_growth = 0;
    std::function<bool(std::string_view uri)> slow_when_fresh = {};
};

// The resident size in bytes past which a navigation starts in a fresh process, for a start figure of
// `start_bytes`.
std::uint64_t limit_bytes(const WebProcessLimit& limit, std::uint64_t start_bytes);

struct WindowOptions {
    // "main", "overlay", "setup": the name the program finds the window by.
    std::string label = {};
    std::string title = {};
    // True: the window takes the title of the page it shows (its own `title` while a page has none), so that the
    // window says which page it is, to a screen reader as a page arrives and in the task switcher. False: `title`
    // for good, for a window that others find by its title.
    bool title_follows_page = false;
    // Loaded as soon as the window is built (through the navigation hook like any other load); empty: a blank
    // page.
    std::string url = {};
    LogicalSize inner_size{800, 600};
    std::optional<LogicalSize> min_inner_size = {};
    // True: first shown in the middle of the screen; false: where the desktop puts it.
    bool centred = false;
    bool visible = false;
    // False: no system title bar or frame; the page draws its own.
    bool decorations = true;
    bool resizable = true;
    bool always_on_top = false;
    bool skip_taskbar = false;
    // False: showing the window does not take the keyboard focus from the program that has it.
    bool takes_focus = true;
    // The window is see-through where the page paints nothing (needs a compositing desktop; the background's
    // alpha is ignored then).
    bool transparent = false;
    // Painted in the window and in the webview before and under the page.
    Rgba background{255, 255, 255, 255};
    WebViewHooks hooks = {};
    // Nothing: the web process is kept whatever it holds.
    std::optional<WebProcessLimit> web_process_limit = {};
    // True: a close request is reported (close_requested) and the window stays; the program hides it itself.
    bool refuse_close = false;
    // Default: nothing.
    std::function<void(WindowEvent event)> window_event = {};
};

// Owned by the Application while the window is open; a shared_ptr kept elsewhere stays valid after the window is
// destroyed, and every operation then fails with the kind closed. All members: GUI thread only.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    base::Result<void, ShellError> show();
    base::Result<void, ShellError> hide();
    // Un-minimises the window, raises it and gives it the keyboard focus.
    base::Result<void, ShellError> focus();
    base::Result<void, ShellError> minimize();
    base::Result<void, ShellError> unminimize();
    base::Result<void, ShellError> toggle_maximize();
    // Asks to close, as the system's close button does; the window is destroyed.
    base::Result<void, ShellError> close();
    // Lets the user move the window with the pointer, from where the pointer is now until the button is released.
    base::Result<void, ShellError> start_drag();

    base::Result<bool, ShellError> is_visible() const;
    base::Result<bool, ShellError> is_maximized() const;

    // The area the webview fills, without frame or title bar.
    base::Result<void, ShellError> set_inner_size(LogicalSize size);
    // The top left corner of the window's frame on the desktop.
    base::Result<LogicalPosition, ShellError> outer_position() const;
    base::Result<void, ShellError> set_outer_position(LogicalPosition position);
    // The top left corner of the inner area on the desktop; it differs from outer_position() by the frame.
    base::Result<LogicalPosition, ShellError> inner_position() const;

    // Loads an address in the webview, through the navigation hook. Fails with invalid when the text does not
    // parse as an absolute URL.
    base::Result<void, ShellError> load_url(std::string_view url);

    // Posts one JSON value to the page's channel of that id (page_calls.h); a channel the page does not hold drops
    // it. The value travels as data, never as script text.
    base::Result<void, ShellError> post_message(std::string_view channel, std::string_view json);

    struct Impl;

private:
    friend struct WindowFactory;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::shell
