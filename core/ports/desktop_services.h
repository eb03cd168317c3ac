#pragma once
// The smaller desktop ports: the demo dialog, the sources of a support bundle and the clock.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ports {

class DemoDialog {
public:
    virtual ~DemoDialog() = default;
    // The chosen demo files in the dialog's order; empty when the dialog was cancelled. Blocks until it closes.
    virtual std::vector<std::filesystem::path> pick_demo() = 0;
};

// What the desktop knows of the local game server at one moment, for the diagnostics of a support ticket.
struct DiagnosticsSnapshot {
    // The plugin's last information answer, one text per field, by field name; none before the plugin answered.
    std::optional<std::map<std::string, std::string>> tolvo_info;
    // The newest lines of the server's "server.log", oldest first; empty when it cannot be read.
    std::vector<std::string> server_log;
    // Both from the installed addons' manifest: both present or both absent.
    std::optional<std::string> plugin_version;
    std::optional<std::string> metamod;
};

// The inputs of a support bundle that only the desktop can supply. Plain blocking calls, made from the blocking
// pool; none reports an error: what cannot be read is missing from the answer.
class SupportSources {
public:
    virtual ~SupportSources() = default;
    // The launcher's log files, in ascending path order.
    virtual std::vector<std::filesystem::path> log_files() = 0;
    // None when the local server's folder is not known (another server is chosen, or there is no local server).
    virtual std::optional<DiagnosticsSnapshot> diagnostics_snapshot() = 0;
    // Texts a bundle must hide wherever they appear (the local server's RCON password when one is known).
    virtual std::vector<std::string> secrets() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
};

class NoDemoDialog : public DemoDialog {
public:
    std::vector<std::filesystem::path> pick_demo() override { return {}; }
};

class NoSupportSources : public SupportSources {
public:
    std::vector<std::filesystem::path> log_files() override { return {}; }
    std::optional<DiagnosticsSnapshot> diagnostics_snapshot() override { return std::nullopt; }
    std::vector<std::string> secrets() override { return {}; }
};

class SystemClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
};

} // namespace ports
