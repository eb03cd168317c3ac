#pragma once
// The desktop application: the GUI event loop on the main thread, the windows with their webviews, and the one way
// for other threads to reach them (post). Every toolkit call happens on the thread that created the Application;
// no header of this library names the toolkit, so a port can put another webview behind the same interface.
#include "platform/shell/geometry.h"
#include "platform/shell/page_calls.h"
#include "platform/shell/shell_error.h"
#include "platform/shell/window.h"

#include "base/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::shell {

// Lets a WebDriver service (WebKitWebDriver) drive one window's webview: the service starts the program with
// WebKit's inspector server opened through the environment, and asks for a browsing context, which is answered with
// that window's webview. For end-to-end tests of development builds only.
struct AutomationOptions {
    // The window whose webview the service drives; the window must be created after the Application.
    std::string window_label = {};
    // Told to the service as the browser's name and version ("0.2.0-staging.1" is version 0.2.0).
    std::string application_name = {};
    std::string application_version = {};
};

// Whether this build can drive webviews by automation at all; a release build has it compiled out.
bool automation_available();

struct ApplicationOptions {
    // The program's name towards the desktop: the window class that docks and task bars group windows by.
    std::string name = {};
    // Lets pages open the web inspector. Development builds only: a shipped build keeps it off.
    bool devtools = false;
    // Nothing: no automation session can attach, whatever the environment says.
    std::optional<AutomationOptions> automation = {};
    // Files the windows' pages load from the program itself; nothing: none.
    std::optional<PageFiles> pages = {};
};

// A copyable handle that runs tasks on the GUI thread. It stays safe to use after the Application has gone; tasks
// posted then (or still queued then) are dropped without running.
class Poster {
public:
    // Queues `task`; tasks run on the GUI thread in the order they were posted, each after the current event has
    // been handled (never inside this call, even when made on the GUI thread). Safe from any thread.
    void post(std::function<void()> task) const;
    // True on the Application's GUI thread.
    bool on_gui_thread() const;

    struct Queue;

private:
    friend class Application;
    friend struct WindowFactory;
    explicit Poster(std::shared_ptr<Queue> queue) : queue_(std::move(queue)) {}
    std::shared_ptr<Queue> queue_;
};

class Application {
public:
    // Opens the display and makes the calling thread the GUI thread. Fails with no_display when no display can be
    // opened, with already_running while another Application lives in this process, and with unsupported when
    // automation is asked for in a build without it.
    static base::Result<Application, ShellError> create(const ApplicationOptions& options);

    Application(Application&&) noexcept;
    Application& operator=(Application&&) noexcept;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Destroys the windows that are still open (without telling their event handlers) and drops queued tasks.
    // GUI thread only.
    ~Application();

    // Runs the event loop until quit() and returns the exit code given to quit(). GUI thread only.
    int run();
    // Ends run() once the current event has been handled. Safe from any thread; the first call's code wins.
    void quit(int exit_code = 0);
    // Makes a request to end the process (SIGTERM from a log-out or `kill`, SIGINT from a terminal, SIGHUP when the
    // terminal goes) end run() as quit() does, so that whatever follows run() still runs: `on_signal` is told the
    // signal's name ("SIGTERM") on the GUI thread first. Until the Application goes, those signals do nothing else;
    // a second one while the program ends is taken alike. A signal that arrives before this call ends the process
    // at once, as it always did. A second call replaces `on_signal`. GUI thread only.
    void end_run_on_signals(std::function<void(std::string_view signal)> on_signal);
    // Queues a task for the GUI thread; see Poster::post. Safe from any thread.
    void post(std::function<void()> task) const;
    Poster poster() const;
    // True on the thread that created the Application.
    bool on_gui_thread() const;

    // The primary monitor's size in logical pixels; nothing when the display names no monitor. Fails with
    // no_display when the display has gone away. GUI thread only.
    base::Result<std::optional<LogicalSize>, ShellError> primary_monitor_size() const;
    // The primary monitor's area; nothing when the display names no monitor. Fails as primary_monitor_size.
    base::Result<std::optional<MonitorArea>, ShellError> primary_monitor_area() const;
    // The area of the monitor under the mouse pointer; nothing when the pointer is on no monitor. Fails with
    // no_display when the display or its pointer cannot be read. GUI thread only.
    base::Result<std::optional<MonitorArea>, ShellError> monitor_under_pointer() const;

    // Builds a window with its webview and starts loading options.url. Fails with duplicate_label while a window
    // with that label is open, invalid for an empty label. GUI thread only.
    base::Result<std::shared_ptr<Window>, ShellError> create_window(WindowOptions options);
    // The open window with that label, or null once it has been destroyed (or never was). GUI thread only.
    std::shared_ptr<Window> window(std::string_view label) const;

    struct Impl;

private:
    explicit Application(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::shell
