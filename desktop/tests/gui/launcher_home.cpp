/*
 * Gives one test a private set of user folders, the environment that leads a launcher into them,
 * and ways to observe that launcher from outside. The log functions build on each other: waiting
 * polls the count, and the count searches a fresh read of the log files. The instance functions
 * read the lock file's record and probe its lock separately, and the destructor needs both
 * answers.
 */
#include "desktop/tests/gui/launcher_home.h"

#include "desktop/tests/gui/polling.h"

#include "base/file.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

// env() points a variable at each of these names, so a folder added there belongs here too.
constexpr const char* folders[] = {"home", "local", "roaming", "run", "data", "config", "state", "cache"};

} // namespace

desktop::testing::LauncherHome::LauncherHome()
{
    for (const char* folder : folders)
        fs::create_directories(temp_.path() / folder);
    // The instance socket's folder must be the user's alone.
    fs::permissions(temp_.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
}

desktop::testing::LauncherHome::~LauncherHome()
{
    // The record alone is not enough to kill by: it can outlast its writer, and the number may
    // then belong to another process. So the lock must be held as well. Waiting for the end
    // matters because temp_ is destroyed right after this body.
    pid_t left = instance_holder();
    if (left <= 0 || process_gone(left) || !instance_held())
        return;
    ::kill(left, SIGKILL);
    (void)poll_until([left] { return process_gone(left); }, std::chrono::seconds(10));
}

bool desktop::testing::process_gone(pid_t pid)
{
    auto text = base::read_file("/proc/" + std::to_string(pid) + "/stat", 4096);
    if (!text)
        return true;
    // The program name may itself contain ")", so the last one ends it: in "12 (a) b) Z 1" the
    // state is the "Z" two places on.
    auto close = text->rfind(')');
    return close == std::string::npos || close + 2 >= text->size() || (*text)[close + 2] == 'Z';
}

fs::path desktop::testing::LauncherHome::instance_lock() const
{
    return temp_.path() / "local" / "app.tolvo.launcher" / "instance.lock";
}

pid_t desktop::testing::LauncherHome::instance_holder() const
{
    auto text = base::read_file(instance_lock(), 4096).value_or("");
    pid_t pid = 0;
    auto end = text.find('\n');
    // Without its newline the record may be half written: "4321\n" gives 4321, while "4321" and
    // "43x\n" give 0.
    if (end == std::string::npos)
        return 0;
    auto [at, error] = std::from_chars(text.data(), text.data() + end, pid);
    return error == std::errc() && at == text.data() + end ? pid : 0;
}

bool desktop::testing::LauncherHome::instance_held() const
{
    platform::UniqueFd fd(::open(instance_lock().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    // Only EWOULDBLOCK means a conflicting lock; a missing file or another error counts as not
    // held.
    return fd.valid() && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

std::vector<platform::EnvChange> desktop::testing::LauncherHome::env(const std::string& api_url) const
{
    auto at = [&](const char* folder) { return std::optional((temp_.path() / folder).string()); };
    return {
        {"HOME", at("home")},
        {"LOCALAPPDATA", at("local")},
        {"APPDATA", at("roaming")},
        {"XDG_RUNTIME_DIR", at("run")},
        {"XDG_DATA_HOME", at("data")},
        {"XDG_CONFIG_HOME", at("config")},
        {"XDG_STATE_HOME", at("state")},
        {"XDG_CACHE_HOME", at("cache")},
        {"LANGUAGE", "en"},
        {"SPDLOG_LEVEL", "debug"},
        {"NO_COLOR", "1"},
        {"QUARRO_API_URL", api_url},
        {"QUARRO_APP_URL", std::nullopt},
        {"QUARRO_CHANNEL", std::nullopt},
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
    };
}

std::string desktop::testing::LauncherHome::log() const
{
    std::string text;
    // A launcher given only a home folder keeps its logs in the home's XDG data folder.
    for (const fs::path& app : {temp_.path() / "local", temp_.path() / "home" / ".local" / "share"}) {
        // With the error code, a log folder that does not exist yet adds nothing instead of
        // throwing.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(app / "app.tolvo.launcher" / "logs", ec))
            text += base::read_file(entry.path(), test_file_limit).value_or("");
    }
    return text;
}

std::size_t desktop::testing::LauncherHome::count(std::string_view line) const
{
    std::string text = log();
    std::size_t found = 0;
    // Stepping by one counts overlapping matches too: "aa" is found twice in "aaa".
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++found;
    return found;
}

bool desktop::testing::LauncherHome::wait_for_log(std::string_view line, std::size_t times,
                                                  std::chrono::milliseconds timeout) const
{
    const std::string what = "the launchers' log to hold \"" + std::string(line) + "\"" +
                             (times > 1 ? " " + std::to_string(times) + " times" : std::string());
    // The count covers the whole log, so waiting for a second occurrence takes times = 2, not 1
    // again.
    return poll_until([&] { return count(line) >= times; }, timeout, what);
}
