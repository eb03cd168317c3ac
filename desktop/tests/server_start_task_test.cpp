// The start-up task that starts the local server for a new sign-in: never before the first page, once per sign-in
// (told apart by the token), again for a new one, and only as far as the set-up asks for a start with the launcher.
#include "desktop/page_ready.h"
#include "desktop/server_autostart.h"
#include "desktop/startup_tasks.h"

#include "core/tests/test_state.h"

#include "arena-format/json/siphash.h"
#include "base/runtime.h"
#include "core/ports/cs2.h"
#include "core/ports/server.h"
#include "core/ports/setup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <span>
#include <stdexcept>
#include <thread>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using namespace std::chrono_literals;

// Counts the starts asked for; the first `failures` of them throw, as a start whose work broke would.
class CountingServer : public ports::NoServerControl {
public:
    void start_server() override
    {
        if (failures > 0) {
            --failures;
            throw std::runtime_error("the worker is gone");
        }
        ++starts;
    }
    std::atomic<int> starts{0};
    std::atomic<int> failures{0};
};

class ServerStartTask : public ::testing::Test {
protected:
    void start(ports::ServerSetup setup_record)
    {
        setup = std::make_shared<ports::MemorySetup>(std::move(setup_record));
        state = state::with_setup(test::make_state(runtime), setup, std::make_shared<ports::NoCs2Folders>());
        state = state::with_server(std::move(state), server);
        runtime.spawn("server_start", desktop::server_start_task(runtime, state, page_ready, 2ms));
    }
    static ports::ServerSetup local(bool autostart = true)
    {
        ports::ServerSetup record;
        record.cs2_root = "/games/cs2";
        record.server = ports::LocalServer{};
        record.autostart = autostart;
        record.done = true;
        return record;
    }
    // Whether `starts` reaches `count` within a second, and stays there for many more looks.
    bool settles_at(int count)
    {
        for (int i = 0; i < 200 && server->starts < count; ++i)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(60ms); // dozens of looks at 2 ms
        return server->starts == count;
    }

    base::Runtime runtime{{.threads = 2, .blocking_threads = 1}};
    std::shared_ptr<desktop::PageReady> page_ready = std::make_shared<desktop::PageReady>();
    std::shared_ptr<CountingServer> server = std::make_shared<CountingServer>();
    std::shared_ptr<ports::MemorySetup> setup;
    state::AppState state;
};

TEST_F(ServerStartTask, StartsOncePerSignInAndOnlyAfterTheFirstPage)
{
    start(local());
    state.session->set_token("token-1");
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(server->starts, 0);

    page_ready->set();
    EXPECT_TRUE(settles_at(1)) << server->starts;

    // Signed out: nothing to start. Signed in again with a new token: started again, once.
    state.session->sign_out();
    EXPECT_TRUE(settles_at(1)) << server->starts;
    state.session->set_token("token-2");
    EXPECT_TRUE(settles_at(2)) << server->starts;
}

TEST_F(ServerStartTask, ASignInAfterTheStartStartsTheServer)
{
    page_ready->set();
    start(local());
    EXPECT_TRUE(settles_at(0));
    state.session->set_token("token-1");
    EXPECT_TRUE(settles_at(1)) << server->starts;
}

TEST_F(ServerStartTask, OnlyWhenTheSetUpAsksForAStartWithTheLauncher)
{
    struct Case {
        const char* name;
        ports::ServerSetup setup;
    };
    ports::ServerSetup remote = local();
    remote.server = ports::RemoteServer{"192.168.1.20", 27015};
    ports::ServerSetup none = local();
    none.server.reset();
    ports::ServerSetup unfinished = local();
    unfinished.done = false;
    const Case cases[] = {
        {"autostartOff", local(false)}, {"remote", remote}, {"noServer", none}, {"setUpUnfinished", unfinished}};
    page_ready->set();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.setup);
        state.session->set_token("token-1");
        EXPECT_TRUE(settles_at(0)) << server->starts;
    }
}

TEST_F(ServerStartTask, AFailedStartIsTriedAgainAtTheNextLook)
{
    server->failures = 2;
    page_ready->set();
    start(local());
    state.session->set_token("token-1");
    EXPECT_TRUE(settles_at(1)) << server->starts;
    EXPECT_EQ(server->failures, 0);
}

TEST(TokenFingerprint, TellsTokensApartAndKeepsOneTokensValue)
{
    EXPECT_EQ(desktop::token_fingerprint("token-1"), desktop::token_fingerprint(std::string("token-1")));
    EXPECT_NE(desktop::token_fingerprint("token-1"), desktop::token_fingerprint("token-2"));
    EXPECT_NE(desktop::token_fingerprint(""), desktop::token_fingerprint(std::string_view("\0", 1)));
}

// The token is the service's text, and a new sign-in taken for the last one would not start the server. Two tokens
// found to meet under a hash anyone can compute (SipHash-1-3 with both keys zero over the bytes and a closing 0xff,
// the pair found by a walk of that hash to its cycle) still have two fingerprints.
TEST(TokenFingerprint, TwoTokensThatMeetUnderAnUnkeyedHashAreToldApart)
{
    const std::string first = "cdc5863337730b2c";
    const std::string second = "6bbb07a12858cc21";
    auto unkeyed = [](std::string text) {
        text.push_back('\xff');
        return arena::json::siphash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                    arena::json::SipKey{}, 1, 3);
    };
    ASSERT_EQ(unkeyed(first), unkeyed(second)) << "the pair does not meet under the unkeyed hash";
    EXPECT_NE(desktop::token_fingerprint(first), desktop::token_fingerprint(second));
}

} // namespace
