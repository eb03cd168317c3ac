// The stand-in's own rules: the fault texts it reads, and its answers to ranges and validators.
#include "tools/replay_host/server.h"

#include "net/http_client.h"

#include <gtest/gtest.h>

namespace {

// A fault text is split at ":" into kind and numbers, and what follows "@" becomes the path with
// its leading slash kept.
TEST(ReplayHostFaultTest, ReadsFaultTexts)
{
    auto cut = replay_host::read_fault("cut:1000@/730/a.dem.bz2");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kind, replay_host::FaultKind::cut);
    EXPECT_EQ(cut->bytes, 1000u);
    EXPECT_EQ(cut->path, "/730/a.dem.bz2");
    auto stall = replay_host::read_fault("stall_body:5:250");
    ASSERT_TRUE(stall);
    EXPECT_EQ(stall->stall, std::chrono::milliseconds(250));
    // Each text breaks one rule: no byte count, a count that is not a number, a status below 100,
    // a stall without its milliseconds, an unknown kind.
    for (std::string bad : {"cut", "cut:x", "status:99", "stall_body:5", "explode"})
        EXPECT_FALSE(replay_host::read_fault(bad)) << bad;
}

// GoogleTest builds a new fixture for each test, so the request log and the faults start empty;
// the request count checked below relies on that.
class ReplayHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 takes any free port, so runs side by side do not collide.
        port = server.start(0).value();
        server.add_demo("/730/a.dem.bz2", "0123456789");
    }
    net::Response get(std::string path, std::vector<net::Header> headers = {})
    {
        auto client = net::HttpClient::create({}).value();
        net::HttpGet request(base::Url::parse("http://127.0.0.1:" + std::to_string(port) + path).value());
        request.headers = std::move(headers);
        return net::get(client, request, 1 << 20).value();
    }
    replay_host::Server server;
    std::uint16_t port = 0;
};

TEST_F(ReplayHostTest, AnswersRangesUnderTheirValidator)
{
    struct Case {
        std::string name;
        std::vector<net::Header> headers;
        std::uint16_t status;
        std::string body;
        std::string range;
    };
    // The demo has ten bytes, so "bytes=4-" leaves 10 - 4 = 6 of them, at offsets 4 to 9. Offset
    // 10 is one past the last byte, hence 416.
    const Case cases[] = {
        {"whole", {}, 200, "0123456789", ""},
        {"range", {{"Range", "bytes=4-"}, {"If-Range", "\"demo-1\""}}, 206, "456789", "bytes 4-9/10"},
        {"byDate", {{"Range", "bytes=4-"}, {"If-Range", "Wed, 05 Mar 2025 20:41:00 GMT"}}, 206, "456789",
         "bytes 4-9/10"},
        {"changed", {{"Range", "bytes=4-"}, {"If-Range", "\"demo-0\""}}, 200, "0123456789", ""},
        {"pastTheEnd", {{"Range", "bytes=10-"}, {"If-Range", "\"demo-1\""}}, 416, "", "bytes */10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = get("/730/a.dem.bz2", c.headers);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        const std::string* range = answer.header("Content-Range");
        // A missing header gives a null pointer, compared here as the empty text.
        EXPECT_EQ(range ? *range : "", c.range);
        EXPECT_EQ(*answer.header("ETag"), "\"demo-1\"");
    }
    EXPECT_EQ(get("/730/b.dem.bz2").status, 404);
    // The fault lapses after one request, so the same path answers 410 and then 200.
    server.inject(*replay_host::read_fault("status:410"));
    EXPECT_EQ(get("/730/a.dem.bz2").status, 410);
    EXPECT_EQ(get("/730/a.dem.bz2").status, 200);
    // Five cases, the 404, the 410 and the last 200 make eight: refused and faulted requests are
    // logged too.
    EXPECT_EQ(server.requests().size(), 8u);
}

TEST_F(ReplayHostTest, APlainFileIsServedWholeWithoutValidatorsOrRanges)
{
    // The demo is stored under the default tag "demo-1", which the If-Range below matches, so the
    // whole file comes from serve_plain and not from a stale validator.
    server.add_demo("/files/editor.tar.gz", "0123456789");
    server.serve_plain("/files/editor.tar.gz");
    auto answer = get("/files/editor.tar.gz", {{"Range", "bytes=4-"}, {"If-Range", "\"demo-1\""}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "0123456789");
    for (const char* name : {"ETag", "Last-Modified", "Accept-Ranges", "Content-Range"})
        EXPECT_EQ(answer.header(name), nullptr) << name;
}

} // namespace
