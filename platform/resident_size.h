#pragma once
// How much of a process's memory sits in RAM now, read from /proc.
#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace platform {

// The resident set of a process in bytes: its own pages and the shared ones it maps that are in RAM (what /proc
// calls VmRSS). Nothing when the process has ended or the figure cannot be read.
std::optional<std::uint64_t> resident_bytes(pid_t pid);

} // namespace platform
