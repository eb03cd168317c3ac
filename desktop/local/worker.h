#pragma once
// The local server worker's own record and steps (private to desktop/local): the server slot, the start deadlines,
// the memory of a server that refused its password, and the start, tick, stop, take-over, token and add-ons steps.
// Only the worker thread touches any of it.
#include "desktop/local/local_server.h"

#include "cs2-local-server/layer.h"
#include "cs2-local-server/process/server_process.h"
#include "cs2-local-server/token.h"

#include "cs2-server-link/plugin.h"
#include "cs2-server-link/state.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace desktop::local {

using SteadyTime = std::chrono::steady_clock::time_point;

// How long no session token is asked for after the service gave none.
inline constexpr std::chrono::seconds token_wait_after_failure{300};

struct AfterStop {
    enum class Kind { stopped, wait, failed };
    Kind kind = Kind::stopped;
    server::Failed failed = {};
    static AfterStop stopped() { return {}; }
    static AfterStop wait() { return {Kind::wait, {}}; }
    static AfterStop fail(std::vector<std::string> lines, server::ServerFailure failure)
    {
        return {Kind::failed, server::Failed{std::move(lines), failure}};
    }
};

struct PendingStop {
    std::string reason;
    AfterStop after;
};

// The launcher's own server (started here, or taken back or over).
struct ServerRecord {
    bool starting = true;
    SteadyTime since;                          // the spawn (or adoption) while starting
    std::optional<SteadyTime> unanswered_since; // while running
    local_server::process::ServerProcess process;
    server_link::state::ServerState state;
    std::optional<local_server::token::TokenCache> tokens;
    std::uint64_t token_session = 0;
    std::optional<SteadyTime> token_hold_off;
    std::optional<PendingStop> pending_stop;
    std::optional<SteadyTime> rcon_hold_off;
    bool adopted = false;
    bool no_rcon = false;
    bool warned = false;
    // The CS2 folder the server runs from, as the set-up named it when the server was started or taken back.
    std::optional<std::filesystem::path> cs2_root = std::nullopt;
};

// Another program's server that this launcher uses.
struct OtherServer {
    bool starting = false;
};

struct RefusedServer {
    RefusalIdentity identity;
    server_link::state::Phase phase = server_link::state::Phase::starting;
    bool phase_changed = false;
    bool retried_by_start = false;
};

// The result of a state-file step: a failure kind, go on to spawn, or settled without a spawn.
struct GoOn {};
struct Done {};
using StartStep = std::variant<server::ServerFailure, GoOn, Done>;

// The join check's result.
struct JoinRefused {};
struct NoConnection {};
using JoinResult = std::variant<server_link::plugin::PluginInfo, server_link::plugin::PluginError, JoinRefused,
                                NoConnection>;

struct Worker {
    Worker(std::shared_ptr<LocalShared> shared, Settings settings, Ports ports)
        : shared(std::move(shared)), settings(std::move(settings)), ports(std::move(ports))
    {
    }

    std::shared_ptr<LocalShared> shared;
    Settings settings;
    Ports ports;
    local_server::Layer layer = local_server::Layer::Linux;

    std::optional<ServerRecord> own;
    std::optional<OtherServer> other;
    std::optional<RefusedServer> refused;
    bool looked_at = false;
    std::uint64_t generation_snapshot = 0;

    std::optional<SteadyTime> recheck_at;      // the add-ons feed is read again then
    std::optional<SteadyTime> cs2_retry_at;    // CS2 was updating; the start is tried again then
    std::optional<SteadyTime> feed_read_at;    // the last feed read
    bool answered_early = false;
    std::optional<AnswerSender<std::monostate>> pending_answer;
    // Starts made again, since the last one asked for, because another program took the server's port between
    // the look that found it free and the server's own bind.
    std::uint32_t port_takes = 0;

    bool generation_changed() const { return shared->generation.load() != generation_snapshot; }
    std::chrono::seconds interval() const;
    bool chooses_local();
    std::optional<std::filesystem::path> cs2_folder();
};

// worker.cpp
void run_worker(Worker& worker, CommandChannel& channel);
// One command of the current generation, carried out and answered.
void carry_out(Worker& worker, Command& command);
void adopt_server(Worker& worker, server_link::state::ServerState state,
                  std::optional<server_link::plugin::PluginInfo> info);
std::vector<std::string> tail(ServerRecord& record);

// start.cpp
void start(Worker& worker);
void answer_starting(Worker& worker);
void start_failed(Worker& worker, server::ServerFailure failure);
void run_tick(Worker& worker);
void let_server_go(Worker& worker, ServerRecord record);

// take_over.cpp
StartStep read_state_at_start(Worker& worker);
void use_foreign_server(Worker& worker, const server_link::state::ServerState& state, const JoinResult& join,
                        bool starting);

// stop.cpp
enum class FileClass { ours, let_go, other, unreadable };
FileClass classify_state_file(Worker& worker, const ServerRecord& record);
void stop_with_reason(Worker& worker, const std::string& reason);
void stop_by_state(Worker& worker, ServerRecord record, const std::string& reason, AfterStop after);
bool stop_ownerless(Worker& worker, const server_link::state::ServerState& state);

// token.cpp
void renew_token(Worker& worker, ServerRecord& record, std::uint64_t session);
void write_session_token(Worker& worker, ServerRecord& record, std::uint64_t session);

// play.cpp
JoinResult check_join(LocalShared& shared, const server_link::state::ServerState& state);
void run_play(std::shared_ptr<LocalShared> shared, std::uint64_t request, std::uint64_t generation,
              PlayRequest play, CommandSender sender);

// addons.cpp
bool prepare_addons(Worker& worker);
// True when the read installed a newer release.
bool read_feed(Worker& worker);
void check_addons(Worker& worker);
void repair_addons(Worker& worker);

// The failure kind of a plugin command's error, where the tick or the take-over needs one.
std::optional<server::ServerFailure> unusable_plugin(const server_link::plugin::PluginError& error);
std::string_view code_of(server::ServerFailure failure);

} // namespace desktop::local
