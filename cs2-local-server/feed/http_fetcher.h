#pragma once
// The add-ons feed over HTTP: names resolved against the feed base "<release base>/plugins/<channel>/" and never
// leaving it, redirects followed by hand only within the feed base's origin (at most five), a connection time-out
// of 10 s, 60 s at most between two reads and a whole request bounded by what it may read (`FetchPace`), bodies
// bounded in size and read in pieces, and every call ended with "cancelled" soon after the launcher's shared
// generation moves away from the one an installation began with.
#include "cs2-local-server/feed/install.h"

#include "net/http_client.h"

#include "base/result.h"
#include "base/url.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace local_server::feed {

// The feed base of a release storage address: "<address without trailing slashes>/plugins/<channel name>/" for
// channel index 1 ("nightly") or 3 ("stable"); fails unless the address is http or https.
base::Result<base::Url, std::string> feed_base(std::string_view release_address, std::uint8_t channel);

// `name` resolved against `base`; fails with "not a path of release storage" when the result has another scheme,
// host or port, or a path outside the base's path.
base::Result<base::Url, std::string> release_address(std::string_view name, const base::Url& base);

// Whether a redirect from `from` to `to` may be followed as the `count`-th one (from 1): at most 5, each to the
// origin of `base`.
bool check_redirect(const base::Url& base, const base::Url& to, unsigned count);

// How long a request may take. An archive may be 128 MiB, which a slow link takes minutes to bring, so no fixed
// time bounds a whole request: the answer's head and every next piece must come within `stall`, and the whole
// within `stall` and the time its size limit takes at `slowest_rate`. A request past either fails as `TooSlow`.
struct FetchPace {
    std::chrono::milliseconds stall{60'000};
    std::uint64_t slowest_rate = 64 * 1024; // bytes a second
};

// The whole time a request that may read `limit` bytes is given.
std::chrono::milliseconds whole_request_time(const FetchPace& pace, std::uint64_t limit);

class HttpFetcher : public AddonsFetcher {
public:
    HttpFetcher(base::Url feed_base, net::HttpClient client, std::shared_ptr<const std::atomic<std::uint64_t>> generation,
        FetchPace pace = {});

    // A client with the fetcher's connection time-out; the rest of a request is bounded by `pace`.
    static base::Result<HttpFetcher, net::ClientSetupError> create(base::Url feed_base,
        std::shared_ptr<const std::atomic<std::uint64_t>> generation, FetchPace pace = {});

    // Stores the generation an installation begins with; calls made after the shared one moves away are cancelled.
    void begin_installation(std::uint64_t generation) { installation_ = generation; }

    base::Result<std::string, FetchError> fetch(std::string_view name, std::uint64_t limit) override;
    base::Result<void, FetchError> download(std::string_view name, const std::filesystem::path& destination,
        std::uint64_t limit) override;

private:
    base::Url base_;
    net::HttpClient client_;
    std::shared_ptr<const std::atomic<std::uint64_t>> generation_;
    FetchPace pace_;
    std::uint64_t installation_ = 0;
};

} // namespace local_server::feed
