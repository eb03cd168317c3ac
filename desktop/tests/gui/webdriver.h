#pragma once
// A small WebDriver client for end-to-end tests: starts WebKitGTK's WebDriver service (WebKitWebDriver) on a free
// loopback port and drives the program it starts through the W3C WebDriver commands the tests need. Every command
// blocks until the service answers; a failure carries the command and the service's error and message.
#include "platform/process.h"

#include "base/json/value.h"
#include "base/result.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace desktop::testing {

struct WebDriverError {
    std::string message;
    const std::string& to_string() const { return message; }
};

template <typename T>
using WebDriverResult = base::Result<T, WebDriverError>;

// An element of the page, by the service's reference. It goes stale when the page it was found on goes.
struct Element {
    std::string id;
};

// Asks `check` again every 50 ms until it answers true or `timeout` has passed. A failing check counts as "not
// yet"; on timeout the error names `what` and the last failure.
WebDriverResult<void> wait_until(std::string_view what, std::chrono::milliseconds timeout,
                                 const std::function<WebDriverResult<bool>()>& check);

// One session: the program the service started for it and the window it drives. Ending it (end(), or destroying
// the Session) closes that window.
//
// The session keeps its window as the program changes what is behind it. The program may show its next page in a
// fresh view (the bound on what its web process keeps), which the service knows as another window: a command that
// found its window gone goes to the program's one view. And the engine ends the session when a process of the page
// dies (its web process, or the network process), though the program runs on and loads its page again: a command
// the ended session refused opens a new session on the same program, by the address its automation listens on, and
// goes there (unless keep_across_ends(false)).
class Session {
public:
    // Opens a new session on the same program and gives its id and capabilities; fails when the program is gone.
    using Reopen = std::function<WebDriverResult<std::pair<std::string, base::json::Object>>()>;

    Session(std::string service_url, std::string id, base::json::Object capabilities, Reopen reopen = {});
    Session(Session&& other) noexcept;
    Session& operator=(Session&&) = delete;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Ends the session when end() was not called; a failure is ignored here.
    ~Session();

    const std::string& id() const { return id_; }
    // Whether a session the engine ended is followed by a new one on the same program (true from the start); a test
    // that looks at the end itself turns it off.
    void keep_across_ends(bool keep) { keep_across_ends_ = keep; }
    // The capabilities the service reported for the session ("browserName", "browserVersion", ...).
    const base::json::Object& capabilities() const { return capabilities_; }

    WebDriverResult<std::string> current_url();
    WebDriverResult<std::string> title();
    // The handles of the browsing contexts the service sees: the window's one view.
    WebDriverResult<std::vector<std::string>> window_handles();
    // Loads an address and waits until it has loaded.
    WebDriverResult<void> navigate(std::string_view url);

    // Asks for the window's outer size in CSS pixels, as a player dragging its edge would; the window keeps its own
    // lower bound.
    WebDriverResult<void> set_window_size(int width, int height);

    // The first element that matches the CSS selector; fails when there is none (yet).
    WebDriverResult<Element> find(std::string_view css);
    WebDriverResult<std::vector<Element>> find_all(std::string_view css);
    // Clicks the element's centre as a pointer would, after scrolling it into view; waits for a page load it starts.
    WebDriverResult<void> click(const Element& element);
    // Focuses the element and types `keys` into it as a keyboard would, key by key; the WebDriver key codes
    // (U+E000 to U+E05D) stand for keys without a character, such as the arrows.
    WebDriverResult<void> send_keys(const Element& element, std::string_view keys);
    // Presses and releases `key` (a character, or one of the WebDriver key codes) `times` times at the page's
    // focus, wherever it is, as one chain of keyboard actions: a Tab walk without a round trip per stop.
    WebDriverResult<void> press_key(std::string_view key, int times);
    // The element's rendered text.
    WebDriverResult<std::string> text(const Element& element);
    // The attribute's value; nothing when the element has no such attribute.
    WebDriverResult<std::optional<std::string>> attribute(const Element& element, std::string_view name);

    // Runs `script` as the body of a function in the page, with `args` as its arguments, and gives its return
    // value (a Promise is awaited).
    WebDriverResult<base::json::Value> execute(std::string_view script, base::json::Array args = {});

    // Saves a picture of the window as the player sees it as the PNG `file`, creating its folder: the X display it
    // is on, which is the test's own (a virtual display for each test). The engine's own automation screenshot waits
    // for a frame of the compositor, which never comes where the pages are drawn in memory, as they are on a machine
    // that draws GL in software.
    WebDriverResult<void> save_screenshot(const std::filesystem::path& file);

    // The first element matching `css`, once there is one.
    WebDriverResult<Element> wait_for_element(std::string_view css, std::chrono::milliseconds timeout);
    // The current address, once `accept` takes it.
    WebDriverResult<std::string> wait_for_url(std::string_view what, const std::function<bool(const std::string&)>& accept,
                                              std::chrono::milliseconds timeout);

    // The value of the window's cookie `name` for the page it shows; fails when it has none.
    WebDriverResult<std::string> cookie(std::string_view name);

    // Deletes the session: the service closes its window. A second call does nothing.
    WebDriverResult<void> end();

private:
    WebDriverResult<base::json::Value> command(std::string_view method, std::string_view path,
                                               std::optional<base::json::Value> body = std::nullopt);
    // Makes the window's one browsing context the session's; false when there is not exactly one.
    bool follow_the_window();
    // Opens a new session on the program in place of the one the engine ended; false when none opens.
    bool reopen();

    std::string service_url_;
    std::string id_;
    base::json::Object capabilities_;
    Reopen reopen_;
    bool keep_across_ends_ = true;
    bool ended_ = false;
};

struct WebDriverOptions {
    // Changes to the environment of the service, which passes it on to every program it starts.
    std::vector<platform::EnvChange> env = {};
    // How long the service may take until its status says it is ready.
    std::chrono::milliseconds ready_timeout = std::chrono::seconds(60);
};

// The WebDriver service, stopped (with what it started) when this goes.
class WebDriver {
public:
    // Starts /usr/bin/WebKitWebDriver on a free port of 127.0.0.1 and waits until it is ready. Fails when it is
    // missing, ends early or is not ready in time.
    static WebDriverResult<WebDriver> start(WebDriverOptions options);

    WebDriver(WebDriver&&) noexcept;
    WebDriver& operator=(WebDriver&&) noexcept;
    ~WebDriver();

    const std::string& url() const;

    // Starts `binary` with `args` under automation and opens a session on the window it hands over. The service
    // waits for the program to connect; `timeout` bounds the whole command.
    WebDriverResult<Session> new_session(const std::filesystem::path& binary, std::vector<std::string> args,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(120));

    // Opens a session on a program the service started earlier, which runs on without one: its session ended
    // under it (the engine ends a session whose network process ended). The program is found by the address its
    // automation listens on, which the service handed it in its environment.
    WebDriverResult<Session> session_on(pid_t started, std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // The running processes the service started (its browser programs).
    std::vector<pid_t> started_processes() const;
    // What the service and the programs it started wrote to their standard output and error so far (the last
    // MiB of it).
    std::string output() const;

    struct Impl;

private:
    explicit WebDriver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop::testing
