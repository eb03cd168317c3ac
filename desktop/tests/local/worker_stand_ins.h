#pragma once
// What the local server worker's tests put in place of the launcher's log, the clock, the session, the CS2 folder,
// the game, the add-ons and the process table, so that each decision of the worker shows in the status, the log
// and what the stand-ins were asked.
#include "desktop/local/worker.h"

#include "cs2-local-server/feed/release.h"

#include "cs2-server-link/state.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace desktop::testing {

// Routes spdlog's default logger into memory while it lives.
class CapturedLog {
public:
    CapturedLog() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("captured", sink_);
        logger->set_pattern("%l %v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Every line so far, as "<level> <message>".
    std::vector<std::string> lines() const
    {
        auto all = sink_->last_formatted();
        for (auto& line : all) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        }
        return all;
    }
    bool has(const std::string& line) const
    {
        auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // How many lines begin with `start`.
    std::size_t count(const std::string& start) const
    {
        auto all = lines();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const std::string& line) { return line.starts_with(start); }));
    }
    std::string text() const
    {
        std::string all;
        for (const auto& line : lines())
            all += line + "\n";
        return all;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A status as a short text for comparisons: the member's name, and the kind and number of lines of a failure.
inline std::string describe(const server::ServerStatus& status)
{
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, server::Failed>)
                return "Failed " + std::string(desktop::local::code_of(value.failure)) +
                       " lines=" + std::to_string(value.lines.size());
            else if constexpr (std::is_same_v<T, server::PrepareFailed>)
                return "PrepareFailed " + std::string(desktop::local::code_of(value.failure));
            else if constexpr (std::is_same_v<T, server::Preparing>)
                return "Preparing " + std::to_string(static_cast<int>(value.step));
            else if constexpr (std::is_same_v<T, server::Stopped>)
                return "Stopped";
            else if constexpr (std::is_same_v<T, server::Starting>)
                return "Starting";
            else if constexpr (std::is_same_v<T, server::Stopping>)
                return "Stopping";
            else if constexpr (std::is_same_v<T, server::WaitingForUpdate>)
                return "WaitingForUpdate";
            else if constexpr (std::is_same_v<T, server::Ready>)
                return "Ready " + std::to_string(value.port);
            else
                return "other " + std::to_string(server::ServerStatus(value).index());
        },
        status);
}

// A clock that moves only when the test moves it, or by `step` after every reading when a step is set. The wall
// time stands still.
class TestClock final : public desktop::local::Clock {
public:
    using Time = std::chrono::steady_clock::time_point;
    std::chrono::steady_clock::time_point now() override
    {
        std::lock_guard lock(mutex_);
        auto read = at_;
        at_ += step_;
        return read;
    }
    base::Timestamp wall() override { return base::parse_rfc3339("2026-03-01T12:00:00Z").value(); }
    Time at()
    {
        std::lock_guard lock(mutex_);
        return at_;
    }
    void set(Time at)
    {
        std::lock_guard lock(mutex_);
        at_ = at;
    }
    void advance(std::chrono::steady_clock::duration by)
    {
        std::lock_guard lock(mutex_);
        at_ += by;
    }
    void set_step(std::chrono::steady_clock::duration step)
    {
        std::lock_guard lock(mutex_);
        step_ = step;
    }

    static constexpr Time origin = Time{} + std::chrono::seconds(100000);

private:
    std::mutex mutex_;
    Time at_ = origin;
    std::chrono::steady_clock::duration step_{};
};

// The signed-in session (or nobody) and the tokens the service gives it; each token asked for is counted.
class ScriptedSession final : public desktop::local::SessionPort {
public:
    std::optional<std::uint64_t> signed_in() override
    {
        std::lock_guard lock(mutex);
        return session;
    }
    base::Result<desktop::local::SessionToken, server::ServerFailure> server_token() override
    {
        std::lock_guard lock(mutex);
        ++asked;
        if (failure)
            return base::unexpected(*failure);
        return desktop::local::SessionToken{"tok-Session-" + std::to_string(token_session) + "-" +
                                                std::to_string(asked),
                                            expires_at, token_session};
    }
    std::string api_base() override { return "http://127.0.0.1:8000"; }

    std::mutex mutex;
    std::optional<std::uint64_t> session = 7;
    std::uint64_t token_session = 7; // the session the service issues its tokens for
    std::optional<server::ServerFailure> failure;
    base::Timestamp expires_at = base::parse_rfc3339("2030-01-01T00:00:00Z").value();
    int asked = 0;
};

class ScriptedCs2 final : public desktop::local::Cs2FolderProbe {
public:
    desktop::local::Cs2Presence probe(const std::filesystem::path&) override
    {
        ++asked;
        return presence;
    }
    desktop::local::Cs2Presence presence = desktop::local::Cs2Presence::present;
    int asked = 0;
};

// Whether CS2 runs, and every Steam connect asked of it.
class ScriptedGame final : public desktop::local::GamePort {
public:
    bool is_cs2_running() override { return running.load(); }
    base::Result<void, std::string> connect(const std::string& host, std::uint16_t port) override
    {
        std::lock_guard lock(mutex);
        connects.push_back(host + ":" + std::to_string(port));
        if (!opens)
            return base::unexpected(std::string("no opener"));
        return {};
    }
    std::vector<std::string> seen()
    {
        std::lock_guard lock(mutex);
        return connects;
    }
    std::atomic<bool> running{false};
    std::atomic<bool> opens{true};
    std::mutex mutex;
    std::vector<std::string> connects;
};

// A whole release is installed; an installation or feed read answers `answer`.
class ScriptedAddons final : public desktop::local::AddonsPort {
public:
    bool whole_release() override { return true; }
    local_server::feed::AddonsOutcome install(std::uint64_t, const local_server::feed::AddonsProgress&) override
    {
        ++installs;
        return answer;
    }
    local_server::feed::AddonsOutcome answer = local_server::feed::UpToDate{};
    int installs = 0;
};

// Refuses every spawn and counts them, so that a start decision that got all the way shows as one spawn asked.
class RefusingLauncher final : public local_server::process::ServerLauncher {
public:
    base::Result<std::unique_ptr<local_server::process::ServerChild>, base::IoError>
    spawn(const local_server::process::LaunchPlan& plan) override
    {
        ++spawns;
        return base::unexpected(
            base::IoError{"spawn", plan.program, std::make_error_code(std::errc::permission_denied)});
    }
    std::atomic<int> spawns{0};
};

// Starts a made-up server that runs until it is ended: the home's process table shows it while `made` says it runs.
class StartingLauncher final : public local_server::process::ServerLauncher {
public:
    class Child final : public local_server::process::ServerChild {
    public:
        explicit Child(std::shared_ptr<std::atomic<bool>> running) : running_(std::move(running)) {}
        std::vector<std::string> read_lines() override { return {}; }
        std::optional<local_server::process::ExitState> try_wait() override
        {
            if (*running_)
                return std::nullopt;
            return local_server::process::ExitState{};
        }
        void quit() override { *running_ = false; }
        void kill() override { *running_ = false; }
        std::uint32_t pid() const override { return 999999; }

    private:
        std::shared_ptr<std::atomic<bool>> running_;
    };

    base::Result<std::unique_ptr<local_server::process::ServerChild>, base::IoError>
    spawn(const local_server::process::LaunchPlan&) override
    {
        ++spawns;
        *running = true;
        return std::unique_ptr<local_server::process::ServerChild>(std::make_unique<Child>(running));
    }
    std::atomic<int> spawns{0};
    std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
};

// The system's process table, in which one made-up server process may run from the server home until it is ended.
// Every fresh table shares that process.
class HomeProcesses final : public local_server::process::Processes {
public:
    using Pid = local_server::process::Pid;
    struct Made {
        std::atomic<bool> running{false};
        std::atomic<int> killed{0};
    };
    HomeProcesses(std::filesystem::path home, std::shared_ptr<Made> made) : home_(std::move(home)), made_(std::move(made))
    {
    }
    bool owner_alive(Pid pid, server_link::state::Owner kind, std::optional<base::Timestamp> recorded_start) override
    {
        return system_.owner_alive(pid, kind, recorded_start);
    }
    std::optional<base::Timestamp> start_time(Pid pid) override { return system_.start_time(pid); }
    std::vector<Pid> pids_in_folder(const std::filesystem::path& folder) override
    {
        auto pids = system_.pids_in_folder(folder);
        if (made_->running && inside(folder))
            pids.push_back(made_up);
        return pids;
    }
    std::vector<Pid> filter_in_folder(const std::filesystem::path& folder, const std::vector<Pid>& pids) override
    {
        auto kept = system_.filter_in_folder(folder, pids);
        if (made_->running && inside(folder) && std::find(pids.begin(), pids.end(), made_up) != pids.end())
            kept.push_back(made_up);
        return kept;
    }
    bool is_dedicated(Pid pid) override { return pid == made_up || system_.is_dedicated(pid); }
    std::size_t kill_in_folder(const std::filesystem::path& folder, bool, const std::vector<Pid>& pids) override
    {
        if (!made_->running || !inside(folder) || std::find(pids.begin(), pids.end(), made_up) == pids.end())
            return 0;
        made_->running = false;
        made_->killed += 1;
        return 1;
    }
    std::unique_ptr<Processes> fresh() const override { return std::make_unique<HomeProcesses>(home_, made_); }

    static constexpr Pid made_up = 999999;

private:
    bool inside(const std::filesystem::path& folder) const
    {
        auto [home_end, folder_end] = std::mismatch(home_.begin(), home_.end(), folder.begin(), folder.end());
        return home_end == home_.end();
    }

    std::filesystem::path home_;
    std::shared_ptr<Made> made_;
    local_server::process::SystemProcesses system_;
};

} // namespace desktop::testing
