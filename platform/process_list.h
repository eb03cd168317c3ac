#pragma once
// A snapshot of the running processes, read from /proc.
#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// The most read of a process's files in /proc, which the kernel makes as they are read, with no size to meet first.
// "stat" is one line of some fifty numbers after a name of at most 15 bytes; "status" has a line for each of up to
// 65,536 supplementary groups; "cmdline" holds the arguments, which the kernel keeps within a quarter of the stack
// limit (2 MiB with the usual 8 MiB). A longer file is left unread, as one of a process that ended.
inline constexpr std::uintmax_t proc_stat_limit = 64 * 1024;
inline constexpr std::uintmax_t proc_status_limit = std::uintmax_t{1} << 20;
inline constexpr std::uintmax_t proc_cmdline_limit = std::uintmax_t{8} << 20;
// The system's "/proc/stat", read for its boot time: a line for each processor and one counter for each interrupt,
// some 100 KB on a machine of a thousand processors.
inline constexpr std::uintmax_t proc_system_stat_limit = std::uintmax_t{4} << 20;

struct ProcessInfo {
    pid_t pid = 0;
    // The kernel's name for the process: the executable's file name when it started, cut to 15 bytes.
    std::string name;
    // The file name of the executable; empty when it cannot be read (another user's process, a kernel thread).
    std::string exe_name;
    // The executable's whole path, without the kernel's mark of a replaced or removed file; empty as `exe_name`.
    std::filesystem::path exe;
    // The arguments as the process holds them now, argv[0] first; empty for kernel threads and zombies.
    std::vector<std::string> command_line;
    // The real user id of the process.
    std::optional<uid_t> uid;
    // Ended but not yet reaped by its parent.
    bool zombie = false;
};

// Every process visible in /proc, in no particular order. A process that ends while the list is read is left out.
// Fails only when /proc itself cannot be listed.
base::Result<std::vector<ProcessInfo>, base::IoError> list_processes();

// The processes whose `name` or `exe_name` equals `name` exactly (letter case included). Reads the other processes'
// names alone, never their arguments. Fails as list_processes.
base::Result<std::vector<ProcessInfo>, base::IoError> find_processes_by_name(std::string_view name);

// The id of the parent of process `pid`; none when `pid` has ended or cannot be read.
std::optional<pid_t> parent_of(pid_t pid);

// The value of the environment variable `name` that process `pid` started with; none when it had none, or when its
// environment cannot be read (another user's process, one that has ended). Reads that one process's "environ",
// which the kernel keeps within the same room as its arguments.
std::optional<std::string> environment_value(pid_t pid, std::string_view name);

// The processes below `ancestor` (its children, their children, and so on) whose kernel name (`ProcessInfo::name`)
// equals `name`, zombies left out, in no particular order. Reads each process's stat file and nothing else, so it is
// cheap enough for a GUI thread now and then. Fails only when /proc itself cannot be listed.
base::Result<std::vector<pid_t>, base::IoError> find_descendants_by_name(pid_t ancestor, std::string_view name);

} // namespace platform
