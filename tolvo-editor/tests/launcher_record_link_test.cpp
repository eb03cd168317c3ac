// The launcher's record of its local server followed by the per-frame poll: a record that appears resets the link
// to the server it names, status events of the old link are ignored until the reset is done, and an address of
// another machine leaves the record aside.
#include "tolvo-editor/services/play/game.h"

#include "tools/fake_cs2/harness.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace ls = editor::local_server;
namespace play = editor::play;

// The game link as the editor's frame keeps it: its settings and the data folder where the launcher keeps its record.
struct Linked {
    play::GameLink link;
    editor::Settings settings;
    std::optional<std::filesystem::path> data_dir;

    // What the frame does with the link: the launcher's record first, then the worker's events.
    void poll()
    {
        play::follow_launcher_record(link, settings, data_dir, "nightly");
        play::poll(link);
    }
};

// Runs the per-frame poll until `done` holds or 30 s have passed.
template <typename Done> bool poll_until(Linked& linked, Done done)
{
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        linked.poll();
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
    Linked app;
    app.data_dir = data.path();
    app.settings.local_host = " localhost ";
    app.settings.local_port = 1;
    app.settings.local_password = "";
    auto record = server_link::state::ServerState::make(server_link::state::Owner::launcher, 42,
                                                        server_link::state::Layout::home, "127.0.0.1", server->port(),
                                                        "Secret-Pass_1", data.path(), base::Timestamp::now());
    std::ofstream(data.path() / "server-nightly.json") << *server_link::state::to_json(record);

    app.poll();
    play::GameState& state = play::game(app.link);
    ASSERT_TRUE(state.launcher_server.has_value());
    EXPECT_TRUE(state.awaiting_retry);
    const ls::LinkOptions options_now = play::link_options(app.link, app.settings);
    EXPECT_EQ(options_now.port, server->port());
    EXPECT_EQ(options_now.password, "Secret-Pass_1");
    ASSERT_TRUE(poll_until(app, [&] { return !state.awaiting_retry; }));
    play::send_server_job(app.link, app.settings, ls::job::Refresh{});
    ASSERT_TRUE(poll_until(app, [&] {
        return state.server_status && std::holds_alternative<ls::status::Connected>(*state.server_status);
    }));
    EXPECT_EQ(std::get<ls::status::Connected>(*state.server_status).hello.map, "de_dust2");

    // Another machine's address: the record is set aside without a reset.
    app.settings.local_host = "192.168.1.20";
    state.last_launcher_read.reset();
    app.poll();
    EXPECT_FALSE(state.launcher_server.has_value());
    EXPECT_FALSE(state.awaiting_retry);
}

} // namespace
