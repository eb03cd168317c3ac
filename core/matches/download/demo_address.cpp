/*
 * Polls the web service for a demo's address until an answer settles the matter, the deadline
 * leaves no room for another wait, or the player cancels. Each round runs the blocking request in
 * a race with the cancel signal, sorts the outcome into an address or a failure, and sleeps only
 * when the service says the demo is not requested or still pending. The downloader is used for its
 * limits and for what the partial file holds, which a Stopped failure reports.
 */
#include "core/matches/download/demo_address.h"

#include "core/matches/download/waits.h"

#include "contract/client/valve.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

using matches::download::DownloadError;

// Without a partial file, or with an id that names none, the failure reads as 0 bytes of an
// unknown total.
DownloadError stopped_with_partial(const matches::download::Downloader& downloader, const std::string& source_id)
{
    auto progress = downloader.partial_progress(source_id);
    if (!progress)
        return matches::download::Stopped{0, std::nullopt};
    return matches::download::Stopped{progress->received, progress->total};
}

std::string reason_or(const contract::MatchDemo& answer, std::string_view fallback)
{
    return answer.reason ? *answer.reason : std::string(fallback);
}

} // namespace

boost::asio::awaitable<base::Result<std::string, DownloadError>> matches::download::ask_demo_address(
    base::Runtime& runtime, std::shared_ptr<Downloader> downloader,
    std::shared_ptr<const contract::client::ApiClient> api, contract::client::RequestContext context,
    AddressAsk ask)
{
    using contract::MatchDemoState;
    // A cancel also abandons a request under way, so that its blocking call ends soon after.
    context.cancel = ask.cancel->stop_token();
    for (;;) {
        // Everything is captured by value and the client by shared pointer, so the request owns
        // what it uses even if it outlasts this round of the loop.
        auto request = [api, context, match = ask.match] {
            return contract::client::valve::request_demo(*api, context, match);
        };
        auto raced = co_await race_blocking(runtime, std::move(request), *ask.cancel);
        // A cancel aborts the request under way, which may then end, as a failed request, before the race has seen
        // the cancel: the player cancelled, and that is what the download ended with.
        if (raced.end == RaceEnd::cancelled || ask.cancel->fired())
            co_return base::unexpected(DownloadError(Cancelled{}));
        if (!raced.value) {
            spdlog::info("matches.download: the API could not be asked for a demo's address id={} error={}",
                         ask.source_id, raced.failure.value_or("the request failed"));
            co_return base::unexpected(stopped_with_partial(*downloader, ask.source_id));
        }
        auto& answer = *raced.value;
        if (!answer) {
            const contract::ApiError& error = answer.error();
            if (const auto* refused = error.get_if<contract::ApiError::Api>()) {
                if (refused->status == 429)
                    co_return base::unexpected(DownloadError(Throttled{"demo.busy"}));
                // A refusal such as 404 is final and carries the service's own code. 401, 408 and
                // statuses outside 400 to 499 fall through to Stopped, which leaves the partial
                // download for a later attempt.
                if (refused->status >= 400 && refused->status <= 499 && refused->status != 401 &&
                    refused->status != 408)
                    co_return base::unexpected(DownloadError(Unavailable{refused->problem.code}));
            }
            spdlog::info("matches.download: the API could not be asked for a demo's address id={} error={}",
                         ask.source_id, error.to_string());
            co_return base::unexpected(stopped_with_partial(*downloader, ask.source_id));
        }
        const contract::MatchDemo& demo = *answer;
        switch (demo.state) {
        case MatchDemoState::available:
            // An available demo without an address is treated like a refused address, not asked
            // for again.
            if (!demo.url)
                co_return base::unexpected(DownloadError(Unavailable{std::string(address_refused)}));
            co_return *demo.url;
        case MatchDemoState::gone:
            co_return base::unexpected(DownloadError(Gone{}));
        case MatchDemoState::unavailable:
            co_return base::unexpected(DownloadError(Unavailable{reason_or(demo, "demo.lookup_failed")}));
        case MatchDemoState::throttled:
            co_return base::unexpected(DownloadError(Throttled{reason_or(demo, "demo.busy")}));
        case MatchDemoState::unknown:
            co_return base::unexpected(DownloadError(Unavailable{reason_or(demo, "download.unknown_state")}));
        // The only two states that lead to another round; each of the others returns above.
        case MatchDemoState::not_requested:
        case MatchDemoState::pending:
            break;
        }
        // The longer of the two waits counts, so a missing or short retry time cannot push the
        // polling below `resolving_pause`. With a pause of 2 seconds, a retry time of 5 waits 5
        // and a missing one waits 2.
        std::chrono::milliseconds wait =
            std::max<std::chrono::milliseconds>(std::chrono::seconds(demo.retry_after_secs.value_or(0)),
                                                downloader->limits().resolving_pause);
        // Gives up before the sleep rather than after it: with 3 seconds left and a wait of 5, the
        // answer is Slow at once.
        if (std::chrono::steady_clock::now() + wait > ask.deadline)
            co_return base::unexpected(DownloadError(Slow{}));
        if (co_await sleep_unless_cancelled(wait, *ask.cancel))
            co_return base::unexpected(DownloadError(Cancelled{}));
    }
}
