/*
 * Checks which addresses handed out by the service the client agrees to fetch, and what it sends
 * when it does. service_address judges an address against the client's own base URL: https passes
 * for both kinds of client, and plain http passes only between a loopback client and a loopback
 * address. An accepted address goes into an ExternalRequest for fetch_external, which is run
 * against a local server that records what arrives.
 */
#include "contract/client/service_address.h"
#include "contract/client/transport.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

namespace {

using contract::ApiError;
using contract::client::ApiClient;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

ApiClient client_for(const std::string& base_url)
{
    return contract::client::new_launcher_client(base_url, "1.0").value();
}

TEST(ServiceAddress, HttpsAlwaysAndLoopbackHttpOnlyInDevelopment)
{
    // The two clients differ only in their base URL, and that alone decides whether loopback http
    // is accepted.
    ApiClient production = client_for("https://api.example.test/");
    ApiClient development = client_for("http://127.0.0.1:8000/");
    struct Case {
        std::string address;
        // The two flags say whether each client accepts the address.
        bool production;
        bool development;
    };
    const Case cases[] = {
        {"https://cdn.example.test/a.png", true, true},
        {"HTTPS://cdn.example.test/a.png?x=1", true, true},
        {"http://cdn.example.test/a.png", false, false},
        {"http://127.0.0.1:8000/media/a.png", false, true},
        {"http://127.9.9.9/a", false, true},
        {"http://localhost:9/a", false, true},
        {"http://[::1]:9/a", false, true},
        {"http://128.0.0.1/a", false, false},
        {"http://localhost.example.test/a", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://cdn.example.test/a", false, false},
        {"javascript:alert(1)", false, false},
        {"/media/a.png", false, false},
        {"", false, false},
        {"https://", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto in_production = contract::client::service_address(production, c.address);
        EXPECT_EQ(in_production.has_value(), c.production);
        if (!in_production) {
            // The error carries the refused address exactly as it was given.
            EXPECT_EQ(in_production.error(), ApiError(ApiError::InvalidBaseUrl{c.address}));
        }
        EXPECT_EQ(contract::client::service_address(development, c.address).has_value(), c.development);
    }
    // Loopback http is a development set-up only when the client itself talks to loopback over http.
    ApiClient remote_http = client_for("http://api.example.test/");
    // Here the address is loopback but the client's base is not, so one of the two conditions
    // fails.
    EXPECT_FALSE(contract::client::service_address(remote_http, "http://127.0.0.1/a").has_value());
}

TEST(ServiceAddress, FetchedWithoutIdentityOrTokenAndWithoutFollowingRedirects)
{
    // Every target but /upload is answered with a redirect to another host, so a client that
    // followed it would not come back with the 302.
    LoopbackServer server([](const RecordedRequest& request) {
        if (request.target == "/upload")
            return http_answer(200, {}, "stored");
        return http_answer(302, {"Location: https://elsewhere.example.test/"});
    });
    // The base path is /api/, while both addresses fetched below lie outside it: an external
    // address is used whole and not joined to the base. The loopback http base is also what lets
    // service_address accept them.
    ApiClient client = client_for(server.base_url("/api/"));
    contract::client::ExternalRequest upload(contract::client::service_address(client, server.base_url("/upload")).value(),
                                             contract::client::Method::put);
    upload.headers = {{"Content-Type", "image/png"}};
    // The length is given because the bytes are binary data and not text; the first one is not
    // valid UTF-8 on its own.
    upload.body = std::string("\x89PNG", 4);
    auto stored = contract::client::fetch_external(client, upload);
    ASSERT_TRUE(stored.has_value()) << stored.error().to_string();
    EXPECT_EQ(stored->body, "stored");

    contract::client::ExternalRequest media(
        contract::client::service_address(client, server.base_url("/media/a.png")).value());
    auto moved = contract::client::fetch_external(client, media);
    // A redirect counts as an answer and not as an error, so the caller has to look at the status.
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->status, 302);

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].body, std::string("\x89PNG", 4));
    EXPECT_EQ(requests[0].header("Content-Type"), "image/png");
    // The client was made with a version, yet neither that nor the other identity headers may
    // reach an external address. A header that was not sent reads as nullopt, which differs from
    // one sent empty.
    for (const auto& request : requests) {
        for (const char* name : {"Authorization", "x-launcher-version", "x-client-app", "x-client-version"})
            EXPECT_EQ(request.header(name), std::nullopt) << name;
    }
}

} // namespace
