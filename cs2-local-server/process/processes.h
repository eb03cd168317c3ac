#pragma once
// Questions about other processes, asked without trusting any file: is a recorded owner still that program (and not
// a newcomer that reused its id), which processes run from a server's folder, is a process a dedicated server, and
// ending those that still hold a folder. SystemProcesses answers them from /proc.
#include "cs2-server-link/state.h"

#include "base/time.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace local_server::process {

using Pid = std::uint32_t;

class Processes {
public:
    virtual ~Processes() = default;
    // True when `pid` runs a program named as `kind`'s programs are, started within 2 s of `recorded_start` when
    // both start times are known.
    virtual bool owner_alive(Pid pid, server_link::state::Owner kind, std::optional<base::Timestamp> recorded_start) = 0;
    // The process's start in whole seconds; nothing when it is not running.
    virtual std::optional<base::Timestamp> start_time(Pid pid) = 0;
    // Every other process whose program, or one of whose arguments, lies in `folder`; ascending.
    virtual std::vector<Pid> pids_in_folder(const std::filesystem::path& folder) = 0;
    // Those of `pids` that still run from `folder`, in the given order.
    virtual std::vector<Pid> filter_in_folder(const std::filesystem::path& folder, const std::vector<Pid>& pids) = 0;
    // True when the process has the argument "-dedicated".
    virtual bool is_dedicated(Pid pid) = 0;
    // Ends (SIGKILL) those of `pids` that run from `folder` (and are dedicated servers when asked); how many ended.
    virtual std::size_t kill_in_folder(const std::filesystem::path& folder, bool dedicated_only, const std::vector<Pid>& pids) = 0;
    // A new, independent table of the same kind.
    virtual std::unique_ptr<Processes> fresh() const = 0;
};

// The process table of this system, read from /proc. Calls on one instance are serialised.
class SystemProcesses final : public Processes {
public:
    bool owner_alive(Pid pid, server_link::state::Owner kind, std::optional<base::Timestamp> recorded_start) override;
    std::optional<base::Timestamp> start_time(Pid pid) override;
    std::vector<Pid> pids_in_folder(const std::filesystem::path& folder) override;
    std::vector<Pid> filter_in_folder(const std::filesystem::path& folder, const std::vector<Pid>& pids) override;
    bool is_dedicated(Pid pid) override;
    std::size_t kill_in_folder(const std::filesystem::path& folder, bool dedicated_only, const std::vector<Pid>& pids) override;
    std::unique_ptr<Processes> fresh() const override;

private:
    // Guards the reads of /proc, so that one instance answers one question at a time.
    std::mutex mutex_;
};

// Path rules, pure: a key compared without letter case and separator differences; whether a path lies in a folder.
std::string path_key(const std::filesystem::path& path);
bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder);
std::filesystem::path normalize_lexically(const std::filesystem::path& path);
// The folder's lexical form, and its canonical form too when that differs.
std::vector<std::filesystem::path> folder_roots(const std::filesystem::path& folder);
// True when `path` is absolute and its lexical form lies within one of the roots.
bool runs_from(const std::filesystem::path& path, const std::vector<std::filesystem::path>& roots);

// The server folder of a record: the home itself for the install layout, else the home's game layer.
std::filesystem::path server_folder(const std::filesystem::path& home, bool install);
// The processes running from a server's folder; in the install layout only dedicated servers.
std::vector<Pid> pids_in_home(Processes& processes, const std::filesystem::path& home, bool install);
std::vector<Pid> filter_pids_in_home(Processes& processes, const std::filesystem::path& home, bool install, const std::vector<Pid>& pids);
std::size_t kill_in_home(Processes& processes, const std::filesystem::path& home, bool install, const std::vector<Pid>& pids);

} // namespace local_server::process
