#pragma once
// The state file: the record of the local dedicated server that the launcher, the editor and the setup share, and
// every operation that creates, rewrites, sets aside or removes it. Several processes may run these at once on
// the same file; nothing is locked. What keeps them from spoiling each other's file: a new file comes into being
// only as a hard link (which fails when the name exists), a rewrite renames over the file only after a second
// identity check, temporary and aside names carry the process id, and an aside file is read again before it is
// deleted.
#include "base/io_error.h"
#include "base/result.h"
#include "base/time.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace server_link::state {

enum class Phase : std::uint8_t { starting, running };
enum class Owner : std::uint8_t { launcher, editor };
enum class Layout : std::uint8_t { home, install };

struct ServerState {
    std::uint32_t version = 1;
    Phase phase = Phase::starting;
    Owner owner = Owner::launcher;
    std::uint32_t owner_pid = 0;
    std::optional<base::Timestamp> owner_started_at;
    std::optional<std::uint32_t> server_pid;
    Layout layout = Layout::home;
    std::string host;
    std::uint16_t port = 0;
    std::string rcon_password;
    std::filesystem::path home;
    std::optional<std::string> plugin;
    base::Timestamp started_at;

    // Version 1, phase starting, no owner start time, server id or plugin.
    static ServerState make(Owner owner, std::uint32_t owner_pid, Layout layout, std::string host,
        std::uint16_t port, std::string rcon_password, std::filesystem::path home, base::Timestamp started_at);

    bool operator==(const ServerState&) const = default;
};

// Two records name the same server run exactly when these three are equal.
struct StateIdentity {
    base::Timestamp started_at;
    std::uint32_t owner_pid = 0;
    Owner owner = Owner::launcher;
    static StateIdentity of(const ServerState& state) { return {state.started_at, state.owner_pid, state.owner}; }
    bool operator==(const StateIdentity&) const = default;
};

// Version 1 and an absolute home.
bool is_valid(const ServerState& state);

// The file's text: pretty JSON, keys in declaration order, a line feed at the end. Fails when the home is not UTF-8
// ("path contains invalid UTF-8 characters").
base::Result<std::string, std::string> to_json(const ServerState& state);

// The plugin's data file `gameserver.json` of the server the record names.
std::filesystem::path token_file_path(const ServerState& state);
// The most read of a token file: it holds the service's address, a session token (which the launcher keeps in a
// sign-in file of at most 64 KiB) and a time, so anything longer was not written by the launcher.
inline constexpr std::uintmax_t token_file_limit = std::uintmax_t{1} << 20;
// The RCON configuration `tolvo_rcon.cfg` the server executes; `game_layer` is the home layout's layer folder when
// it lies elsewhere than <home>/game.
std::filesystem::path rcon_config_path(
    const ServerState& state, const std::optional<std::filesystem::path>& game_layer = std::nullopt);
// rcon_password "<password>" and a line feed.
std::string rcon_config_text(std::string_view password);

// The state file's aside name: "." + this process's id + ".aside" appended.
std::filesystem::path aside_path(const std::filesystem::path& path);

struct NotFound {
    bool operator==(const NotFound&) const = default;
};
struct Broken {
    bool operator==(const Broken&) const = default;
};
struct Newer {
    std::uint32_t version = 0;
    bool operator==(const Newer&) const = default;
};
struct Io {
    std::error_code kind;
    bool operator==(const Io&) const = default;
};
using ReadError = std::variant<NotFound, Broken, Newer, Io>;

// The longest record file read: a record is some hundreds of bytes, so a longer file is broken and left unread.
inline constexpr std::uintmax_t most_record_bytes = 1 << 20;

// The record in the file, or why there is none usable.
base::Result<ServerState, ReadError> read_state_file(const std::filesystem::path& path);
// The record, or nothing for any read error.
std::optional<ServerState> load_state(const std::filesystem::path& path);
// Reads a record from the file's bytes as read_state_file does.
base::Result<ServerState, ReadError> parse_state(std::string_view bytes);

enum class WriteKind : std::uint8_t { written, present, broken, failed };
struct WriteOutcome {
    WriteKind kind = WriteKind::failed;
    std::optional<base::IoError> error; // for failed
};

// Creates the file only when nothing is there: written, present (a file is there, also a newer program's), broken
// (a broken file is there) or failed. An invalid record fails with an invalid-input error and writes nothing.
WriteOutcome write_state_file(const std::filesystem::path& path, const ServerState& state);

enum class UpdateKind : std::uint8_t { updated, gone, not_ours, refused, failed };
struct UpdateOutcome {
    UpdateKind kind = UpdateKind::failed;
    std::optional<base::IoError> error; // for failed
};

// Marks the file running and records the plugin's version, when it still holds the run `identity` names.
UpdateOutcome check_state_file(
    const std::filesystem::path& path, const StateIdentity& identity, const std::optional<std::string>& plugin);
// Records the server's process id, when the file still holds the run `identity` names.
UpdateOutcome record_server_pid(const std::filesystem::path& path, const StateIdentity& identity, std::uint32_t server_pid);
// Makes the caller the owner of the run `identity` names: updated (taken over), gone, not ours, refused (an
// install-layout server of another owner kind) or failed.
UpdateOutcome take_over_state(const std::filesystem::path& path, const StateIdentity& identity, Owner new_owner,
    std::uint32_t new_owner_pid, std::optional<base::Timestamp> new_owner_started_at);

// A plain delete; the error when it failed.
std::optional<base::IoError> remove_state_file(const std::filesystem::path& path);
// Deletes the home layout's plugin data file and RCON configuration; errors ignored.
void remove_home_files(const std::filesystem::path& home, const std::optional<std::filesystem::path>& game_layer = std::nullopt);

// Puts an aside file back under the state file's name, unless a file is already there.
void restore_aside(const std::filesystem::path& aside, const std::filesystem::path& path);
// Deletes broken aside files of the state file and restores readable ones: the leftovers of a process that stopped
// between setting a file aside and deciding on it.
void sweep_aside_files(const std::filesystem::path& path);

enum class AsideKind : std::uint8_t { deleted, restored, failed };
// Sets a broken file aside and deletes it when it is still broken; a file another process wrote meanwhile is put
// back (restored). failed: the rename failed, with its error.
struct AsideOutcome {
    AsideKind kind = AsideKind::failed;
    std::optional<base::IoError> error;
};
AsideOutcome remove_broken_aside(const std::filesystem::path& path);

// Replaces a broken file with `own`: present when the file is not broken (nothing done), else the outcome of
// write_state_file after the broken file went.
WriteOutcome replace_broken_state(const std::filesystem::path& path, const ServerState& own);

// True when at least 60 whole seconds lie between the two instants; an earlier instant that is later counts as none.
bool minute_passed(std::chrono::steady_clock::time_point later, std::chrono::steady_clock::time_point earlier);

} // namespace server_link::state
