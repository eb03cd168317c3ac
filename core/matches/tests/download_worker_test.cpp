// The download worker: leftovers first, then the queue one download at a time, failures kept per match, and no
// work without a session.
#include "core/matches/download/downloader.h"
#include "core/matches/tests/library_views.h"
#include "core/matches/jobs.h"
#include "core/matches/tasks.h"
#include "core/matches/tests/library_fixture.h"
#include "core/state/app_state.h"
#include "core/tests/test_state.h"

#include "tools/devapi/server.h"
#include "tools/replay_host/server.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <bzlib.h>

namespace {

namespace asio = boost::asio;
namespace fs = std::filesystem;
using namespace matches::download;
using matches_test::CapturedLog;
using matches_test::LibraryTest;

const auto valve_match = base::Uuid::parse("1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0").value();
const auto gone_match = base::Uuid::parse("2c3d4e5f-6071-4283-9495-b6c7d8e9f0a1").value();

// Compresses in one call with bzip2, the format of the .dem.bz2 files that the replay host serves
// and the downloads folder holds.
std::string packed(const std::string& plain)
{
    // Packed data can come out larger than the plain text, so the buffer gets one percent and 700
    // bytes extra: 5008 bytes get room for 5758.
    unsigned int size = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 700);
    std::string out(size, '\0');
    // The size goes in as the room available and comes back as the bytes written, which is why the
    // string is cut to it afterwards. The cast is needed because the C interface takes a non-const
    // source, though it only reads it.
    BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(plain.data()),
                             static_cast<unsigned int>(plain.size()), 9, 0, 0);
    out.resize(size);
    return out;
}

// Answers every host name with the local replay host. The demo address can thus keep its real form
// while the connection goes to this computer, whose loopback address the public-address rule would
// refuse.
class StandIn : public Resolver {
public:
    explicit StandIn(std::uint16_t port) : port_(port) {}
    base::Result<SocketAddress, address::ResolveError> resolve(std::string_view) override
    {
        return SocketAddress{boost::asio::ip::make_address("127.0.0.1"), port_};
    }

private:
    std::uint16_t port_;
};

class DownloadWorkerTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        api = devapi::Server::create(DEVAPI_FIXTURES_DIR).value();
        // Both servers start before the state is built, because the port each one gets on port 0
        // is known only then, and the config and the resolver need it.
        auto api_port = api->start(0).value();
        auto host_port = host.start(0).value();
        host.add_demo("/730/003598471203948712093_0817262518.dem.bz2",
                      packed(std::string("PBDEMS2\0", 8) + std::string(5000, 'd')));
        config::CoreConfig config;
        config.api_url = "http://127.0.0.1:" + std::to_string(api_port);
        config.version = "1.0.0";
        store->stored = "marrowfin-dev-token";
        state = state::new_app_state({config, store, std::make_shared<test::QuietBrowser>(),
                                      std::make_shared<test::NoUpdates>(), runtime, std::nullopt})
                    .value();
        state = state::with_matches(std::move(state), open());
        // Each step takes the state over and hands it back with one more part, so the result must
        // be assigned again.
        state = state::with_downloads(std::move(state),
                                      new_downloader(downloads(), http_client(user_agent("1.0.0")).value(),
                                                     std::make_shared<StandIn>(host_port)));
    }
    void TearDown() override
    {
        host.stop();
        LibraryTest::TearDown();
    }
    void run_worker()
    {
        // Waits until the worker has returned, so the checks after it see its final result; an
        // exception in the coroutine comes out of get(). The waiting thread does not run the
        // coroutine, so the runtime's own threads have to.
        asio::co_spawn(runtime.executor(), routes::matches::run_downloads(state), asio::use_future).get();
    }
    // The player as the launcher's own tasks ask for it.
    std::optional<routes::matches::SteamId> signed_in_player()
    {
        return asio::co_spawn(runtime.executor(), routes::matches::signed_in_player(state), asio::use_future).get();
    }
    fs::path downloads() const { return root / "downloads"; }

    // Declared before the servers and the state, so it is destroyed after them: members go in
    // reverse order.
    base::Runtime runtime{base::RuntimeOptions{2, 4}};
    std::unique_ptr<devapi::Server> api;
    replay_host::Server host;
    std::shared_ptr<test::MemorySessionStore> store = std::make_shared<test::MemorySessionStore>();
    state::AppState state;
};

TEST_F(DownloadWorkerTest, HandsLeftoversOverThenWorksThroughTheQueue)
{
    CapturedLog log;
    // A finished download of an earlier run waits in the folder.
    write_file(downloads() / "match730_77_1.dem.bz2", packed(std::string("PBDEMS2\0", 8) + "left over"));
    state.downloads->enqueue(valve_match, "3598471203948712093");
    state.downloads->enqueue(gone_match, "3598471203948711847");
    run_worker();

    EXPECT_EQ(state.downloads->queue_len(), 0u);
    EXPECT_FALSE(state.downloads->snapshot());
    EXPECT_FALSE(state.downloads->failure(valve_match));
    // The failure stays readable under its match after the download has ended and the queue is
    // empty.
    EXPECT_EQ(state.downloads->failure(gone_match), DownloadError(Gone{}));
    EXPECT_EQ(log.count("a demo download stopped code=download.gone id=3598471203948711847"), 1u);
    auto entries = test::entry_views(*state.matches);
    // The leftover and the one successful download; the match that failed adds no entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "match730_77_1.dem.bz2");
    // Made of the number text given to enqueue, without the two leading zeros of the address, and
    // the stem's second part.
    EXPECT_EQ(entries[1].name, "match730_3598471203948712093_0817262518.dem.bz2");
    // Both were copied into the library, so the downloads folder keeps nothing of them.
    EXPECT_TRUE(fs::is_empty(downloads()));
}

TEST_F(DownloadWorkerTest, WithoutASessionNothingMoves)
{
    store->stored.reset();
    // The state was set up while the store held a token, so a new session is made over the emptied
    // store.
    state.session = std::make_shared<session::Session>(store);
    state.downloads->enqueue(valve_match, "3598471203948712093");
    run_worker();
    // The match stays queued and is not counted as failed, so it can still be fetched by a later
    // run with a session.
    EXPECT_EQ(state.downloads->queue_len(), 1u);
    EXPECT_TRUE(host.requests().empty());
}

TEST_F(DownloadWorkerTest, SignedInPlayerFallsBackToTheLastKnownOnlyWhenTheServiceCannotBeAsked)
{
    // 7 differs from the id the service answers with, so each result shows which of the two
    // sources it came from.
    matches::set_player(*state.matches, 7);
    EXPECT_EQ(signed_in_player(), 76561198012345678u);
    struct Case {
        const char* name;
        devapi::FailureKind kind;
        std::uint16_t status;
        std::optional<std::uint64_t> player;
    };
    // A refused token means nobody is signed in, so the last known player must not be used. The
    // other failures say nothing about the session, and 7 is taken. That includes an answer with
    // status 200 whose body cannot be read.
    const Case cases[] = {
        {"refused token", devapi::FailureKind::unauthorized, 401, std::nullopt},
        {"service error", devapi::FailureKind::refused, 500, 7u},
        {"not found", devapi::FailureKind::not_found, 404, 7u},
        {"gateway page", devapi::FailureKind::bad_gateway, 502, 7u},
        {"broken answer", devapi::FailureKind::malformed_body, 200, 7u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        devapi::FailureRule rule;
        rule.kind = c.kind;
        rule.refused_status = c.status;
        rule.path = "v1/me";
        api->inject_failure(rule).value();
        EXPECT_EQ(signed_in_player(), c.player);
        // The line is expected exactly when the last known player was used: once for the cases
        // with a player, not at all for the refused token.
        EXPECT_EQ(log.count("the signed-in player could not be asked for; taking the last known"), c.player ? 1u : 0u);
        // Removes this rule so that the next case meets only its own.
        api->clear_failures();
    }
    store->stored.reset();
    state.session = std::make_shared<session::Session>(store);
    // Player 7 is still remembered here, but without a session it is not used.
    EXPECT_EQ(signed_in_player(), std::nullopt);
}

} // namespace
