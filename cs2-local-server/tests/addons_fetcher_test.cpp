// The add-ons feed fetcher against a loopback server: names kept inside the feed base, redirects within its origin,
// status and size rules, text and files, and cancellation when the shared generation moves.
#include "cs2-local-server/feed/http_fetcher.h"

#include "test-support/loopback_server.h"

#include <fmt/format.h>
#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace feed = local_server::feed;
using test_support::http_answer;
using namespace std::chrono_literals;

// Turns the error variant into one string to compare: a FetchMessage gives its own text, the other
// kinds a fixed word in angle brackets, so that a wrong kind shows up in the test output.
std::string message_of(const feed::FetchError& error)
{
    if (const auto* message = std::get_if<feed::FetchMessage>(&error))
        return message->message;
    if (std::holds_alternative<feed::NotFound>(error))
        return "<not found>";
    if (std::holds_alternative<feed::TransportFailure>(error))
        return "<transport>";
    return "<io>";
}

// Gives each test its own folder and a generation counter that the test shares with the fetcher,
// so that a test can move the counter while a call is under way.
class Fetcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
        generation_ = std::make_shared<std::atomic<std::uint64_t>>(4);
    }
    void TearDown() override { temp_.reset(); }

    // The installation begins under 4, the value SetUp gave the counter, so calls run until a test
    // raises it. The base is the stable channel's folder below /release/ on the given server.
    feed::HttpFetcher fetcher(const test_support::LoopbackServer& server)
    {
        auto base = feed::feed_base(server.base_url("/release/"), 3);
        auto made = feed::HttpFetcher::create(*base, generation_);
        made->begin_installation(4);
        return made.release_value();
    }

    std::optional<test_support::TempFolder> temp_{std::in_place, "addons-fetcher"};
    fs::path folder_;
    std::shared_ptr<std::atomic<std::uint64_t>> generation_;
};

TEST(FeedBase, IsThePluginsFolderOfTheChannel)
{
    // Trailing slashes of the storage address collapse into one, and a missing one is added.
    // Channel 1 gives the nightly folder and 3 the stable one.
    EXPECT_EQ(feed::feed_base("https://rel.example/storage//", 1)->href(), "https://rel.example/storage/plugins/nightly/");
    EXPECT_EQ(feed::feed_base("http://rel.example", 3)->href(), "http://rel.example/plugins/stable/");
    EXPECT_FALSE(feed::feed_base("ftp://rel.example", 3));
}

TEST_F(Fetcher, NamesOutsideTheFeedBaseAreRefusedWithoutARequest)
{
    test_support::LoopbackServer server([](const auto&) { return http_answer(200, {}, "x"); });
    auto fetch = fetcher(server);
    // The first two names resolve on the same server but outside /release/plugins/stable/. The
    // other three have the right path under another host name, port or scheme, so a check of the
    // path alone would let them through.
    for (const std::string& name : std::vector<std::string>{"../x.zip", "/release/plugins/beta/x.zip", "http://localhost:" + std::to_string(server.port())
             + "/release/plugins/stable/x", "//127.0.0.1:1/release/plugins/stable/x",
             "https://127.0.0.1:" + std::to_string(server.port()) + "/release/plugins/stable/x"}) {
        SCOPED_TRACE(name);
        auto got = fetch.fetch(name, 100);
        ASSERT_FALSE(got);
        EXPECT_EQ(message_of(got.error()), "not a path of release storage");
    }
    EXPECT_TRUE(server.requests().empty());
    // A good name on the same fetcher shows that the empty request list came from the refusals and
    // not from a server that cannot be reached.
    EXPECT_EQ(*fetch.fetch("files/a.zip", 100), "x");
    EXPECT_EQ(server.requests().at(0).target, "/release/plugins/stable/files/a.zip");
}

TEST_F(Fetcher, StatusesAndSizeLimits)
{
    test_support::LoopbackServer server([](const test_support::RecordedRequest& request) {
        if (request.target.ends_with("/missing"))
            return http_answer(404);
        if (request.target.ends_with("/broken"))
            return http_answer(500, {}, "oops");
        // Six bytes in one chunk and no Content-Length: the fetcher cannot know the size
        // beforehand and has to count while it reads.
        if (request.target.ends_with("/chunked"))
            return test_support::CannedAnswer{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n123456\r\n0\r\n\r\n"};
        if (request.target.ends_with("/binary"))
            return http_answer(200, {}, std::string("\xff\xfe\x00", 3));
        return http_answer(200, {}, "12345");
    });
    auto fetch = fetcher(server);
    EXPECT_EQ(message_of(fetch.fetch("missing", 100).error()), "<not found>");
    EXPECT_EQ(message_of(fetch.fetch("broken", 100).error()), "status 500");
    // The limit is inclusive: five bytes pass a limit of 5 and fail one of 4.
    EXPECT_EQ(*fetch.fetch("five", 5), "12345");
    EXPECT_EQ(message_of(fetch.fetch("five", 4).error()), "larger than its limit") << "declared length";
    EXPECT_EQ(*fetch.fetch("chunked", 6), "123456");
    EXPECT_EQ(message_of(fetch.fetch("chunked", 5).error()), "larger than its limit") << "bytes read";
    EXPECT_EQ(message_of(fetch.fetch("binary", 100).error()), "not text");

    // fetch returns text and refuses these bytes, which are not valid UTF-8; download writes the
    // same answer to a file unchanged, the zero byte included.
    ASSERT_TRUE(fetch.download("binary", folder_ / "b", 100));
    std::ifstream in(folder_ / "b", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\xff\xfe\x00", 3));
    // A download never replaces a file that is there.
    auto again = fetch.download("five", folder_ / "b", 100);
    ASSERT_FALSE(again);
    EXPECT_TRUE(std::holds_alternative<feed::FetchIo>(again.error()));
    // Still the three bytes of the first download, not the five of the refused one.
    EXPECT_EQ(fs::file_size(folder_ / "b"), 3u);
}

TEST_F(Fetcher, RedirectsStayWithinTheOriginAndAreBounded)
{
    // A second loopback server has another port and is therefore another origin, although the host
    // is the same.
    test_support::LoopbackServer elsewhere([](const auto&) { return http_answer(200, {}, "elsewhere"); });
    auto other = elsewhere.base_url("/release/plugins/stable/x");
    test_support::LoopbackServer server([other](const test_support::RecordedRequest& request) {
        // The target /cdn/real lies outside the feed base but on the same origin: redirects are
        // held to the origin, while names passed to fetch are held to the base folder.
        if (request.target.ends_with("/moved"))
            return http_answer(302, {"Location: /cdn/real"});
        if (request.target.ends_with("/away"))
            return http_answer(302, {"Location: " + other});
        // Each hop leads to the next number without end, so only the fetcher's own bound stops the
        // chain.
        if (request.target.find("/hop") != std::string::npos) {
            auto n = std::stoi(request.target.substr(request.target.find("/hop") + 4));
            return http_answer(302, {fmt::format("Location: /release/plugins/stable/hop{}", n + 1)});
        }
        return http_answer(200, {}, "real");
    });
    auto fetch = fetcher(server);
    EXPECT_EQ(*fetch.fetch("moved", 100), "real");
    EXPECT_EQ(message_of(fetch.fetch("away", 100).error()), "a redirect that leaves release storage");
    EXPECT_TRUE(elsewhere.requests().empty());
    auto before = server.requests().size();
    EXPECT_EQ(message_of(fetch.fetch("hop0", 100).error()), "a redirect that leaves release storage");
    // Asked for are hop0 to hop5; the redirect to hop6 is not followed and gives the same message
    // as one to another origin.
    EXPECT_EQ(server.requests().size(), before + 6) << "the first request and five redirects";
}

TEST_F(Fetcher, AMovedGenerationCancelsTheCall)
{
    test_support::LoopbackServer server([](const auto&) {
        auto answer = http_answer(200, {}, "late");
        // The answer comes after 3 s and the counter moves after 200 ms, so an end before 2 s can
        // only come from the cancellation.
        answer.delay = 3s;
        return answer;
    });
    auto fetch = fetcher(server);
    // Declared after the server and the fetcher, so it is joined before they are destroyed.
    std::jthread bump([this] {
        std::this_thread::sleep_for(200ms);
        generation_->fetch_add(1);
    });
    auto started = std::chrono::steady_clock::now();
    auto got = fetch.download("slow.zip", folder_ / "slow.zip", 100);
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(got);
    EXPECT_EQ(message_of(got.error()), "cancelled");
    EXPECT_LT(took, 2000ms); // the transfer notices the stop at its next progress call
    // A call made after the move ends at once.
    EXPECT_EQ(message_of(fetch.fetch("x", 100).error()), "cancelled");
}

// The counterpart of the test above: a delayed answer still arrives whole while the counter stays
// at 4, so waiting alone does not cancel.
TEST_F(Fetcher, AnUnchangedGenerationNeverCancels)
{
    test_support::LoopbackServer server([](const auto&) {
        auto answer = http_answer(200, {}, "late");
        answer.delay = 400ms;
        return answer;
    });
    auto fetch = fetcher(server);
    EXPECT_EQ(*fetch.fetch("x", 100), "late");
}

} // namespace
