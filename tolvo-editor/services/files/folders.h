#pragma once
// Where the editor keeps its files: the configuration folder (settings.json, the training-map cache, the training
// filters cache) and the state folder it shares with the launcher (the session file).
#include "tolvo-editor/build_values.h"

#include "base/io_error.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace editor::settings {

// TOLVO_EDITOR_CONFIG as it stands, even empty or relative; else the per-user roaming settings folder (APPDATA, else
// the XDG configuration folder, else HOME/.config) joined with "TOLVOEditor". Where there is no such folder it gives
// why there is none: a folder made up in its place would be the working directory's, which nobody chose, and the
// settings of every start would be read from and go wherever it was started from. Nothing is created: each writer
// makes the folders it needs.
base::Result<std::filesystem::path, std::string> config_dir(const EnvLookup& env);

// The state folder shared with the launcher (the launcher's data folder), or none when it cannot be determined.
std::optional<std::filesystem::path> state_dir();

// "development", "nightly", "beta", "stable".
std::string_view channel_long_name(Channel channel);

// `config` joined with "training-filters-<channel's long name>.json".
std::filesystem::path filters_cache_path(const std::filesystem::path& config, Channel channel);

// The temporary beside a JSON file: its name with the extension "json.tmp" in place of "json".
std::string temporary_json_name(const std::filesystem::path& file);

// The most the editor reads of its own files: far above anything it writes (settings.json is a few kilobytes, the
// caches a few megabytes), so that a damaged or foreign file of gigabytes is refused before it fills the memory.
// Their writers refuse a longer text, which would never be read again: the file before stays.
inline constexpr std::uintmax_t settings_file_limit = std::uintmax_t{1} << 20;
inline constexpr std::uintmax_t cache_file_limit = std::uintmax_t{32} << 20;

// Replaces a cache `file` with `text` through its temporary, unless the text is longer than cache_file_limit: then
// the write fails with file_too_large and the file before stays (what the service or the disk gave comes again).
base::Result<void, base::IoError> write_cache_file(const std::filesystem::path& file, std::string_view text);

// How writing one of the editor's files fails: the file system, or a member that cannot be written.
using FileError = std::variant<base::IoError, base::json::WriteError>;
std::string to_string(const FileError& error);

} // namespace editor::settings
