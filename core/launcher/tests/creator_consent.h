#pragma once
// The system browser's part of a creator connection, as the tests play it: open the authorisation address the
// launcher handed to the browser port (the web API stand-in's consent page) and follow its "Allow", which is the
// launcher's own deep link.
#include "core/tests/http_test_client.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// The href of the consent page's "Allow" at `url` (an http://127.0.0.1:<port>/... address), with the page's
// escaping undone; empty when the page has none.
inline std::string consent_allow_link(const std::string& url)
{
    const std::string origin_start = "http://127.0.0.1:";
    if (!url.starts_with(origin_start))
        return {};
    auto path_at = url.find('/', origin_start.size());
    auto port = static_cast<std::uint16_t>(std::stoi(url.substr(origin_start.size(), path_at - origin_start.size())));
    Connection connection(port);
    Reply page = connection.send(request("GET", url.substr(path_at), {"Host: 127.0.0.1"}, ""));
    const std::string marker = "id=\"allow\" class=\"button\" href=\"";
    auto at = page.body.find(marker);
    if (at == std::string::npos)
        return {};
    at += marker.size();
    std::string link = page.body.substr(at, page.body.find('"', at) - at);
    for (auto amp = link.find("&amp;"); amp != std::string::npos; amp = link.find("&amp;", amp + 1))
        link.replace(amp, 5, "&");
    return link;
}

} // namespace test
