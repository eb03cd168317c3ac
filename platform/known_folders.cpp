#include "platform/known_folders.h"

#include "platform/data_folders.h"
#include "platform/env.h"
#include "platform/unique_fd.h"

#include "base/file.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The user's folder names file is a few lines; a longer one is no such list and is not read.
constexpr std::uintmax_t user_dirs_most_bytes = 65'536;

// One way of finding a folder: a variable, and the sub-folders joined to its value. A value that is no absolute
// path is passed over, as the XDG base folder rules ask: it would depend on the working folder.
struct Source {
    std::string_view variable;
    std::vector<std::string_view> below = {};
};

base::Result<fs::path, platform::FolderError> first_usable(std::string folder, std::initializer_list<Source> sources)
{
    for (const Source& source : sources) {
        auto folder = platform::folder_env_var(source.variable);
        if (!folder)
            continue;
        fs::path path = std::move(*folder);
        for (std::string_view part : source.below)
            path /= part;
        return path;
    }
    platform::FolderNotSet error{std::move(folder), {}};
    for (const Source& source : sources)
        error.variables.emplace_back(source.variable);
    return base::unexpected(std::move(error));
}

// Another user can create our fallback name in a shared folder before we do; only a folder that is ours alone is
// safe to put sockets and locks in.
base::Result<void, platform::FolderError> check_private_folder(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return base::unexpected(base::io_error_from_errno("examine", path));
    if (!S_ISDIR(st.st_mode))
        return base::unexpected(platform::UnsafeFolder{path, "it is not a folder"});
    if (st.st_uid != ::getuid())
        return base::unexpected(platform::UnsafeFolder{path, "it belongs to another user"});
    if ((st.st_mode & 077) != 0)
        return base::unexpected(platform::UnsafeFolder{path, "other users have access to it"});
    return {};
}

// A private folder is only as private as the folder that holds it: whoever may rename entries there can move ours
// aside and put their own in its place after it was checked. The holder may be a link (a home on another disk).
base::Result<void, platform::FolderError> check_holder(const fs::path& path)
{
    fs::path holder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct stat st {};
    if (::stat(holder.c_str(), &st) != 0)
        return base::unexpected(base::io_error_from_errno("examine", holder));
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return base::unexpected(platform::UnsafeFolder{holder, "it belongs to another user"});
    if ((st.st_mode & 022) != 0 && (st.st_mode & S_ISVTX) == 0)
        return base::unexpected(platform::UnsafeFolder{holder, "other users may rename what it holds"});
    return {};
}

// mkdir never follows a link at the final name, so a planted link makes it fail with EEXIST.
base::Result<bool, platform::FolderError> make_private(const fs::path& path)
{
    if (::mkdir(path.c_str(), 0700) != 0) {
        if (errno == EEXIST)
            return false;
        return base::unexpected(base::io_error_from_errno("create", path));
    }
    // The umask may have taken bits from the owner; the owner needs all three.
    if (::chmod(path.c_str(), 0700) != 0)
        return base::unexpected(base::io_error_from_errno("set the mode of", path));
    return true;
}

// Without a runtime folder from the session, ours is made in the temporary folder, where every user may make
// entries: a fixed name there could be taken first by another user, and then no start could begin at all. So the
// folder gets a name nobody can guess, made fresh, and its name is kept in the shared data folder, which only this
// user writes in, for every later start of any of the programs to find the same folder again. A recorded folder
// that is gone (a reboot, a cleaner of old files) or is no longer ours alone is replaced by a fresh one.
constexpr std::string_view runtime_record_name = "runtime-folder";
// The record holds one path, and no path the system takes is longer.
constexpr std::uintmax_t runtime_record_most_bytes = 4096;
// How long a start waits for another to find or record the folder, which takes a few system calls.
constexpr auto runtime_record_wait = std::chrono::seconds(5);

std::string runtime_prefix()
{
    return "marrowfin-" + std::to_string(::getuid()) + "-";
}

// The errors of a folder that takes no writes: mounted read-only, full, past its quota, or closed to us.
bool refuses_writes(int error)
{
    return error == EROFS || error == ENOSPC || error == EDQUOT || error == EACCES || error == EPERM;
}

// Two first starts at once would each make a folder of their own and never meet: the finding and the recording are
// done under a lock beside the record.
base::Result<platform::UniqueFd, platform::FolderError> lock_runtime_record(const fs::path& path)
{
    platform::UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (!lock.valid())
        return base::unexpected(base::io_error_from_errno("open", path));
    const auto deadline = std::chrono::steady_clock::now() + runtime_record_wait;
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return base::unexpected(base::io_error_from_errno("lock", path));
        if (std::chrono::steady_clock::now() >= deadline)
            return base::unexpected(base::IoError{"lock", path, std::make_error_code(std::errc::timed_out)});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lock;
}

// The recorded folder while it is still the one we made: named as we name it, in this temporary folder, a real
// folder of ours closed to others, in a holder where nobody else may rename it. A record that cannot be read, or
// names anything else, names no folder.
std::optional<fs::path> recorded_runtime_folder(const fs::path& record, const fs::path& temp)
{
    auto text = base::read_file(record, runtime_record_most_bytes);
    if (!text)
        return std::nullopt;
    if (text->ends_with('\n'))
        text->pop_back();
    fs::path folder(*text);
    if (!folder.filename().string().starts_with(runtime_prefix()) || folder != temp / folder.filename())
        return std::nullopt;
    if (!check_holder(folder) || !check_private_folder(folder))
        return std::nullopt;
    return folder;
}

base::Result<fs::path, platform::FolderError> fresh_runtime_folder(const fs::path& temp)
{
    std::string name = (temp / (runtime_prefix() + "XXXXXX")).string();
    TRY(check_holder(name));
    if (!::mkdtemp(name.data()))
        return base::unexpected(base::io_error_from_errno("create", name));
    fs::path folder(name);
    // The umask may have taken bits from the owner; the owner needs all three.
    if (::chmod(folder.c_str(), 0700) != 0)
        return base::unexpected(base::io_error_from_errno("set the mode of", folder));
    TRY(check_private_folder(folder));
    return folder;
}

base::Result<fs::path, platform::FolderError> recorded_or_fresh_runtime_folder(const fs::path& temp)
{
    auto data = platform::data_dir();
    if (!data)
        return base::unexpected(platform::FolderNotSet{
            "runtime folder", {"XDG_RUNTIME_DIR", "LOCALAPPDATA", "USERPROFILE", "XDG_STATE_HOME", "HOME"}});
    const fs::path record = *data / runtime_record_name;
    // A data folder that takes no writes (a read-only file system, a full disk) must not keep the program from
    // starting: the folder it records is used while it is still ours, else one of a name every start of this user
    // knows, so that later starts meet this one there. That name another user may take first, or leave open: then a
    // fresh folder serves, which later starts do not find, and each of them runs on its own.
    auto unrecorded = [&]() -> base::Result<fs::path, platform::FolderError> {
        if (auto folder = recorded_runtime_folder(record, temp))
            return *folder;
        const fs::path known = temp / (runtime_prefix() + "unrecorded");
        auto known_folder = platform::private_folder(known);
        if (known_folder)
            return known;
        // A temporary folder that takes no writes either: the fresh one would fail the same way.
        if (std::holds_alternative<base::IoError>(known_folder.error()))
            return base::unexpected(known_folder.release_error());
        return fresh_runtime_folder(temp);
    };
    std::error_code error;
    fs::create_directories(*data, error);
    if (error && refuses_writes(error.value()))
        return unrecorded();
    if (error)
        return base::unexpected(base::IoError{"create", *data, error});
    auto lock = lock_runtime_record(*data / (std::string(runtime_record_name) + ".lock"));
    if (!lock) {
        const auto* io = std::get_if<base::IoError>(&lock.error());
        if (io && refuses_writes(io->code.value()))
            return unrecorded();
        return base::unexpected(lock.release_error());
    }
    if (auto folder = recorded_runtime_folder(record, temp))
        return *folder;
    auto folder = TRY(fresh_runtime_folder(temp));
    // One name for the temporary: the lock lets one start write at a time, and a crash's leftover is taken again.
    auto written = base::write_file_atomic(record, folder.string() + "\n", std::string(runtime_record_name) + ".tmp");
    if (!written && refuses_writes(written.error().code.value())) {
        // Unrecorded, the fresh folder would be this start's alone.
        ::rmdir(folder.c_str());
        return unrecorded();
    }
    if (!written) {
        // A folder no record names would never be found again.
        ::rmdir(folder.c_str());
        return base::unexpected(written.release_error());
    }
    return folder;
}

} // namespace

std::string platform::FolderNotSet::to_string() const
{
    std::string text = "no " + folder + ": none of ";
    for (size_t i = 0; i < variables.size(); ++i)
        text += (i == 0 ? "" : ", ") + variables[i];
    return text + " is set";
}

std::string platform::UnsafeFolder::to_string() const
{
    return "refusing to use " + path.string() + ": " + reason;
}

std::string platform::to_string(const FolderError& error)
{
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

base::Result<std::filesystem::path, platform::FolderError> platform::local_app_data()
{
    return first_usable("local application data folder",
                        {{"LOCALAPPDATA"}, {"XDG_DATA_HOME"}, {"HOME", {".local", "share"}}});
}

base::Result<std::filesystem::path, platform::FolderError> platform::app_data()
{
    return first_usable("application data folder",
                        {{"APPDATA"}, {"XDG_CONFIG_HOME"}, {"HOME", {".config"}}});
}

base::Result<std::filesystem::path, platform::FolderError> platform::desktop()
{
    auto from_env = first_usable("desktop folder", {{"XDG_DESKTOP_DIR"}});
    if (from_env)
        return from_env;
    if (auto named = xdg_user_dir("XDG_DESKTOP_DIR"))
        return *named;
    return first_usable("desktop folder", {{"XDG_DESKTOP_DIR"}, {"HOME", {"Desktop"}}});
}

std::optional<std::filesystem::path> platform::xdg_user_dir(std::string_view key)
{
    auto home = folder_env_var("HOME");
    if (!home)
        return std::nullopt;
    auto config = first_usable("configuration folder", {{"XDG_CONFIG_HOME"}, {"HOME", {".config"}}});
    if (!config)
        return std::nullopt;
    auto text = base::read_file(*config / "user-dirs.dirs", user_dirs_most_bytes);
    if (!text)
        return std::nullopt;
    std::string prefix = std::string(key) + "=\"";
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.starts_with(prefix) || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        std::string_view value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value == "$HOME" || value == "$HOME/")
            return fs::path(*home);
        if (value.starts_with("$HOME/"))
            return fs::path(*home) / std::string(value.substr(6));
        if (value.starts_with('/'))
            return fs::path(std::string(value));
        return std::nullopt;
    }
    return std::nullopt;
}

base::Result<std::filesystem::path, platform::FolderError> platform::home()
{
    return first_usable("home folder", {{"HOME"}, {"USERPROFILE"}});
}

base::Result<std::filesystem::path, platform::FolderError> platform::runtime_dir()
{
    auto from_env = first_usable("runtime folder", {{"XDG_RUNTIME_DIR"}});
    if (from_env)
        return from_env;
    return temporary_runtime_dir();
}

base::Result<std::filesystem::path, platform::FolderError> platform::temporary_runtime_dir()
{
    return recorded_or_fresh_runtime_folder(TRY(temp_dir()));
}

base::Result<std::filesystem::path, platform::FolderError> platform::private_folder(const std::filesystem::path& path)
{
    TRY(check_holder(path));
    TRY(make_private(path));
    TRY(check_private_folder(path));
    return path;
}

base::Result<std::filesystem::path, platform::FolderError> platform::new_private_folder(
    const std::filesystem::path& path)
{
    TRY(check_holder(path));
    if (!TRY(make_private(path)))
        return base::unexpected(base::IoError{"create", path, std::make_error_code(std::errc::file_exists)});
    TRY(check_private_folder(path));
    return path;
}

base::Result<std::filesystem::path, platform::FolderError> platform::temp_dir()
{
    if (auto value = folder_env_var("TMPDIR"))
        return *value;
    return fs::path("/tmp");
}
