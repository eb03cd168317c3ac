/*
 * Takes a demo from its address to a checked file under its final name, then lets the library take
 * that file. download_demo works in order: forgotten check, address, lookup and fetch in a retry
 * loop, check, rename. In the loop `attempt` holds the failure of one try and `outcome` a final
 * one; leaving it with `outcome` empty means the partial file is complete. A download given up
 * after stops returns from inside the loop to keep its files, while a final outcome runs on to the
 * removal at the end.
 */
#include "core/matches/download/job.h"

#include "core/matches/download/check.h"
#include "core/matches/download/demo_address.h"
#include "core/matches/download/fetch.h"
#include "core/matches/download/waits.h"
#include "core/matches/jobs.h"

#include "base/sync_folder.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using matches::download::DownloadError;
using Clock = std::chrono::steady_clock;

// Stopped is the one failure the loop below tries again after a pause.
bool is_stopped(const DownloadError& error)
{
    return std::holds_alternative<matches::download::Stopped>(error);
}

// The fetch phase's outcome: none when the demo is complete in the partial file, or the failure.
using PhaseOutcome = std::optional<DownloadError>;

} // namespace

boost::asio::awaitable<base::Result<fs::path, DownloadError>> matches::download::download_demo(base::Runtime& runtime,
                                                                                               DownloadJob job)
{
    // References into `job` stay good across the co_awaits because the coroutine holds `job` by
    // value.
    Downloader& downloader = *job.downloader;
    const Limits& limits = downloader.limits();
    const std::string& id = job.item.source_id;
    // Taken before the library is asked, so the time spent there counts against resolving_timeout.
    auto started = Clock::now();

    // A match the player forgot stays forgotten: nothing is asked or fetched, and its source is not marked gone.
    auto forgotten_job = [id](Library& library) { return is_forgotten(library, replay::Source::valve, id); };
    // No answer from the library job counts as not forgotten, and the download goes on.
    auto forgotten = co_await run_library_job(runtime, job.library, std::move(forgotten_job));
    if (forgotten && *forgotten)
        co_return base::unexpected(DownloadError(Gone{}));

    // Moved in from named variables throughout: GCC 12 may destroy a temporary of a co_await expression twice.
    AddressAsk ask{job.item.match, id, started + limits.resolving_timeout, job.cancel};
    auto address = co_await ask_demo_address(runtime, job.downloader, job.api, job.context, std::move(ask));
    if (!address) {
        if (std::holds_alternative<Gone>(address.error())) {
            // The library notes it, so that its pages stop offering the download.
            co_await mark_source_gone(runtime, job.library, replay::Source::valve, id);
        }
        // Returns without touching the disk: a partial file from an earlier download stays.
        co_return base::unexpected(address.error());
    }
    if (!downloader.folder())
        co_return base::unexpected(DownloadError(Io{"the launcher keeps no data folder"}));
    const fs::path folder = *downloader.folder();
    // The id becomes part of file names, so it must pass before a path is built from it; with
    // digits alone, no separator or ".." gets in.
    if (!files::is_file_id(id))
        co_return base::unexpected(DownloadError(Unavailable{std::string(address_refused)}));
    auto demo = address::check_demo_url(*address);
    if (!demo) {
        spdlog::warn("matches.download: the API gave a demo address that is not Valve's replay host's; nothing is "
                     "fetched id={}",
                     id);
        co_return base::unexpected(DownloadError(Unavailable{std::string(address_refused)}));
    }

    // A partial download of another address belongs to another demo.
    std::string accepted = demo->url.serialize();
    // Without a readable side file there is no address to compare, and the partial file is left as
    // it is for the fetch.
    auto drop_stale = [folder, id, accepted] {
        auto side = files::read_sidecar(folder, id);
        if (side && side->url != accepted)
            files::remove_partial(folder, id);
    };
    co_await runtime.run_blocking(std::move(drop_stale));

    // Counted from here, once the address is known, and shared by all attempts and pauses; the
    // check afterwards is not bound by it.
    auto deadline = Clock::now() + limits.download_timeout;
    // The last time the replay host answered or sent bytes; a host silent for the limit ends the download.
    auto heard = Clock::now();
    std::size_t pauses_taken = 0;
    PhaseOutcome outcome;
    for (;;) {
        std::optional<DownloadError> attempt;
        // Based on `heard`, not on this attempt's start, so silence adds up over attempts and
        // pauses.
        const auto silent_from = heard + limits.host_silence_limit;
        downloader.set_waiting_for_host();
        // A lookup given up on still runs on the blocking pool, so it holds its own share of the
        // downloader and its own copy of the host.
        auto resolver = job.downloader;
        auto resolve = [resolver, host = demo->host] { return resolver->resolver().resolve(host); };
        // The nearest of three limits, so one slow lookup cannot outlast the download's deadline
        // or the silence limit.
        const auto lookup_by = std::min(std::min(deadline, silent_from), Clock::now() + limits.answer_timeout);
        auto lookup = co_await race_blocking(runtime, std::move(resolve), *job.cancel, lookup_by);
        std::optional<SocketAddress> target;
        if (lookup.end == RaceEnd::cancelled) {
            outcome = Cancelled{};
            break;
        }
        // A lookup that runs out of time or fails counts as a stop, so the pauses below apply to
        // it as to a broken transfer.
        if (lookup.end == RaceEnd::timed_out) {
            attempt = Stopped{};
        } else if (!lookup.value) {
            spdlog::info("matches.download: the replay host could not be looked up error={} id={}",
                         lookup.failure.value_or("the lookup failed"), id);
            attempt = Stopped{};
        } else if (!*lookup.value) {
            const auto& error = lookup.value->error();
            // Final, unlike the other lookup errors: no pause follows, and the partial download is
            // removed.
            if (std::holds_alternative<address::NoPublicAddress>(error)) {
                spdlog::warn("matches.download: the replay host leads to no public address; nothing is fetched "
                             "error={} id={}",
                             address::to_string(error), id);
                outcome = Unavailable{std::string(address_refused)};
                break;
            }
            spdlog::info("matches.download: the replay host could not be looked up error={} id={}",
                         address::to_string(error), id);
            attempt = Stopped{};
        } else {
            target = **lookup.value;
        }

        if (target) {
            // One fresh start is allowed per lookup, without a pause. A second request for one
            // becomes a stop, so the inner loop cannot go round without end.
            bool started_again = false;
            for (;;) {
                FetchRequest request{deadline, *target, folder, id, *demo, job.cancel, silent_from};
                FetchOutcome fetched = co_await fetch_demo(runtime, job.downloader, std::move(request));
                if (std::holds_alternative<FetchComplete>(fetched))
                    break;
                if (std::holds_alternative<FetchStartAgain>(fetched)) {
                    if (started_again) {
                        attempt = Stopped{};
                        break;
                    }
                    started_again = true;
                    auto remove = [folder, id] { files::remove_partial(folder, id); };
                    co_await runtime.run_blocking(std::move(remove));
                    continue;
                }
                attempt = std::get<DownloadError>(std::move(fetched));
                break;
            }
            if (!attempt)
                break; // complete
        }

        // While the flag set before the lookup is still up, nothing was heard in this attempt, and
        // `heard` keeps its older time.
        if (auto now = downloader.snapshot(); now && !now->waiting_for_host)
            heard = Clock::now();
        const bool silent = Clock::now() >= heard + limits.host_silence_limit;
        if (is_stopped(*attempt) && silent)
            spdlog::info("matches.download: the replay host sent nothing within the silence limit; the download "
                         "stops id={} limit={}ms",
                         id, limits.host_silence_limit.count());
        // With pauses of 2, 5 and 15 s, the first three stops use indexes 0, 1 and 2; the fourth
        // finds pauses_taken at 3 and gives up. The count is not reset, even after an attempt that
        // brought bytes.
        if (is_stopped(*attempt) && !silent && pauses_taken < limits.retry_delays.size() && Clock::now() < deadline) {
            auto pause = limits.retry_delays[pauses_taken++];
            spdlog::debug("matches.download: a download stopped; resuming it id={} pause={}ms", id, pause.count());
            if (co_await sleep_unless_cancelled(pause, *job.cancel)) {
                outcome = Cancelled{};
                break;
            }
            continue;
        }
        if (is_stopped(*attempt)) {
            // Given up: the partial download stays for a later download of the match.
            auto read_progress = [folder, id] { return files::partial_progress(folder, id); };
            // Read from the disk, because a Stopped made above for a failed lookup carries no
            // counts.
            auto progress = co_await runtime.run_blocking(std::move(read_progress));
            co_return base::unexpected(DownloadError(
                progress ? Stopped{progress->received, progress->total} : Stopped{0, std::nullopt}));
        }
        // A failure other than a stop is final and leads to the removal below.
        outcome = std::move(*attempt);
        break;
    }

    if (!outcome) {
        auto read_progress = [folder, id] { return files::partial_progress(folder, id); };
        auto progress = co_await runtime.run_blocking(std::move(read_progress));
        // partial_progress needs the side file too, so a complete download without one shows 0
        // bytes and no total while it is checked.
        downloader.set_progress(Phase::checking, progress ? progress->received : 0,
                                progress ? progress->total : std::nullopt);
        fs::path partial = files::partial_path(folder, id);
        std::uint64_t limit = limits.largest_unpacked;
        // A placeholder, replaced by the check's result or by the caught exception. A check that
        // throws therefore loses the partial download just as one that refuses the file does.
        base::Result<std::uint64_t, DownloadError> checked = base::unexpected(DownloadError(Io{""}));
        try {
            auto check = [partial, limit] { return check::check_demo(partial, limit); };
            checked = co_await runtime.run_blocking(std::move(check));
        } catch (const std::exception& error) {
            checked = base::unexpected(DownloadError(Io{error.what()}));
        }
        if (!checked) {
            outcome = checked.error();
        } else {
            // For id 77 and stem "a_12_b" the name is "match730_77_12.dem.bz2"; a stem without "_"
            // gives 0 for the last number.
            fs::path finished = folder / files::demo_file_name(id, demo->stem);
            // A checked download that cannot take its name is kept with its side file: the next download of the
            // match finds it whole and only checks and moves it again.
            auto move = [folder, id, partial, finished] {
                // The rename comes first: with the side file removed before a rename that fails,
                // the partial file would stand without one, and sweep_partials removes such files
                // at start. After the rename, remove_partial has just the side file left to
                // remove.
                std::error_code error;
                fs::rename(partial, finished, error);
                if (!error) {
                    files::remove_partial(folder, id);
                    base::sync_folder(folder);
                }
                return error;
            };
            auto moved = co_await runtime.run_blocking(std::move(move));
            // A set error code means the rename failed; returning here skips the removal below.
            if (moved) {
                spdlog::warn("matches.download: a checked download could not be given its name; it is kept "
                             "error={} id={} path={}",
                             moved.message(), id, partial.string());
                co_return base::unexpected(
                    DownloadError(Io{moved.message() + "; the checked download is kept at " + partial.string()}));
            }
            spdlog::info("matches.download: a demo was downloaded and checked id={} bytes={}", id, *checked);
            co_return finished;
        }
    }

    // Reached after a cancel, a refusal, a gone demo or a failed check, so a cancelled download
    // starts from nothing next time.
    auto remove = [folder, id] { files::remove_partial(folder, id); };
    co_await runtime.run_blocking(std::move(remove));
    if (std::holds_alternative<Gone>(*outcome))
        co_await mark_source_gone(runtime, job.library, replay::Source::valve, id);
    co_return base::unexpected(std::move(*outcome));
}

// Gives the file to the library, has the queued demos read, and then asks the entry where its demo
// lies to decide whether the download can go. A removal that fails is logged and the id still
// returned, since the library has already taken the demo.
boost::asio::awaitable<base::Result<std::string, DownloadError>> matches::download::hand_over(
    base::Runtime& runtime, std::shared_ptr<Library> library, fs::path path, std::optional<SteamId> player)
{
    auto taken = co_await take_demo(runtime, library, path, player);
    if (!taken)
        co_return base::unexpected(DownloadError(Io{to_string(taken.error())}));
    co_await read_queued_demos(runtime, library);
    auto view = [id = *taken](Library& held) { return entry_view(held, id); };
    auto entry = co_await run_library_job(runtime, library, std::move(view));
    // Without `ours` or with the same path, the entry may rest on this very file, and removing it
    // would lose the demo. The paths are compared as normalized text, so "d/./x" and "d/x" count
    // as one.
    if (entry && *entry && (*entry)->demo.ours &&
        fs::path((*entry)->demo.path).lexically_normal() != path.lexically_normal()) {
        std::optional<std::string> failure;
        try {
            auto remove = [path]() -> std::optional<std::string> {
                std::error_code error;
                fs::remove(path, error);
                // A file already missing counts as removed.
                if (error && error != std::errc::no_such_file_or_directory)
                    return error.message();
                return std::nullopt;
            };
            failure = co_await runtime.run_blocking(std::move(remove));
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (failure)
            spdlog::warn("matches.download: a downloaded demo the library copied could not be removed error={}",
                         *failure);
    }
    co_return *taken;
}
