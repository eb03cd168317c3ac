#pragma once
// The peak resident size of this process or another, for tests that show a hostile size claim costs little memory.
#include <sys/types.h>

#include <fstream>
#include <string>
#include <string_view>

// Starts a new peak, so that earlier tests' peaks hide nothing.
inline void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident size since the last reset_peak, KiB.
inline long peak_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// A line of another process's status in KiB ("VmHWM", "VmRSS"), 0 when it cannot be read.
inline long status_kib_of(pid_t pid, std::string_view name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = std::string(name) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

// Starts another process's peak again from its size now.
inline void reset_peak_of(pid_t pid)
{
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}
