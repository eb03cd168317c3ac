#pragma once
// The add-ons of the launcher's server home as the worker reaches them: the release found in the home and an
// installation run from the feed, cancelled when a shutdown raises the generation.
#include "desktop/local/ports.h"
#include "desktop/local/shared.h"

#include "cs2-local-server/feed/http_fetcher.h"

#include "base/minisign.h"
#include "base/result.h"
#include "base/url.h"

#include <filesystem>
#include <memory>
#include <string>

namespace desktop::local {

class FeedAddons final : public AddonsPort {
public:
    // Fails with the HTTP client's error text.
    static base::Result<std::shared_ptr<FeedAddons>, std::string> create(base::Url feed_base,
                                                                         base::minisign::PublicKey key,
                                                                         std::uint8_t channel,
                                                                         std::filesystem::path home,
                                                                         const std::shared_ptr<LocalShared>& shared);

    bool whole_release() override;
    local_server::feed::AddonsOutcome install(std::uint64_t generation,
                                              const local_server::feed::AddonsProgress& progress) override;

private:
    FeedAddons(local_server::feed::HttpFetcher fetcher, base::minisign::PublicKey key, std::uint8_t channel,
               std::filesystem::path home)
        : fetcher_(std::move(fetcher)), key_(std::move(key)), channel_(channel), home_(std::move(home))
    {
    }

    local_server::feed::HttpFetcher fetcher_;
    base::minisign::PublicKey key_;
    std::uint8_t channel_;
    std::filesystem::path home_;
};

} // namespace desktop::local
