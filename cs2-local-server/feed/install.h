#pragma once
// Bringing an addons root up to the release that the addons feed offers. The feed ("latest.json") names a plugin
// archive per platform, newer gamedata files and the loader's archives; every download is checked against its
// SHA-256 digest and its minisign signature, whose trusted comment must name the file, the version and the
// channel. Archives are unpacked into a staging tree under strict member rules and the tree becomes the current
// release by one rename followed by the release files, so a failed run never leaves a half-installed release.
#include "cs2-local-server/feed/release.h"
#include "cs2-local-server/layer.h"

#include "base/io_error.h"
#include "base/minisign.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace local_server::feed {

// One published file.
struct Entry {
    std::string path; // relative to the feed base, "/"-separated
    std::string sha256; // 64 hexadecimal digits, either case
    std::string signature; // the whole minisign signature file
};

struct GamedataEntry {
    std::uint32_t revision = 0;
    Entry file;
};

// "latest.json". The maps keep their values as JSON text until a run needs one entry, so a broken entry for another
// platform or version does not spoil the feed.
struct Feed {
    std::string version;
    std::map<std::string, std::string> archives; // platform name -> Entry
    std::map<std::string, std::string> gamedata; // plugin version -> GamedataEntry
    std::map<std::string, std::string> metamod; // loader build id -> (platform name -> Entry)
};

base::Result<Feed, RecordError> parse_feed(std::string_view json);
base::Result<Entry, RecordError> parse_entry(std::string_view json);
base::Result<GamedataEntry, RecordError> parse_gamedata_entry(std::string_view json);

// The public key of the add-ons: the bare base64 key or a key file's content.
std::optional<base::minisign::PublicKey> parse_public_key(std::string_view text);

// The six failures of a run, in their fixed order.
enum class AddonsError : std::uint8_t { offline, no_release, signature, disk_full, write_denied, file_missing, too_slow };
std::string_view code(AddonsError error);

struct Installed {
    AddonsRelease release;
};
struct UpToDate {
    AddonsRelease release;
};
// Which check refused a release that the player is told failed verification (AddonsError::signature): the log
// says which, so that an archive over its limit, a member climbing out with "..", or a link is not read as a bad
// signature. "signature" (the digest, the signature or its trusted comment), "download" (the file did not come
// whole, or is gone), "too_large" (a download or an unpacked file or release past its limit), "unsafe_path" (a
// name outside "addons/", with "." or "..", one Windows cannot name, or in the plugin's own folder), "link",
// "unexpected_member" (a member given twice, one the plugin archive does not hold, one of another kind, one over a
// plugin file), "not_an_archive", "manifest", "gamedata", "incomplete" (an add-on file missing or empty in the
// unpacked tree).
enum class BadRelease : std::uint8_t {
    signature,
    download,
    too_large,
    unsafe_path,
    link,
    unexpected_member,
    not_an_archive,
    manifest,
    gamedata,
    incomplete,
};
std::string_view code(BadRelease reason);

struct Failed {
    AddonsError error;
    std::optional<BadRelease> bad = std::nullopt; // with AddonsError::signature: which check refused the release
};
using AddonsOutcome = std::variant<Installed, UpToDate, Failed>;
// "installed", "up_to_date", or the code a failure is logged with: a bad release's reason, else the failure's code.
std::string_view code(const AddonsOutcome& outcome);
std::string_view code(const Failed& failed);

// What a fetch or download of the feed can fail with.
struct TransportFailure {};
// The answer began, then stalled or came too slowly to end within the time its size is given.
struct TooSlow {};
struct NotFound {};
struct FetchIo {
    base::IoError error;
};
struct FetchMessage {
    std::string message; // "status 500", over_limit_message, "not text", "cancelled", ...
};
// The message of a body past the limit the caller gave.
inline constexpr std::string_view over_limit_message = "larger than its limit";
using FetchError = std::variant<TransportFailure, NotFound, FetchIo, FetchMessage, TooSlow>;

// How a run reaches the feed: names are relative to the feed base.
class AddonsFetcher {
public:
    virtual ~AddonsFetcher() = default;
    // The body as text, at most `limit` bytes.
    virtual base::Result<std::string, FetchError> fetch(std::string_view name, std::uint64_t limit) = 0;
    // The body streamed into a new file at `destination`, at most `limit` bytes.
    virtual base::Result<void, FetchError> download(std::string_view name, const std::filesystem::path& destination,
        std::uint64_t limit) = 0;
};

// Stage 0 before the first download, 1 after each download, 2 before the release is put in place.
using AddonsProgress = std::function<void(std::uint8_t stage)>;

// What a run's archives may unpack to: one file, and all files together. A release's files take a few MB; a member
// past either limit fails the run as a bad release, and its copy stops there.
inline constexpr std::uint64_t file_limit = 268435456;
inline constexpr std::uint64_t total_limit = 1073741824;
struct UnpackLimits {
    std::uint64_t file = file_limit;
    std::uint64_t total = total_limit;
};

// One run under the downloads lock of `root` (waiting up to 60 s for it). Blocking.
AddonsOutcome prepare_addons(AddonsFetcher& fetcher, const base::minisign::PublicKey& key, Layer layer,
    std::uint8_t channel, const std::filesystem::path& root, const AddonsProgress& progress, UnpackLimits limits = {});

// Whether an archive member's name may be written below the staging tree: below "addons/", no empty, "." or ".."
// component, nothing Windows cannot name, and nothing in the plugin's own folder.
bool archive_member_path(std::string_view name, bool folder);

} // namespace local_server::feed
