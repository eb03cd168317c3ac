#pragma once
// One download of a Valve match demo, and its hand-over to the match library. The job asks the service for the
// demo's address, vets it, looks up a public address of the replay host, fetches into the partial file with up to
// three resumptions (2 s, 5 s, 15 s apart) within 30 minutes, checks what arrived and gives it its final name. The
// hand-over gives the file to the library and removes it once the library holds its own copy.
#include "core/matches/download/downloader.h"
#include "core/matches/library.h"

#include "contract/client/api_client.h"
#include "contract/client/request.h"

#include "base/result.h"
#include "base/runtime.h"

#include <boost/asio/awaitable.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace matches::download {

struct DownloadJob {
    std::shared_ptr<Downloader> downloader;
    std::shared_ptr<Library> library;
    std::shared_ptr<const contract::client::ApiClient> api;
    contract::client::RequestContext context;
    QueuedDownload item;
    std::shared_ptr<CancelSignal> cancel;
};

// The finished download's path ("match730_<id>_<n>.dem.bz2" in the downloads folder), or the failure. A stopped
// download keeps its partial file and side file for a later resumption; every other failure after the address
// was vetted removes them. A demo found gone is recorded in the library's source-gone list.
boost::asio::awaitable<base::Result<std::filesystem::path, DownloadError>> download_demo(base::Runtime& runtime,
                                                                                         DownloadJob job);

// The library entry's id, or Io with the library's refusal. The downloaded file is removed when the library keeps
// its own copy elsewhere.
boost::asio::awaitable<base::Result<std::string, DownloadError>> hand_over(base::Runtime& runtime,
                                                                           std::shared_ptr<Library> library,
                                                                           std::filesystem::path path,
                                                                           std::optional<SteamId> player);

} // namespace matches::download
