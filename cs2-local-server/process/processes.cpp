#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/play/game_layer.h"

#include "platform/process_list.h"

#include "base/ascii.h"
#include "base/file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <csignal>
#include <unistd.h>

namespace process = local_server::process;

namespace {

// What /proc tells of one process.
struct Entry {
    std::filesystem::path program; // empty when it cannot be read (another user's process)
    std::string name;
    std::vector<std::string> arguments;
    std::optional<base::Timestamp> started;
    std::optional<process::Pid> session; // the id of the session's leader; none when the stat line did not say
    // Ended, its entry kept only until its parent reaps it (a zombie, 'Z', or one on its way out, 'X'): its name
    // and start time are still there, but it runs no program any more.
    bool ended = false;
};

std::filesystem::path proc(process::Pid pid, const char* what)
{
    return std::filesystem::path("/proc") / std::to_string(pid) / what;
}

std::filesystem::path read_link(const std::filesystem::path& link)
{
    std::error_code error;
    auto target = std::filesystem::read_symlink(link, error);
    if (error)
        return {};
    // A program replaced on disk while it runs reads as "<path> (deleted)".
    auto text = target.string();
    constexpr std::string_view deleted = " (deleted)";
    if (text.ends_with(deleted))
        text.resize(text.size() - deleted.size());
    return text;
}

// The "btime" line of /proc/stat: a regular file of the kernel's, made as it is read, with no size to meet first.
std::optional<std::uint64_t> read_boot_time()
{
    auto stat = base::read_file("/proc/stat", platform::proc_system_stat_limit);
    if (!stat)
        return std::nullopt;
    constexpr std::string_view key = "btime ";
    std::string_view rest(*stat);
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, std::min(rest.find('\n'), rest.size()));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (!line.starts_with(key))
            continue;
        line.remove_prefix(key.size());
        std::uint64_t value = 0;
        auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error == std::errc())
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

// The boot never moves while the program runs: read once, not for every process looked at.
std::optional<std::uint64_t> boot_time()
{
    static const std::optional<std::uint64_t> boot = read_boot_time();
    return boot;
}

// The start from field 22 of /proc/<pid>/stat (clock ticks after boot), read after the last ")" so that a
// process name holding spaces or parentheses cannot shift the fields.
std::optional<base::Timestamp> started_at(const std::string& stat)
{
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view rest(stat);
    rest.remove_prefix(close + 1);
    // Fields 3 onwards follow the name; the start is the 20th of them.
    for (int field = 3; field < 22; ++field) {
        auto space = rest.find_first_not_of(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(space);
        rest.remove_prefix(std::min(rest.find(' '), rest.size()));
    }
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::uint64_t ticks = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), ticks);
    auto boot = boot_time();
    long per_second = ::sysconf(_SC_CLK_TCK);
    if (error != std::errc() || !boot || per_second <= 0)
        return std::nullopt;
    auto seconds = static_cast<std::int64_t>(*boot + ticks / static_cast<std::uint64_t>(per_second));
    return base::Timestamp::from_sys_time(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

// Field 6 of /proc/<pid>/stat, the session, read after the last ")" as the start is.
std::optional<process::Pid> session_of(const std::string& stat)
{
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view rest(stat);
    rest.remove_prefix(close + 1);
    // Fields 3 to 5 (state, parent, process group) come before it.
    for (int field = 3; field < 6; ++field) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        rest.remove_prefix(std::min(rest.find(' '), rest.size()));
    }
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    process::Pid session = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), session);
    if (error != std::errc())
        return std::nullopt;
    return session;
}

// Field 3 of /proc/<pid>/stat, the state letter, right after the last ")".
bool has_ended(const std::string& stat)
{
    auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return false;
    char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

std::optional<Entry> read_entry(process::Pid pid)
{
    auto stat = base::read_file(proc(pid, "stat"), platform::proc_stat_limit);
    if (!stat)
        return std::nullopt;
    Entry entry;
    entry.ended = has_ended(*stat);
    entry.started = started_at(*stat);
    entry.session = session_of(*stat);
    auto open = stat->find('('), close = stat->rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open)
        entry.name = stat->substr(open + 1, close - open - 1);
    entry.program = read_link(proc(pid, "exe"));
    if (auto command_line = base::read_file(proc(pid, "cmdline"), platform::proc_cmdline_limit)) {
        std::string_view rest(*command_line);
        while (!rest.empty()) {
            auto end = std::min(rest.find('\0'), rest.size());
            entry.arguments.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    return entry;
}

std::vector<process::Pid> all_pids()
{
    std::vector<process::Pid> pids;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator("/proc", error)) {
        auto name = item.path().filename().string();
        process::Pid pid = 0;
        auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failed == std::errc() && end == name.data() + name.size())
            pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

// A process runs from a folder by its program, else by one of its arguments (a start script run by a shell names
// itself). Never by its working folder: a terminal or editor the player opened inside the folder stands there too,
// and ending it would end the player's own work.
bool entry_runs_from(const Entry& entry, const std::vector<std::filesystem::path>& roots)
{
    if (process::runs_from(entry.program, roots))
        return true;
    return std::any_of(entry.arguments.begin(), entry.arguments.end(),
        [&](const std::string& argument) { return process::runs_from(argument, roots); });
}

// Whether a process running from the folder is one a server started: a server is started in a session of its own,
// so its processes belong to a session that it leads, that a start script running from the folder leads, or whose
// leader has ended (a start script that left the server behind). A program the player started from a terminal or
// a file manager belongs to their session, whose leader stands elsewhere: it is the player's, whatever it opened.
bool started_by_a_server(process::Pid pid, const Entry& entry, const std::vector<std::filesystem::path>& roots)
{
    if (!entry.session)
        return false;
    if (*entry.session == pid)
        return true;
    auto leader = read_entry(*entry.session);
    return !leader || entry_runs_from(*leader, roots);
}

bool named_as(const Entry& entry, server_link::state::Owner kind)
{
    auto name = base::ascii_lower(entry.program.empty() ? entry.name : entry.program.filename().string());
    if (name.ends_with(".exe"))
        name.resize(name.size() - 4);
    // The programs' names on this system carry "_" where the Windows names carry "-".
    static constexpr std::array<std::string_view, 4> launcher{"tolvo", "quarro-launcher", "quarro", "quarro_launcher"};
    static constexpr std::array<std::string_view, 2> editor{"tolvo-editor", "tolvo_editor"};
    auto listed = [&](const auto& names) { return std::find(names.begin(), names.end(), name) != names.end(); };
    return kind == server_link::state::Owner::launcher ? listed(launcher) : listed(editor);
}

bool is_self(process::Pid pid)
{
    return pid == static_cast<process::Pid>(::getpid());
}

} // namespace

std::string process::path_key(const std::filesystem::path& path)
{
    auto text = path.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool process::path_within(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto folder_key = path_key(folder);
    auto key = path_key(path);
    if (folder_key.empty() || !key.starts_with(folder_key))
        return false;
    return key.size() == folder_key.size() || key[folder_key.size()] == '/' || folder_key == "/";
}

std::filesystem::path process::normalize_lexically(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> kept;
    for (const auto& part : path.relative_path()) {
        if (part == "." || part.empty())
            continue;
        if (part == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else
            kept.push_back(part);
    }
    auto normal = path.root_path();
    for (const auto& part : kept)
        normal /= part;
    return normal;
}

std::vector<std::filesystem::path> process::folder_roots(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> roots{normalize_lexically(folder)};
    std::error_code error;
    auto canonical = std::filesystem::canonical(folder, error);
    if (!error) {
        auto normal = normalize_lexically(canonical);
        if (normal != roots.front())
            roots.push_back(normal);
    }
    return roots;
}

bool process::runs_from(const std::filesystem::path& path, const std::vector<std::filesystem::path>& roots)
{
    if (!path.is_absolute())
        return false;
    auto normal = normalize_lexically(path);
    return std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return path_within(normal, root); });
}

bool process::SystemProcesses::owner_alive(
    Pid pid, server_link::state::Owner kind, std::optional<base::Timestamp> recorded_start)
{
    std::lock_guard lock(mutex_);
    auto entry = read_entry(pid);
    // A crashed owner that its parent has not reaped yet is gone, not a program that still holds its server.
    if (!entry || entry->ended || !named_as(*entry, kind))
        return false;
    if (!recorded_start || !entry->started)
        return true;
    auto difference = entry->started->seconds() - recorded_start->seconds();
    return difference.count() > -3 && difference.count() < 3;
}

std::optional<base::Timestamp> process::SystemProcesses::start_time(Pid pid)
{
    std::lock_guard lock(mutex_);
    auto entry = read_entry(pid);
    return entry && !entry->ended ? entry->started : std::nullopt;
}

std::vector<process::Pid> process::SystemProcesses::pids_in_folder(const std::filesystem::path& folder)
{
    std::lock_guard lock(mutex_);
    auto roots = folder_roots(folder);
    std::vector<Pid> found;
    for (auto pid : all_pids()) {
        if (is_self(pid))
            continue;
        if (auto entry = read_entry(pid); entry && entry_runs_from(*entry, roots))
            found.push_back(pid);
    }
    return found;
}

std::vector<process::Pid> process::SystemProcesses::filter_in_folder(
    const std::filesystem::path& folder, const std::vector<Pid>& pids)
{
    std::lock_guard lock(mutex_);
    auto roots = folder_roots(folder);
    std::vector<Pid> kept;
    for (auto pid : pids)
        if (auto entry = read_entry(pid); !is_self(pid) && entry && entry_runs_from(*entry, roots))
            kept.push_back(pid);
    return kept;
}

bool process::SystemProcesses::is_dedicated(Pid pid)
{
    std::lock_guard lock(mutex_);
    auto entry = read_entry(pid);
    return entry && std::find(entry->arguments.begin(), entry->arguments.end(), "-dedicated") != entry->arguments.end();
}

std::size_t process::SystemProcesses::kill_in_folder(
    const std::filesystem::path& folder, bool dedicated_only, const std::vector<Pid>& pids)
{
    std::lock_guard lock(mutex_);
    auto roots = folder_roots(folder);
    std::size_t ended = 0;
    for (auto pid : pids) {
        auto entry = read_entry(pid);
        if (is_self(pid) || !entry || !entry_runs_from(*entry, roots) || !started_by_a_server(pid, *entry, roots))
            continue;
        if (dedicated_only
            && std::find(entry->arguments.begin(), entry->arguments.end(), "-dedicated") == entry->arguments.end())
            continue;
        if (::kill(static_cast<pid_t>(pid), SIGKILL) == 0)
            ++ended;
    }
    return ended;
}

std::unique_ptr<process::Processes> process::SystemProcesses::fresh() const
{
    return std::make_unique<SystemProcesses>();
}

std::filesystem::path process::server_folder(const std::filesystem::path& home, bool install)
{
    return install ? home : local_server::play::game_dir(home);
}

std::vector<process::Pid> process::pids_in_home(Processes& processes, const std::filesystem::path& home, bool install)
{
    auto pids = processes.pids_in_folder(server_folder(home, install));
    if (install)
        std::erase_if(pids, [&](Pid pid) { return !processes.is_dedicated(pid); });
    return pids;
}

std::vector<process::Pid> process::filter_pids_in_home(
    Processes& processes, const std::filesystem::path& home, bool install, const std::vector<Pid>& pids)
{
    auto kept = processes.filter_in_folder(server_folder(home, install), pids);
    if (install)
        std::erase_if(kept, [&](Pid pid) { return !processes.is_dedicated(pid); });
    return kept;
}

std::size_t process::kill_in_home(
    Processes& processes, const std::filesystem::path& home, bool install, const std::vector<Pid>& pids)
{
    return processes.kill_in_folder(server_folder(home, install), install, pids);
}
