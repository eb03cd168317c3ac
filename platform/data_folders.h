#pragma once
// The per-user data folder "tolvo" that the launcher, the arena editor and the setup share for their state files
// (session, setup, server and showcase files), and the per-application folder that holds a program's logs and
// bulky data. One resolver serves all three programs, so they always agree on where the shared files are.
#include "platform/known_folders.h"

#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Which system's folder rule applies.
enum class SystemKind {
    windows, // LOCALAPPDATA, else USERPROFILE\AppData\Local
    macos,   // HOME/Library/Application Support
    other,   // XDG_STATE_HOME, else HOME/.local/state
};

// The name of the shared data folder, the same on every system.
inline constexpr std::string_view data_folder_name = "tolvo";

// The shared data folder by the rule of `kind`; nothing when no variable it reads is usable (set, valid UTF-8,
// not empty, an absolute path on this system; values are not trimmed).
std::optional<std::filesystem::path> data_dir(SystemKind kind);

// The shared data folder of this build: the Windows rule when its variables are set (a Windows build, and tests
// that point LOCALAPPDATA at a temporary folder), else this system's own rule.
std::optional<std::filesystem::path> data_dir();

// A program's own folder: the local application data folder (local_app_data()) joined with its application
// identifier. Fails as local_app_data() does.
base::Result<std::filesystem::path, FolderError> app_local_dir(std::string_view app_id);

} // namespace platform
