#pragma once
// What the game folder holds of the server plugin: whether its add-on files are all in place (the server loads the
// plugin only then), its version and gamedata revision, and the token file it reads.
#include "base/time.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake_cs2 {

enum class AddonPlatform { Windows, Linux };

// The add-on files of a platform, relative to the csgo folder (each below "addons/").
std::vector<std::string> addon_files(AddonPlatform platform);

struct PluginFiles {
    std::string version; // the manifest's "version"
    std::string channel; // the manifest's "channel": the one the release was built for
    std::uint32_t gamedata = 0; // the gamedata file's "revision"
    std::string platform; // "linux" or "windows"
};

// The plugin as the csgo folder holds it: every add-on file of one platform a non-empty regular file and
// "addons/tolvo" a folder; nothing otherwise.
std::optional<PluginFiles> find_plugin(const std::filesystem::path& csgo);

// The token file the plugin reads: csgo/addons/tolvo/data/gameserver.json.
std::filesystem::path token_file(const std::filesystem::path& csgo);

struct HeldToken {
    std::string token;
    base::Timestamp expires_at;
};

// A token file's bytes: a JSON object with the texts "api_url", "token" and "expires_at" (RFC 3339); nothing for
// anything else.
std::optional<HeldToken> read_token(std::string_view bytes);

} // namespace fake_cs2
