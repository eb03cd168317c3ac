#pragma once
// Private to this library: a window's web process told apart from the program's others, and what it holds against
// the window's limit (WebProcessLimit in window.h). No GTK here; window.cpp drives it from the webview's signals.
#include "platform/shell/window.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::shell {

// The engine names its page processes so; the kernel keeps the first 15 bytes of a program's name.
inline constexpr std::string_view web_process_name = "WebKitWebProces";

// Runs `load`, a call that may start a web process (the engine starts a view's first one within the call), and
// gives the one web process that appeared below this program meanwhile; nothing when none or several did.
std::optional<pid_t> process_started_by(const std::function<void()>& load);

class WebProcessWatch {
public:
    WebProcessWatch(std::string label, WebProcessLimit limit) : label_(std::move(label)), limit_(limit) {}

    // Runs `load` as process_started_by does, and takes the new process as the shown view's while none is known.
    // With none or several new ones it stays unknown and the limit is not checked until a later load tells it.
    void around_load(const std::function<void()>& load);
    // The shown view is now one whose process is `pid` (nothing: not told apart).
    void process_replaced(std::optional<pid_t> pid);
    // The shown view's process ended (a crash).
    void process_ended() { pid_.reset(); }
    // A top-level page started loading in the shown view, leaving the one shown (by a link, the program or going back
    // in history): what that one added to the process since its own load started is kept for over_limit, as is
    // whether it reached the page growth, and the new page's is counted from the size now.
    void page_started();
    // A top-level page finished loading.
    void page_finished() { first_page_loaded_ = true; }
    // Whether the shown view's process holds more than the limit now, asked as a top-level page is left; false
    // while its process is unknown. The first time it is asked after the first page had loaded, its size then
    // becomes the start figure the limit grows from (the size at the first page's load event is well below where
    // it settles a moment later), and the answer is false. Within the limit's least interval of the last true
    // answer (`now`), the answer is false unless a page that grew the process by the limit's page growth since its
    // load started has been left since that answer. For `uri`, the page to load, that the limit names slow in a
    // fresh process, the answer is false. Logs the figures.
    bool over_limit(std::string_view uri, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

    // A navigation whose answer may move to a fresh process once it turns out to be the top-level page's (the
    // engine asks the same question of every frame); the last one asked.
    std::string candidate;

private:
    std::string label_;
    WebProcessLimit limit_;
    std::optional<pid_t> pid_;
    std::optional<std::uint64_t> start_bytes_;
    // The process's size as the shown page started loading; nothing for the first page of a process.
    std::optional<std::uint64_t> page_bytes_;
    // What the page being left added from the start of its load to the start of the next.
    std::uint64_t left_added_ = 0;
    // A page that grew the process by the page growth has been left since the last move.
    bool heavy_left_ = false;
    bool first_page_loaded_ = false;
    std::optional<std::chrono::steady_clock::time_point> last_move_;
    bool unknown_logged_ = false;
};

// How often a window loads its page again after the page's web process ended unasked (a crash, the kernel's
// out-of-memory killer, the engine's own memory limit): without it the window stays blank until the player
// restarts the program. A page that takes its process down each time it loads is loaded at most this often within
// the window of time, then left blank.
inline constexpr int most_crash_reloads = 3;
inline constexpr std::chrono::seconds crash_reload_window{60};

class CrashReloads {
public:
    // Whether a page whose process ended at `now` is loaded again; counts the reload when it is.
    bool take(std::chrono::steady_clock::time_point now);

private:
    std::deque<std::chrono::steady_clock::time_point> recent_;
};

} // namespace platform::shell
