/*
 * Runs the worker's loop, turning queued commands and timed ticks into starts, stops, addon work
 * and status changes on one Worker. run_worker takes commands from the channel, drops those from
 * an older generation and hands the rest to carry_out; when none arrives in time it runs a tick.
 * Both paths take a generation snapshot first. The central state is the pair worker.own and
 * worker.other, which also sets the tick pace. adopt_server fills own from a server that is
 * already running. A closed channel ends the loop with a last shutdown stop.
 */
#include "desktop/local/worker.h"

#include "core/error/server_error.h"

#include "cs2-local-server/play/game_layer.h"
#include "cs2-local-server/process/watched_server.h"

#include <spdlog/spdlog.h>

namespace {

using namespace std::chrono_literals;
namespace state = server_link::state;
using desktop::local::CommandKind;
using desktop::local::Worker;

} // namespace

void desktop::local::carry_out(Worker& worker, Command& command)
{
    worker.generation_snapshot = worker.shared->generation.load();
    switch (command.kind) {
    case CommandKind::Prepare: {
        // On this platform the server runs without a compatibility layer, so there is always one.
        if (!prepare_addons(worker))
            return;
        auto setup = worker.ports.setup->current();
        bool local = setup.server && std::holds_alternative<ports::LocalServer>(*setup.server);
        if (local && setup.autostart && worker.ports.session->signed_in())
            start(worker);
        return;
    }
    case CommandKind::Start:
    case CommandKind::Begin: {
        auto before = worker.shared->status();
        worker.answered_early = false;
        // A Begin's signal is parked in the worker so that it can be answered while the start is
        // still under way. A Start keeps its signal and is answered only once start has returned.
        if (command.kind == CommandKind::Begin && command.signal)
            worker.pending_answer = std::move(command.signal);
        worker.port_takes = 0;
        start(worker);
        // Still parked means nobody answered during the start, so the caller is answered now.
        if (worker.pending_answer) {
            worker.pending_answer->send({});
            worker.pending_answer.reset();
        }
        // The start answered early but ended with no server and the status still at Starting; the
        // earlier status is put back so that Starting does not stay on show.
        if (worker.answered_early && !worker.own && !worker.other &&
            std::holds_alternative<server::Starting>(worker.shared->status()))
            worker.shared->set_status(before);
        if (command.kind == CommandKind::Start && command.signal)
            command.signal->send({});
        return;
    }
    case CommandKind::Stop: {
        auto before = worker.shared->status();
        if (worker.own)
            worker.shared->set_status(server::Stopping{});
        // Answered before the stop, which can take seconds while the server quits.
        if (command.signal)
            command.signal->send({});
        command.signal.reset();
        stop_with_reason(worker, "stop");
        // A stop can return without publishing, for instance when an unreadable state file makes
        // it keep the server. The status before the command is then restored.
        if (std::holds_alternative<server::Stopping>(worker.shared->status()))
            worker.shared->set_status(before);
        return;
    }
    case CommandKind::Repair:
        stop_with_reason(worker, "repair");
        repair_addons(worker);
        return;
    case CommandKind::Check:
        if (!worker.own && !worker.other)
            check_addons(worker);
        return;
    case CommandKind::Shutdown:
        stop_with_reason(worker, "shutdown");
        // The answer is true only if no server is held any more; a kept adopted server gives
        // false.
        if (command.shutdown)
            command.shutdown->send(!worker.own.has_value());
        return;
    case CommandKind::Tick:
        run_tick(worker);
        return;
    }
}

// One second while a server is starting, otherwise five. own is looked at before other.
std::chrono::seconds desktop::local::Worker::interval() const
{
    if (own)
        return own->starting ? 1s : 5s;
    if (other)
        return other->starting ? 1s : 5s;
    return 5s;
}

bool desktop::local::Worker::chooses_local()
{
    auto setup = ports.setup->current();
    return setup.server && std::holds_alternative<ports::LocalServer>(*setup.server);
}

std::optional<std::filesystem::path> desktop::local::Worker::cs2_folder()
{
    return ports.setup->current().cs2_root;
}

void desktop::local::run_worker(Worker& worker, CommandChannel& channel)
{
    // The first tick is due at once unless a command is already waiting.
    auto next_tick = worker.ports.clock->now();
    for (;;) {
        std::optional<Command> command;
        // The channel waits on the real clock; the tick moment comes from the worker's clock.
        auto wait = next_tick - worker.ports.clock->now();
        // A tick moment already past gives a negative wait, which is raised to zero so that the
        // deadline is now.
        auto got = channel.receive(std::chrono::steady_clock::now() +
                                       std::max<std::chrono::steady_clock::duration>(wait, {}),
                                   command);
        if (got == CommandChannel::Got::closed)
            break;
        if (got == CommandChannel::Got::timeout) {
            worker.generation_snapshot = worker.shared->generation.load();
            run_tick(worker);
            next_tick = worker.ports.clock->now() + worker.interval();
            continue;
        }
        // A command of generation 3 is dropped once the shared generation is 4. Shutdown is
        // exempt, since it must still run and answer its caller.
        if (command->generation < worker.shared->generation.load() && command->kind != CommandKind::Shutdown) {
            spdlog::info("server.stop: a command given before the shutdown was dropped code=dropped");
        } else {
            carry_out(worker, *command);
        }
        command.reset();
        // A command can bring the next tick nearer but not push it back. With a tick due in 4
        // seconds, a server that is now starting makes it 1 second, while a 5-second interval
        // leaves it at 4. A steady flow of commands therefore cannot postpone ticks for ever.
        next_tick = std::min(next_tick, worker.ports.clock->now() + worker.interval());
    }
    worker.generation_snapshot = worker.shared->generation.load();
    stop_with_reason(worker, "shutdown");
}

// Takes charge of a server that runs already and was not spawned here. Without info the server
// counts as starting; with info that is not ready it is stopped again to wait for an update.
void desktop::local::adopt_server(Worker& worker, state::ServerState found,
                                  std::optional<server_link::plugin::PluginInfo> info)
{
    // The home's game layer may lie elsewhere (its "game-at" file): the RCON configuration with the password is there.
    std::optional<std::filesystem::path> layer;
    if (found.layout == state::Layout::home)
        layer = local_server::play::game_dir(found.home);
    std::vector<std::filesystem::path> removal{state::token_file_path(found), state::rcon_config_path(found, layer)};
    auto child = local_server::process::watch_server(found, *worker.ports.processes);
    auto process = local_server::process::adopt_server(std::move(child), found, std::move(removal));
    // The plugin has answered, so the starting phase is over. File and held copy are both brought
    // forward, or the record in memory would still say starting.
    if (info && found.phase == state::Phase::starting) {
        state::check_state_file(worker.shared->locations.state_file, state::StateIdentity::of(found), info->version);
        found.phase = state::Phase::running;
        found.plugin = info->version;
    }
    ServerRecord record{.starting = !info.has_value(),
                        .since = worker.ports.clock->now(),
                        .unanswered_since = std::nullopt,
                        .process = std::move(process),
                        .state = std::move(found),
                        .tokens = std::nullopt,
                        .token_session = 0,
                        .token_hold_off = std::nullopt,
                        .pending_stop = std::nullopt,
                        .rcon_hold_off = std::nullopt,
                        .adopted = true,
                        .no_rcon = false,
                        .warned = false,
                        .cs2_root = worker.cs2_folder()};
    if (auto session = worker.ports.session->signed_in())
        write_session_token(worker, record, *session);
    // The record goes straight to stop_by_state without entering worker.own; that stop also clears
    // the token just written, unless the file names another server.
    if (info && !info->ready) {
        stop_by_state(worker, std::move(record), "waiting_for_update", AfterStop::wait());
        return;
    }
    // Read before the record is moved into the worker.
    auto port = record.state.port;
    worker.other.reset();
    worker.own.reset();
    worker.own.emplace(std::move(record));
    if (info)
        worker.shared->set_status(server::Ready{port});
    else
        worker.shared->set_status(server::Starting{});
}

std::vector<std::string> desktop::local::tail(ServerRecord& record)
{
    // Pulled first, so the 20 lines include the newest output.
    record.process.pull_console();
    return record.process.console_tail(20);
}

std::optional<server::ServerFailure> desktop::local::unusable_plugin(const server_link::plugin::PluginError& error)
{
    using namespace server_link::plugin;
    if (std::holds_alternative<PluginMissing>(error))
        return server::ServerFailure::PluginMissing;
    if (std::holds_alternative<PluginTooOld>(error))
        return server::ServerFailure::PluginTooOld;
    if (std::holds_alternative<LauncherTooOld>(error))
        return server::ServerFailure::LauncherTooOld;
    // No value means the error does not rule the plugin out, and the caller does not report a
    // failure for it.
    return std::nullopt;
}

std::string_view desktop::local::code_of(server::ServerFailure failure)
{
    return web::error::server_error_code(failure);
}
