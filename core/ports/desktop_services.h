#pragma once
// The smaller desktop ports: the demo dialog, the log files for support and the clock.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ports {

class DemoDialog {
public:
    virtual ~DemoDialog() = default;
    // The picked demo file, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> pick_demo() = 0;
};

struct ServerDiagnostics {
    std::string server_log;
    std::string plugin_state;
};

class SupportLogs {
public:
    virtual ~SupportLogs() = default;
    // The launcher's log files, sorted.
    virtual std::vector<std::filesystem::path> log_files() = 0;
    virtual std::optional<ServerDiagnostics> server_diagnostics() = 0;
    // Values a bundle must mask (the local server's RCON password when there is one).
    virtual std::vector<std::string> masked_values() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

class NoDemoDialog : public DemoDialog {
public:
    std::optional<std::filesystem::path> pick_demo() override { return std::nullopt; }
};

class NoSupportLogs : public SupportLogs {
public:
    std::vector<std::filesystem::path> log_files() override { return {}; }
    std::optional<ServerDiagnostics> server_diagnostics() override { return std::nullopt; }
    std::vector<std::string> masked_values() override { return {}; }
};

class SystemClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
};

} // namespace ports
