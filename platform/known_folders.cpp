#include "platform/known_folders.h"

#include "platform/env.h"

#include "base/file.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The user's folder names file is a few lines; a longer one is no such list and is not read.
constexpr std::uintmax_t user_dirs_most_bytes = 65'536;

// One way of finding a folder: a variable, and the sub-folders joined to its value.
struct Source {
    std::string_view variable;
    std::vector<std::string_view> below = {};
    // The XDG base folder rules ignore a relative path, which would silently depend on the working folder.
    bool must_be_absolute = false;
};

base::Result<fs::path, platform::FolderError> first_usable(std::string folder, std::initializer_list<Source> sources)
{
    for (const Source& source : sources) {
        auto value = platform::usable_env_var(source.variable);
        if (!value)
            continue;
        fs::path path(*value);
        if (source.must_be_absolute && !path.is_absolute())
            continue;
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
                        {{"LOCALAPPDATA"}, {"XDG_DATA_HOME", {}, true}, {"HOME", {".local", "share"}}});
}

base::Result<std::filesystem::path, platform::FolderError> platform::app_data()
{
    return first_usable("application data folder",
                        {{"APPDATA"}, {"XDG_CONFIG_HOME", {}, true}, {"HOME", {".config"}}});
}

base::Result<std::filesystem::path, platform::FolderError> platform::desktop()
{
    auto from_env = first_usable("desktop folder", {{"XDG_DESKTOP_DIR", {}, true}});
    if (from_env)
        return from_env;
    if (auto named = xdg_user_dir("XDG_DESKTOP_DIR"))
        return *named;
    return first_usable("desktop folder", {{"XDG_DESKTOP_DIR", {}, true}, {"HOME", {"Desktop"}}});
}

std::optional<std::filesystem::path> platform::xdg_user_dir(std::string_view key)
{
    auto home = usable_env_var("HOME");
    if (!home)
        return std::nullopt;
    auto config = first_usable("configuration folder", {{"XDG_CONFIG_HOME", {}, true}, {"HOME", {".config"}}});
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
    auto from_env = first_usable("runtime folder", {{"XDG_RUNTIME_DIR", {}, true}});
    if (from_env)
        return from_env;
    return private_folder(TRY(temp_dir()) / ("marrowfin-" + std::to_string(::getuid())));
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
    auto value = usable_env_var("TMPDIR");
    if (value && fs::path(*value).is_absolute())
        return fs::path(*value);
    return fs::path("/tmp");
}
