// The add-ons around the worker's starts: preparing them (with the pages' progress), reading the feed for a newer
// release, the Check command and the Repair command's reset of the server home.
#include "desktop/local/worker.h"

#include "cs2-local-server/play/repair.h"
#include "cs2-local-server/process/processes.h"

#include "cs2-server-link/fs.h"

#include <spdlog/spdlog.h>

namespace {

using namespace std::chrono_literals;
namespace feed = local_server::feed;
namespace state = server_link::state;
using desktop::local::Worker;

server::ServerFailure failure_of(feed::AddonsError error)
{
    switch (error) {
    case feed::AddonsError::offline:
        return server::ServerFailure::Offline;
    case feed::AddonsError::no_release:
        return server::ServerFailure::NoRelease;
    case feed::AddonsError::signature:
        return server::ServerFailure::Signature;
    case feed::AddonsError::disk_full:
        return server::ServerFailure::DiskFull;
    case feed::AddonsError::write_denied:
        return server::ServerFailure::WriteDenied;
    case feed::AddonsError::file_missing:
        return server::ServerFailure::FileMissing;
    case feed::AddonsError::too_slow:
        return server::ServerFailure::DownloadSlow;
    }
    return server::ServerFailure::Offline;
}

feed::AddonsOutcome run_addons(Worker& worker, bool show_progress)
{
    worker.feed_read_at = worker.ports.clock->now();
    auto shared = worker.shared;
    return worker.ports.addons->install(worker.shared->generation.load(), [shared, show_progress](std::uint8_t phase) {
        if (show_progress)
            shared->set_status(server::Preparing{static_cast<server::PrepareStep>(std::min<std::uint8_t>(phase, 2))});
    });
}

} // namespace

bool desktop::local::prepare_addons(Worker& worker)
{
    bool quiet = worker.own || worker.other;
    auto noted = worker.shared->status();
    if (!quiet)
        worker.shared->set_status(server::Preparing{server::PrepareStep::Download});
    auto outcome = run_addons(worker, !quiet);
    if (const auto* failed = std::get_if<feed::Failed>(&outcome)) {
        if (worker.generation_changed()) {
            worker.shared->set_status(quiet ? noted : server::ServerStatus(server::Stopped{}));
            return false;
        }
        spdlog::warn("setup.addons: the addons were not installed code={}", feed::code(*failed));
        if (quiet)
            worker.shared->set_status(noted);
        else
            worker.shared->set_status(server::PrepareFailed{failure_of(failed->error)});
        return false;
    }
    bool saved = worker.ports.setup->mark_done().has_value();
    spdlog::info("setup.addons: the addons are installed code={} saved={}",
                 std::holds_alternative<feed::Installed>(outcome) ? "ok" : "up_to_date", saved);
    worker.shared->set_status(quiet ? noted : server::ServerStatus(server::Stopped{}));
    return !worker.generation_changed();
}

bool desktop::local::read_feed(Worker& worker)
{
    auto noted = worker.shared->status();
    bool quiet = worker.own || worker.other;
    auto outcome = run_addons(worker, !quiet);
    spdlog::info("server.feed: the feed was read code={}", feed::code(outcome));
    worker.shared->set_status(noted);
    return std::holds_alternative<feed::Installed>(outcome);
}

void desktop::local::check_addons(Worker& worker)
{
    if (worker.own || worker.other)
        return;
    bool installed = read_feed(worker);
    if (installed) {
        worker.recheck_at.reset();
        start(worker);
        return;
    }
    if (!worker.recheck_at) {
        start(worker);
        return;
    }
    worker.recheck_at = worker.ports.clock->now() + 600s;
    worker.shared->set_status(server::WaitingForUpdate{});
}

void desktop::local::repair_addons(Worker& worker)
{
    const auto& where = worker.shared->locations;
    auto read = state::read_state_file(where.state_file);
    bool unusable = !read && !std::holds_alternative<state::NotFound>(read.error());
    bool foreign = read && (read->owner != state::Owner::launcher || read->owner_pid != worker.shared->identity.pid);
    if (unusable || foreign || worker.own || worker.other) {
        spdlog::info("setup.addons: another program's server is there; nothing is repaired code=not_ours");
        return;
    }
    if (!local_server::process::pids_in_home(*worker.ports.processes, where.home, false).empty()) {
        spdlog::warn("setup.addons: a server runs from the home; it is not repaired code=write_denied");
        worker.shared->set_status(server::Failed{{}, server::ServerFailure::WriteDenied});
        return;
    }
    auto reset = local_server::play::reset_home(where.home);
    if (!reset) {
        auto failure = server_link::fs::is_storage_full(reset.error()) ? server::ServerFailure::DiskFull
                                                                        : server::ServerFailure::WriteDenied;
        spdlog::warn("setup.addons: the repair failed code={}", code_of(failure));
        worker.shared->set_status(server::PrepareFailed{failure});
        return;
    }
    spdlog::info("setup.addons: the installed addons were removed code=removed");
    worker.feed_read_at.reset();
    if (!prepare_addons(worker))
        return;
    auto setup = worker.ports.setup->current();
    if (worker.chooses_local() && setup.autostart && worker.ports.session->signed_in())
        start(worker);
}
