/*
 * Keeps the shared record of demo downloads: the queue, the one current download, past failures
 * and the file ids of known matches. Each access takes the registry's lock briefly and hands out
 * copies, so callers never hold references into it. A download is entered with `begin`, updated
 * through the progress setters and taken out with `end`. Cancel signals are fired after the lock
 * is released, because stop callbacks run on the firing thread and should not run while the
 * registry is held.
 */
#include "core/matches/download/downloader.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

matches::download::Downloader::Downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
                                          std::shared_ptr<Resolver> resolver, Limits limits)
    : folder_(std::move(folder)), client_(std::move(client)), resolver_(std::move(resolver)),
      limits_(std::move(limits))
{
}

std::shared_ptr<matches::download::Downloader>
matches::download::new_downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
                                  std::shared_ptr<Resolver> resolver, Limits limits)
{
    // The sweep comes before the moves below, which empty `folder` and `limits`. Without a folder
    // there is nothing to sweep.
    if (folder)
        files::sweep_partials(*folder, limits.partial_age);
    return std::make_shared<Downloader>(std::move(folder), std::move(client), std::move(resolver), std::move(limits));
}

std::optional<matches::download::files::PartialProgress>
matches::download::Downloader::partial_progress(std::string_view source_id) const
{
    // The id becomes part of a file lookup, so one that does not qualify as a file id never
    // reaches the folder.
    if (!folder_ || !files::is_file_id(source_id))
        return std::nullopt;
    return files::partial_progress(*folder_, source_id);
}

void matches::download::Downloader::set_match_ids(std::span<const contract::PlayerMatch> rows)
{
    // Built before the lock is taken, then swapped in whole, so matches absent from the new rows
    // are forgotten. If a match appears twice, the later row wins.
    std::map<base::Uuid, std::string> ids;
    for (const auto& row : rows)
        if (row.source == contract::MatchSource::valve && row.demo_state &&
            *row.demo_state != contract::MatchDemoState::unknown)
            ids.insert_or_assign(row.id, row.source_match_id);
    auto guard = registry_.lock();
    guard->source_ids = std::move(ids);
}

std::optional<std::string> matches::download::Downloader::find(const base::Uuid& match)
{
    auto guard = registry_.lock();
    auto found = guard->source_ids.find(match);
    if (found == guard->source_ids.end())
        return std::nullopt;
    return found->second;
}

void matches::download::Downloader::enqueue(const base::Uuid& match, std::string_view source_id)
{
    if (!files::is_file_id(source_id)) {
        spdlog::warn("matches.download: a demo download of a match whose id names no file was refused");
        return;
    }
    auto guard = registry_.lock();
    // A new request clears the old failure, so the match no longer shows as failed while it waits.
    // The download that is already running is not queued a second time.
    guard->failures.erase(match);
    bool current = guard->current && guard->current->match == match;
    if (!current)
        guard->queue.push_back(QueuedDownload{std::string(source_id), match});
}

std::shared_ptr<matches::download::CancelSignal> matches::download::Downloader::begin(const base::Uuid& match,
                                                                                    Phase phase)
{
    auto signal = std::make_shared<CancelSignal>();
    std::shared_ptr<CancelSignal> replaced;
    {
        auto guard = registry_.lock();
        // Only one download is current. The signal of the one being replaced is saved before the
        // assignment drops it, then closed below so that its watcher stops.
        if (guard->current)
            replaced = guard->current->cancel;
        guard->current = CurrentDownload{match, phase, 0, std::nullopt, false, signal};
    }
    if (replaced)
        replaced->close();
    return signal;
}

void matches::download::Downloader::set_progress(Phase phase, std::uint64_t received,
                                                 std::optional<std::uint64_t> total)
{
    // The update goes to whichever download is current, as no match is named, and does nothing
    // when there is none. It also ends the waiting-for-host state, so that flag lasts only until
    // the next progress.
    auto guard = registry_.lock();
    if (!guard->current)
        return;
    guard->current->phase = phase;
    guard->current->received = received;
    guard->current->total = total;
    guard->current->waiting_for_host = false;
}

void matches::download::Downloader::set_waiting_for_host()
{
    auto guard = registry_.lock();
    if (guard->current)
        guard->current->waiting_for_host = true;
}

bool matches::download::Downloader::end(const base::Uuid& match)
{
    std::shared_ptr<CancelSignal> ended;
    bool cancelled = false;
    {
        auto guard = registry_.lock();
        // A task whose download was replaced by one for another match must not clear its
        // successor. False therefore means either that this match is not current or that it ended
        // without a cancel.
        if (!guard->current || guard->current->match != match)
            return false;
        // The signal and the cancelled mark are taken out before the reset destroys the record
        // that holds them.
        ended = std::move(guard->current->cancel);
        cancelled = guard->current->cancelled;
        guard->current.reset();
    }
    ended->close();
    return cancelled;
}

std::optional<matches::download::Progress> matches::download::Downloader::snapshot()
{
    auto guard = registry_.lock();
    if (!guard->current)
        return std::nullopt;
    const CurrentDownload& current = *guard->current;
    return Progress{current.match, current.phase, current.received, current.total, current.waiting_for_host};
}

std::size_t matches::download::Downloader::queue_len()
{
    return registry_.lock()->queue.size();
}

std::optional<matches::download::DownloadError> matches::download::Downloader::failure(const base::Uuid& match)
{
    auto guard = registry_.lock();
    auto found = guard->failures.find(match);
    if (found == guard->failures.end())
        return std::nullopt;
    return found->second;
}

bool matches::download::Downloader::is_queued(const base::Uuid& match)
{
    auto guard = registry_.lock();
    return guard->queue.contains(match);
}

void matches::download::Downloader::cancel(const base::Uuid& match, std::string_view source_id)
{
    std::shared_ptr<CancelSignal> running;
    {
        auto guard = registry_.lock();
        // A match can be queued, failed or running, so its traces are cleared from the first two
        // before the current download is looked at.
        guard->queue.erase(match);
        guard->failures.erase(match);
        if (guard->current && guard->current->match == match) {
            // Marked under the lock, so that either `end` sees it or this call finds the download already ended.
            guard->current->cancelled = true;
            running = guard->current->cancel;
        }
    }
    if (running) {
        // The partial file is left alone here, since the running download may still be using it.
        // Only a match that is not running has its partial file removed by this call.
        running->cancel();
        return;
    }
    if (folder_ && files::is_file_id(source_id))
        files::remove_partial(*folder_, source_id);
}

std::string matches::download::user_agent(std::string_view version)
{
    // The platform word is fixed: the replay host sees the same client whatever the system.
    return fmt::format("tolvo-launcher/{} ({})", version, "windows");
}

base::Result<net::HttpClient, contract::ApiError> matches::download::http_client(std::string user_agent)
{
    using namespace std::chrono_literals;
    // The fetch has to connect to the very address that the resolver judged public, and a proxy
    // would make that connection in its place. An unreachable host is given up after ten seconds
    // of connecting.
    return TRY(net::HttpClient::create({.user_agent = std::move(user_agent),
                                        .timeout = 0ms,
                                        .connect_timeout = 10s,
                                        .proxy = net::ProxyUse::none}));
}
