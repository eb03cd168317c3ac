#pragma once
// The demo download service, built once at start-up and shared: its own HTTP client (no redirects, no proxy, a
// bounded connection set-up, the launcher's user agent), the resolver that finds the replay host's public address,
// the downloads folder, the limits of one download, and the registry that the worker and the match pages share:
// the download under way with its phase and byte counts, the queue, the last failure of each match, and the map
// from the service's match ids to Valve's match numbers. The registry lives in memory only.
#include "core/matches/download/address.h"
#include "core/matches/download/cancel.h"
#include "core/matches/download/download_error.h"
#include "core/matches/download/files.h"
#include "core/matches/download/progress.h"
#include "core/matches/keyed_queue.h"
#include "core/matches/reading_lock.h"

#include "contract/api_error.h"
#include "contract/played_matches.h"
#include "net/http_client.h"
#include "replay/unpack.h"

#include "base/locked.h"
#include "base/result.h"
#include "base/uuid.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace matches::download {

// The limits of one download; tests shorten the waits.
struct Limits {
    std::vector<std::chrono::milliseconds> retry_delays{std::chrono::seconds(2), std::chrono::seconds(5),
                                                        std::chrono::seconds(15)};
    std::chrono::milliseconds answer_timeout{std::chrono::seconds(30)}; // the host's answer, each body piece, a lookup
    std::chrono::milliseconds download_timeout{std::chrono::seconds(1800)}; // one whole download
    std::chrono::milliseconds resolving_timeout{std::chrono::seconds(120)}; // asking the service for the address
    std::chrono::milliseconds resolving_pause{std::chrono::seconds(2)}; // shortest pause between two asks
    // Nothing from the replay host, neither an answer nor a byte, over the attempts of one download: it stops
    // rather than go on through every pause with no word.
    std::chrono::milliseconds host_silence_limit{std::chrono::seconds(60)};
    std::chrono::seconds partial_age{604800};
    std::uint64_t largest_download = 536870912;
    std::uint64_t largest_unpacked = replay::unpack::unpacked_limit;
};

struct CurrentDownload {
    base::Uuid match;
    Phase phase = Phase::resolving;
    std::uint64_t received = 0;
    std::optional<std::uint64_t> total;
    // The replay host was asked and has not answered yet: the page says that the download waits for it.
    bool waiting_for_host = false;
    std::shared_ptr<CancelSignal> cancel;
    // The page cancelled it while it ran: its partial files go once it has stopped writing them.
    bool cancelled = false;
};

struct QueuedDownload {
    std::string source_id; // Valve's match number, 1 to 20 digits
    base::Uuid match;
    bool operator==(const QueuedDownload&) const = default;
};

// A queued download is known by its match.
struct MatchOfDownload {
    const base::Uuid& operator()(const QueuedDownload& queued) const { return queued.match; }
};

// What the downloads lock guards.
struct Downloads {
    std::optional<CurrentDownload> current;
    KeyedQueue<QueuedDownload, base::Uuid, MatchOfDownload> queue;
    std::map<base::Uuid, DownloadError> failures;
    std::map<base::Uuid, std::string> source_ids;
};

class Downloader {
public:
    Downloader(std::optional<std::filesystem::path> folder, net::HttpClient client, std::shared_ptr<Resolver> resolver,
               Limits limits);
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Where downloads are kept; without one nothing is swept, no leftover is looked for and nothing is fetched.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    const net::HttpClient& client() const { return client_; }
    Resolver& resolver() const { return *resolver_; }
    const Limits& limits() const { return limits_; }

    // The partial download of a Valve match number, when there is a folder and the text can name a file.
    std::optional<files::PartialProgress> partial_progress(std::string_view source_id) const;

    // --- the registry; each operation takes the downloads lock (throws base::PoisonedLock on a poisoned one) ---

    base::Locked<Downloads>::Guard lock() { return registry_.lock(); }
    // Replaces the map with the Valve rows that have a known demo state.
    void set_match_ids(std::span<const contract::PlayerMatch> rows);
    std::optional<std::string> find(const base::Uuid& match);
    // Queues the download unless it is current or queued; clears the match's last failure. A text that cannot name
    // a file is refused with a warning.
    void enqueue(const base::Uuid& match, std::string_view source_id);
    // Makes the match the current download (closing the signal of one that was current) and gives its cancel signal.
    std::shared_ptr<CancelSignal> begin(const base::Uuid& match, Phase phase);
    // Sets the current download's phase and counts; the replay host has answered.
    void set_progress(Phase phase, std::uint64_t received, std::optional<std::uint64_t> total);
    // The current download asks the replay host again, and waits for it until set_progress.
    void set_waiting_for_host();
    // Lets go of the match's download when it is current; true when the page cancelled it meanwhile, so that its
    // partial files, which `cancel` left to the stopped download, are removed now.
    bool end(const base::Uuid& match);
    std::optional<Progress> snapshot();
    std::size_t queue_len();
    std::optional<DownloadError> failure(const base::Uuid& match);
    bool is_queued(const base::Uuid& match);
    // Unqueues the match and clears its failure; a current download is cancelled and its partial files are left to
    // the worker (the fetch may still write to them), any other's are removed here.
    void cancel(const base::Uuid& match, std::string_view source_id);

    // Held by the download worker for its whole run: at most one worker, so one download at a time.
    ReadingLock worker_permit;

private:
    const std::optional<std::filesystem::path> folder_;
    const net::HttpClient client_;
    const std::shared_ptr<Resolver> resolver_;
    const Limits limits_;
    base::Locked<Downloads> registry_{"downloads"};
};

// Sweeps the folder's stale partial downloads first (when there is a folder), then builds the service.
std::shared_ptr<Downloader> new_downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
                                           std::shared_ptr<Resolver> resolver, Limits limits = {});

// "tolvo-launcher/<version> (windows)".
std::string user_agent(std::string_view version);

// The downloads' client: the given user agent, no redirects followed, no proxy (neither a configured one nor the
// system's), and 10 seconds to establish a connection; a transfer itself may last as long as its own limits allow.
// Fails when the user agent cannot be a header value or the HTTP library cannot be set up.
base::Result<net::HttpClient, contract::ApiError> http_client(std::string user_agent);

} // namespace matches::download
