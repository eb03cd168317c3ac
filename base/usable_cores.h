#pragma once
// The cores this process may keep busy at once, for whatever sizes its threads by them: the machine's own count says
// nothing of a process held to fewer by its CPU affinity (taskset) or by its cgroup's CPU quota.
#include <cstddef>
#include <filesystem>
#include <optional>

namespace base {

// The cores the calling thread may run on: the online ones, fewer when its CPU affinity or its cgroup's quota allows
// fewer; at least one. Reads a few small files of the system each time: a caller asking per small piece of work keeps
// the answer.
std::size_t usable_cores();

// The cores the CPU quota pays for, rounded up, of the process's cgroup (named in `own_groups`, as /proc/self/cgroup
// names it) and of each group above it below `cgroups` (the least of them): "<quota> <period>" in cgroup v2's
// cpu.max ("max" for none), else cpu.cfs_quota_us and cpu.cfs_period_us of v1 (a quota of -1 for none). None when no
// quota is set or none can be read.
std::optional<std::size_t> quota_cores(const std::filesystem::path& cgroups, const std::filesystem::path& own_groups);

} // namespace base
