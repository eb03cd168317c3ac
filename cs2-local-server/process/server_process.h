#pragma once
// The launcher's handle on one dedicated server it started: the child process with its console output going to the
// home's log, a ring of recent console lines with every secret masked, the quit request with its grace time, and
// the plan's files removed when the server is gone. Used by one thread at a time (the local server worker).
#include "cs2-local-server/process/launch_plan.h"
#include "cs2-local-server/process/processes.h"

#include "platform/process.h"
#include "platform/unique_fd.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace local_server::process {

struct ExitState {
    enum class Kind { clean, code, by_launcher };
    Kind kind = Kind::clean;
    int code = 0; // for Kind::code
    std::optional<int> signal = {}; // for Kind::code: the signal that ended it, when one did
    bool operator==(const ExitState&) const = default;
};

// Reads the lines a log file gained since the last call: at most the last 1 MiB per call (the first, broken line
// of a skipped part dropped), lines longer than 64 KiB cut in pieces, a file cut short read again from its start;
// of them the newest `ServerProcess::console_lines`, all the console keeps.
class LogReader {
public:
    explicit LogReader(platform::UniqueFd file) : file_(std::move(file)) {}
    std::vector<std::string> read_lines();

private:
    platform::UniqueFd file_;
    std::uint64_t offset_ = 0;
    std::string partial_;
};

// The process behind a ServerProcess.
class ServerChild {
public:
    virtual ~ServerChild() = default;
    virtual std::vector<std::string> read_lines() = 0;
    // The end, once there is one; never blocks.
    virtual std::optional<ExitState> try_wait() = 0;
    // Asks the server to end; returns at once.
    virtual void quit() = 0;
    // Ends it now and waits for the end.
    virtual void kill() = 0;
    virtual std::uint32_t pid() const = 0;
};

// Starts servers; a seam so that tests can start something else.
class ServerLauncher {
public:
    virtual ~ServerLauncher() = default;
    // Writes the plan's files, starts the program in a session of its own with standard input from /dev/null and
    // its output in the plan's log (the previous log kept as "<log>.1"). A failure leaves no plan file behind.
    virtual base::Result<std::unique_ptr<ServerChild>, base::IoError> spawn(const LaunchPlan& plan) = 0;
};

class SystemLauncher final : public ServerLauncher {
public:
    base::Result<std::unique_ptr<ServerChild>, base::IoError> spawn(const LaunchPlan& plan) override;
};

class ServerProcess {
public:
    static constexpr std::size_t console_lines = 200;
    static constexpr std::size_t max_secrets = 4;
    static constexpr std::chrono::seconds quit_grace{8};

    // Spawns the plan; the console starts with "> " and the displayed command.
    static base::Result<ServerProcess, base::IoError> start(
        ServerLauncher& launcher, const LaunchPlan& plan, std::string password, std::string map, std::uint16_t port);

    // A server found through the state file, followed by `child`: no console, command or map.
    static ServerProcess adopted(std::unique_ptr<ServerChild> child, std::string password, std::uint16_t port,
        std::vector<std::filesystem::path> removal);

    ServerProcess(ServerProcess&&) noexcept = default;
    ServerProcess& operator=(ServerProcess&&) noexcept = default;
    // A handle that is not detached asks the server to quit, waits up to 1 s, ends it and removes the plan's files.
    ~ServerProcess();

    // Processes that still run from the home's server folder (the whole home when `whole_folder`) are ended
    // together with the server: the program started may leave the real server behind it.
    void with_watch(const std::filesystem::path& home, const Processes& processes, bool whole_folder);
    // Moves new console lines into the ring, masked; true when at least one arrived.
    bool pull_console();
    std::vector<std::string> console_tail(std::size_t count) const;
    // A further text to mask in lines pulled from now on (at most 4 kept, the oldest goes).
    void remember_secret(std::string secret);
    void request_quit();
    // True when an end is due to be recorded by poll_exit.
    bool has_exited();
    // Records an end, or ends the server by force 8 s after a quit request; true when something changed.
    bool poll_exit();
    // Ends the server and removes its files (unless asked to keep them); the handle is spent.
    void terminate(bool keep_files);
    // Leaves the server running and its files in place; the handle is spent.
    void detach();

    const std::optional<ExitState>& exit() const { return exit_; }
    std::uint32_t pid() const { return child_ ? child_->pid() : 0; }
    std::uint16_t port() const { return port_; }
    const std::string& command() const { return command_; }
    bool is_adopted() const { return adopted_; }

private:
    ServerProcess() = default;
    void finish();
    void remove_files();

    std::deque<std::string> console_;
    std::string command_;
    std::string map_;
    std::string password_;
    std::vector<std::string> secrets_;
    std::vector<std::filesystem::path> removal_;
    std::optional<ExitState> exit_;
    std::optional<ExitState> pending_exit_;
    std::optional<std::chrono::steady_clock::time_point> quit_asked_;
    std::unique_ptr<ServerChild> child_;
    struct Watch {
        std::filesystem::path home;
        std::unique_ptr<Processes> processes;
        bool whole_folder = false;
    };
    std::optional<Watch> watch_;
    std::uint16_t port_ = 0;
    bool detached_ = false;
    bool adopted_ = false;
};

// Whether a socket of that kind can be bound on 127.0.0.1 at the port right now.
bool tcp_port_free(std::uint16_t port);
bool udp_port_free(std::uint16_t port);

class PortProbe {
public:
    virtual ~PortProbe() = default;
    virtual bool tcp_free(std::uint16_t port) = 0;
    virtual bool udp_free(std::uint16_t port) = 0;
};
class SystemPortProbe final : public PortProbe {
public:
    bool tcp_free(std::uint16_t port) override { return tcp_port_free(port); }
    bool udp_free(std::uint16_t port) override { return udp_port_free(port); }
};

} // namespace local_server::process
