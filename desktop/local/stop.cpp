// Every way the worker lets go of a server: asked to quit, ended through its processes, or kept when the state file
// cannot be read; and what is cleaned up and shown afterwards.
#include "desktop/local/worker.h"

#include "cs2-local-server/play/game_layer.h"
#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/process/wait_home_free.h"
#include "cs2-local-server/state_cleanup.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/rcon.h"

#include <spdlog/spdlog.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
namespace state = server_link::state;
using desktop::local::ServerRecord;
using desktop::local::Worker;

// Decides whether the record on disk still describes the server this launcher holds. Start time
// and version must match, both records must be launcher-owned, and the owner pid must be this very
// process's. A server that someone else has since taken over therefore fails here, even with an
// unchanged port and password.
bool passes_identity(const Worker& worker, const state::ServerState& found, const ServerRecord& record)
{
    const auto& own = record.state;
    return found.started_at == own.started_at && found.version == own.version && found.owner_pid == own.owner_pid &&
           found.owner == state::Owner::launcher && own.owner == state::Owner::launcher &&
           found.owner_pid == worker.shared->identity.pid;
}

// The state file now names another server (or a newer program's): its token and files stay.
bool names_another(const std::filesystem::path& file, const ServerRecord& record)
{
    // Weaker than passes_identity on purpose of use: only port and password count, so a changed
    // owner alone does not make it another server. Among the read errors only a newer program's
    // file counts as another; a missing or broken one returns false, and the caller then clears
    // the token.
    auto read = state::read_state_file(file);
    if (!read)
        return std::holds_alternative<state::Newer>(read.error());
    return read->port != record.state.port || read->rcon_password != record.state.rcon_password;
}

void publish_after(Worker& worker, desktop::local::AfterStop after)
{
    using Kind = desktop::local::AfterStop::Kind;
    switch (after.kind) {
    case Kind::stopped:
        worker.shared->set_status(server::Stopped{});
        return;
    case Kind::wait:
        // A stop that waits for an update leaves a recheck moment ten minutes ahead, measured on
        // the worker's clock.
        worker.recheck_at = worker.ports.clock->now() + 600s;
        worker.shared->set_status(server::WaitingForUpdate{});
        return;
    case Kind::failed:
        worker.shared->set_status(std::move(after.failed));
        return;
    }
}

// Real steady time for wait_state_home_free. Reading and sleeping must go by the same clock, or a
// wait measured by one would not advance with the other.
class WorkerClock final : public server_link::plugin::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// Gives the word for the log line only; nothing branches on it.
std::string_view result_word(local_server::process::HomeFree free)
{
    using local_server::process::HomeFree;
    switch (free) {
    case HomeFree::free:
        return "quit";
    case HomeFree::forced:
        return "ended";
    case HomeFree::not_waited:
        return "refused";
    }
    return "ended";
}

} // namespace

void desktop::local::stop_with_reason(Worker& worker, const std::string& reason)
{
    // Both planned moments are dropped before anything else, so they are gone on each path below,
    // including the one where another program's server is left alone.
    worker.recheck_at.reset();
    worker.cs2_retry_at.reset();
    if (worker.other) {
        // The status is not touched here, so what was shown for the other program's server stays.
        spdlog::info("server.stop: the server is another program's; it is not stopped code=not_ours why={}", reason);
        return;
    }
    if (!worker.own) {
        worker.shared->set_status(server::Stopped{});
        return;
    }
    // The record is moved out and own emptied first, because stop_by_state may put the record back
    // into worker.own when the state file cannot be read. Emptying own afterwards would lose that
    // kept server.
    ServerRecord record = std::move(*worker.own);
    worker.own.reset();
    stop_by_state(worker, std::move(record), reason, AfterStop::stopped());
}

// Sorts the state file against the held record. "ours" means a normal stop, "let_go" means the
// server is no longer this launcher's to stop, "other" means the file is about something else
// while the own process still has to end, and "unreadable" leaves the decision to stop_by_state. A
// missing file counts as ours.
desktop::local::FileClass desktop::local::classify_state_file(Worker& worker, const ServerRecord& record)
{
    const auto& file = worker.shared->locations.state_file;
    auto read = state::read_state_file(file);
    if (!read && std::holds_alternative<state::Broken>(read.error())) {
        auto written = state::replace_broken_state(file, record.state);
        if (written.kind == state::WriteKind::written)
            spdlog::warn("server.stop: a broken state file was written again from the launcher's code=state_file");
        else
            spdlog::warn("server.stop: a broken state file could not be written again code=state_file error={}",
                         written.error ? written.error->to_string() : std::string("the file is not broken"));
        // Read again whether or not the rewrite succeeded, since the file may have been replaced
        // in the meantime; the classes below must rest on what is there now.
        read = state::read_state_file(file);
    }
    if (!read) {
        return std::visit(
            [&](const auto& error) {
                using E = std::decay_t<decltype(error)>;
                if constexpr (std::is_same_v<E, state::NotFound>)
                    return FileClass::ours;
                else if constexpr (std::is_same_v<E, state::Newer>)
                    return record.adopted ? FileClass::let_go : FileClass::other;
                else
                    return FileClass::unreadable;
            },
            read.error());
    }
    if (passes_identity(worker, *read, record))
        return FileClass::ours;
    // Same port and password but another identity means the same server under a new owner. For
    // example, a record on port 27015 with the same password, but owner pid 900 where ours says
    // 800, gives let_go. An adopted server is let go on any mismatch; one started here with a
    // different port or password gives other.
    if (record.adopted || (read->port == record.state.port && read->rcon_password == record.state.rcon_password))
        return FileClass::let_go;
    return FileClass::other;
}

// Owns the record from here on, with three ways out: handed to let_server_go, put back into
// worker.own with a pending stop, or ended and cleaned up. Only the last reaches publish_after in
// this function.
void desktop::local::stop_by_state(Worker& worker, ServerRecord record, const std::string& reason, AfterStop after)
{
    const auto& file = worker.shared->locations.state_file;
    FileClass file_class = classify_state_file(worker, record);
    if (file_class == FileClass::let_go) {
        let_server_go(worker, std::move(record));
        return;
    }
    if (file_class == FileClass::other)
        spdlog::info("server.stop: the state file is about another server; this launcher's own is stopped through "
                     "its process, the file left code=state_file why={}",
                     reason);
    if (file_class == FileClass::unreadable) {
        if (record.adopted) {
            // The server stays, but its token must not outlive the session or the launcher, so it
            // is cleared even though the stop itself is put off.
            if ((reason == "shutdown" || reason == "signed_out") && record.tokens) {
                record.tokens->clear();
                record.tokens.reset();
            }
            spdlog::warn("server.stop: the state file cannot be read; the server is kept and the stop is tried again "
                         "code=state_file why={}",
                         reason);
            // Reason and after-state are stored with the record so that the later attempt can
            // finish the same stop. No status is set here; Shutdown reports false because
            // worker.own holds a value again.
            record.pending_stop = PendingStop{reason, std::move(after)};
            worker.own.emplace(std::move(record));
            return;
        }
        spdlog::warn("server.stop: the state file cannot be read; the server this launcher started is stopped "
                     "anyway, the file left code=state_file why={}",
                     reason);
    }

    // Must be known before the token is cleared: if the file names another server, the token and
    // files are left to it.
    bool keep_files = names_another(file, record);
    if (!keep_files && record.tokens) {
        record.tokens->clear();
        record.tokens.reset();
    }

    std::string_view result = "ended";
    if (record.adopted) {
        std::optional<server_link::rcon::Rcon> link;
        // With no link the wait below gets a null pointer. RCON is not tried when it is ruled out
        // for this record or when the server is known to refuse the password.
        if (!record.no_rcon && !worker.shared->is_refusing(record.state)) {
            auto opened = server_link::rcon::connect(record.state.host, record.state.port,
                                                     record.state.rcon_password, local_rcon_budget);
            if (opened)
                link.emplace(std::move(*opened));
        }
        WorkerClock clock;
        auto free = local_server::process::wait_state_home_free(record.state, state::Owner::launcher,
                                                                link ? &*link : nullptr, *worker.ports.processes,
                                                                clock);
        result = result_word(free);
        // An adopted server was dealt with by the wait above, so its handle is detached instead of
        // terminated.
        record.process.detach();
    } else if (record.no_rcon || worker.shared->is_refusing(record.state)) {
        record.process.terminate(keep_files);
    } else {
        record.process.request_quit();
        auto asked = worker.ports.clock->now();
        // Up to 8 seconds for an orderly quit, looked at every 250 ms, so about 32 rounds. Console
        // output is collected in each round while the server goes down.
        while (!record.process.has_exited() && worker.ports.clock->now() - asked < 8s) {
            record.process.pull_console();
            std::this_thread::sleep_for(250ms);
        }
        bool quit = record.process.has_exited();
        // The file may have changed hands during those seconds, so it is asked again. The answer
        // can only turn from false to true; files once marked to be kept stay kept.
        if (!keep_files)
            keep_files = names_another(file, record);
        record.process.terminate(keep_files);
        result = quit ? "quit" : "ended";
    }

    // Cleanup goes by a fresh read, not by the class found at the beginning. A readable file that
    // fails the identity check belongs to someone else, and nothing is removed.
    auto after_read = state::read_state_file(file);
    if (!after_read && std::holds_alternative<state::NotFound>(after_read.error())) {
        local_server::clear_own_state(file, record.state, *worker.ports.processes);
    } else if (after_read && passes_identity(worker, *after_read, record)) {
        // The file is unreadable and not known to be another server's: it stays in place, and only
        // the RCON configuration derived from the held record is removed. A failure to remove it
        // is ignored.
        local_server::clear_own_state(file, record.state, *worker.ports.processes);
    } else if (!after_read && (file_class == FileClass::other || file_class == FileClass::unreadable) &&
               !keep_files) {
        std::error_code ignored;
        std::optional<std::filesystem::path> layer;
        if (record.state.layout == state::Layout::home)
            layer = local_server::play::game_dir(record.state.home);
        std::filesystem::remove(state::rcon_config_path(record.state, layer), ignored);
    }
    spdlog::info("server.stop: the server was stopped code=ok result={} why={}", result, reason);
    // Published last, so the new status appears only after the process and its files have been
    // dealt with.
    publish_after(worker, std::move(after));
}

// Stops a server found in the state file whose owner is gone. Returns false only when the wait was
// not carried out; the caller then uses the server as a foreign one.
bool desktop::local::stop_ownerless(Worker& worker, const state::ServerState& found)
{
    std::optional<server_link::rcon::Rcon> link;
    // Either memory of a refusal, the worker's or the shared one, is enough to skip the connection
    // and go through the processes alone.
    bool remembered = worker.refused && worker.refused->identity == RefusalIdentity::of(found);
    if (!worker.shared->is_refusing(found) && !remembered) {
        auto opened = server_link::rcon::connect(found.host, found.port, found.rcon_password, local_rcon_budget);
        if (opened)
            link.emplace(std::move(*opened));
        else if (std::holds_alternative<server_link::RefusedPassword>(opened.error()))
            worker.shared->remember_refusing(found);
    }
    WorkerClock clock;
    std::size_t ended = 0;
    auto free = local_server::process::wait_state_home_free(found, state::Owner::launcher, link ? &*link : nullptr,
                                                            *worker.ports.processes, clock, &ended);
    if (free == local_server::process::HomeFree::not_waited)
        return false;
    auto now = state::load_state(worker.shared->locations.state_file);
    // The wait takes time, and another program may have written a new record meanwhile. Only a
    // file that still has the identity of the stopped server is cleared.
    if (now && state::StateIdentity::of(*now) == state::StateIdentity::of(found))
        local_server::clear_own_state(worker.shared->locations.state_file, found, *worker.ports.processes);
    spdlog::info("server.stop: a server whose owner is gone was stopped code=owner_gone result={}",
                 free == local_server::process::HomeFree::free ? std::string("Quit")
                                                               : "Ended (" + std::to_string(ended) + ")");
    return true;
}

// Works without a Worker, from a data folder and the pid of a launcher that has gone. Returns true
// if at least one channel's server was stopped; a channel that does not fit is skipped and the
// next one tried.
bool desktop::local::end_server_left_by(const std::filesystem::path& data_folder, std::uint32_t launcher,
                                        std::optional<base::Timestamp> launcher_started_at,
                                        local_server::process::Processes& processes)
{
    bool ended_one = false;
    // Each channel's file: the launcher that has gone used one of them, and its process id and start time tell
    // which record is its own.
    for (std::uint8_t channel = 0; channel < 4; ++channel) {
        const auto file = server_link::paths::state_file_for_channel(data_folder, channel);
        auto found = state::load_state(file);
        if (!found || found->owner != state::Owner::launcher || found->owner_pid != launcher ||
            found->layout != state::Layout::home)
            continue;
        // Pids are reused, so the start times must agree too, within 2 seconds: 100 and 102 pass,
        // 100 and 103 do not. If either time is unknown, this check is skipped and the pid
        // decides.
        if (launcher_started_at && found->owner_started_at &&
            std::chrono::abs(found->owner_started_at->seconds() - launcher_started_at->seconds()) > 2s)
            continue;
        // A launcher that still runs keeps its server.
        if (processes.owner_alive(found->owner_pid, found->owner, found->owner_started_at))
            continue;
        std::optional<server_link::rcon::Rcon> link;
        if (auto opened = server_link::rcon::connect(found->host, found->port, found->rcon_password, local_rcon_budget))
            link.emplace(std::move(*opened));
        WorkerClock clock;
        std::size_t ended = 0;
        auto free = local_server::process::wait_state_home_free(*found, state::Owner::launcher,
                                                                link ? &*link : nullptr, processes, clock, &ended);
        if (free == local_server::process::HomeFree::not_waited)
            continue;
        auto now = state::load_state(file);
        if (now && state::StateIdentity::of(*now) == state::StateIdentity::of(*found))
            local_server::clear_own_state(file, *found, processes);
        spdlog::info("server.stop: the launcher ended without its orderly end and does not come back; its server "
                     "was stopped code=owner_gone pid={} result={}",
                     launcher,
                     free == local_server::process::HomeFree::free ? std::string("Quit")
                                                                   : "Ended (" + std::to_string(ended) + ")");
        ended_one = true;
    }
    return ended_one;
}
