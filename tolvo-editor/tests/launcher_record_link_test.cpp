// The launcher's record of its local server followed by the per-frame poll: a record that appears resets the link
// to the server it names, status events of the old link are ignored until the reset is done, and an address of
// another machine leaves the record aside.
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/fake_host.h"

#include "tools/fake_cs2/harness.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace ls = editor::local_server;
namespace play = editor::play;

// Runs the per-frame poll until `done` holds or 30 s have passed.
template <typename Done> bool poll_until(editor::app::App& app, Done done)
{
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        play::poll_results(app);
        std::this_thread::sleep_for(20ms); // the frame loop's pace
    }
    return true;
}

TEST(LauncherRecordLink, ARecordThatAppearsResetsTheLinkToItsServer)
{
    fake_cs2::ServerOptions options;
    options.program = FAKE_CS2_PROGRAM;
    auto server = fake_cs2::FakeServer::start(std::move(options));
    ASSERT_TRUE(server.has_value()) << server.error();
    platform::testing::TempFolder data;
    auto app = editor::testing::make_app();
    app.start.data_dir = data.path();
    app.settings.local_host = " localhost ";
    app.settings.local_port = 1;
    app.settings.local_password = "";
    auto record = server_link::state::ServerState::make(server_link::state::Owner::launcher, 42,
                                                        server_link::state::Layout::home, "127.0.0.1", server->port(),
                                                        "Secret-Pass_1", data.path(), base::Timestamp::now());
    std::ofstream(data.path() / "server-nightly.json") << *server_link::state::to_json(record);

    play::poll_results(app);
    play::GameState& state = play::game(app);
    ASSERT_TRUE(state.launcher_server.has_value());
    EXPECT_TRUE(state.awaiting_retry);
    const ls::LinkOptions options_now = play::link_options(app);
    EXPECT_EQ(options_now.port, server->port());
    EXPECT_EQ(options_now.password, "Secret-Pass_1");
    ASSERT_TRUE(poll_until(app, [&] { return !state.awaiting_retry; }));
    play::send_server_job(app, ls::job::Refresh{});
    ASSERT_TRUE(poll_until(app, [&] {
        return state.server_status && std::holds_alternative<ls::status::Connected>(*state.server_status);
    }));
    EXPECT_EQ(std::get<ls::status::Connected>(*state.server_status).hello.map, "de_dust2");

    // Another machine's address: the record is set aside without a reset.
    app.settings.local_host = "192.168.1.20";
    state.last_launcher_read.reset();
    play::poll_results(app);
    EXPECT_FALSE(state.launcher_server.has_value());
    EXPECT_FALSE(state.awaiting_retry);
}

} // namespace
