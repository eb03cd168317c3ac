#pragma once
// Installed add-on releases and the addons root that holds them. A release is the plugin's semantic version with
// the revision of its gamedata file, written "<version>-gd<revision>" (1.4.0-gd7); that text names the release
// folder <root>/addons/<release> and fills the files addons/current (the release in use) and addons/installed
// (the newest release ever put in place). The readers here never fail loudly: anything missing, unreadable or
// malformed is simply no release.
#include "cs2-local-server/layer.h"

#include "base/io_error.h"
#include "base/result.h"
#include "base/version.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace local_server::feed {

using base::parse_version;
using base::Version;

struct AddonsRelease {
    Version version;
    std::uint32_t gamedata_revision = 0;

    std::string to_string() const; // "<version>-gd<revision>"
    friend bool operator==(const AddonsRelease&, const AddonsRelease&) = default;
    friend std::strong_ordering operator<=>(const AddonsRelease& a, const AddonsRelease& b);
};

// The text split at its last "-gd"; nothing unless it writes back byte for byte.
std::optional<AddonsRelease> parse_release_name(std::string_view text);

// The most read of a release file: one release name, some tens of bytes; a longer file names no release.
inline constexpr std::uintmax_t release_file_limit = 4096;

// A release file: one release name, optionally followed by one line feed.
std::optional<AddonsRelease> read_release_file(const std::filesystem::path& path);

// The five add-on files of the layer's platform (Linux files for Linux, Windows files otherwise), relative to a
// release folder, in their fixed order: the loader's plugin file, the plugin binary, the gamedata file, the
// manifest and the loader binary.
std::vector<std::filesystem::path> addon_files(Layer layer);

// "linux" for the Linux layer, "windows" otherwise.
std::string_view platform_name(Layer layer);

// The channel name of a channel index: 0 "dev", 1 "nightly", 2 "beta", 3 "stable".
std::string_view channel_name(std::uint8_t channel);

// The release named by addons/current when its folder is whole for the platform: a real folder (links are examined
// themselves, never followed) with a real "addons" folder and every add-on file a non-empty regular file.
std::optional<AddonsRelease> whole_current_release(Layer layer, const std::filesystem::path& root);

// The higher of the releases named by addons/current and addons/installed, or the one that is readable.
std::optional<AddonsRelease> recorded_release(const std::filesystem::path& root);

// Raises addons/installed to the current release when it names a lower one or none. Fails only with the write's
// error.
base::Result<void, base::IoError> record_installed(Layer layer, const std::filesystem::path& root);

// Writes a release file whole: "<release>\n" through a temporary sibling flushed to disk and renamed over it.
base::Result<void, base::IoError> write_release_file(const std::filesystem::path& path, const AddonsRelease& release);

// The manifest inside every plugin archive and every release folder, "addons/tolvo/manifest.json".
struct Manifest {
    std::string version;
    std::string channel;
    std::string platform;
    std::string metamod; // the loader build it needs; its first word selects the loader archive
    std::uint32_t gamedata_revision = 0;
};

struct RecordError {
    std::string message;
    std::string to_string() const { return message; }
};

// The most read of a manifest: five short members, some hundred bytes; a longer one is no manifest a release
// carries.
inline constexpr std::uintmax_t manifest_limit = std::uintmax_t{1} << 20;

base::Result<Manifest, RecordError> parse_manifest(std::string_view json);

// The manifest of the release named by addons/current, whole or not.
std::optional<Manifest> read_manifest(const std::filesystem::path& root);

} // namespace local_server::feed
