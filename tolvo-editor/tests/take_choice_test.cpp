// The take of a recording in game that waits in the capture box: which take shows, the refusals of using one, the
// view's yellow drawing of a waiting zeduva, and a take recorded against the stand-in server, chosen as it arrives
// and used from the box.
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/services/play/take_choice.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/link_events.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/overlay_frame.h"
#include "tolvo-editor/tests/worker_repaints.h"

#include "arena-format/json/access.h"
#include "tools/fake_cs2/harness.h"

#include <gtest/gtest.h>

namespace {

using base::json::Value;
using editor::testing::arena_value;
namespace play = editor::play;
namespace ls = editor::local_server;

const char* zeduva_take = R"({"Grenade":"weapon_smokegrenade","StandPos":{"X":100,"Y":0,"Z":0},"ThrowYaw":90,
    "Target":{"X":100,"Y":200,"Z":0}})";

// A recording of arena a1 under way, its takes as given.
Value report(const std::string& takes, const char* status = "review")
{
    return arena_value(std::string(R"({"status":")") + status +
                       R"(","local":true,"arenaId":"a1","kind":"zeduva","target":{"new":true,"name":"Window"},"takes":)" +
                       takes + "}");
}

// Linked to the stand-in server, which records, with arena a1 open.
void link_to(editor::app::App& app, const fake_cs2::FakeServer& server)
{
    app.settings.local_host = "127.0.0.1";
    app.settings.local_port = server.port();
    app.settings.local_password = "Secret-Pass_1";
    editor::app::replace_document(app, arena_value(R"({"Id":"a1","Name":"Smokes","Map":"de_dust2","Zeduvas":[]})"));
    server_link::link::HelloInfo hello;
    hello.version = 1;
    hello.map = "de_dust2";
    hello.features = {"record"};
    play::game(app).server_status = ls::status::Connected{hello};
}

// After "Use take": the toast names the take, the box is gone, and the arena holds the one zeduva the take made
// (none when it doesn't).
const Value* the_new_zeduva(const editor::app::App& app, std::string_view toast)
{
    EXPECT_TRUE(app.toast && app.toast->text == toast) << (app.toast ? app.toast->text : "no toast");
    EXPECT_FALSE(app.game_link.capture);
    const auto zeduvas = ::arena::json::array_field(app.document.arena, "Zeduvas");
    EXPECT_EQ(zeduvas.size(), 1u);
    return zeduvas.size() == 1 ? &zeduvas[0] : nullptr;
}

TEST(ChosenTake, WhichTakeTheViewShows)
{
    struct Case {
        const char* name;
        std::string takes;
        std::optional<std::int64_t> chosen;
        std::optional<std::string> shown; // the shown result as compact text
    };
    const Case cases[] = {
        {"the chosen of three", R"([{"takeNo":1,"result":1},{"takeNo":2,"result":2},{"takeNo":3,"result":3}])", 3, "3"},
        {"a number no take has", R"([{"takeNo":1,"result":1},{"takeNo":2,"result":2},{"takeNo":3,"result":3}])", 7,
         std::nullopt},
        {"none chosen, every take numbered", R"([{"takeNo":1,"result":1}])", std::nullopt, std::nullopt},
        {"none chosen, a take without a number", R"([{"takeNo":1,"result":1},{"result":9}])", std::nullopt, "9"},
        {"chosen before its result arrived", R"([{"takeNo":1}])", 1, "null"},
        {"no takes yet", "[]", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play::GameLink link;
        link.capture = report(c.takes);
        link.chosen_take = c.chosen;
        play::show_chosen_take(link);
        if (!c.shown) {
            EXPECT_FALSE(link.shown_take);
            continue;
        }
        ASSERT_TRUE(link.shown_take);
        EXPECT_EQ(link.shown_take->kind, "zeduva");
        EXPECT_EQ(*base::json::to_text(link.shown_take->result), *c.shown);
    }
}

// Each refusal leaves the arena, the box and the choice as they were, and sends nothing to the server.
TEST(ChosenTake, UsingATakeThatCantBeUsedChangesNothing)
{
    struct Case {
        const char* name;
        const char* arena_id;
        std::string kind;
        std::string takes;
        const char* toast;
    };
    const Case cases[] = {
        {"not arrived yet", "a1", "zeduva", R"([{"takeNo":1}])", "That take hasn't arrived from the server yet."},
        {"another arena's", "a2", "zeduva", std::string(R"([{"takeNo":1,"result":)") + zeduva_take + "}]",
         "That take was recorded for another arena: open it to use the take."},
        {"not a recording", "a1", "route", R"([{"takeNo":1,"result":{"Rate":64,"Frames":[]}}])",
         "Couldn't apply the take: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = editor::testing::make_app();
        editor::app::replace_document(app, arena_value(std::string(R"({"Id":")") + c.arena_id + R"(","Zeduvas":[]})"));
        Value captured = report(c.takes);
        captured.get_if<base::json::Object>()->insert_or_assign("kind", Value(c.kind));
        app.game_link.capture = captured;
        app.game_link.chosen_take = 1;
        const Value before = app.document.arena;
        play::use_chosen_take(app);
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text.rfind(c.toast, 0), 0u) << app.toast->text;
        EXPECT_TRUE(app.document.arena == before);
        EXPECT_TRUE(app.game_link.capture);
        EXPECT_EQ(app.game_link.chosen_take, 1);
        EXPECT_FALSE(play::game(app).link.started());
    }
}

// The waiting zeduva is drawn in yellow (its stand marker, its aim line and target sphere) only while it shows.
TEST(PendingZeduva, DrawnInYellowWhileItWaits)
{
    auto app = editor::testing::make_app();
    editor::testing::look_down(app.camera);
    editor::app::replace_document(app, arena_value(R"({"Id":"a1"})"));
    const ImU32 yellow = IM_COL32(255, 225, 77, 255);
    EXPECT_FALSE(editor::testing::overlay_colours(editor::app::WorldWire(app).in()).contains(yellow));
    app.game_link.shown_take = editor::play::ShownTake{"zeduva", arena_value(zeduva_take)};
    EXPECT_TRUE(editor::testing::overlay_colours(editor::app::WorldWire(app).in()).contains(yellow));
    // A route's take is not a zeduva: the view shows it otherwise.
    app.game_link.shown_take->kind = "route";
    EXPECT_FALSE(editor::testing::overlay_colours(editor::app::WorldWire(app).in()).contains(yellow));
}

// Recorded against the stand-in: the take arrives while the recording waits for review, is chosen and shown, and
// "Use take 1" writes it as a new zeduva and tells the server the take was used.
TEST(ChosenTake, ARecordedTakeWaitsUntilItIsUsed)
{
    auto server = fake_cs2::FakeServer::start_or_throw(
        FAKE_CS2_PROGRAM, std::string(R"({"capture_status":{"status":"review","takes":[{"takeNo":1,"key":"take1"}]},)") +
                              R"("answers":{"take1":)" + zeduva_take + "}}");
    editor::testing::WorkerRepaints repaints;
    auto app = editor::testing::make_app();
    repaints.attach(app);
    link_to(app, server);

    play::record_in_game(app, "zeduva", arena_value(R"({"new":true,"name":"Window"})"));
    // Polled until the take's result is in the box.
    repaints.poll_until(app, [&] { return app.game_link.shown_take && !app.game_link.shown_take->result.is_null(); });
    ASSERT_TRUE(app.game_link.shown_take);
    EXPECT_EQ(app.game_link.chosen_take, 1);
    EXPECT_EQ(app.game_link.shown_take->kind, "zeduva");
    EXPECT_EQ(::arena::json::number_field(app.game_link.shown_take->result, "ThrowYaw"), 90);
    // Waiting, it is not in the arena yet.
    EXPECT_TRUE(::arena::json::array_field(app.document.arena, "Zeduvas").empty());

    play::use_chosen_take(app);
    const Value* zeduva = the_new_zeduva(app, "Take 1 applied: new zeduva l1.");
    ASSERT_TRUE(zeduva);
    EXPECT_EQ(::arena::json::str_field(*zeduva, "Name"), "Window");
    EXPECT_FALSE(app.game_link.chosen_take);
    EXPECT_FALSE(app.game_link.shown_take);

    // Jobs run in order: once the stop after it is answered, the server has been told.
    play::send_server_job(app, ls::job::Stop{});
    bool stopped = false;
    while (auto event = editor::testing::next_event(play::game(app).link, std::chrono::seconds(30)))
        if (std::holds_alternative<ls::event::Notice>(*event)) {
            stopped = true;
            break;
        }
    ASSERT_TRUE(stopped);
    EXPECT_NE(server.log_text().find("rb_f2 capture cancel applied"), std::string::npos) << server.log_text();
}

// "Use take 0", with no take chosen, uses the newest take rather than doing nothing.
TEST(ChosenTake, WithNoneChosenTheNewestTakeIsUsed)
{
    auto server = fake_cs2::FakeServer::start_or_throw(
        FAKE_CS2_PROGRAM,
        std::string(R"({"capture_status":{"status":"review","takes":[{"takeNo":1,"key":"take1"},)") +
            R"({"takeNo":2,"key":"take2"}]},"answers":{"take1":)" + zeduva_take +
            R"(,"take2":{"Grenade":"weapon_flashbang","ThrowYaw":45}}})");
    editor::testing::WorkerRepaints repaints;
    auto app = editor::testing::make_app();
    repaints.attach(app);
    link_to(app, server);

    play::record_in_game(app, "zeduva", arena_value(R"({"new":true,"name":"Window"})"));
    repaints.poll_until(app,
                        [&] { return app.game_link.chosen_take == 2 && app.game_link.shown_take && !app.game_link.shown_take->result.is_null(); });
    ASSERT_EQ(app.game_link.chosen_take, 2);
    app.game_link.chosen_take.reset();
    play::use_chosen_take(app);
    const Value* zeduva = the_new_zeduva(app, "Take 2 applied: new zeduva l1.");
    ASSERT_TRUE(zeduva);
    EXPECT_EQ(::arena::json::str_field(*zeduva, "Grenade"), "weapon_flashbang");
}

// A recording that ends in game with a take the arena refuses: the refusal is told, the arena is unchanged, and the
// takes stay in the box so that another one can still be used.
TEST(ChosenTake, ARefusedLastTakeOfAFinishedRecordingStaysInTheBox)
{
    auto server = fake_cs2::FakeServer::start_or_throw(
        FAKE_CS2_PROGRAM,
        std::string(R"({"capture_status":{"status":"done","takes":[{"takeNo":1,"key":"take1"},)") +
            R"({"takeNo":2,"key":"take2"}]},"answers":{"take1":)" + zeduva_take + R"(,"take2":[5]}})");
    editor::testing::WorkerRepaints repaints;
    auto app = editor::testing::make_app();
    repaints.attach(app);
    link_to(app, server);
    const Value before = app.document.arena;

    play::record_in_game(app, "zeduva", arena_value(R"({"new":true,"name":"Window"})"));
    ASSERT_TRUE(repaints.poll_until(app, [&] { return app.toast && app.toast->kind == editor::ToastKind::Error; }));
    EXPECT_EQ(app.toast->text, "Couldn't apply the take: the take isn't a zeduva");
    EXPECT_TRUE(app.document.arena == before);
    ASSERT_TRUE(app.game_link.capture);
    EXPECT_EQ(::arena::json::array_field(*app.game_link.capture, "takes").size(), 2u);
    EXPECT_TRUE(play::game(app).capture_state);

    app.game_link.chosen_take = 1;
    play::use_chosen_take(app);
    const Value* zeduva = the_new_zeduva(app, "Take 1 applied: new zeduva l1.");
    ASSERT_TRUE(zeduva);
    EXPECT_EQ(::arena::json::str_field(*zeduva, "Name"), "Window");
}

} // namespace
