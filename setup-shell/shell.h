#pragma once
// The setup window's state: the current screen under its own lock, the installation found on the computer, an
// earlier-brand install to take over, the latest accepted start and the page's update channel, each under a lock
// of its own. Every page command calls one operation here; each screen change goes through the flow and reaches
// the page as one view; runs of the install engine work on threads of their own, with the shell as their progress
// sink. The window reaches the shell only through WindowPort, so the whole state machine runs without a display.
#include "setup-core/flow.h"
#include "setup-core/payloads.h"
#include "setup-core/progress.h"
#include "setup-core/system_ops.h"
#include "setup-core/takeover.h"
#include "setup-shell/messages.h"

#include "base/result.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include <optional>
#include <string>

namespace i18n {
class Localizer;
}

namespace setup::shell {

enum class TaskbarState : std::uint8_t { None, Normal, Error };

// What the shell asks of the window and the desktop. Every member may be called from any thread.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    // Hands one update, as JSON text, to the page's channel; the error text when the window did not take it.
    virtual base::Result<void, std::string> post(const std::string& channel, const std::string& json) = 0;
    // The window's progress mark; nothing where the desktop shows none.
    virtual void set_progress(TaskbarState state, int percent) = 0;
    // Ends the application with the code.
    virtual void quit(int exit_code) = 0;
    virtual base::Result<void, std::string> open_url(const std::string& url) = 0;
    virtual base::Result<void, std::string> open_file(const std::filesystem::path& file) = 0;
    virtual void schedule_folder_removal(const std::filesystem::path& folder) = 0;
};

struct ShellOptions {
    WindowMode mode = WindowMode::Setup;
    std::optional<Payloads> payloads;
    bool update = false;
    std::optional<std::filesystem::path> copy_folder;
    // Told on the Manage screen until an operation of this window ends well.
    bool last_install_cut_off = false;
    std::shared_ptr<SystemOps> system;
    std::string lang = "en";
    // The service's web site, where open_url's pages are.
    std::string site_address;
    std::filesystem::path log_path;
    // In update mode: once the update is installed, the new launcher starts with `launcher_args` and the window
    // ends, so that the launcher's own update finishes without the player.
    bool restart = false;
    std::vector<std::string> launcher_args;
    // How long the update waits for the launcher to end by itself before it checks again.
    std::chrono::milliseconds update_wait{10000};
    std::chrono::milliseconds watch_interval{1000};
};

class Shell : public std::enable_shared_from_this<Shell> {
public:
    static std::shared_ptr<Shell> create(ShellOptions options, std::shared_ptr<WindowPort> port);
    ~Shell();

    base::Result<BootReply, std::string> boot(std::string channel);
    void apply(const FlowInput& input);
    // The refusal is the folder problem's debug form ("NotWritable", "NoSpace { missing_bytes: N }").
    base::Result<void, std::string> start(const StartRequest& request);
    FolderReply check_folder(const std::string& path);
    base::Result<void, std::string> close_running_app();
    // Looks for the install again while the window offers to manage it (its page asks when the window is shown or
    // focused): when an uninstall beside the window took it away, the window starts afresh.
    void recheck();
    // Starts the installed launcher and ends the window; when it cannot start it, the window stays and its view
    // says so.
    void launch();
    void quit();
    void open_url(std::string_view key);
    // Opens the log with the computer's program for it; when none does, what the page says instead.
    std::optional<std::string> open_log();
    void report_progress(const Progress& progress);

    View view(const Screen& screen);
    Screen screen() const;
    std::optional<Installation> installed() const;
    std::optional<StartRequest> request() const;
    const std::string& lang() const { return options_.lang; }
    std::filesystem::path default_folder();
    // Runs `body` on a thread of the shell's own, away from the event loop.
    void spawn(std::function<void()> body);
    // Blocks until the threads this shell started have ended (the shell's end waits so too).
    void join_threads();
    // Lets the threads this shell started run on without anyone waiting for them: when the window has ended, a run
    // or a watch still going ends with the process.
    void detach_threads();

private:
    Shell(ShellOptions options, std::shared_ptr<WindowPort> port);
    void send_update(const Update& update);
    std::optional<Installation> refresh_installed(Operation operation);
    // True, with the window moved on, when the install it offered is no longer found.
    bool install_gone();
    void begin_operation(Operation operation);
    base::Result<std::optional<Installation>, SetupError> run_operation(Operation operation,
                                                                      const std::optional<Installation>& installation,
                                                                      const std::optional<StartRequest>& request);
    // Starts the installed launcher with the arguments and ends the window; logged, with the window left open, when
    // it does not start.
    void launch_with(const std::vector<std::string>& args);
    std::uint64_t needed_bytes() const;
    std::vector<std::filesystem::path> running(const Installation& installation, Operation operation);

    ShellOptions options_;
    std::shared_ptr<WindowPort> port_;
    std::shared_ptr<const i18n::Localizer> texts_;

    mutable std::mutex screen_mutex_;
    Screen screen_; // guarded by screen_mutex_
    // Lock order: installed_mutex_, then takeover_mutex_ (only refresh_installed takes both).
    mutable std::mutex installed_mutex_;
    std::optional<Installation> installed_; // guarded by installed_mutex_
    mutable std::mutex takeover_mutex_;
    std::optional<TakeoverCandidate> takeover_; // guarded by takeover_mutex_
    mutable std::mutex request_mutex_;
    std::optional<StartRequest> request_; // guarded by request_mutex_
    mutable std::mutex channel_mutex_;
    std::optional<std::string> channel_; // guarded by channel_mutex_
    mutable std::mutex left_mutex_;
    std::optional<FolderLeft> folder_left_; // guarded by left_mutex_; what the last uninstall left, and why

    mutable std::mutex launch_mutex_;
    // guarded by launch_mutex_; the last launch started nothing, and why (empty: the launcher is damaged). Until an
    // operation of this window ends well.
    std::optional<std::string> launch_failed_;

    std::atomic<bool> update_started_{false};
    std::atomic<bool> editor_kept_{false};
    std::atomic<bool> cut_off_{false};

    std::mutex threads_mutex_;
    std::vector<std::thread> threads_; // guarded by threads_mutex_
};

// The installation an earlier-brand candidate stands for: its trimmed version, its old folder and old program;
// nothing without an old folder.
std::optional<Installation> candidate_installation(const TakeoverCandidate& candidate);

} // namespace setup::shell
