// Handing the token to a server reached only over RCON, against the stand-in server: the plugin reads the token,
// and a refused password is never sent again.
#include "cs2-local-server/process/wait_home_free.h"
#include "cs2-local-server/token.h"

#include "tools/fake_cs2/harness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace token = local_server::token;

size_t count(const std::string& text, std::string_view what)
{
    size_t found = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

TEST(RconTarget, HandsTheTokenOverAndStopsAfterARefusal)
{
    auto server = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM});
    ASSERT_TRUE(server.has_value()) << server.error();
    auto expiry = base::parse_rfc3339("2031-02-03T04:05:06Z").value();
    auto bytes = token::encode_token_file("http://127.0.0.1:8000/", "tok-1", expiry);

    token::RconTarget good("127.0.0.1", "Secret-Pass_1", server->port());
    auto handed = good.hand_over(bytes);
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(*handed, expiry);
    good.clear_token();

    token::RconTarget wrong("127.0.0.1", "not-the-password", server->port());
    EXPECT_FALSE(wrong.hand_over(bytes).has_value());
    EXPECT_TRUE(wrong.refused());
    EXPECT_FALSE(wrong.hand_over(bytes).has_value());
    wrong.clear_token();
    EXPECT_EQ(count(server->log_text(), "auth refused"), 1u);
}

TEST(WaitHomeFree, QuitsTheServerOverItsConnection)
{
    auto server = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM});
    ASSERT_TRUE(server.has_value()) << server.error();
    local_server::process::SystemProcesses processes;
    auto folder = server->game_folder();
    ASSERT_EQ(local_server::process::pids_in_home(processes, folder, true),
        std::vector{static_cast<local_server::process::Pid>(server->process().pid())});
    auto rcon = server_link::rcon::connect("127.0.0.1", server->port(), "Secret-Pass_1", std::chrono::seconds(3));
    ASSERT_TRUE(rcon.has_value());
    // The stand-in is this test's child: reap it as it ends, or it would stay listed as a zombie.
    std::thread reaper([&] { (void)server->process().wait(); });
    server_link::plugin::SteadyClock clock;
    EXPECT_EQ(local_server::process::wait_home_free(&*rcon, folder, true, processes, clock),
        local_server::process::HomeFree::free);
    reaper.join();
    EXPECT_EQ(server->process().wait()->code(), 0);
}

} // namespace
