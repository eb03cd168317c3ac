/*
 * Resolves the shared data folder from environment variables and a program's own folder from the
 * local application data folder. Nothing is created or cached, so each call sees the current
 * environment.
 */
#include "platform/data_folders.h"

#include "platform/env.h"

#include <initializer_list>

namespace {

namespace fs = std::filesystem;

// Appends `parts` and then the shared folder name to the variable's folder: HOME=/home/u with
// .local and state gives /home/u/.local/state/tolvo.
std::optional<fs::path> below(std::string_view variable, std::initializer_list<std::string_view> parts)
{
    auto folder = platform::folder_env_var(variable);
    if (!folder)
        return std::nullopt;
    fs::path path = std::move(*folder);
    for (std::string_view part : parts)
        path /= part;
    return path / platform::data_folder_name;
}

} // namespace

std::optional<std::filesystem::path> platform::data_dir(SystemKind kind)
{
    switch (kind) {
    case SystemKind::windows:
        if (auto path = below("LOCALAPPDATA", {}))
            return path;
        return below("USERPROFILE", {"AppData", "Local"});
    case SystemKind::macos:
        return below("HOME", {"Library", "Application Support"});
    case SystemKind::other:
        if (auto path = below("XDG_STATE_HOME", {}))
            return path;
        return below("HOME", {".local", "state"});
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> platform::data_dir()
{
    // The Windows rule is tried first on every system, so a usable USERPROFILE alone is enough to
    // override the system's own rule.
    if (auto path = data_dir(SystemKind::windows))
        return path;
#if defined(__APPLE__)
    return data_dir(SystemKind::macos);
#else
    return data_dir(SystemKind::other);
#endif
}

base::Result<std::filesystem::path, platform::FolderError> platform::app_local_dir(std::string_view app_id)
{
    return TRY(local_app_data()) / app_id;
}
