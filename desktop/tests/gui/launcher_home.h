#pragma once
// The per-user world of the launchers one test starts: every folder the launcher reads or writes (home, the
// per-application folders, the XDG folders with the instance socket's runtime folder) in a fresh temporary folder,
// the environment that points a launcher there, and what those launchers have logged.
#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace desktop::testing {

// Whether the process runs no more: gone, or a zombie that nobody reaps.
bool process_gone(pid_t pid);

class LauncherHome {
public:
    LauncherHome();
    // A launcher that still holds this home's instance is killed (SIGKILL) before the folders go: one the crash
    // watcher started again is no child of the test, and nothing else ends it.
    ~LauncherHome();
    LauncherHome(const LauncherHome&) = delete;
    LauncherHome& operator=(const LauncherHome&) = delete;

    const std::filesystem::path& root() const { return temp_.path(); }

    // The environment of a launcher living here: its folders, English texts, debug logging, no session bus, and the
    // web API at `api_url`.
    std::vector<platform::EnvChange> env(const std::string& api_url) const;

    // Everything the launchers have logged so far.
    std::string log() const;
    // How often the log holds `line`.
    std::size_t count(std::string_view line) const;
    // Waits until the log holds `line` at least `times` times; false when it did not within `timeout`.
    bool wait_for_log(std::string_view line, std::size_t times = 1,
                      std::chrono::milliseconds timeout = std::chrono::seconds(90)) const;

    // The instance lock in the launchers' data folder; the process its record names (0 when there is none); and
    // whether a process holds the lock (a shared lock of the caller's own is refused while it does).
    std::filesystem::path instance_lock() const;
    pid_t instance_holder() const;
    bool instance_held() const;

private:
    platform::testing::TempFolder temp_;
};

} // namespace desktop::testing
