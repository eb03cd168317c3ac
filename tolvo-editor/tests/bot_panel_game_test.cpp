// The bot panel's game-server actions against the stand-in server run as a real process: a variant's "Check in
// game" and "Check this bot in game" send a check of just that variant or of every variant of the bot, and "Record
// in game" asks the server to record a take that replaces the variant; recording is offered only once the server's
// plugin says it records.
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"

#include "tools/fake_cs2/harness.h"

#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <regex>
#include <sstream>

namespace {

using namespace std::chrono_literals;
namespace bp = editor::bot_panel;
namespace ls = editor::local_server;
namespace play = editor::play;

constexpr const char* arena_text = R"({"Format":2,"Id":"arena_duel1","Name":"Duel","Map":"de_dust2",
  "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
  "Bots":[{"Id":"b1","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180,
    "Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}},
                {"Id":"v2","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]}]})";

constexpr const char* control = R"({"check_result":{"arena":"arena_duel1","seed":7,"rate":8,"paths":[]},
  "capture_status":{"status":"ready"}})";

// The App linked to the stand-in, with the worker's repaints counted so that a wait can follow them.
class PanelGameActions : public ::testing::Test {
protected:
    PanelGameActions() : server_(fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, control))
    {
        play::game(app_).repaint = std::make_shared<const std::function<void()>>([this] {
            std::lock_guard guard(lock_);
            ++repaints_;
            woken_.notify_all();
        });
        app_.settings.local_host = "127.0.0.1";
        app_.settings.local_port = server_.port();
        app_.settings.local_password = "Secret-Pass_1";
        app_.settings.check_seed = 7;
        editor::app::replace_document(app_, editor::testing::arena_value(arena_text));
    }

    // Runs the per-frame poll after each repaint of the worker (and now and then without one) until `done` holds;
    // false when a minute passes first.
    template <typename Done> bool poll_until(Done done)
    {
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        for (;;) {
            std::uint64_t seen = 0;
            {
                std::lock_guard guard(lock_);
                seen = repaints_;
            }
            play::poll_results(app_);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::unique_lock guard(lock_);
            woken_.wait_for(guard, 500ms, [&] { return repaints_ != seen; });
        }
    }

    bool connected()
    {
        const auto& status = play::game(app_).server_status;
        return status && std::holds_alternative<ls::status::Connected>(*status);
    }

    bool sent(const std::string& pattern) const
    {
        const std::regex wanted(pattern);
        std::istringstream log(server_.log_text());
        for (std::string line; std::getline(log, line);)
            if (line.rfind("command ", 0) == 0 && std::regex_match(line.substr(8), wanted))
                return true;
        return false;
    }

    // Declared before the App, whose link joins the worker that calls the repaint.
    std::mutex lock_;
    std::condition_variable woken_;
    std::uint64_t repaints_ = 0;
    fake_cs2::FakeServer server_;
    editor::app::App app_ = editor::testing::make_app();
};

TEST_F(PanelGameActions, EachActionReachesTheServerAsItsCommand)
{
    struct Case {
        const char* name;
        bp::VariantAction action;
        std::string command;
    };
    // "b1.v2" and "b1" in unpadded base64.
    const Case cases[] = {
        {"check in game", bp::CheckVariant{1, false}, R"(rb_f2 check e[0-9a-f]{8} [0-9a-f]{8} 7 input sel=YjEudjI)"},
        {"check this bot in game", bp::CheckVariant{1, true}, R"(rb_f2 check e[0-9a-f]{8} [0-9a-f]{8} 7 input sel=YjE)"},
        {"record in game", bp::RecordVariant{1},
         R"(rb_f2 capture e[0-9a-f]{8} [0-9a-f]{8} variant b1 v2 weapon=weapon_ak47)"},
    };
    EXPECT_FALSE(bp::can_record(app_.game_link.server_capabilities)) << "no server linked yet";
    play::send_server_job(app_, ls::job::Refresh{});
    ASSERT_TRUE(poll_until([&] { return connected(); })) << server_.log_text();
    EXPECT_TRUE(bp::can_record(app_.game_link.server_capabilities)) << "the stand-in's plugin records";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::json::Value snapshot = ::arena::json::array_at_path(app_.document.arena, "Bots")[0];
        editor::app::BotPanelWiring wiring(app_);
        bp::apply_variant_action(wiring.inputs(), 0, snapshot, c.action);
        EXPECT_TRUE(poll_until([&] { return sent(c.command); })) << server_.log_text();
        // The next action waits for this one, as the panel's user would.
        EXPECT_TRUE(poll_until([&] { return !play::game(app_).busy_text || play::game(app_).capture_requested; }));
    }
    // A check shows the variant it checks.
    EXPECT_EQ(editor::variants::shown_variant(app_.document, app_.bot_view, 0), std::optional<std::size_t>(1));
    // The recording's panel names what it records, although the server's status says nothing of it.
    ASSERT_TRUE(poll_until([&] { return app_.game_link.capture.has_value(); })) << server_.log_text();
    EXPECT_EQ(::arena::json::str_field(*app_.game_link.capture, "kind"), "variant");
    EXPECT_EQ(::arena::json::str_field(*app_.game_link.capture, "label"), "Bot 1 · Hold");

    // Once the server plays the arena sent to it, the game state says what plays until Stop.
    play::play_in_game(app_);
    ASSERT_TRUE(poll_until([&] { return play::game(app_).playing.has_value(); })) << server_.log_text();
    EXPECT_EQ(*play::game(app_).playing, "Duel");
    play::stop_in_game(app_);
    EXPECT_FALSE(play::game(app_).playing);
}

} // namespace
