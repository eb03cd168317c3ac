#pragma once
// The per-user folders the programs keep their files in, found from the environment. The Windows variables
// (LOCALAPPDATA, APPDATA, USERPROFILE) win when set, so tests and a Windows build point every folder at one place;
// otherwise the XDG base folders under HOME apply.
#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// No variable that could name the folder is usable (set, valid UTF-8, not empty; XDG variables also absolute).
struct FolderNotSet {
    std::string folder; // "local application data folder", ...
    std::vector<std::string> variables; // in the order they were tried

    // "no <folder>: none of A, B, C is set"
    std::string to_string() const;
};

// A per-user folder in a shared place exists but is not safe to use: not a plain folder of this user, or open to
// others.
struct UnsafeFolder {
    std::filesystem::path path;
    std::string reason;

    // "refusing to use <path>: <reason>"
    std::string to_string() const;
};

using FolderError = std::variant<FolderNotSet, UnsafeFolder, base::IoError>;

std::string to_string(const FolderError& error);

// The per-user local (not roaming) application data folder: LOCALAPPDATA, else XDG_DATA_HOME, else
// HOME/.local/share. Per-application folders (logs, matches, caches) go below it.
base::Result<std::filesystem::path, FolderError> local_app_data();

// The per-user roaming application data folder, meant for settings: APPDATA, else XDG_CONFIG_HOME, else
// HOME/.config.
base::Result<std::filesystem::path, FolderError> app_data();

// The user's home folder: HOME, else USERPROFILE.
base::Result<std::filesystem::path, FolderError> home();

// The user's desktop folder: XDG_DESKTOP_DIR when absolute, else the one the user's folder names file gives
// (xdg_user_dir), else HOME/Desktop. The folder need not exist.
base::Result<std::filesystem::path, FolderError> desktop();

// The folder the user's folder names file ("user-dirs.dirs" in XDG_CONFIG_HOME, else HOME/.config) gives for `key`
// (XDG_DESKTOP_DIR, XDG_DOWNLOAD_DIR, ...): a line KEY="$HOME/part" or KEY="/absolute/path". Nothing when there is
// no home, no file, no such line or a value of another form. The folder need not exist.
std::optional<std::filesystem::path> xdg_user_dir(std::string_view key);

// A per-user folder for sockets, locks and other files that must not outlive the session: XDG_RUNTIME_DIR, else a
// folder "marrowfin-<uid>-<random>" in temp_dir(), made fresh with mode 0700 and recorded in the shared data folder
// (data_dir(), file "runtime-folder"), so that every later start finds it again while it is there and still this
// user's alone. Fails with FolderNotSet when there is no data folder to record it in, with UnsafeFolder when others
// may rename what temp_dir() holds, and with an IoError when the record cannot be locked or written.
base::Result<std::filesystem::path, FolderError> runtime_dir();

// The folder runtime_dir() gives when the session names none, for a start whose session folder takes no writes (a
// read-only or full file system): made in temp_dir() and recorded as runtime_dir() does. Where the data folder takes
// no writes either, the folder an earlier record names serves, else "marrowfin-<uid>-unrecorded" there, which every
// start of the user finds; where another user holds that name, a fresh folder that later starts do not find.
base::Result<std::filesystem::path, FolderError> temporary_runtime_dir();

// The folder at `path` for files no other user may read, change or put in place of ours: made with mode 0700 when
// missing (the folder that holds it must exist). An existing one is used only when it is a real folder (not a link)
// owned by this user and closed to others; the folder that holds it must be this user's or root's, and others may
// not rename what it holds (no write bit for them unless it is sticky). Otherwise UnsafeFolder; a failing system
// call gives an IoError.
base::Result<std::filesystem::path, FolderError> private_folder(const std::filesystem::path& path);

// As private_folder(), for work that must start from nothing: the folder must be made by this call. Anything
// already at that name, a link included, fails with an IoError of the kind file_exists.
base::Result<std::filesystem::path, FolderError> new_private_folder(const std::filesystem::path& path);

// The folder for temporary files: TMPDIR when it is an absolute path, else "/tmp". Never fails today; it returns a
// Result like its siblings so that a port whose lookup can fail keeps the same signature.
base::Result<std::filesystem::path, FolderError> temp_dir();

} // namespace platform
