/*
 * Maps a channel to its two spellings and decides from the address text alone, without a name
 * lookup, whether a service is on this computer.
 */
#include "core/config/core_config.h"

#include "base/ascii.h"
#include "base/url.h"

#include <boost/asio/ip/address.hpp>

std::string_view config::name_word(Channel channel)
{
    switch (channel) {
    case Channel::Dev:
        return "dev";
    case Channel::Staging:
        return "staging";
    case Channel::Stable:
        return "stable";
    }
    // Reached only by a value outside the enumerators, which then counts as Staging.
    return "staging";
}

std::string_view config::file_word(Channel channel)
{
    switch (channel) {
    case Channel::Dev:
        return "dev";
    case Channel::Staging:
        return "nightly";
    case Channel::Stable:
        return "stable";
    }
    return "nightly";
}

bool config::service_on_this_computer(std::string_view api_url)
{
    auto url = base::Url::parse(api_url);
    if (!url || !url->has_host())
        return false;
    std::string host(url->host());
    if (base::ascii_lower(host) == "localhost")
        return true;
    // An IPv6 host may come in brackets, which make_address does not accept: "[::1]" becomes
    // "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(host, ec);
    return !ec && address.is_loopback();
}
