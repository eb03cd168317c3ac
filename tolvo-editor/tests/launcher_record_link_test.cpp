// The launcher's record of its local server followed by the per-frame poll: a record that appears resets the link
// to the server it names, status events of the old link are ignored until the reset is done, and an address of
// another machine leaves the record aside. A record met while it is being rewritten keeps the server known; one that
// is removed, or stays broken, lets it go.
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
        read_record();
        play::poll(link);
    }
    // The record alone, with the worker's events left undrained: a reset it makes still shows as awaiting_retry,
    // however quickly the worker has answered it (a full poll may drain that answer at once).
    void read_record() { play::follow_launcher_record(link, settings, data_dir, "nightly"); }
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

    app.read_record();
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

// Writes `bytes` as the launcher's record and lets the next poll read it at once.
void put_record(Linked& app, std::string_view bytes)
{
    std::ofstream(*app.data_dir / "server-nightly.json", std::ios::binary | std::ios::trunc) << bytes;
    play::game(app.link).last_launcher_read.reset();
}

// A record held by the editor, for a server that need not answer: the link reset it made is over.
server_link::state::ServerState held_record(Linked& app, std::uint16_t port)
{
    app.settings.local_host = "";
    app.settings.local_port = 1;
    app.settings.local_password = "";
    auto record = server_link::state::ServerState::make(server_link::state::Owner::launcher, 42,
                                                        server_link::state::Layout::home, "127.0.0.1", port,
                                                        "Secret-Pass_1", *app.data_dir, base::Timestamp::now());
    put_record(app, *server_link::state::to_json(record));
    app.poll();
    EXPECT_EQ(play::game(app.link).launcher_server, record);
    EXPECT_TRUE(poll_until(app, [&] { return !play::game(app.link).awaiting_retry; }));
    return record;
}

TEST(LauncherRecordLink, ARecordReadWhileItIsRewrittenKeepsTheServerAndItsPassword)
{
    platform::testing::TempFolder data;
    Linked app;
    app.data_dir = data.path();
    const auto record = held_record(app, 27015);
    const std::string whole = *server_link::state::to_json(record);
    play::GameState& state = play::game(app.link);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"half written", whole.substr(0, whole.size() / 2)},
        {"emptied before it is written", ""},
        {"not yet text", std::string(16, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_record(app, c.bytes);
        app.poll();
        EXPECT_EQ(state.launcher_server, record);
        EXPECT_FALSE(state.awaiting_retry);
        EXPECT_EQ(play::link_options(app.link, app.settings).password, "Secret-Pass_1");
        // Written whole again: the same record, so nothing to reset either.
        put_record(app, whole);
        app.poll();
        EXPECT_EQ(state.launcher_server, record);
        EXPECT_FALSE(state.awaiting_retry);
    }
}

TEST(LauncherRecordLink, ARecordThatIsRemovedOrStaysBrokenIsLetGo)
{
    struct Case {
        const char* name;
        bool removed;
        int reads_kept; // reads after which the record is still held
    };
    const Case cases[] = {
        {"removed", true, 0},
        {"broken on every read", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder data;
        Linked app;
        app.data_dir = data.path();
        const auto record = held_record(app, 27015);
        play::GameState& state = play::game(app.link);
        for (int read = 0; read <= c.reads_kept; ++read) {
            if (c.removed)
                std::filesystem::remove(data.path() / "server-nightly.json");
            else
                put_record(app, "{\"version\":1,");
            state.last_launcher_read.reset();
            app.read_record();
            if (read < c.reads_kept) {
                EXPECT_EQ(state.launcher_server, record) << "read " << read;
                EXPECT_FALSE(state.awaiting_retry) << "read " << read;
            }
        }
        EXPECT_FALSE(state.launcher_server.has_value());
        EXPECT_TRUE(state.awaiting_retry);
        EXPECT_EQ(play::link_options(app.link, app.settings).password, "");
    }
}

// The launcher rewrites its record while the editor's play waits for the server to change its map: the play goes on.
TEST(LauncherRecordLink, APlayGoesOnWhileTheRecordIsRewrittenForTheSameServer)
{
    auto server = fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, R"({"answer_delay_ms":150})");
    platform::testing::TempFolder data;
    Linked app;
    app.data_dir = data.path();
    auto record = held_record(app, server.port());
    play::send_server_job(app.link, app.settings,
                          ls::job::Play{std::nullopt, R"({"Id":"a1","Name":"Peek","Map":"de_mirage","Bots":[]})", "Peek"});
    // Mid-write, then whole and marked running, as the launcher rewrites it; the map wait takes longer than this.
    const std::string whole = *server_link::state::to_json(record);
    put_record(app, whole.substr(0, whole.size() / 3));
    app.poll();
    record.phase = server_link::state::Phase::running;
    record.server_pid = 4242;
    put_record(app, *server_link::state::to_json(record));
    app.poll();

    std::vector<std::string> notices;
    std::vector<std::string> failures;
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (notices.empty() && failures.empty() && std::chrono::steady_clock::now() < give_up) {
        play::follow_launcher_record(app.link, app.settings, app.data_dir, "nightly");
        for (auto& event : play::poll(app.link)) {
            if (const auto* notice = std::get_if<ls::event::Notice>(&event))
                notices.push_back(notice->text);
            if (const auto* failed = std::get_if<ls::event::Failed>(&event))
                failures.push_back(failed->text);
        }
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(notices, std::vector<std::string>{"Loaded “Peek” on de_mirage"});
    EXPECT_EQ(play::game(app.link).launcher_server, record);
    const std::string log = server.log_text();
    EXPECT_NE(log.find("command rb_f2 play "), std::string::npos) << log;
}

} // namespace
