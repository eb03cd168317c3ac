#pragma once
// The arena editor on this desktop (ports::Editor): finding and starting its program, and delivering it when it is
// missing: the editor feed read, the signed archive downloaded and checked with the updater's key, and the archive
// unpacked into the launcher's editor folder beside the old one, which is swapped out only once the new one is
// complete.
#include "core/ports/editor.h"

#include "desktop/editor/editor_watch.h"
#include "desktop/rename_retrying.h"

#include "platform/app_identity.h"
#include "platform/editor_archive.h"

#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace desktop::editor {

// This build's key in the feed's "platforms", and the editor's program file.
inline constexpr std::string_view platform_key = "linux-x86_64";
inline constexpr std::string_view program_name = platform::identity::editor_program;
// The largest editor archive taken.
inline constexpr std::uint64_t archive_limit = 536870912;
// The largest editor feed taken: a feed names one archive per platform.
inline constexpr std::uint64_t feed_limit = 1048576;
// The longest version a feed may give. It goes into the installed editor's "version.json", which the setup reads no
// further than 64 KiB: written with JSON's longest escapes, six bytes for one, such a version stays far within it.
inline constexpr std::size_t longest_version = 64;

// Where the editor is published: the feed's address and the updater's public key text (base64 of a minisign
// public key file).
struct FeedSource {
    std::string address;
    std::string key;
};

// A failed step: its message first, then its causes; written joined by ": ".
struct InstallFailure {
    std::vector<std::string> chain;
    std::string to_string() const;
};

struct InstallTimeouts {
    std::chrono::milliseconds connect{std::chrono::seconds(30)};
    std::chrono::milliseconds feed{std::chrono::seconds(30)};
    std::chrono::milliseconds archive{std::chrono::seconds(900)};
};

// Reads the feed, downloads and verifies the archive, then unpacks it into `folder`. Nothing is written before the
// archive has been verified. Blocking.
base::Result<void, InstallFailure> install_editor(const FeedSource& feed, const std::filesystem::path& folder,
                                                  const InstallTimeouts& timeouts = {},
                                                  std::uint64_t limit = archive_limit);

// Puts a verified archive (gzip-compressed tar) in place as `folder`, with `version.json` holding `version`. The
// archive is unpacked into "editor.part" beside the folder; the old folder is moved to "editor.old" and the new one
// into its place, and moved back when that last move fails. Blocking.
// What an archive may unpack to: the sum of its files' bytes (the limit the setup's road has too) and the number of
// its members; and where the free space of the editor folder's disk is asked, which must hold what it unpacks to.
struct UnpackLimits {
    std::uint64_t bytes = platform::editor_archive::unpack_limit;
    std::uint64_t members = 200000;
    std::function<base::Result<std::uint64_t, std::error_code>(const std::filesystem::path&)> free_space =
        platform::editor_archive::free_bytes;
};
base::Result<void, InstallFailure> unpack_editor(std::string_view archive, std::string_view version,
                                                 const std::filesystem::path& folder, const RenameStep& rename = {},
                                                 const UnpackLimits& limits = {});

// "--import-demo <demo>", then "--round <n>", "--as <SteamID64>" and "--grenade <index>", each when given.
std::vector<std::string> import_arguments(const std::filesystem::path& demo, std::optional<std::uint32_t> round,
                                          std::optional<std::uint64_t> player, std::optional<std::uint32_t> grenade);

// Starts the first of the candidate programs that exists with `args`, in its own folder, under `watch`.
ports::EditorStart start_editor(const std::vector<std::filesystem::path>& candidates,
                                const std::vector<std::string>& args, EditorWatch& watch);

class DesktopEditor : public ports::Editor {
public:
    // `folder`: the launcher's own editor folder; `setup_folder`: the folder "editor" beside the launcher program,
    // where the setup installs the editor; `feed`: where the editor is published; `watch`: where the editors'
    // output goes and how long a failure counts as one at start.
    DesktopEditor(std::optional<std::filesystem::path> folder, std::optional<std::filesystem::path> setup_folder,
                  std::optional<FeedSource> feed, WatchOptions watch = {})
        : folder_(std::move(folder)), setup_folder_(std::move(setup_folder)), feed_(std::move(feed)),
          watch_(std::move(watch))
    {
    }

    ports::EditorStart start() override;
    ports::EditorStart start_import(const std::filesystem::path& demo, std::optional<std::uint32_t> round,
                                    std::optional<std::uint64_t> player, std::optional<std::uint32_t> grenade) override;
    ports::EditorStart open_arena(std::string_view arena_id) override;
    bool can_install() override { return folder_ && feed_; }
    ports::EditorInstallJob install_job() override;
    std::optional<ports::EditorEnded> take_ended() override { return watch_.take_ended(); }
    bool watching() override { return watch_.watching(); }

private:
    std::vector<std::filesystem::path> candidates() const;

    std::optional<std::filesystem::path> folder_;
    std::optional<std::filesystem::path> setup_folder_;
    std::optional<FeedSource> feed_;
    EditorWatch watch_;
};

} // namespace desktop::editor
