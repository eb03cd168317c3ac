// What the game server's notices do to the editor, against the stand-in server as a real process: the notice that
// the arena was loaded ticks the guide's "Play it in game" step of that arena.
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"

#include "tools/fake_cs2/harness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
namespace ls = editor::local_server;
namespace play = editor::play;

constexpr const char* arena_text = R"({"Format":2,"Id":"arena_duel1","Name":"Duel","Map":"de_dust2",
  "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
  "Bots":[{"Id":"b1","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180}]})";

TEST(PlayNotices, TheLoadedNoticeTicksPlayItInGame)
{
    auto server = fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, "{}");
    editor::app::App app = editor::testing::make_app();
    app.settings.local_host = "127.0.0.1";
    app.settings.local_port = server.port();
    app.settings.local_password = "Secret-Pass_1";
    editor::app::replace_document(app, editor::testing::arena_value(arena_text));
    ASSERT_FALSE(editor::guide::is_ticked(app.checks.guide_ticks, "arena_duel1", "play"));

    play::send_server_job(app, ls::job::Play{std::nullopt, arena_text, "Duel"});
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!(app.toast && app.toast->text.starts_with("Loaded")) && std::chrono::steady_clock::now() < give_up) {
        play::poll_results(app);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(app.toast && app.toast->text.starts_with("Loaded")) << (app.toast ? app.toast->text : "no toast");
    EXPECT_TRUE(editor::guide::is_ticked(app.checks.guide_ticks, "arena_duel1", "play"));
    EXPECT_FALSE(editor::guide::is_ticked(app.checks.guide_ticks, "arena_duel1", "preview")) << "only the play";
}

} // namespace
