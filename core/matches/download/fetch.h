#pragma once
// One attempt at moving a demo from the replay host into its partial file: it resumes an earlier partial download
// when the side file names a validator, streams the body to the disk piece by piece (memory stays flat whatever
// the demo's size), reports the byte count to the registry after each piece, and stops on a silent host, a stalled
// body, the download's deadline, the size cap or a cancel. It neither resolves, retries, checks nor hands over.
#include "core/matches/download/address.h"
#include "core/matches/download/cancel.h"
#include "core/matches/download/downloader.h"

#include "base/runtime.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace matches::download {

struct FetchComplete {
    bool operator==(const FetchComplete&) const = default;
};
// The host refused the range (416): the partial download must go and the demo be fetched from byte 0.
struct FetchStartAgain {
    bool operator==(const FetchStartAgain&) const = default;
};
using FetchOutcome = std::variant<FetchComplete, FetchStartAgain, DownloadError>;

struct FetchRequest {
    std::chrono::steady_clock::time_point deadline; // of the whole download
    SocketAddress address;                          // the replay host's public address
    std::filesystem::path folder;
    std::string id;                                  // Valve's match number
    address::ReplayUrl demo;
    std::shared_ptr<CancelSignal> cancel;
    // The host's answer is waited for until then at most, when that comes before the answer limit: the download's
    // silence limit, counted from the last time the host was heard.
    std::optional<std::chrono::steady_clock::time_point> answer_by = std::nullopt;
};

// Blocks: run it on the blocking pool.
FetchOutcome fetch_demo_now(Downloader& downloader, const FetchRequest& request);

boost::asio::awaitable<FetchOutcome> fetch_demo(base::Runtime& runtime, std::shared_ptr<Downloader> downloader,
                                                FetchRequest request);

} // namespace matches::download
