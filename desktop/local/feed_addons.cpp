#include "desktop/local/feed_addons.h"

#include "cs2-local-server/feed/release.h"

#include "net/http_client.h"
#include "net/transport_error.h"

base::Result<std::shared_ptr<desktop::local::FeedAddons>, std::string>
desktop::local::FeedAddons::create(base::Url feed_base, base::minisign::PublicKey key, std::uint8_t channel,
                                   std::filesystem::path home, const std::shared_ptr<LocalShared>& shared)
{
    // The fetcher compares its installation's generation with the shared one, which lives as long as `shared`.
    std::shared_ptr<const std::atomic<std::uint64_t>> generation(shared, &shared->generation);
    auto fetcher = local_server::feed::HttpFetcher::create(std::move(feed_base), std::move(generation));
    if (!fetcher)
        return base::unexpected(net::to_string(fetcher.error()));
    return std::shared_ptr<FeedAddons>(new FeedAddons(std::move(*fetcher), std::move(key), channel, std::move(home)));
}

bool desktop::local::FeedAddons::whole_release()
{
    return local_server::feed::whole_current_release(local_server::Layer::Linux, home_).has_value();
}

local_server::feed::AddonsOutcome
desktop::local::FeedAddons::install(std::uint64_t generation, const local_server::feed::AddonsProgress& progress)
{
    fetcher_.begin_installation(generation);
    return local_server::feed::prepare_addons(fetcher_, key_, local_server::Layer::Linux, channel_, home_, progress);
}
