// The digested API context of a page request and the JSON check of a request body.
#include "web/json_request.h"
#include "core/page/digested_api_context.h"

#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A request counts as JSON by its first Content-Type field, with letter case, outer white space
// and parameters left out of the comparison.
TEST(JsonRequest, TheMediaTypeAloneDecides)
{
    struct Case {
        std::vector<std::string> values; // the Content-Type fields in order; none without
        bool json;
    };
    // The two cases with both types differ only in order, which shows that a later field neither
    // helps nor harms. The name must match whole: a +json suffix, one letter more or one letter
    // less is refused. A byte outside ASCII refuses the value even when it stands in a parameter,
    // after a media type that would match.
    const std::vector<Case> cases = {
        {{"application/json"}, true},
        {{"application/json; charset=utf-8"}, true},
        {{"APPLICATION/JSON"}, true},
        {{"  application/json\t;x=1"}, true},
        {{"application/json", "text/plain"}, true},
        {{"text/plain", "application/json"}, false},
        {{"application/problem+json"}, false},
        {{"application/jsonx"}, false},
        {{"application/jso"}, false},
        {{"text/plain"}, false},
        {{""}, false},
        {{"application/json\x80"}, false},
        {{"application/json; charset=\xc3\xa9"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // Brackets keep the traces apart: one empty value shows as [] and no field at all as
        // nothing.
        std::string shown;
        for (const auto& value : c.values)
            shown += "[" + value + "]";
        SCOPED_TRACE(shown);
        web::Headers headers;
        // Adds one field per value, in order; the last case adds none, so the header is absent
        // rather than empty.
        for (const auto& value : c.values)
            headers.add("Content-Type", value);
        EXPECT_EQ(web::is_json_request(headers), c.json);
    }
}

TEST(DigestedApiContext, CopiesTheContextWithItsTokensDigest)
{
    // Only the token is set, so the checks below show that absent optional fields stay absent in
    // the copy.
    contract::client::RequestContext bare;
    bare.bearer_token = "secret-token";
    auto digested = web::page::digested_api_context(bare);
    ASSERT_TRUE(digested);
    EXPECT_EQ(digested->context.bearer_token, "secret-token");
    EXPECT_FALSE(digested->context.client_ip);
    EXPECT_FALSE(digested->context.client_user_agent);
    EXPECT_FALSE(digested->context.request_id);
    EXPECT_FALSE(digested->context.accept_language);
    EXPECT_FALSE(digested->context.visitor_country);
    // The digest covers the 12 bytes of the token alone, without a scheme prefix or the
    // terminating zero.
    EXPECT_EQ(digested->token_digest, base::sha256(base::ByteView(std::string_view("secret-token"))));

    // Starts from bare and so carries the same token; the rest is filled in to show that each
    // field lands in its own place.
    contract::client::RequestContext full = bare;
    full.client_ip = "10.0.0.1";
    full.client_user_agent = "agent";
    full.request_id = "req-1";
    full.accept_language = "de";
    full.visitor_country = "PL";
    auto copied = web::page::digested_api_context(full);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->context.client_ip, "10.0.0.1");
    EXPECT_EQ(copied->context.client_user_agent, "agent");
    EXPECT_EQ(copied->context.request_id, "req-1");
    EXPECT_EQ(copied->context.accept_language, "de");
    EXPECT_EQ(copied->context.visitor_country, "PL");
    EXPECT_EQ(full.bearer_token, "secret-token") << "the page's context is left as it was";

    // The other fields are still set here, so the missing token alone leaves the result empty.
    full.bearer_token.reset();
    EXPECT_FALSE(web::page::digested_api_context(full)) << "no token, no digested context";
}

} // namespace
