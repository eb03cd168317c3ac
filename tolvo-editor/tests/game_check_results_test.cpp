// What the editor makes of a finished check in game, against the stand-in game server run as a real process: the
// checked paths kept under the arena the check was sent for, with the plan fingerprints of the variants sent, and the
// toast that counts the paths off their plan; and a throw check's results written into the open arena, or refused
// with the reason, with the rows left for the player and the summary toast.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/worker_repaints.h"

#include "tools/fake_cs2/harness.h"

#include "arena-format/json/access.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace ls = editor::local_server;
namespace play = editor::play;
using base::json::Value;
using editor::ToastKind;

constexpr const char* duel = R"({"Format":2,"Id":"arena_duel1","Name":"Duel","Map":"de_dust2",
  "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
  "Bots":[{"Id":"b1","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180,
    "Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}},
                {"Id":"v2","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]}]})";

// The App linked to a stand-in that answers with `control`.
struct Linked {
    explicit Linked(const std::string& control)
        : server(fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, control))
    {
        repaints.attach(app);
        app.settings.local_host = "127.0.0.1";
        app.settings.local_port = server.port();
        app.settings.local_password = "Secret-Pass_1";
        app.settings.check_seed = 7;
    }

    bool connect()
    {
        play::send_server_job(app, ls::job::Refresh{});
        return repaints.poll_until(app, [&] {
            const auto& status = play::game(app).server_status;
            return status && std::holds_alternative<ls::status::Connected>(*status);
        });
    }

    fake_cs2::FakeServer server;
    // Before the App, whose link joins the worker that calls it.
    editor::testing::WorkerRepaints repaints;
    editor::app::App app = editor::testing::make_app();
};

std::string path_json(const char* bot, const char* variant, const char* driver, double off)
{
    return std::string(R"({"bot":")") + bot + R"(","variant":")" + variant + R"(","driver":")" + driver +
           R"(","samples":[[0,0,0,0,0,0,0],[0.5,0,0,0,)" + std::to_string(off) + R"(,0,0],[1,0,0,0,0,0,0]]})";
}

TEST(CheckDone, PathsAreKeptUnderTheCheckedArenaAndTheToastCountsThoseOffTheirPlan)
{
    struct Case {
        const char* name;
        std::string paths;
        bool open_another; // another arena is open when the answer comes
        const char* toast;
        ToastKind kind;
    };
    const Case cases[] = {
        // Nothing came back, so nothing was shown to stay on its plan.
        {"no paths", "", false, "The game sent back no path: nothing was checked against the plan.", ToastKind::Info},
        {"two drivers, one path off",
         path_json("b1", "v2", "teleport", 8.5) + "," + path_json("b1", "v1", "input", 8) + "," +
             path_json("b9", "v9", "input", 0),
         false,
         "Checked 3 variants in game (input / teleport driver): 1 part from the plan by more than 8 u (see Problems).",
         ToastKind::Info},
        {"one path, another arena open", path_json("b1", "v1", "input", 3), true,
         "Checked 1 variant in game (input driver): every real path stays within 8 u of its plan.",
         ToastKind::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Linked linked(R"({"check_state":"done","check_result":{"arena":"somewhere_else","seed":7,"rate":8,"paths":[)" +
                      c.paths + "]}}");
        editor::app::App& app = linked.app;
        editor::app::replace_document(app, editor::testing::arena_value(duel));
        ASSERT_TRUE(linked.connect()) << linked.server.log_text();
        play::check_in_game(app, {}, "Duel");
        if (c.open_another)
            editor::app::replace_document(app, editor::testing::arena_value(R"({"Format":2,"Id":"a2","Name":"Other",
              "Map":"de_dust2","Bots":[{"Id":"b1","Variants":[{"Id":"v1"}]}]})"));
        const play::GameState& state = play::game(app);
        ASSERT_TRUE(linked.repaints.poll_until(app, [&] { return state.check_results_revision > 0; }))
            << linked.server.log_text();
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, c.toast);
        EXPECT_EQ(app.toast->kind, c.kind);
        const auto left = app.toast->expires_at - std::chrono::steady_clock::now();
        EXPECT_TRUE(left > std::chrono::seconds(7) && left <= std::chrono::seconds(8));
        EXPECT_FALSE(state.busy_text);
        EXPECT_EQ(state.check_results_revision, 1u);
        // Every path is kept under the arena the check was sent for, whatever the answer names; a variant that was
        // sent carries its plan's fingerprint, one that wasn't carries 0.
        for (const auto& [key, stored] : state.check_results) {
            EXPECT_EQ(std::get<0>(key), "arena_duel1");
            const auto print = state.plan_fingerprints.find({std::get<1>(key), std::get<2>(key)});
            EXPECT_EQ(stored.fingerprint, print == state.plan_fingerprints.end() ? 0 : print->second);
        }
        const auto rows = play::check_rows(state, app.document.arena);
        if (c.open_another) {
            EXPECT_EQ(state.check_results.size(), 1u);
            EXPECT_TRUE(rows.empty());
        } else if (!c.paths.empty()) {
            EXPECT_EQ(state.check_results.size(), 3u);
            EXPECT_NE(state.check_results.at({"arena_duel1", "b1", "v2"}).fingerprint, 0u);
            EXPECT_EQ(state.check_results.at({"arena_duel1", "b9", "v9"}).fingerprint, 0u);
            // The Check list follows the arena's variants; the path of a bot it lacks isn't listed.
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].variant, "v1");
            EXPECT_TRUE(rows[0].spans.empty());
            EXPECT_EQ(rows[1].variant, "v2");
            EXPECT_EQ(rows[1].driver, "teleport");
            ASSERT_EQ(rows[1].spans.size(), 1u);
            EXPECT_EQ(rows[1].spans[0].at, 0.5f);
        }
    }
}

// The scripted "localinfo" step lists the paths of the last check alone, each under the arena it was checked for:
// the paths kept from an earlier check of another arena are not the last check's.
TEST(CheckDone, LocalinfoListsTheLastChecksPathsUnderTheirOwnKeys)
{
    Linked linked(R"({"check_state":"done","check_result":{"arena":"x","seed":7,"rate":8,"paths":[)" +
                  path_json("b1", "v2", "input", 9) + "," + path_json("b1", "v1", "input", 0) + "]}}");
    editor::app::App& app = linked.app;
    editor::app::replace_document(app, editor::testing::arena_value(duel));
    ASSERT_TRUE(linked.connect()) << linked.server.log_text();
    const play::GameState& state = play::game(app);
    play::check_in_game(app, {}, "Duel");
    ASSERT_TRUE(linked.repaints.poll_until(app, [&] { return state.check_results_revision == 1; }))
        << linked.server.log_text();
    std::string other = duel;
    other.replace(other.find("arena_duel1"), 11, "a2");
    editor::app::replace_document(app, editor::testing::arena_value(other));
    play::check_in_game(app, {}, "Duel");
    ASSERT_TRUE(linked.repaints.poll_until(app, [&] { return state.check_results_revision == 2; }))
        << linked.server.log_text();
    ASSERT_EQ(state.check_results.size(), 4u); // both arenas' paths are kept for their Check lists

    const auto* step = editor::debug::find_step("localinfo");
    ASSERT_TRUE(step);
    editor::testing::FakeHost host;
    std::ostringstream out;
    (*step)(app, host, "", out);
    std::vector<std::string> paths;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("local: path "))
            paths.push_back(line.substr(0, line.find(" samples")));
    EXPECT_EQ(paths, (std::vector<std::string>{"local: path a2:b1:v1 (input) 3", "local: path a2:b1:v2 (input) 3"}))
        << out.str();
}

constexpr const char* smokes = R"({"Format":2,"Id":"%ID%","Name":"Smokes","Map":"de_dust2",
  "Player":{"Team":"T","Spawns":[],"Loadout":{"Utility":["weapon_smokegrenade"],"Locked":true}},
  "Zeduvas":[
    {"Id":"z1","Name":"Window","Grenade":"weapon_smokegrenade","StandPos":{"X":0,"Y":0,"Z":0},"ThrowYaw":10,
     "ThrowPitch":-20,"Target":{"X":10,"Y":20,"Z":0}},
    {"Id":"z2","Name":"Door","Grenade":"weapon_smokegrenade","StandPos":{"X":5,"Y":0,"Z":0},"ThrowYaw":30,
     "ThrowPitch":-10,"Target":{"X":50,"Y":20,"Z":0}},
    {"Id":"z3","Name":"Ramp","Grenade":"weapon_smokegrenade","StandPos":{"X":9,"Y":0,"Z":0},"ThrowYaw":50,
     "ThrowPitch":-5,"Target":{"X":90,"Y":20,"Z":0}}]})";

// The server reached two of the three zeduvas: the first landed on its spot, the second didn't land.
constexpr const char* two_throws = R"({"throw_result":{"throws":[
    {"zeduva":"c1","state":"landed","target":[10,20,0],"flight":1,"path":[[0,0,0,64],[1.2,10,20,0]],"det":1.2},
    {"zeduva":"c2","state":"lost","note":"hit the wall"}]}})";

TEST(ThrowCheckDone, TheOpenArenaGetsTheLandedFlightsUnlessItMayNotBeWritten)
{
    struct Case {
        const char* name;
        const char* id;
        std::vector<std::string> rows;
        std::string toast;
        bool written;
    };
    const std::string example_reason = "it's an example (Duplicate to edit makes a copy of your own, then check it again)";
    const Case cases[] = {
        {"the player's own arena", "arena_smoke1",
         {"z2: The bot's throw didn't land: throw it yourself (hit the wall)",
          "z3: The check stopped before this one: check it again"},
         "Record flights: 1 of 3 flights written. 2 didn't land where they should: see Play in game.", true},
        {"an example", "example_smoke1",
         {"z2: The bot's throw didn't land: throw it yourself (hit the wall)",
          "z3: The check stopped before this one: check it again",
          "z1: It landed, but nothing was written: " + example_reason},
         "Record flights: 0 of 3 flights written. 1 couldn't be written (nothing was written into “Smokes”: " +
             example_reason + "). 3 didn't land where they should: see Play in game.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Linked linked(two_throws);
        editor::app::App& app = linked.app;
        std::string text = smokes;
        text.replace(text.find("%ID%"), 4, c.id);
        editor::app::replace_document(app, editor::testing::arena_value(text));
        const std::string before = *base::json::to_text(app.document.arena);
        ASSERT_TRUE(linked.connect()) << linked.server.log_text();
        play::check_throws(app, std::nullopt, true);
        const play::GameState& state = play::game(app);
        ASSERT_TRUE(state.throw_check) << (app.toast ? app.toast->text : "no toast");
        ASSERT_TRUE(linked.repaints.poll_until(app, [&] { return !state.throw_check; })) << linked.server.log_text();
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, c.toast);
        EXPECT_EQ(app.toast->kind, ToastKind::Info);
        std::vector<std::string> rows;
        for (const play::ThrowNote& note : state.throw_notes)
            rows.push_back(note.zeduva_id + ": " + note.message);
        EXPECT_EQ(rows, c.rows);
        EXPECT_FALSE(state.busy_text);
        EXPECT_FALSE(state.pending_throw_summary);
        const Value& z1 = ::arena::json::array_field(app.document.arena, "Zeduvas")[0];
        EXPECT_EQ(::arena::json::field(z1, "Flight") != nullptr, c.written);
        if (c.written) {
            EXPECT_EQ(editor::test::undo_name(app.document), "Write throw results");
            // An edit right after (a drag under way as the answer came) is a step of its own.
            {
                auto edit = editor::begin_edit(app.document, "Rename arena");
                edit.set("", "Name", Value("Smokes 2"));
            }
            editor::commit_edits(app.document);
            const auto& history = app.document.history;
            ASSERT_TRUE(history.current);
            EXPECT_EQ(history.current->edit, "Rename arena");
            ASSERT_FALSE(history.undo.empty());
            EXPECT_EQ(history.undo.back().edit, "Write throw results");
        } else
            EXPECT_EQ(*base::json::to_text(app.document.arena), before);
    }
}

} // namespace
