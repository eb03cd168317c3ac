#pragma once
// Private to this library: the toolkit-side state behind Application and Window, shared by the files that drive
// GTK and WebKit. Nothing outside platform/shell includes this header.
#include "platform/shell/announcer.h"
#include "platform/shell/application.h"
#include "platform/shell/web_process.h"
#include "platform/shell/window.h"

#include "platform/unique_fd.h"

#include <deque>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <webkit2/webkit2.h>

namespace platform::shell {

struct Poster::Queue {
    std::thread::id gui_thread;
    std::mutex mutex;
    // Guarded by mutex.
    std::deque<std::function<void()>> tasks;
    // Guarded by mutex: an idle source that will drain the queue is attached.
    bool scheduled = false;
    // Guarded by mutex: the Application has gone; posts are dropped.
    bool closed = false;
};

// The web engine's network process, which holds the cookie jar of the in-memory web context, and the copy of
// that jar that outlives it (network_process.cpp).
struct NetworkProcessWatch {
    // Expires with the application: the engine's late answers find nothing to write to.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The cookies as last read, owned (SoupCookie); put back into a new process after the old one ended.
    GList* kept_cookies = nullptr;
    pid_t pid = 0;
    // Readable once the process has ended; watched by `source` (0: not watched now).
    UniqueFd descriptor;
    guint source = 0;
    bool unwatched_logged = false;
    // From the process's end until its cookies are in the next one.
    bool putting_back = false;
    // The last loopback address asked for to start a new process (network_process.cpp).
    int starts = 0;
};

struct Application::Impl {
    std::thread::id gui_thread;
    std::shared_ptr<Poster::Queue> queue;
    GMainLoop* loop = nullptr;
    std::mutex exit_mutex;
    // Guarded by exit_mutex: the code of the first quit() since run() began.
    std::optional<int> exit_code;
    // One in-memory cookie jar and cache for every window: the overlay's pages need the cookie the main window's
    // first page received, and nothing of it may reach the disk.
    WebKitWebContext* web_context = nullptr;
    // Whether the way the pages are drawn was logged, with the first view (the program's log is set up by then).
    bool drawing_logged = false;
    bool devtools = false;
    // Nothing unless the program asked for automation (automation.cpp).
    std::optional<AutomationOptions> automation;
    // The session of the WebDriver service that drives a webview now, not referenced: null once the engine has let
    // it go, and when there is none.
    WebKitAutomationSession* automation_session = nullptr;
    std::map<std::string, std::shared_ptr<Window>, std::less<>> windows;
    // Set while the Application is being destroyed: window hooks and events are no longer delivered.
    bool shutting_down = false;
    // The program's own page files (page_calls.h); nothing when it serves none.
    std::optional<PageFiles> pages;
    // Told of a signal that ends run() (end_run_on_signals); the sources that watch the signals, removed with the
    // Application so that the signals' default handling comes back.
    std::function<void(std::string_view)> on_end_signal;
    std::vector<guint> signal_sources;
    NetworkProcessWatch network;

    ~Impl();
};

// A top-level navigation moved to a fresh web process (WebProcessLimit in window.h): its page is built in a view of
// its own under the shown one, which gives way to it once that page has loaded.
struct ViewMove {
    std::string uri;
    // The shown page's navigation, held undecided until then, so that the shown page stays as it is; referenced.
    WebKitPolicyDecision* held = nullptr;
    // The read of the shown page's session storage, which the fresh page is handed; referenced.
    GCancellable* reading = nullptr;
    // The fresh view, in the window under the shown one; null while the storage is read.
    WebKitWebView* view = nullptr;
    // The script that hands the fresh page that storage, taken out once its page has begun; referenced.
    WebKitUserScript* storage = nullptr;
    std::optional<pid_t> process;
    // The fresh view failed; the move ends as soon as its view may go.
    bool given_up = false;
    // The shown view's process ended during the move: the moved page is the window's way on, and should the move
    // fail, the page is loaded afresh rather than let go on in a view without a process.
    bool shown_ended = false;
};

struct Window::Impl {
    Application::Impl* app = nullptr;
    std::weak_ptr<Window> self;
    std::string label;
    // The window's own title, shown while its page has none, and whether the shown page's title takes its place
    // (WindowOptions::title_follows_page).
    std::string title;
    bool title_follows_page = false;
    // The look, a moment after a page finished loading, whether it has a title after all; 0 when none is due.
    guint untitled_source = 0;
    // Null once the window has been destroyed.
    GtkWindow* window = nullptr;
    // The view the window shows.
    WebKitWebView* webview = nullptr;
    // What every view of this window is made with.
    bool automated = false;
    GdkRGBA view_background{};
    // Holds the views of a window whose page may move to a fresh process; null for the others, whose one view is
    // the window's child.
    GtkOverlay* views = nullptr;
    // What the page asks to be spoken; null once the window has been destroyed.
    std::unique_ptr<Announcer> announcer;
    WebViewHooks hooks;
    std::function<void(WindowEvent)> window_event;
    bool refuse_close = false;
    // A drag with files is over the webview; its events are kept from the page.
    bool file_drag = false;
    bool dropping = false;
    // Set when the program bounds what the web process keeps (WindowOptions::web_process_limit).
    std::optional<WebProcessWatch> web_process;
    CrashReloads crash_reloads;
    std::optional<ViewMove> move;
    // The view a move replaced, hidden, until its held navigation has ended (which is when the automation's wait
    // for that navigation ends); then it goes with its process. The source that ends it; 0 when none.
    WebKitWebView* retiring = nullptr;
    guint retire_source = 0;
    // The page to load again once the network process's cookies are back: its load went, or would have gone, to a
    // cookie jar without them (the network process had ended), and the page server refuses such a request with an
    // empty answer. Empty: none.
    std::string load_after_cookies;
    // The address the shown view's last allowed navigation asked for, until its load begins: as a load that the page
    // began (a click on a link) starts, the view still tells the address of the page it leaves. Whether the cookies
    // were missing when it was allowed: its request may have gone to a jar without them.
    std::string navigation;
    bool navigation_without_cookies = false;
    // The address of the shown view's load under way; empty when none is.
    std::string loading;
    // A load of ours after the shown page's process ended is under way until the shown view's next load has
    // finished: no move begins meanwhile, as none does while the view a move replaced is still going.
    bool own_reload = false;

    base::Result<void, ShellError> check_open() const;
    // Loads an address in the shown view, telling its web process apart when the load starts one.
    void load_uri(const std::string& uri);
    // Loads the page again after its process ended (own_reload).
    void reload_after_end(const std::string& uri);
    void deliver(WindowEvent event);
};

// Builds Window objects and reaches their state; the one friend of Window.
struct WindowFactory {
    static std::shared_ptr<Window> make(std::unique_ptr<Window::Impl> impl)
    {
        return std::shared_ptr<Window>(new Window(std::move(impl)));
    }
    static Window::Impl& impl(const Window& window) { return *window.impl_; }
    static Poster poster(std::shared_ptr<Poster::Queue> queue) { return Poster(std::move(queue)); }
};

// The GTK window behind an open Window, or the closed error.
base::Result<GtkWindow*, ShellError> toplevel_of(const Window& window);

// Fails with wrong_thread off the GUI thread, naming what was attempted.
ShellError not_on_gui_thread(std::string_view what);

// --- the program's own pages and page calls (page_calls.cpp) ---

// Serves the Application's page files under their scheme; nothing when it has none.
void register_page_files(Application::Impl& app);
// The shared answer of one page call; takes its own references on the reply and the context.
CallReply make_call_reply(const Poster& poster, WebKitScriptMessageReply* reply, JSCContext* context);

// --- the engine's network process (network_process.cpp) ---

// Keeps a copy of the web context's cookies from now on.
void keep_cookies(Application::Impl& app);
// Watches the network process for its end, once one runs and none is watched yet; a page load has just asked it.
void watch_network_process(Application::Impl& app);
// Ends the watch and drops the copy, before the web context goes.
void stop_network_watch(Application::Impl& app);
// Whether a request now would find the cookie jar without the kept cookies: the network process has ended (told
// here at once, though its end has not reached the main loop yet) and they are not back in a new one.
bool cookies_missing(Application::Impl& app);

// --- a window's page while the cookies are missing (window.cpp) ---

// The network process ended: a page loading in the window is loaded again once the cookies are back.
void cookies_lost(Window::Impl& window);
// The cookies are back in the new network process (or could not be put back): the page that waited is loaded.
void cookies_back(Window::Impl& window);

// --- automation (automation.cpp); without automation compiled in, enabling it fails and the rest does nothing ---

// Allows automation on the application's web context when its options ask for it (never in a build without it:
// Application::create refuses those options first).
void enable_automation(Application::Impl& app);
// Whether the window with this label gets a webview that automation drives.
bool driven_by_automation(const Application::Impl& app, std::string_view label);
// Lets the automation session close the window through `view` the way a page's close() does.
void connect_automation_close(Window::Impl& window, WebKitWebView* view);
// Lets go of the current automation session; the application is going away.
void end_automation(Application::Impl& app);

} // namespace platform::shell
