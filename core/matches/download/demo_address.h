#pragma once
// Asking the web service where a match's demo lies: POST "v1/me/matches/{match}/demo", asked again while the
// service says the address is not ready, within the address wait, and turned into the address text or a failure.
#include "core/matches/download/cancel.h"
#include "core/matches/download/download_error.h"
#include "core/matches/download/downloader.h"

#include "contract/client/api_client.h"
#include "contract/client/request.h"

#include "base/result.h"
#include "base/runtime.h"
#include "base/uuid.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace matches::download {

struct AddressAsk {
    base::Uuid match;
    std::string source_id; // only to describe the partial download in a stopped failure
    std::chrono::steady_clock::time_point deadline; // no ask after it
    std::shared_ptr<CancelSignal> cancel;
};

// The demo's address text, or Cancelled, Throttled, Unavailable, Gone, Slow or Stopped (the service could not be
// asked; logged). Touches no file.
boost::asio::awaitable<base::Result<std::string, DownloadError>> ask_demo_address(
    base::Runtime& runtime, std::shared_ptr<Downloader> downloader,
    std::shared_ptr<const contract::client::ApiClient> api, contract::client::RequestContext context,
    AddressAsk ask);

} // namespace matches::download
