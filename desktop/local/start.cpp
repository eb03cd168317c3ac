// The worker's start decision and its tick: the checks before a spawn, the spawn through the server home, and the
// watch that follows the server to ready, renews its token, and notices an end, a silent server or a changed file.
#include "desktop/local/worker.h"

#include "core/error/server_error.h"

#include "cs2-local-server/play/start.h"
#include "cs2-local-server/state_cleanup.h"
#include "cs2-local-server/token.h"
#include "cs2-server-link/state.h"

#include <spdlog/spdlog.h>

namespace {

using namespace std::chrono_literals;
namespace state = server_link::state;
namespace play = local_server::play;
using desktop::local::ServerRecord;
using desktop::local::Worker;

server::ServerFailure failure_of_code(std::string_view code)
{
    return web::error::server_failure_of_code(code).value_or(server::ServerFailure::Exited);
}

// "signal SIGKILL" for a server a signal ended, else "exit code <n>".
std::string ending_text(const std::optional<local_server::process::ExitState>& exit)
{
    if (!exit)
        return "unknown";
    if (exit->signal)
        return platform::ExitStatus::killed(*exit->signal).to_string();
    return platform::ExitStatus::exited(exit->kind == local_server::process::ExitState::Kind::code ? exit->code : 0)
        .to_string();
}

bool addons_missing(const play::StartError& error)
{
    if (std::holds_alternative<play::NoAddons>(error))
        return true;
    const auto* home = std::get_if<play::Home>(&error);
    return home && std::holds_alternative<local_server::play::AddonsMissing>(home->error);
}

// What a start hands the server of the session: the token the service gave, or, when the service failed to give
// one, the session's stamp alone, the token asked for again once the hold-off has passed.
struct StartToken {
    std::optional<desktop::local::SessionToken> token;
    std::uint64_t session = 0;
};

void spawn_server(Worker& worker, const std::filesystem::path& cs2, const StartToken& given, bool retry)
{
    worker.shared->set_status(server::Starting{});
    std::string api = worker.ports.session->api_base();
    play::StartOptions options;
    if (given.token)
        options.token_file_bytes = local_server::token::encode_token_file(
            local_server::token::plugin_api_url(api), given.token->token, given.token->expires_at);
    options.home_variable = worker.ports.home_variable;
    options.servers_folder = worker.shared->locations.data_folder;
    options.cs2_folder = cs2;
    options.map = "de_mirage";
    options.channel = worker.settings.channel;
    auto started = play::start_server(worker.layer, *worker.ports.launcher, *worker.ports.port_probe,
                                      *worker.ports.processes, options);
    if (started) {
        std::optional<local_server::token::TokenCache> tokens;
        std::optional<desktop::local::SteadyTime> hold_off;
        if (given.token) {
            started->process.remember_secret(given.token->token);
            std::vector<std::filesystem::path> targets{state::token_file_path(started->state)};
            tokens.emplace(std::make_unique<local_server::token::TokenTargets>(targets),
                           local_server::token::plugin_api_url(api), given.token->expires_at);
        } else {
            hold_off = worker.ports.clock->now() + desktop::local::token_wait_after_failure;
        }
        auto port = started->state.port;
        spdlog::info("server.start: the server was started code=spawned port={}", port);
        worker.other.reset();
        worker.own.reset();
        worker.own.emplace(ServerRecord{.starting = true,
                                        .since = worker.ports.clock->now(),
                                        .unanswered_since = std::nullopt,
                                        .process = std::move(started->process),
                                        .state = std::move(started->state),
                                        .tokens = std::move(tokens),
                                        .token_session = given.session,
                                        .token_hold_off = hold_off,
                                        .pending_stop = std::nullopt,
                                        .rcon_hold_off = std::nullopt,
                                        .adopted = false,
                                        .no_rcon = false,
                                        .warned = false,
                                        .cs2_root = worker.cs2_folder()});
        return;
    }
    const auto& error = started.error();
    const auto* file = std::get_if<play::StateFile>(&error);
    if (std::holds_alternative<play::StateFileTaken>(error) ||
        (file && file->outcome.kind != state::WriteKind::failed)) {
        auto step = desktop::local::read_state_at_start(worker);
        if (std::holds_alternative<desktop::local::GoOn>(step)) {
            spdlog::info("server.start: the state file was taken code=busy");
            worker.shared->set_status(server::Stopped{});
        } else if (const auto* failure = std::get_if<server::ServerFailure>(&step)) {
            desktop::local::start_failed(worker, *failure);
        }
        return;
    }
    if (addons_missing(error) && retry) {
        spdlog::warn("server.start: the addons are not whole; they are prepared again code=file_missing");
        if (desktop::local::prepare_addons(worker))
            spawn_server(worker, cs2, given, false);
        return;
    }
    spdlog::warn("server.start: the start was refused reason={}", play::reason(error));
    desktop::local::start_failed(worker, failure_of_code(play::outcome_code(error)));
}

// The record when the tick may go on with it; nothing when it left the slot or this tick is skipped.
std::optional<ServerRecord> check_own_server(Worker& worker, ServerRecord record, bool starting);

// The starts made again for one asked for, each on the next free port, while other programs keep taking the port
// between the look and the server's bind.
constexpr std::uint32_t most_port_takes = 3;

void handle_server_ended(Worker& worker, ServerRecord record, bool starting)
{
    // A server that could not open its port ends at once; the port was free when it was chosen, so another program
    // took it meanwhile. The port is looked at once the server is gone: held still, it is another program's.
    const std::uint16_t port = record.state.port;
    const bool port_taken =
        starting && (!worker.ports.port_probe->tcp_free(port) || !worker.ports.port_probe->udp_free(port));
    auto lines = desktop::local::tail(record);
    if (desktop::local::classify_state_file(worker, record) == desktop::local::FileClass::ours)
        local_server::clear_own_state(worker.shared->locations.state_file, record.state, *worker.ports.processes);
    if (record.tokens)
        record.tokens->clear();
    std::string ending = ending_text(record.process.exit());
    record.process.terminate(false);
    if (starting && port_taken && worker.port_takes < most_port_takes && !worker.generation_changed()) {
        worker.port_takes += 1;
        spdlog::warn("server.start: another program took the server's port while it started; it starts again on "
                     "the next free port code=port_busy port={} how={}",
                     port, ending);
        desktop::local::start(worker);
        return;
    }
    if (starting && port_taken) {
        spdlog::warn("server.start: the server ended while starting; other programs kept taking its port code=port_busy "
                     "port={} how={}",
                     port, ending);
        worker.shared->set_status(server::Failed{std::move(lines), server::ServerFailure::PortBusy});
    } else if (starting) {
        spdlog::warn("server.start: the server ended while starting code=exited how={}", ending);
        worker.shared->set_status(server::Failed{std::move(lines), server::ServerFailure::Exited});
    } else {
        // A server that ran (a player may have been on it) did not fail to start: it ended.
        spdlog::warn("server.stop: the server ended by itself code=ended how={}", ending);
        worker.shared->set_status(server::Failed{std::move(lines), server::ServerFailure::Ended, std::move(ending)});
    }
}

std::optional<ServerRecord> check_own_server(Worker& worker, ServerRecord record, bool starting)
{
    using desktop::local::FileClass;
    const auto& file = worker.shared->locations.state_file;
    if (record.process.has_exited()) {
        auto file_class = desktop::local::classify_state_file(worker, record);
        if (file_class == FileClass::let_go) {
            desktop::local::let_server_go(worker, std::move(record));
            return std::nullopt;
        }
        if (file_class == FileClass::other && !record.adopted) {
            auto lines = desktop::local::tail(record);
            record.process.terminate(true);
            spdlog::warn("{}: the server ended; the state file names another server, whose files are left "
                         "code=exited",
                         starting ? "server.start" : "server.stop");
            worker.shared->set_status(server::Failed{std::move(lines), server::ServerFailure::Exited});
            return std::nullopt;
        }
        record.process.poll_exit();
        if (record.process.exit()) {
            handle_server_ended(worker, std::move(record), starting);
            return std::nullopt;
        }
    }
    auto read = state::read_state_file(file);
    if (!read && std::holds_alternative<state::NotFound>(read.error())) {
        auto written = state::write_state_file(file, record.state);
        if (written.kind == state::WriteKind::written) {
            spdlog::warn("server.start: the state file was gone; it was written again code=state_file");
            std::error_code ec;
            if (!std::filesystem::exists(state::token_file_path(record.state), ec) && record.tokens)
                record.tokens->clear();
        } else if (written.kind == state::WriteKind::failed) {
            spdlog::warn("server.start: the state file that was gone could not be written again kind={}",
                         written.error ? written.error->to_string() : std::string());
        }
    }
    switch (desktop::local::classify_state_file(worker, record)) {
    case FileClass::ours:
        record.warned = false;
        return record;
    case FileClass::let_go:
        desktop::local::let_server_go(worker, std::move(record));
        return std::nullopt;
    case FileClass::other:
        if (!record.warned)
            spdlog::warn("server.start: the state file is about another server; this launcher's own is kept "
                         "code=state_file");
        record.warned = true;
        return record;
    case FileClass::unreadable:
        worker.own.emplace(std::move(record));
        return std::nullopt;
    }
    return record;
}

void handle_own_password_refused(Worker& worker, ServerRecord record)
{
    spdlog::warn("server.start: RCON refused the server's own password; it is ended and not asked again "
                 "code=password_overridden");
    record.no_rcon = true;
    worker.refused = desktop::local::RefusedServer{desktop::local::RefusalIdentity::of(record.state),
                                                   record.state.phase, false, false};
    auto lines = desktop::local::tail(record);
    desktop::local::stop_by_state(worker, std::move(record), "password_overridden",
                                  desktop::local::AfterStop::fail(std::move(lines),
                                                                  server::ServerFailure::PasswordOverridden));
}

void tick_starting(Worker& worker, ServerRecord record)
{
    using namespace desktop::local;
    auto checked = check_own_server(worker, std::move(record), true);
    if (!checked)
        return;
    record = std::move(*checked);
    record.process.poll_exit();
    if (record.process.exit()) {
        handle_server_ended(worker, std::move(record), true);
        return;
    }
    if (auto session = worker.ports.session->signed_in())
        renew_token(worker, record, *session);
    auto now = worker.ports.clock->now();
    if (record.rcon_hold_off && now - *record.rcon_hold_off < 5s) {
        worker.own.emplace(std::move(record));
        return;
    }
    JoinResult join = check_join(*worker.shared, record.state);
    if (worker.generation_changed()) {
        worker.own.emplace(std::move(record));
        return;
    }
    if (std::holds_alternative<JoinRefused>(join)) {
        if (!record.rcon_hold_off) {
            spdlog::info("server.start: RCON refused the password while the server boots; asked once more in a few "
                         "seconds code=password_overridden");
            record.rcon_hold_off = now;
            worker.own.emplace(std::move(record));
        } else {
            handle_own_password_refused(worker, std::move(record));
        }
        return;
    }
    if (const auto* error = std::get_if<server_link::plugin::PluginError>(&join)) {
        if (auto failure = unusable_plugin(*error)) {
            spdlog::warn("server.start: the plugin is not usable code={}", code_of(*failure));
            auto lines = tail(record);
            auto reason = std::string(code_of(*failure));
            stop_by_state(worker, std::move(record), reason, AfterStop::fail(std::move(lines), *failure));
            return;
        }
    }
    const auto* info = std::get_if<server_link::plugin::PluginInfo>(&join);
    if (!info) {
        if (now - record.since >= 180s) {
            spdlog::warn("server.start: the server did not answer code=timeout");
            auto lines = tail(record);
            stop_by_state(worker, std::move(record), "timeout",
                          AfterStop::fail(std::move(lines), server::ServerFailure::Timeout));
            return;
        }
        worker.own.emplace(std::move(record));
        return;
    }
    auto marked = state::check_state_file(worker.shared->locations.state_file, state::StateIdentity::of(record.state),
                                          info->version);
    if (marked.kind != state::UpdateKind::updated)
        spdlog::warn("server.start: the state file was not marked running error={}", static_cast<int>(marked.kind));
    record.state.phase = state::Phase::running;
    record.state.plugin = info->version;
    if (!info->ready) {
        spdlog::info("server.start: the plugin waits for an update code=waiting_for_update");
        stop_by_state(worker, std::move(record), "waiting_for_update", AfterStop::wait());
        return;
    }
    spdlog::info("server.start: the server is ready code=ready plugin={}", info->version);
    record.starting = false;
    record.unanswered_since.reset();
    auto port = record.state.port;
    worker.own.emplace(std::move(record));
    worker.shared->set_status(server::Ready{port});
}

void tick_running(Worker& worker, ServerRecord record)
{
    using namespace desktop::local;
    auto checked = check_own_server(worker, std::move(record), false);
    if (!checked)
        return;
    record = std::move(*checked);
    record.process.poll_exit();
    if (record.process.exit()) {
        handle_server_ended(worker, std::move(record), false);
        return;
    }
    // The server runs from the game's own files: a CS2 folder removed under it (uninstalled, its drive gone) leaves a
    // server that can load no map, and a status of ready would send the player into it. It goes, said as the start
    // says a folder it finds gone, and the set-up asks for the folder again.
    // The pages may have found it gone first and the set-up forgotten it already: the folder the server was
    // started from decides.
    const auto runs_from = record.cs2_root ? record.cs2_root : worker.cs2_folder();
    if (runs_from && worker.ports.cs2->probe(*runs_from) == Cs2Presence::gone) {
        bool saved = worker.cs2_folder() != runs_from || worker.ports.setup->forget_cs2_root().has_value();
        spdlog::warn("server.stop: the CS2 folder the server runs from is gone saved={} code=cs2_missing", saved);
        auto lines = tail(record);
        stop_by_state(worker, std::move(record), "cs2_missing",
                      AfterStop::fail(std::move(lines), server::ServerFailure::Cs2Missing));
        return;
    }
    auto session = worker.ports.session->signed_in();
    if (!session) {
        stop_by_state(worker, std::move(record), "signed_out", AfterStop::stopped());
        return;
    }
    renew_token(worker, record, *session);
    if (worker.generation_changed()) {
        worker.own.emplace(std::move(record));
        return;
    }
    if (worker.shared->is_refusing(record.state)) {
        handle_own_password_refused(worker, std::move(record));
        return;
    }
    JoinResult join = check_join(*worker.shared, record.state);
    if (worker.generation_changed()) {
        worker.own.emplace(std::move(record));
        return;
    }
    if (std::holds_alternative<JoinRefused>(join)) {
        handle_own_password_refused(worker, std::move(record));
        return;
    }
    auto now = worker.ports.clock->now();
    if (std::holds_alternative<NoConnection>(join)) {
        if (!record.unanswered_since)
            record.unanswered_since = now;
        if (server_link::state::minute_passed(now, *record.unanswered_since)) {
            spdlog::warn("server.stop: the server has not answered for a minute code=timeout");
            auto lines = tail(record);
            stop_by_state(worker, std::move(record), "timeout",
                          AfterStop::fail(std::move(lines), server::ServerFailure::Timeout));
            return;
        }
        worker.own.emplace(std::move(record));
        return;
    }
    const auto* info = std::get_if<server_link::plugin::PluginInfo>(&join);
    if (info && !info->ready) {
        spdlog::info("server.stop: the plugin waits for an update code=waiting_for_update");
        stop_by_state(worker, std::move(record), "waiting_for_update", AfterStop::wait());
        return;
    }
    record.unanswered_since.reset();
    auto port = record.state.port;
    worker.own.emplace(std::move(record));
    worker.shared->set_status(server::Ready{port});
}

} // namespace

void desktop::local::answer_starting(Worker& worker)
{
    worker.shared->set_status(server::Starting{});
    worker.answered_early = true;
    if (worker.pending_answer) {
        worker.pending_answer->send({});
        worker.pending_answer.reset();
    }
}

void desktop::local::start_failed(Worker& worker, server::ServerFailure failure)
{
    spdlog::warn("server.start: the server was not started code={}", code_of(failure));
    worker.shared->set_status(server::Failed{{}, failure});
}

void desktop::local::start(Worker& worker)
{
    if (worker.refused && !worker.refused->retried_by_start) {
        worker.refused->phase_changed = true;
        worker.refused->retried_by_start = true;
    }
    // A server killed since the last tick still has its record here: a Start that kept it would play on nothing,
    // so its end is taken in now and a new one started.
    if (worker.own && worker.own->process.has_exited()) {
        ServerRecord record = std::move(*worker.own);
        worker.own.reset();
        bool starting = record.starting;
        if (auto kept = check_own_server(worker, std::move(record), starting))
            worker.own.emplace(std::move(*kept));
    }
    if (worker.own) {
        auto session = worker.ports.session->signed_in();
        auto& pending = worker.own->pending_stop;
        if (pending && (pending->reason == "stop" ||
                        ((pending->reason == "shutdown" || pending->reason == "signed_out") && session))) {
            pending.reset();
            spdlog::info("server.start: a Start; the server is kept and its pending stop dropped code=kept");
            if (session && classify_state_file(worker, *worker.own) == FileClass::ours)
                renew_token(worker, *worker.own, *session);
        }
        spdlog::info("server.start: a server is already there code=running");
        return;
    }
    if (worker.other) {
        spdlog::info("server.start: a server is already there code=running");
        return;
    }
    // The setup file may have changed behind the launcher since it was read: a start decides on what is there now.
    worker.ports.setup->reload();
    if (!worker.chooses_local())
        return;
    worker.recheck_at.reset();
    worker.cs2_retry_at.reset();
    auto cs2 = worker.cs2_folder();
    if (!cs2) {
        start_failed(worker, server::ServerFailure::Cs2Missing);
        return;
    }
    switch (worker.ports.cs2->probe(*cs2)) {
    case Cs2Presence::updating:
        worker.cs2_retry_at = worker.ports.clock->now() + 60s;
        start_failed(worker, server::ServerFailure::Cs2Updating);
        return;
    case Cs2Presence::gone: {
        bool saved = worker.ports.setup->forget_cs2_root().has_value();
        spdlog::warn("server.start: the remembered CS2 folder is gone saved={}", saved);
        start_failed(worker, server::ServerFailure::Cs2Missing);
        return;
    }
    case Cs2Presence::present:
        break;
    }
    if (!worker.ports.session->signed_in()) {
        start_failed(worker, server::ServerFailure::SignedOut);
        return;
    }
    // A departure of this build: a Windows launcher asks here for the compatibility layer of the CS2 folder and,
    // without one, reports "no layer" (Unavailable) and starts nothing. On Linux the server runs without a layer,
    // so there is always one and that step is left out; a port to a system with a layer puts it back here.
    answer_starting(worker);
    if (!worker.ports.addons->whole_release()) {
        if (!prepare_addons(worker))
            return;
    } else if (!worker.feed_read_at || worker.ports.clock->now() - *worker.feed_read_at >= 3600s) {
        read_feed(worker);
    }
    if (worker.generation_changed()) {
        worker.shared->set_status(server::Stopped{});
        return;
    }
    auto step = read_state_at_start(worker);
    if (const auto* failure = std::get_if<server::ServerFailure>(&step)) {
        start_failed(worker, *failure);
        return;
    }
    if (std::holds_alternative<Done>(step))
        return;
    auto token = worker.ports.session->server_token();
    StartToken given;
    if (token) {
        given.session = token->session;
        given.token = std::move(*token);
    } else if (token.error() == server::ServerFailure::ApiUnreachable) {
        // The server runs without the service; only its plugin's calls need the token. A service that failed to
        // give one (out of reach, an answer this launcher cannot read, a page in its place) holds back no start:
        // the server starts without it and the token is asked for again when the hold-off has passed, as after
        // a renewal the service did not give.
        spdlog::warn("server.start: the service gave no token; the server starts without it code=api_unreachable");
        given.session = worker.ports.session->signed_in().value_or(0);
    } else {
        start_failed(worker, token.error());
        return;
    }
    if (worker.generation_changed()) {
        worker.shared->set_status(server::Stopped{});
        return;
    }
    spawn_server(worker, *cs2, given, true);
}

void desktop::local::let_server_go(Worker& worker, ServerRecord record)
{
    record.process.detach();
    spdlog::info("server.stop: another program owns the server now; it was let go code=not_owner");
    worker.own.reset();
    if (!worker.generation_changed() && worker.chooses_local()) {
        auto step = read_state_at_start(worker);
        if (std::holds_alternative<GoOn>(step))
            worker.shared->set_status(server::Stopped{});
        else if (const auto* failure = std::get_if<server::ServerFailure>(&step))
            worker.shared->set_status(server::Failed{{}, *failure});
        return;
    }
    worker.shared->set_status(server::Stopped{});
}

void desktop::local::run_tick(Worker& worker)
{
    worker.generation_snapshot = worker.shared->generation.load();
    if (!worker.chooses_local()) {
        worker.recheck_at.reset();
        worker.cs2_retry_at.reset();
        if (worker.own) {
            ServerRecord record = std::move(*worker.own);
            worker.own.reset();
            spdlog::info("server.stop: the setup no longer chooses a local server code=not_chosen");
            if (record.pending_stop) {
                auto pending = std::move(*record.pending_stop);
                record.pending_stop.reset();
                stop_by_state(worker, std::move(record), pending.reason, std::move(pending.after));
            } else {
                stop_by_state(worker, std::move(record), "not_chosen", AfterStop::stopped());
            }
        } else if (worker.other) {
            worker.other.reset();
            worker.shared->set_status(server::Stopped{});
        }
        return;
    }
    if (worker.own && worker.own->pending_stop) {
        ServerRecord record = std::move(*worker.own);
        worker.own.reset();
        auto pending = std::move(*record.pending_stop);
        record.pending_stop.reset();
        stop_by_state(worker, std::move(record), pending.reason, std::move(pending.after));
        return;
    }
    if (!worker.own && !worker.other) {
        if (!worker.looked_at) {
            auto step = read_state_at_start(worker);
            if (const auto* failure = std::get_if<server::ServerFailure>(&step))
                worker.shared->set_status(server::Failed{{}, *failure});
            if (worker.own || worker.other)
                return;
        }
        auto now = worker.ports.clock->now();
        if (worker.recheck_at && now >= *worker.recheck_at) {
            if (read_feed(worker)) {
                worker.recheck_at.reset();
                start(worker);
            } else {
                worker.recheck_at = now + 600s;
            }
            return;
        }
        if (worker.cs2_retry_at && now >= *worker.cs2_retry_at)
            start(worker);
        return;
    }
    if (worker.other) {
        auto step = read_state_at_start(worker);
        if (std::holds_alternative<GoOn>(step)) {
            worker.other.reset();
            worker.shared->set_status(server::Stopped{});
        } else if (const auto* failure = std::get_if<server::ServerFailure>(&step)) {
            worker.shared->set_status(server::Failed{{}, *failure});
        }
        return;
    }
    ServerRecord record = std::move(*worker.own);
    worker.own.reset();
    if (record.starting)
        tick_starting(worker, std::move(record));
    else
        tick_running(worker, std::move(record));
}
