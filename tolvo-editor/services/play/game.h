#pragma once
// Play in game from the editor's side: the state kept about the game server and what runs on it, the link options
// and the queueing of jobs for the local-server worker, and the throw check's results. The commands and the
// per-frame drain that apply the worker's events to the editor are the shell's (app/play_frame.h). Everything here
// runs on the GUI thread.
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/services/play/game_link.h"
#include "tolvo-editor/services/play/local_server.h"

#include "cs2-server-link/state.h"

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace editor::play {

// One zeduva sent in a throw check.
struct ZeduvaCheck {
    std::optional<std::uint64_t> number;
    std::string key;       // what the server sends back as the throw's "zeduva"
    std::string arena_id;
    std::string zeduva_id;
    std::string arena_name;
    std::string zeduva_name;
    base::json::Value signature; // the throw signature when it was sent (with "Target" for a bot throw)
    bool bot_throws = true;      // the server's bot throws it; clear: the player throws it by hand
    // For the open arena's entries: whether the service held it as opened when the check started, and its revision.
    bool service_known = false;
    std::int64_t service_revision = 0;
};

// A zeduva of a finished throw check the player has to see to.
struct ThrowNote {
    std::string arena_name;
    std::string zeduva_name;
    std::string zeduva_id;
    std::string extra;
    std::string message;
    std::string arena_id; // empty when not known: the row's button then opens nothing
    bool operator==(const ThrowNote&) const = default;
};

struct ThrowCheckSummary {
    std::vector<std::string> write_errors;
    std::uint64_t pending = 0;
    std::uint64_t zeduvas = 0;
    std::uint64_t landed = 0;
    std::uint64_t written = 0;
    bool record_flights = false;
};

struct ThrowCheck {
    std::vector<ZeduvaCheck> entries;
    std::vector<ThrowNote> notes;
    bool record = false;
    std::optional<std::string> server_id;
};

struct CheckRow {
    std::string bot;
    std::string variant;
    std::string driver;
    std::vector<local_server::Deviation> spans;
};

struct GameState {
    local_server::LinkHandle link;
    local_server::Repaint repaint;
    std::optional<server_link::state::ServerState> launcher_server;
    std::optional<std::chrono::steady_clock::time_point> last_launcher_read;
    std::uint32_t broken_record_reads = 0; // reads in a row that found the held record broken
    std::optional<local_server::ServerStatus> server_status;
    std::optional<server_link::plugin::PluginInfo> server_info;
    std::optional<std::chrono::steady_clock::time_point> last_probe;
    bool awaiting_retry = false;
    std::optional<std::string> busy_text;
    std::optional<local_server::CheckStatus> check_progress;
    // The arena (or solution) the server plays now, as it was sent, from its start until its run ends or is stopped.
    std::optional<std::string> playing;
    std::optional<std::pair<std::string, local_server::RunResult>> last_run;
    std::optional<base::json::Value> capture_state;
    bool capture_requested = false;
    std::string capture_kind; // "route", "zeduva" or "variant": what the recording under way records
    std::string capture_label; // the route, zeduva or bot and variant it records, as the editor names them
    std::optional<std::int64_t> last_take_no;
    std::map<std::pair<std::string, std::string>, std::uint64_t> plan_fingerprints;
    std::string check_arena_id;
    std::uint64_t check_seed_used = 0;
    struct StoredPath {
        local_server::RealPath path;
        std::uint64_t fingerprint = 0;
    };
    using PathKey = std::tuple<std::string, std::string, std::string>; // arena id, bot id, variant id
    // Every arena's paths are kept for its Check list; those of the last check alone are named apart.
    std::map<PathKey, StoredPath> check_results;
    std::set<PathKey> last_check_paths;
    std::uint64_t check_results_revision = 0;
    std::optional<ThrowCheck> throw_check;
    std::vector<ThrowNote> throw_notes;
    std::optional<ThrowCheckSummary> pending_throw_summary;
    bool fetching = false;
    std::optional<std::string> pending_rerecord;
    std::optional<std::string> shown_solution;
    std::string set_scopes_asked; // the arena whose sets the Play tab last asked for
    // The open arena's rules revision and the document revision it was worked out at.
    std::optional<std::pair<std::uint64_t, std::optional<std::string>>> rules_memo;
};

// The game-server state of the link, made on first use.
GameState& game(GameLink& link);

// The server's hello while the link is up (connected or asleep); null otherwise.
const server_link::link::HelloInfo* linked_hello(const std::optional<local_server::ServerStatus>& status);

// The Steam address that starts CS2 connected to `host`:`port` ("steam://connect/127.0.0.1:27015"); an empty host and
// "localhost" are this computer. None for a host CS2 cannot connect to (more than 253 characters, a leading "-", or
// anything but ASCII letters, digits, "." and "-").
std::optional<std::string> steam_connect_url(std::string_view host, std::uint16_t port);
// Whether "Start CS2 and connect" may start: a server is linked, or it stands on another computer, or the server on
// this computer is not running and the launcher holds no record of one.
bool may_start_cs2(const GameState& state, const Settings& settings);

// Host, port and password from the launcher's record for a local host setting, else from the settings.
local_server::LinkOptions link_options(const GameLink& link, const Settings& settings);
bool host_is_local(std::string_view host);

// Queues one job (after SetLink with the current options); the worker starts with the first.
void send_server_job(GameLink& link, const Settings& settings, local_server::ServerJob job);

// Follows the launcher's record of its local server ("server-<channel>.json" in `data_dir`), read at most every two
// seconds and only for a local host setting: a server that appears, goes or moves resets the link to it.
void follow_launcher_record(GameLink& link, const Settings& settings, const std::optional<std::filesystem::path>& data_dir,
                            std::string_view channel);
// Once per frame: every event the worker sent since, in order. The link keeps what is its own (the server's status
// and capabilities, the end of a reset, the plugin's info) and hands back the others for the shell to act on.
std::vector<local_server::ServerEvent> poll(GameLink& link);

// The plan fingerprint of a variant: the length of its compact "Motion" times 2^32 plus the text's FNV-1a hash.
std::uint64_t plan_fingerprint(const base::json::Value& variant);

// The checked paths of `arena`'s variants, with their deviation spans.
std::vector<CheckRow> check_rows(const GameState& state, const base::json::Value& arena);

// Throw checks: the signature of a zeduva, the flight a throw recorded, writing results into an arena and the
// summary toast.
base::json::Value throw_signature(const base::json::Value& zeduva);
std::optional<base::json::Value> flight_json(const local_server::Thrown& thrown);
std::optional<std::string> result_text(const base::json::Value* zeduva, const ZeduvaCheck& entry);
struct Applied {
    std::vector<ZeduvaCheck> kept;
    std::vector<ThrowNote> notes;
};
Applied apply_results(const std::vector<std::pair<ZeduvaCheck, local_server::Thrown>>& results, base::json::Value& arena);
std::string summary_text(const ThrowCheckSummary& summary, std::size_t notes);

} // namespace editor::play
