#include "core/matches/download/downloader.h"

#include <fmt/format.h>

matches::download::Downloader::Downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
                                          std::shared_ptr<Resolver> resolver)
    : folder_(std::move(folder)), client_(std::move(client)), resolver_(std::move(resolver))
{
}

std::shared_ptr<matches::download::Downloader>
matches::download::new_downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
                                  std::shared_ptr<Resolver> resolver)
{
    return std::make_shared<Downloader>(std::move(folder), std::move(client), std::move(resolver));
}

std::string matches::download::user_agent(std::string_view version)
{
    // The platform word is fixed: the replay host sees the same client whatever the system.
    return fmt::format("tolvo-launcher/{} ({})", version, "windows");
}

base::Result<net::HttpClient, contract::ApiError> matches::download::http_client(std::string user_agent)
{
    using namespace std::chrono_literals;
    return TRY(net::HttpClient::create({.user_agent = std::move(user_agent),
                                        .timeout = 0ms,
                                        .connect_timeout = 10s,
                                        .proxy = net::ProxyUse::none}));
}
