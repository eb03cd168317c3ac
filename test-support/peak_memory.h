#pragma once
// The process's peak resident size, for tests that show a hostile size claim costs little memory.
#include <fstream>
#include <string>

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
