#include "platform/process_list.h"

#include "base/file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::optional<pid_t> parse_pid(std::string_view text)
{
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (ec != std::errc() || end != text.data() + text.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

struct Stat {
    std::string name;
    bool zombie = false;
    pid_t parent = 0;
};

// "<pid> (<comm>) <state> <ppid> ...": the name may itself hold ") ", so it ends at the last ")".
std::optional<Stat> read_stat(const fs::path& folder)
{
    auto text = base::read_file(folder / "stat", platform::proc_stat_limit);
    if (!text)
        return std::nullopt;
    size_t open = text->find('(');
    size_t close = text->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= text->size())
        return std::nullopt;
    Stat stat;
    stat.name = text->substr(open + 1, close - open - 1);
    stat.zombie = (*text)[close + 2] == 'Z';
    size_t parent = close + 4;
    if (parent < text->size()) {
        size_t end = text->find(' ', parent);
        stat.parent = parse_pid(std::string_view(*text).substr(parent, end == std::string::npos ? end : end - parent))
                          .value_or(0);
    }
    return stat;
}

// Walks /proc, handing each process's number and folder to `visit`. Fails only when /proc cannot be listed.
template <typename Visit>
base::Result<void, base::IoError> each_process(Visit visit)
{
    const fs::path proc("/proc");
    std::error_code ec;
    fs::directory_iterator it(proc, ec);
    if (ec)
        return base::unexpected(base::IoError{"list", proc, ec});
    while (it != fs::directory_iterator()) {
        // Any process may end between the listing and the reads; its files then vanish and it is skipped.
        if (auto pid = parse_pid(it->path().filename().native()))
            visit(*pid, it->path());
        it.increment(ec);
        if (ec)
            return base::unexpected(base::IoError{"list", proc, ec});
    }
    return {};
}

// The "Uid:" line holds the real, effective, saved and file-system ids; the first is the real one.
std::optional<uid_t> read_real_uid(const fs::path& folder)
{
    auto text = base::read_file(folder / "status", platform::proc_status_limit);
    if (!text)
        return std::nullopt;
    size_t line = text->find("\nUid:");
    if (line == std::string::npos)
        return std::nullopt;
    size_t start = text->find_first_not_of(" \t", line + 5);
    if (start == std::string::npos)
        return std::nullopt;
    uid_t uid = 0;
    auto [end, ec] = std::from_chars(text->data() + start, text->data() + text->size(), uid);
    if (ec != std::errc())
        return std::nullopt;
    return uid;
}

// Arguments are NUL-terminated; a process that rewrote its arguments may leave off the last terminator.
std::optional<std::vector<std::string>> read_command_line(const fs::path& folder)
{
    auto text = base::read_file(folder / "cmdline", platform::proc_cmdline_limit);
    if (!text)
        return std::nullopt;
    std::vector<std::string> args;
    std::string_view rest = *text;
    while (!rest.empty()) {
        size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return args;
}

fs::path read_exe(const fs::path& folder)
{
    std::error_code ec;
    fs::path target = fs::read_symlink(folder / "exe", ec);
    if (ec)
        return {};
    // A replaced or removed executable keeps its old path with this mark appended.
    std::string path = target.string();
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted))
        path.erase(path.size() - deleted.size());
    return path;
}

std::optional<platform::ProcessInfo> read_process(pid_t pid)
{
    fs::path folder = fs::path("/proc") / std::to_string(pid);
    platform::ProcessInfo info;
    info.pid = pid;
    auto stat = read_stat(folder);
    if (!stat)
        return std::nullopt;
    info.name = std::move(stat->name);
    info.zombie = stat->zombie;
    auto command_line = read_command_line(folder);
    if (!command_line)
        return std::nullopt;
    info.command_line = std::move(*command_line);
    info.uid = read_real_uid(folder);
    info.exe = read_exe(folder);
    info.exe_name = info.exe.filename().string();
    return info;
}

} // namespace

base::Result<std::vector<platform::ProcessInfo>, base::IoError> platform::list_processes()
{
    std::vector<ProcessInfo> processes;
    TRY(each_process([&](pid_t pid, const fs::path&) {
        if (auto info = read_process(pid))
            processes.push_back(std::move(*info));
    }));
    return processes;
}

base::Result<std::vector<platform::ProcessInfo>, base::IoError> platform::find_processes_by_name(std::string_view name)
{
    std::vector<ProcessInfo> processes;
    // An unreadable executable leaves exe_name empty; that must not match an empty name.
    if (name.empty())
        return processes;
    // Names first: a command line can be megabytes, and the look runs every few seconds over every process while
    // almost none of them has the name, so only a process that has it is read whole.
    auto named = [&](const std::string& kernel_name, const fs::path& exe) {
        return kernel_name == name || exe.filename() == name;
    };
    TRY(each_process([&](pid_t pid, const fs::path& folder) {
        auto stat = read_stat(folder);
        if (!stat || !named(stat->name, read_exe(folder)))
            return;
        // It may have started another program since.
        if (auto info = read_process(pid); info && named(info->name, info->exe))
            processes.push_back(std::move(*info));
    }));
    return processes;
}

std::optional<pid_t> platform::parent_of(pid_t pid)
{
    auto stat = read_stat(fs::path("/proc") / std::to_string(pid));
    if (!stat)
        return std::nullopt;
    return stat->parent;
}

std::optional<std::string> platform::environment_value(pid_t pid, std::string_view name)
{
    auto text = base::read_file(fs::path("/proc") / std::to_string(pid) / "environ", proc_cmdline_limit);
    if (!text)
        return std::nullopt;
    // "NAME=value" entries, each ended by a NUL.
    std::string_view rest = *text;
    while (!rest.empty()) {
        size_t end = rest.find('\0');
        std::string_view entry = rest.substr(0, end);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

base::Result<std::vector<pid_t>, base::IoError> platform::find_descendants_by_name(pid_t ancestor, std::string_view name)
{
    struct Entry {
        pid_t pid;
        Stat stat;
    };
    std::vector<Entry> entries;
    TRY(each_process([&](pid_t pid, const fs::path& folder) {
        if (auto stat = read_stat(folder))
            entries.push_back({pid, std::move(*stat)});
    }));
    // Breadth first from the ancestor: each process found adds its own children to the walk.
    std::vector<pid_t> below{ancestor};
    for (size_t at = 0; at < below.size(); ++at)
        for (const Entry& entry : entries)
            if (entry.stat.parent == below[at] && entry.pid != ancestor)
                below.push_back(entry.pid);
    std::vector<pid_t> found;
    for (const Entry& entry : entries)
        if (!entry.stat.zombie && entry.stat.name == name &&
            std::find(below.begin() + 1, below.end(), entry.pid) != below.end())
            found.push_back(entry.pid);
    return found;
}
