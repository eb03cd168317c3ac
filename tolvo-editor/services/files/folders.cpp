/*
 * Works out where the editor's files live and how cache files are named and replaced. The folder
 * functions only compute paths; write_cache_file is the one function here that writes, going
 * through a temporary name derived from the target's.
 */
#include "tolvo-editor/services/files/folders.h"

#include "platform/app_identity.h"
#include "platform/data_folders.h"
#include "platform/known_folders.h"

#include "base/file.h"

#include <system_error>

base::Result<std::filesystem::path, std::string> editor::settings::config_dir(const EnvLookup& env)
{
    // The player's own choice, as it stands: a relative one is the working directory's because it was asked so.
    if (auto chosen = env("TOLVO_EDITOR_CONFIG"))
        return std::filesystem::path(*chosen);
    auto roaming = platform::app_data();
    if (!roaming)
        return base::unexpected(platform::to_string(roaming.error()));
    return *roaming / platform::identity::editor_settings_folder;
}

std::optional<std::filesystem::path> editor::settings::state_dir()
{
    // The launcher's own resolver: the two programs must agree on the folder to share a sign-in.
    return platform::data_dir();
}

std::string_view editor::settings::channel_long_name(Channel channel)
{
    switch (channel) {
    case Channel::dev:
        return "development";
    case Channel::nightly:
        return "nightly";
    case Channel::beta:
        return "beta";
    case Channel::stable:
        return "stable";
    }
    // Reached only by a value the switch does not name, which then shares the development name.
    return "development";
}

std::filesystem::path editor::settings::filters_cache_path(const std::filesystem::path& config, Channel channel)
{
    // The long name is part of the file name, as in "training-filters-beta.json", so changing one
    // leaves that channel's existing cache unread.
    return config / ("training-filters-" + std::string(channel_long_name(channel)) + ".json");
}

std::string editor::settings::to_string(const FileError& error)
{
    // Works for each alternative through its own to_string, so a type added to FileError needs
    // that method too.
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

base::Result<void, base::IoError> editor::settings::write_cache_file(const std::filesystem::path& file,
                                                                     std::string_view text)
{
    // A text of exactly the limit is still written; one byte more is refused before the disk is
    // touched.
    if (text.size() > cache_file_limit)
        return base::unexpected(base::IoError{"write", file, std::make_error_code(std::errc::file_too_large)});
    return base::write_file_atomic(file, text, temporary_json_name(file));
}

std::string editor::settings::temporary_json_name(const std::filesystem::path& file)
{
    std::filesystem::path name = file.filename();
    // Replaces only the last extension: "training-filters-beta.json" gives
    // "training-filters-beta.json.tmp". The folder is left out of the result.
    name.replace_extension(".json.tmp");
    return name.string();
}
