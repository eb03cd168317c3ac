#pragma once
// How much of a process's memory sits in RAM now, read from /proc.
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace platform {

// The resident set of a process in bytes: its own pages and the shared ones it maps that are in RAM (what /proc
// calls VmRSS). Nothing when the process has ended or the figure cannot be read.
std::optional<std::uint64_t> resident_bytes(pid_t pid);
// Of those, the process's own pages in RAM: what it wrote to memory of its own or shares with others (RssAnon and
// RssShmem), which the system can only keep, without the pages of the files it maps (its program and libraries),
// which the system drops and reads again as memory grows short; from a system that does not tell them apart, the
// whole resident set, so that what the process holds is never taken for less than it is. Nothing when the figure
// cannot be read.
std::optional<std::uint64_t> own_resident_bytes(pid_t pid);
// The same from the text of a process's /proc status.
std::optional<std::uint64_t> own_resident_in_status(std::string_view status);

} // namespace platform
