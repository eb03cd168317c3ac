// What a start finds in the state file before it spawns: this launcher's own server taken back, the editor's taken
// over, another program's used, an abandoned one ended, a leftover file removed, or a refusal.
#include "desktop/local/worker.h"

#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/process/wait_home_free.h"
#include "cs2-local-server/state_cleanup.h"

#include <spdlog/spdlog.h>

#include <thread>

namespace {

namespace state = server_link::state;
using desktop::local::GoOn;
using desktop::local::StartStep;
using desktop::local::Worker;

std::string_view layout_word(state::Layout layout)
{
    return layout == state::Layout::home ? "home" : "install";
}
std::string_view owner_word(state::Owner owner)
{
    return owner == state::Owner::launcher ? "launcher" : "editor";
}

class SleepClock final : public server_link::plugin::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// Clears the record and lets the start go on, but only if the file still holds the server that was
// examined or can no longer be loaded. Otherwise another program has written its own record in
// between, and clearing would destroy it.
StartStep clear_leftover_state(Worker& worker, const state::ServerState& found, std::string_view why)
{
    worker.refused.reset();
    const auto& file = worker.shared->locations.state_file;
    auto now = state::load_state(file);
    if (!now || state::StateIdentity::of(*now) == state::StateIdentity::of(found)) {
        local_server::clear_own_state(file, found, *worker.ports.processes);
        spdlog::info("server.start: the state file was cleared code=leftover why={}", why);
        return GoOn{};
    }
    worker.own.reset();
    // The new record is treated as another program's starting server. Done ends this start; the
    // new record has not been examined yet.
    worker.other = desktop::local::OtherServer{true};
    worker.shared->set_status(server::Starting{});
    return desktop::local::Done{};
}

// Decides without RCON, from two facts: whether processes run from the server's home, and whether
// the recorded owner is alive. Reached both after a fresh refusal and when an earlier one is
// remembered.
StartStep handle_refused_password(Worker& worker, const state::ServerState& found)
{
    auto& processes = *worker.ports.processes;
    bool owner_runs = processes.owner_alive(found.owner_pid, found.owner, found.owner_started_at);
    bool install = found.layout == state::Layout::install;
    bool busy = !local_server::process::pids_in_home(processes, found.home, install).empty();
    // Only a home layout is ended this way. Processes found for an install layout are left
    // running, and the case ends in the failure below.
    if (busy && !owner_runs && !install) {
        SleepClock clock;
        auto free = local_server::process::wait_state_home_free(found, state::Owner::launcher, nullptr, processes,
                                                                clock);
        // When the wait was not carried out, control falls through with busy still true, so the
        // start ends in PasswordOverridden rather than spawning beside the running server.
        if (free != local_server::process::HomeFree::not_waited)
            return clear_leftover_state(
                worker, found, "an abandoned server that refuses its password was ended through its processes");
    }
    auto identity = desktop::local::RefusalIdentity::of(found);
    if (busy) {
        // Compared before worker.refused is overwritten just below, so repeated starts against the
        // same server warn once.
        if (!worker.refused || !(worker.refused->identity == identity))
            spdlog::warn("server.start: RCON refused the state file's password; it is not asked again "
                         "code=password_overridden");
        worker.refused = desktop::local::RefusedServer{identity, found.phase, false, false};
        worker.own.reset();
        worker.other = desktop::local::OtherServer{false};
        worker.shared->set_status(server::Failed{{}, server::ServerFailure::PasswordOverridden});
        return desktop::local::Done{};
    }
    // The owner lives but nothing runs from the home yet: its server is still coming up, so
    // whatever refused the password on that port need not be it. The record is kept and shown as
    // starting.
    if (owner_runs && found.phase == state::Phase::starting) {
        worker.refused = desktop::local::RefusedServer{identity, found.phase, false, false};
        desktop::local::use_foreign_server(worker, found, desktop::local::NoConnection{}, true);
        return desktop::local::Done{};
    }
    return clear_leftover_state(worker, found, "a leftover state file was removed (another server answers its port)");
}

// Makes the launcher the owner in the state file first and adopts the server only if that
// succeeded. The expected identity is passed along so that a record changed since it was read is
// not overwritten.
void take_over_editor_server(Worker& worker, const state::ServerState& found, const desktop::local::JoinResult& join)
{
    auto outcome = state::take_over_state(worker.shared->locations.state_file, state::StateIdentity::of(found),
                                          state::Owner::launcher, worker.shared->identity.pid,
                                          worker.shared->identity.started_at);
    if (outcome.kind == state::UpdateKind::updated) {
        spdlog::info("server.start: the editor's server was taken over code=taken_over port={}", found.port);
        // The copy in memory gets the same owner, pid and start time as the file. Without this,
        // passes_identity would later fail at the stop, and the server would be let go instead of
        // stopped.
        auto taken = found;
        taken.owner = state::Owner::launcher;
        taken.owner_pid = worker.shared->identity.pid;
        taken.owner_started_at = worker.shared->identity.started_at;
        std::optional<server_link::plugin::PluginInfo> info;
        // No answer yet leaves info empty, and adopt_server then treats the server as still
        // starting.
        if (const auto* answer = std::get_if<server_link::plugin::PluginInfo>(&join))
            info = *answer;
        desktop::local::adopt_server(worker, std::move(taken), std::move(info));
        return;
    }
    // The word for each outcome not named below.
    std::string_view reason = "io";
    if (outcome.kind == state::UpdateKind::gone)
        reason = "not_found";
    else if (outcome.kind == state::UpdateKind::not_ours)
        reason = "changed";
    else if (outcome.kind == state::UpdateKind::refused)
        reason = "install";
    spdlog::info("server.start: the editor's server was not taken over reason={}", reason);
    // The server runs on under the editor, so a failed take-over still leaves it usable.
    desktop::local::use_foreign_server(worker, found, join, false);
}

} // namespace

// Shows a server this launcher does not own and never stops it. The status comes from the join
// result, while the starting flag only sets how often the worker looks: every second when true,
// every 5 seconds otherwise.
void desktop::local::use_foreign_server(Worker& worker, const state::ServerState& found, const JoinResult& join,
                                        bool starting)
{
    server::ServerStatus status = server::Starting{};
    if (const auto* info = std::get_if<server_link::plugin::PluginInfo>(&join)) {
        if (info->ready)
            status = server::Ready{found.port};
        else
            status = server::WaitingForUpdate{};
    } else if (const auto* error = std::get_if<server_link::plugin::PluginError>(&join)) {
        // Only an error that makes the plugin unusable becomes a failure; another plugin error,
        // like no connection at all, leaves the status at Starting.
        if (auto failure = unusable_plugin(*error))
            status = server::Failed{{}, *failure};
    }
    // Must be read before worker.other is replaced below; it keeps repeated looks at the same
    // situation from logging again.
    if (!worker.other)
        spdlog::info("server.start: a server another program started is used code=used layout={} owner={}",
                     layout_word(found.layout), owner_word(found.owner));
    // own and other exclude each other: taking up a foreign server drops a held record.
    worker.own.reset();
    worker.other = OtherServer{starting};
    worker.shared->set_status(std::move(status));
}

// Returns GoOn when nothing stands in the way of spawning, Done when the outcome has already been
// put into the worker and its status, or a ServerFailure when nothing may be started.
desktop::local::StartStep desktop::local::read_state_at_start(Worker& worker)
{
    // Set before the read, so it holds on each way out, refusals included.
    worker.looked_at = true;
    const auto& where = worker.shared->locations;
    auto& processes = *worker.ports.processes;
    auto read = state::read_state_file(where.state_file);
    auto failed = [](server::ServerFailure failure) -> StartStep { return failure; };
    if (!read) {
        const auto& error = read.error();
        if (std::holds_alternative<state::NotFound>(error)) {
            worker.refused.reset();
            return GoOn{};
        }
        if (std::holds_alternative<state::Broken>(error)) {
            // A broken file names no server that could be asked, so the home folder is given
            // instead; if removal is not possible, the start is refused.
            if (local_server::remove_broken_state(where.state_file, where.home, processes)) {
                spdlog::info("server.start: a broken state file was removed code=leftover");
                worker.refused.reset();
                return GoOn{};
            }
            spdlog::warn("server.start: the state file cannot be read, and processes run from the server's home; "
                         "nothing is started until it is gone code=exited state_file={}",
                         where.state_file.string());
            return failed(server::ServerFailure::Exited);
        }
        if (const auto* newer = std::get_if<state::Newer>(&error)) {
            spdlog::warn("server.start: the state file is a newer program's; nothing is started code=newer_program "
                         "version={} state_file={}",
                         newer->version, where.state_file.string());
            return failed(server::ServerFailure::NewerProgram);
        }
        const auto& io = std::get<state::Io>(error);
        spdlog::warn("server.start: the state file cannot be read now kind={}", io.kind.message());
        // A full disk and an exhausted quota both give DiskFull; each other I/O error gives
        // WriteDenied.
        bool full = io.kind == std::errc::no_space_on_device || io.kind.value() == EDQUOT;
        return failed(full ? server::ServerFailure::DiskFull : server::ServerFailure::WriteDenied);
    }
    const state::ServerState& found = *read;
    auto identity = RefusalIdentity::of(found);
    bool ask = true;
    if (worker.refused) {
        // A refused server earns one more question when its phase moves on. Example: refused while
        // starting, now found running with the same identity: phase_changed is set, then used up
        // below, and ask stays true. The next look finds the same phase and sets ask to false.
        if (worker.refused->identity.started_at == found.started_at && worker.refused->phase != found.phase) {
            worker.refused->phase = found.phase;
            worker.refused->phase_changed = true;
        }
        if (worker.refused->identity == identity) {
            if (worker.refused->phase_changed)
                worker.refused->phase_changed = false;
            else
                ask = false;
        } else {
            worker.refused.reset();
        }
    }
    // The shared memory of refusals has the last word, even after a phase change.
    if (ask && worker.shared->is_refusing(found))
        ask = false;
    if (!ask)
        return handle_refused_password(worker, found);

    JoinResult join = check_join(*worker.shared, found);
    // Asking the server takes time. If the generation moved meanwhile, this start is out of date
    // and leaves without acting on the answer.
    if (worker.generation_changed())
        return Done{};
    if (std::holds_alternative<JoinRefused>(join))
        return handle_refused_password(worker, found);
    // Having no connection says nothing about the password, so a remembered refusal survives it;
    // the other results reaching this line drop it.
    if (!std::holds_alternative<NoConnection>(join))
        worker.refused.reset();
    std::optional<server_link::plugin::PluginInfo> info;
    if (const auto* answer = std::get_if<server_link::plugin::PluginInfo>(&join))
        info = *answer;

    // The pid alone could belong to an earlier process, so the owner's start time must match too,
    // as well as home and layout.
    bool mine = found.owner == state::Owner::launcher && found.owner_pid == worker.shared->identity.pid &&
                found.owner_started_at == worker.shared->identity.started_at && found.home == where.home &&
                found.layout == state::Layout::home;
    if (mine) {
        // Both signs are needed to call the own record a leftover: no answer from the plugin and
        // no process in the home. With a process but no answer, the server is adopted as starting.
        if (!info && local_server::process::pids_in_home(processes, where.home, false).empty()) {
            local_server::clear_own_state(where.state_file, found, processes);
            spdlog::info("server.start: a leftover state file was removed code=leftover");
            return GoOn{};
        }
        spdlog::info("server.start: the launcher's own server is taken back code=own");
        adopt_server(worker, found, std::move(info));
        return Done{};
    }

    using local_server::StartClass;
    switch (local_server::classify_state(found, info.has_value(), processes, state::Owner::launcher)) {
    case StartClass::Absent:
        return GoOn{};
    case StartClass::InUse:
        // Taking over needs a signed-in session and a home layout; an editor's server that misses
        // either is only used.
        if (found.owner == state::Owner::editor && found.layout == state::Layout::home &&
            worker.ports.session->signed_in())
            take_over_editor_server(worker, found, join);
        else
            use_foreign_server(worker, found, join, false);
        return Done{};
    case StartClass::OwnerStarting:
        use_foreign_server(worker, found, join, true);
        return Done{};
    case StartClass::Orphaned:
    case StartClass::OrphanBusy:
        // A successful stop frees the home and the start may spawn. If the stop was not carried
        // out, the server still stands and is used as it is.
        if (stop_ownerless(worker, found))
            return GoOn{};
        use_foreign_server(worker, found, join, false);
        return Done{};
    case StartClass::Leftover:
        local_server::clear_own_state(where.state_file, found, processes);
        spdlog::info("server.start: a leftover state file was removed code=leftover");
        return GoOn{};
    case StartClass::OwnerBusy:
    case StartClass::ForeignBusy:
        use_foreign_server(worker, found, join, false);
        return Done{};
    }
    return GoOn{};
}
