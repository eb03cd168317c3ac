// The screenshot route of the new-ticket form over HTTP against the web API stand-in: the checks of type, size,
// emptiness and sign-in in their order, the two-step upload into the stand-in's storage, and the service's refusal.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/support/tickets/screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

class TicketPicturesOverHttp : public testing::Test {
protected:
    test::Reply post_picture(const std::string& bytes, std::optional<std::string> type)
    {
        std::vector<std::string> headers;
        if (type)
            headers.push_back("Content-Type: " + *type);
        return client.send("POST", "/dashboard/tickets/attachments", bytes, headers);
    }

    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

struct Case {
    const char* name;
    bool signed_in;
    std::optional<std::string> type;
    std::size_t size;
    unsigned status;
    std::string body; // "{id}" where the answer holds an id
    const char* sent_type = nullptr; // the type announced to the service, for an upload
    std::string head = "";           // what the bytes begin with; empty: the signature of the named type
};

const std::string png_signature = "\x89PNG\r\n\x1a\n";
const std::string jpeg_signature = "\xFF\xD8\xFF";

// `size` bytes that begin with `head`, else with the signature of the type the header names.
std::string picture_bytes(const Case& c)
{
    std::string head = c.head;
    if (head.empty() && c.type) {
        std::string type = *c.type;
        for (char& ch : type)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        head = type.find("jpeg") != std::string::npos ? jpeg_signature
               : type.find("png") != std::string::npos ? png_signature : "";
    }
    std::string bytes(c.size, 'p');
    bytes.replace(0, std::min(head.size(), bytes.size()), head.substr(0, bytes.size()));
    return bytes;
}

TEST_F(TicketPicturesOverHttp, ChecksRunInOrderBeforeAnyUpload)
{
    const std::string type_text = R"(A screenshot must be a PNG or JPEG file.)";
    const std::vector<Case> cases = {
        {"Png", true, "image/png", 8, 200, "{id}", "image/png"},
        {"CapitalsAndBlanks", true, "  IMAGE/JPEG\t", 8, 200, "{id}", "image/jpeg"},
        {"ExactlyTheLimit", true, "image/png", routes::tickets::screenshot_limit, 200, "{id}", "image/png"},
        {"Parameter", true, "image/png; charset=utf-8", 8, 415,
         R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})"},
        {"OtherImageType", true, "image/gif", 8, 415,
         R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})"},
        {"NoType", true, std::nullopt, 8, 415, R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})"},
        {"OneByteOver", true, "image/png", routes::tickets::screenshot_limit + 1, 413,
         R"({"code":"tickets.screenshot_size","message":"A screenshot can be 5 MB at most."})"},
        {"Empty", true, "image/png", 0, 422,
         R"({"code":"tickets.screenshot_empty","message":"Could not upload the screenshot. Try again."})"},
        {"TypeWinsOverSignIn", false, "text/plain", 8, 415,
         R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})"},
        // The bytes must be what the type says: a text file named .png, or a PNG announced as JPEG, is no screenshot.
        {"TextNamedPng", true, "image/png", 64, 415,
         R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})", nullptr, "Just some text.\n"},
        {"PngAnnouncedAsJpeg", true, "image/jpeg", 64, 415,
         R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})", nullptr, png_signature},
        {"ShorterThanItsSignature", true, "image/png", 4, 415,
         R"({"code":"tickets.screenshot_type","message":")" + type_text + R"("})"},
        {"JpegSignature", true, "image/jpeg", 64, 200, "{id}", "image/jpeg"},
        {"SignedOut", false, "image/png", 8, 401,
         R"({"code":"auth.unauthenticated","message":"Could not upload the screenshot. Try again."})"},
    };
    state::set_locale(server.state(), "en");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.set_me(c.signed_in ? test::MeAnswer::Ok : test::MeAnswer::Unauthorized);
        auto before = client.requests("PUT", "/_upload/").size();
        auto reply = post_picture(picture_bytes(c), c.type);
        ASSERT_EQ(reply.status, c.status) << reply.body;
        EXPECT_EQ(reply.headers.get("content-type"), "application/json");
        auto puts = client.requests("PUT", "/_upload/");
        if (c.body != "{id}") {
            EXPECT_EQ(reply.body, c.body);
            EXPECT_EQ(puts.size(), before);
            continue;
        }
        ASSERT_EQ(puts.size(), before + 1);
        auto id = puts.back().target.substr(std::string("/_upload/").size());
        EXPECT_EQ(reply.body, R"({"id":")" + id + R"("})");
        auto announced = client.requests("POST", "/v1/me/support/attachments").back();
        EXPECT_EQ(announced.body, R"({"kind":"screenshot","content_type":")" + std::string(c.sent_type) +
                                      R"(","size_bytes":)" + std::to_string(c.size) + "}");
        EXPECT_FALSE(test::PageServer::header(puts.back(), "authorization").has_value());
    }
}

TEST_F(TicketPicturesOverHttp, TheBodyLimitLeavesRoomForThePicturesOwnRefusal)
{
    // A body over the route's limit is refused by the body reader (a plain 413) before the handler runs.
    auto app = routes::router(server.state());
    auto match = app->router().match(web::Method::Post, "/dashboard/tickets/attachments");
    ASSERT_EQ(match.kind, web::Match::Kind::Route);
    EXPECT_EQ(match.endpoint->body_limit, routes::tickets::screenshot_body_limit);
    EXPECT_FALSE(match.endpoint->time_limit.has_value());
}

TEST_F(TicketPicturesOverHttp, TheServicesRefusalComesThroughWithItsOwnStatus)
{
    state::set_locale(server.state(), "en");
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::rate_limited;
    rule.method = "POST";
    rule.path = "v1/me/support/attachments";
    rule.retry_after = 30;
    server.api().inject_failure(rule).value();
    auto reply = post_picture(png_signature + "PNGBYTES", "image/png");
    EXPECT_EQ(reply.status, 429u);
    EXPECT_TRUE(reply.body.starts_with(R"({"code":"rate_limited","message":")")) << reply.body;
    EXPECT_TRUE(client.requests("PUT", "/_upload/").empty());
}

} // namespace
