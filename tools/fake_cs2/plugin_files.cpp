/*
 * Inspects a csgo folder for the server plugin and reads the small JSON files that belong to it.
 * find_plugin first checks the files on disk against the list from addon_files, one platform at a
 * time, and only then opens the manifest and the game data for their details. read_token works on
 * bytes already read, so its caller opens the path that token_file gives.
 */
#include "tools/fake_cs2/plugin_files.h"

#include "base/file.h"
#include "base/json/number.h"
#include "base/json/parse.h"

namespace fs = std::filesystem;

std::vector<std::string> fake_cs2::addon_files(AddonPlatform platform)
{
    bool on_linux = platform == AddonPlatform::Linux;
    return {
        "addons/metamod/tolvo.vdf",
        on_linux ? "addons/tolvo/bin/linuxsteamrt64/tolvo.so" : "addons/tolvo/bin/win64/tolvo.dll",
        "addons/tolvo/gamedata.json",
        "addons/tolvo/manifest.json",
        on_linux ? "addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so" : "addons/metamod/bin/win64/metamod.2.cs2.dll",
    };
}

namespace {

// The most the plugin reads of its manifest (five short members) and of its game data (some KB of signatures).
constexpr std::uintmax_t manifest_limit = std::uintmax_t{1} << 20;
constexpr std::uintmax_t gamedata_limit = std::uintmax_t{4} << 20;

// Looks at the entries themselves through symlink_status, so a symbolic link in place of the
// folder or of a listed file makes the answer false.
bool whole(const fs::path& csgo, fake_cs2::AddonPlatform platform)
{
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(csgo / "addons/tolvo", ec)))
        return false;
    for (const auto& name : fake_cs2::addon_files(platform)) {
        auto status = fs::symlink_status(csgo / name, ec);
        // file_size reports a failure through ec and returns a huge value, not zero, so ec needs
        // its own test after it.
        if (!fs::is_regular_file(status) || fs::file_size(csgo / name, ec) == 0 || ec)
            return false;
    }
    return true;
}

// A missing member and one of another type both give nothing, so callers handle them alike.
std::optional<std::string> text_member(const base::json::RawValue& root, std::string_view name)
{
    const auto* value = root.find(name);
    if (!value || !value->is_string())
        return std::nullopt;
    return std::string(value->string());
}

} // namespace

// Linux is tried first, so a folder that holds the full set of both platforms is reported as
// "linux".
std::optional<fake_cs2::PluginFiles> fake_cs2::find_plugin(const fs::path& csgo)
{
    PluginFiles files;
    if (whole(csgo, AddonPlatform::Linux))
        files.platform = "linux";
    else if (whole(csgo, AddonPlatform::Windows))
        files.platform = "windows";
    else
        return std::nullopt;
    // The files in place decide whether the plugin is found; a manifest that cannot be read or
    // parsed only leaves version and channel empty.
    if (auto manifest = base::read_file(csgo / "addons/tolvo/manifest.json", manifest_limit))
        if (auto document = base::json::parse(*manifest); document && document->root().is_object()) {
            files.version = text_member(document->root(), "version").value_or("");
            files.channel = text_member(document->root(), "channel").value_or("");
        }
    // Without a readable number the revision stays 0.
    if (auto gamedata = base::read_file(csgo / "addons/tolvo/gamedata.json", gamedata_limit))
        if (auto document = base::json::parse(*gamedata); document && document->root().is_object())
            if (const auto* revision = document->root().find("revision"); revision && revision->is_number())
                files.gamedata
                    = static_cast<std::uint32_t>(base::json::unsigned_digits(revision->number_text()).value_or(0));
    return files;
}

fs::path fake_cs2::token_file(const fs::path& csgo)
{
    return csgo / "addons/tolvo/data/gameserver.json";
}

std::optional<fake_cs2::HeldToken> fake_cs2::read_token(std::string_view bytes)
{
    auto document = base::json::parse(bytes);
    if (!document || !document->root().is_object())
        return std::nullopt;
    const auto& root = document->root();
    auto api_url = text_member(root, "api_url");
    auto token = text_member(root, "token");
    auto expires = text_member(root, "expires_at");
    // api_url has to be present although it is not returned, and an empty token counts as none.
    // The expiry is only parsed here, not compared with the current time.
    if (!api_url || !token || !expires || token->empty())
        return std::nullopt;
    auto instant = base::parse_rfc3339(*expires);
    if (!instant)
        return std::nullopt;
    return HeldToken { *token, *instant };
}
