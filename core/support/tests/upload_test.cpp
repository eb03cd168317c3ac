/*
 * Drives upload_attachment against a loopback server that plays both the web API and the storage
 * host. One handler tells the two apart by method: a POST is the announcement and is answered with
 * a slot id and an upload address, while any other request gets the storage status. Each row of
 * the table sets both answers, and the test then checks the result and the requests the server
 * recorded.
 */
#include "core/support/tickets/upload.h"

#include "core/tests/test_state.h"

#include "base/runtime.h"
#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

namespace {

using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

const std::string slot_id = "0b6f2c1e-4a8d-4f3b-9c2e-7d1a5e9f3b20";

struct Case {
    const char* name;
    int announce_status;
    std::string upload_url; // "{base}" stands for the stand-in's own address
    int storage_status;
    bool stored;
    bool api_failed;
    bool put_sent;
};

// Built from slot_id, so that constant has to stay above: globals of one source file are
// initialised in the order they are defined.
const std::vector<Case> cases = {
    {"Stored", 200, "{base}_upload/" + slot_id, 200, true, false, true},
    {"StorageRefuses", 200, "{base}_upload/" + slot_id, 403, false, false, true},
    {"AnnouncementRefused", 429, "", 0, false, true, false},
    // Plain http to another host is no address the client fetches for the service: nothing is sent there.
    {"AddressNotAdmitted", 200, "http://192.0.2.7/_upload/" + slot_id, 200, false, false, false},
    {"AddressNotAUrl", 200, "file:///etc/passwd", 200, false, false, false},
};

TEST(UploadAttachment, AnnounceThenPutToTheHandedOutAddress)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler captures this by reference because the server's address is known only once
        // the server exists; it must be filled before the upload starts.
        std::string base;
        LoopbackServer server([&](const RecordedRequest& request) -> CannedAnswer {
            if (request.method == "POST") {
                if (c.announce_status != 200)
                    return http_answer(c.announce_status, {"Content-Type: application/problem+json", "Retry-After: 5"},
                                       R"({"title":"t","status":429,"code":"rate_limited"})");
                auto url = c.upload_url;
                // "{base}" is six characters long, so "{base}_upload/x" keeps "_upload/x" and,
                // behind the base for "/", is requested as "/_upload/x".
                if (url.starts_with("{base}"))
                    url = base + url.substr(6);
                return http_answer(200, {"Content-Type: application/json"},
                                   R"({"id":")" + slot_id + R"(","upload_url":")" + url +
                                       R"(","expires_at":"2030-01-01T00:00:00Z"})");
            }
            return http_answer(c.storage_status);
        });
        base = server.base_url("/");
        base::Runtime runtime({.threads = 1, .blocking_threads = 1});
        config::CoreConfig config;
        config.api_url = server.base_url("");
        auto state = test::make_state(runtime, nullptr, config);
        contract::client::RequestContext context;
        context.bearer_token = "player-token-123";

        auto result = tickets::upload_attachment(*state.api, context, "PNGBYTES", "image/png",
                                                 contract::SupportAttachmentKind::screenshot);
        EXPECT_EQ(result.has_value(), c.stored);
        // Only a refused announcement may give UploadApiFailed; a storage refusal or an address
        // that is not admitted has to come back as a different error.
        if (result)
            EXPECT_EQ(result->to_string(), slot_id);
        else
            EXPECT_EQ(std::holds_alternative<tickets::UploadApiFailed>(result.error()), c.api_failed);

        auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0].target, "/v1/me/support/attachments");
        // The announced size is the byte length of "PNGBYTES", 8, and has to agree with the
        // content-length of the PUT below.
        EXPECT_EQ(requests[0].body, R"({"kind":"screenshot","content_type":"image/png","size_bytes":8})");
        // An ASSERT, because requests[1] is read next and must exist.
        ASSERT_EQ(requests.size(), c.put_sent ? 2u : 1u);
        if (c.put_sent) {
            const auto& put = requests[1];
            EXPECT_EQ(put.method, "PUT");
            EXPECT_EQ(put.target, "/_upload/" + slot_id);
            EXPECT_EQ(put.body, "PNGBYTES");
            EXPECT_EQ(put.header("content-type"), "image/png");
            EXPECT_EQ(put.header("content-length"), "8");
            EXPECT_FALSE(put.header("authorization").has_value()) << "the player's token stays with the API";
        }
    }
}

} // namespace
