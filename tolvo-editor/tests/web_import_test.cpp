// Imports taken into the editor without a window: the floor check against a loaded map of boxes, the draft opened
// while signed out, the save batch with its set and its one report, the further rounds of a demo import, the saves
// of throw-check results into other arenas, the import that waits for the account, and the close held back once;
// also the arena actions that replace the open arena (another map, a new arena, an example, an import's arenas):
// each waits for the save in flight, a newer one drops it, and a team's refusal holds every one of them.
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/backend/imports.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "sim/bvh/bvh.h"
#include "cs2-render/load/map_loader.h"
#include "arena-format/json/access.h"

#include "base/json/parse.h"
#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using base::json::Value;
using editor::api::ApiFailure;
using editor::ToastKind;
using editor::backend::FloorResult;
using editor::backend::ImportResult;
using sim::bvh::Bvh;
using sim::bvh::Triangle;
namespace answer = editor::api::answer;

// A floor slab whose top is z = 0 over x, y in [-1000, 1000].
editor::MapHierarchies floor_map()
{
    std::vector<Triangle> triangles;
    const editor::Float3 c[4] = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
    triangles.push_back({c[0], c[1], c[2]});
    triangles.push_back({c[0], c[2], c[3]});
    auto bvh = std::make_shared<Bvh>(Bvh::build(triangles));
    return {bvh, bvh};
}

ApiFailure failure(std::uint16_t status, std::string code = {}, std::string message = {})
{
    ApiFailure f;
    f.status = status;
    f.code = std::move(code);
    f.message = std::move(message);
    return f;
}

contract::ArenaSaved saved(std::string id)
{
    contract::ArenaSaved s;
    s.id = std::move(id);
    s.revision = 1;
    return s;
}

class WebImport : public ::testing::Test {
protected:
    static editor::api::ApiHandle signed_out_handle()
    {
        return editor::api::new_handle("http://127.0.0.1:9/", std::nullopt, std::nullopt);
    }

    void SetUp() override
    {
        app.build.api_base_url = "http://127.0.0.1:9"; // nothing listens: requests started here go nowhere
        editor::backend::set_handle(app.backend, signed_out_handle());
        app.game_files.installed_maps = {"de_dust2", "de_mirage"};
        app.loaded_map.map_name = "de_dust2";
        app.loaded_map.map_status = editor::app::MapLoaded{};
        editor::view::state(app.view_state).map = floor_map();
    }

    void sign_in()
    {
        editor::backend::begin_generation(app.backend);
        editor::backend::set_handle(app.backend, editor::api::new_handle("http://127.0.0.1:9/", "token", std::nullopt));
        editor::backend::set_account_state(app.backend, contract::Me{}, app.backend.state().account_pending);
    }

    // A starter arena with its one player spawn, so that it may be saved.
    Value arena(const std::string& name)
    {
        Value made = editor::templates::instantiate(*app.templates->find_template("peek-duels"), "de_dust2", name);
        with_spawn(made);
        return made;
    }

    static void with_spawn(Value& arena)
    {
        base::json::Object spawn;
        spawn.insert_or_assign("Pos", Value(base::json::Object{}));
        base::json::Array spawns;
        spawns.push_back(Value(std::move(spawn)));
        auto& object = *arena.get_if<base::json::Object>();
        if (!object.find("Player") || !object.find("Player")->get_if<base::json::Object>())
            object.insert_or_assign("Player", Value(base::json::Object{}));
        object.find("Player")->get_if<base::json::Object>()->insert_or_assign("Spawns", Value(std::move(spawns)));
    }

    // The open arena given its one player spawn, as an edit gives it.
    void add_spawn()
    {
        with_spawn(app.document.arena);
        editor::mark_changed(app.document);
    }

    // An import of `spots` whose arenas are one per ticked zeduva standing on floor, named "A0", "A1", ...
    ImportResult import_of(std::vector<std::array<double, 3>> spots, std::vector<std::size_t> ticked)
    {
        ImportResult import;
        import.map = "de_dust2";
        import.found = std::move(spots);
        import.ticked = ticked;
        import.name = "  Smokes  ";
        import.fallback_name = "Training map";
        import.build_arenas = [this, ticked](const std::vector<FloorResult>& floors) {
            std::vector<Value> out;
            for (std::size_t i : ticked)
                if (i < floors.size() && floors[i].has_floor)
                    out.push_back(arena("A" + std::to_string(i)));
            return out;
        };
        import.set_body = [](const std::string& name, const std::vector<std::string>& ids) {
            base::json::Object body;
            body.insert_or_assign("Name", Value(name));
            body.insert_or_assign("Count", Value(static_cast<std::uint64_t>(ids.size())));
            return Value(std::move(body));
        };
        return import;
    }

    std::string toast() const { return app.toast ? app.toast->text : std::string(); }

    editor::app::App app = editor::testing::make_app();
};

TEST(ImportFloor, LeftOutCountsAndTexts)
{
    const std::vector<FloorResult> floors = {{true, 0, 0, 0}, {false, 0, 0, 0}, {true, 0, 0, 0}};
    struct Case {
        std::vector<std::size_t> ticked;
        std::size_t left_out;
    } cases[] = {{{0, 2}, 0}, {{0, 1}, 1}, {{1, 7}, 2}, {{}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(editor::backend::count_without_floor(c.ticked, floors), c.left_out);
    EXPECT_EQ(editor::backend::floor_left_out_text(0, "Dust II"), "");
    EXPECT_EQ(editor::backend::floor_left_out_text(1, "Dust II"),
              " 1 zeduva has no floor under it on Dust II and was left out.");
    EXPECT_EQ(editor::backend::floor_left_out_text(2, "Dust II"),
              " 2 zeduvas have no floor under them on Dust II and were left out.");
}

TEST(ImportFloor, ASpotHasFloorUpTo80UnitsAboveIt)
{
    const editor::MapHierarchies map = floor_map();
    const editor::MapWorld world(*map.movement, *map.sight);
    const auto floors = editor::app::floor_results(world, {{0, 0, 64}, {0, 0, 80}, {0, 0, 81}, {5000, 0, 10}});
    ASSERT_EQ(floors.size(), 4u);
    EXPECT_TRUE(floors[0].has_floor);
    EXPECT_DOUBLE_EQ(floors[0].ground, 0);
    EXPECT_TRUE(floors[1].has_floor);
    EXPECT_FALSE(floors[2].has_floor); // found, but too high above it
    EXPECT_FALSE(floors[3].has_floor); // off the map
}

TEST_F(WebImport, TheMapMustBeInstalledAndLineUpWithFourFifthsOfTheSpots)
{
    ImportResult elsewhere = import_of({{0, 0, 10}}, {0});
    elsewhere.map = "de_nuke";
    editor::app::start_import(app, std::move(elsewhere));
    EXPECT_EQ(toast(), "Nuke isn't installed, so the zeduvas can't be checked against it. Nothing was imported.");

    const std::array<double, 3> on{0, 0, 10}, off{5000, 0, 10};
    const Value before = app.document.arena;
    editor::app::start_import(app, import_of({on, on, on, off, off}, {0}));
    EXPECT_EQ(toast(), "This map doesn't line up with Dust II. Nothing was imported.");
    EXPECT_TRUE(app.document.arena == before);

    // Four of five (80 %) pass; the ticked one without floor is left out and told after the main text.
    editor::app::start_import(app, import_of({on, on, on, on, off}, {0, 1, 4}));
    EXPECT_EQ(toast(), "Imported “A0” (not saved: you're signed out). Sign in to keep all 2 arenas. 1 zeduva has no "
                       "floor under it on Dust II and was left out.");
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "A0");
    EXPECT_FALSE(app.backend.state().origin);

    editor::app::start_import(app, import_of({on}, {}));
    EXPECT_EQ(toast(), "No zeduva was ticked. Nothing was imported.");
    editor::app::start_import(app, import_of({on, on, on, on, off}, {4}));
    EXPECT_EQ(toast(), "1 zeduva has no floor under it on Dust II and was left out. Nothing was imported.");
}

TEST_F(WebImport, AMapNotLoadedIsWaitedForAndAnotherMapDropsTheImport)
{
    app.loaded_map.map_name = "de_mirage";
    app.loaded_map.map_status = editor::app::MapLoading{"Reading the world", 0.5f};
    editor::app::start_import(app, import_of({{0, 0, 10}}, {0}));
    // This App has no CS2 install, so the load it asks for can't start.
    EXPECT_EQ(toast(), "Dust II has no collision to check the zeduvas against. Nothing was imported.");
    EXPECT_FALSE(app.backend.state().import_waiting_map);

    // The load asked for cleared the loaded map; Dust II now loads and arrives.
    editor::backend::set_import_waiting_map(app.backend, import_of({{0, 0, 10}}, {0}));
    app.loaded_map.map_name = "de_dust2";
    app.loaded_map.map_status = editor::app::MapLoading{"Reading the world", 0.5f};
    editor::view::state(app.view_state).map = floor_map();
    editor::app::poll_imports(app);
    EXPECT_TRUE(app.backend.state().import_waiting_map); // still loading
    app.loaded_map.map_status = editor::app::MapLoaded{};
    editor::app::poll_imports(app);
    EXPECT_FALSE(app.backend.state().import_waiting_map);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "A0");

    editor::backend::set_import_waiting_map(app.backend, import_of({{0, 0, 10}}, {0}));
    app.loaded_map.map_name = "de_mirage";
    editor::app::poll_imports(app);
    EXPECT_FALSE(app.backend.state().import_waiting_map);
    EXPECT_EQ(toast(), "The import was dropped: another map was loaded. Nothing was imported.");

    // Its map arrived, but an arena was opened after the import was prepared.
    app.loaded_map.map_name = "de_dust2";
    ImportResult stale = import_of({{0, 0, 10}}, {0});
    stale.ticket = app.backend.state().open_ticket;
    editor::backend::set_import_waiting_map(app.backend, std::move(stale));
    (void)editor::backend::next_open_ticket(app.backend);
    const Value before = app.document.arena;
    editor::app::poll_imports(app);
    EXPECT_FALSE(app.backend.state().import_waiting_map);
    EXPECT_EQ(toast(), "The import was dropped: another arena was opened meanwhile. Nothing was imported.");
    EXPECT_TRUE(app.document.arena == before);
}

// A map that ended without collision while the import waited for it drops the import and names the map.
TEST_F(WebImport, AnImportWaitingForAMapWithoutCollisionIsDropped)
{
    ImportResult import = import_of({{0, 0, 10}}, {0});
    import.map = "workshop_training_grounds_long";
    import.ticket = app.backend.state().open_ticket;
    editor::backend::set_import_waiting_map(app.backend, std::move(import));
    app.loaded_map.map_name = "workshop_training_grounds_long";
    app.loaded_map.map_status = editor::app::MapLoaded{};
    editor::view::state(app.view_state).map = {};
    editor::app::poll_imports(app);
    EXPECT_FALSE(app.backend.state().import_waiting_map);
    EXPECT_EQ(toast(), editor::map_display_name("workshop_training_grounds_long") +
                           " has no collision to check the zeduvas against. Nothing was imported.");
}

// The load of the map an import waits for fails: the import is dropped with the load's own reason, which the
// frame's later steps don't cover up.
TEST_F(WebImport, AnImportWaitingForAMapWhoseLoadFailsTellsWhy)
{
    ImportResult import = import_of({{0, 0, 10}}, {0});
    import.ticket = app.backend.state().open_ticket;
    editor::backend::set_import_waiting_map(app.backend, std::move(import));
    app.loaded_map.map_status = editor::app::MapLoading{"Loading textures", 0.5f};
    editor::view::state(app.view_state).map = {};
    const Value before = app.document.arena;

    // The loader's answer as the frame reads it, then the imports' turn in the same frame.
    {
        editor::app::WorldWire wire(app);
        editor::view::ViewState& view = wire.in().view;
        if (!view.channel)
            view.channel = std::make_shared<render::load::MapLoadChannel>();
        view.channel->send(render::load::MapLoadMessage{app.loaded_map.map_generation,
                                                        std::string("the package is damaged")});
        editor::view::poll_map_load(wire.in());
    }
    editor::app::poll_imports(app);

    EXPECT_FALSE(app.backend.state().import_waiting_map);
    EXPECT_EQ(toast(), "Couldn't load Dust II: the package is damaged. Nothing was imported.");
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->kind, ToastKind::Error);
    EXPECT_TRUE(app.document.arena == before);
    EXPECT_TRUE(app.backend.state().rows.empty());
}

TEST_F(WebImport, AnImportWaitsForTheAccountOnItsWay)
{
    sign_in();
    editor::backend::set_account_state(app.backend, std::nullopt, app.backend.state().account_pending);
    editor::backend::set_account_state(app.backend, app.backend.state().account, true);
    editor::app::start_import(app, import_of({{0, 0, 10}}, {0}));
    EXPECT_EQ(toast(), "Waiting for your account before the import…");
    ASSERT_TRUE(app.backend.state().import_waiting_account);
    editor::app::poll_imports(app);
    EXPECT_TRUE(app.backend.state().import_waiting_account);
    editor::backend::set_account_state(app.backend, contract::Me{}, app.backend.state().account_pending);
    editor::backend::set_account_state(app.backend, app.backend.state().account, false);
    editor::app::poll_imports(app);
    EXPECT_FALSE(app.backend.state().import_waiting_account);
    ASSERT_TRUE(app.backend.state().import_batch);
    EXPECT_EQ(toast(), "Saving 1 arena…");
}

TEST_F(WebImport, TheBatchReportsOnceWhenEveryArenaAndTheSetAnswered)
{
    sign_in();
    const std::array<double, 3> on{0, 0, 10};
    editor::app::start_import(app, import_of({on, on, on}, {0, 1, 2}));
    EXPECT_EQ(toast(), "Saving 3 arenas…");
    ASSERT_TRUE(app.backend.state().import_batch);
    const std::uint64_t ticket = app.backend.state().import_batch->ticket;
    EXPECT_EQ(app.backend.state().import_batch->name, "Smokes");
    const std::uint64_t now = app.backend.state().account_generation;
    // Slots fill in any order; an answer of another batch changes nothing.
    editor::app::apply_answer(app, now, answer::ImportArena{saved("x"), ticket + 1, 0});
    editor::app::apply_answer(app, now, answer::ImportArena{saved("c"), ticket, 2});
    editor::app::apply_answer(app, now,
                                  answer::ImportArena{base::unexpected(failure(500, "x", "it broke")), ticket, 0});
    EXPECT_EQ(app.backend.state().import_batch->slots[0].state, editor::backend::ImportBatch::Slot::State::failed);
    EXPECT_EQ(toast(), "Saving 3 arenas…");
    editor::app::apply_answer(app, now, answer::ImportArena{saved("b"), ticket, 1});
    ASSERT_TRUE(app.backend.state().import_batch); // the set is asked for now
    editor::app::apply_answer(app, now, answer::ImportSet{contract::SetSaved{}, ticket + 1});
    ASSERT_TRUE(app.backend.state().import_batch);
    const std::uint64_t opens = app.backend.state().open_ticket;
    editor::app::apply_answer(app, now, answer::ImportSet{contract::SetSaved{}, ticket});
    EXPECT_FALSE(app.backend.state().import_batch);
    EXPECT_EQ(app.backend.state().open_ticket, opens + 1); // its first saved arena is asked for
    const std::string made = toast();
    EXPECT_TRUE(made.starts_with("Made 2 of 3 arenas in the set Smokes: 1 could not be saved (")) << made;
    EXPECT_EQ(app.toast->kind, ToastKind::Error);

    // A batch without zeduvas wants no set: one arena made, told by name.
    ImportResult spawns = import_of({}, {});
    spawns.build_arenas = [this](const std::vector<FloorResult>&) { return std::vector<Value>{arena("Spawns")}; };
    editor::app::start_import(app, std::move(spawns));
    ASSERT_TRUE(app.backend.state().import_batch);
    EXPECT_FALSE(app.backend.state().import_batch->want_set);
    editor::app::apply_answer(app, now, answer::ImportArena{saved("s"), app.backend.state().import_batch->ticket, 0});
    EXPECT_FALSE(app.backend.state().import_batch);
    EXPECT_EQ(toast(), "Made the arena “Spawns”.");
    EXPECT_EQ(app.toast->kind, ToastKind::Success);
}

TEST_F(WebImport, TheBatchMessages)
{
    using Slot = editor::backend::ImportBatch::Slot;
    struct Case {
        std::vector<Slot::State> slots;
        bool want_set;
        std::optional<std::optional<std::string>> set;
        std::size_t left_out;
        std::string text;
        ToastKind kind;
    } cases[] = {
        {{Slot::State::failed}, true, std::nullopt, 0, "No arena could be saved (no). Nothing was imported.",
         ToastKind::Error},
        {{Slot::State::saved, Slot::State::failed}, true, std::optional<std::string>("set no"), 0,
         "Saved 1 of 2 arenas (1 could not be saved: no), but the set could not be made: set no", ToastKind::Error},
        {{Slot::State::saved}, true, std::optional<std::string>("set no"), 0,
         "The arenas are saved, but the set could not be made: set no", ToastKind::Error},
        {{Slot::State::saved, Slot::State::saved}, true, std::optional<std::string>(), 0,
         "Made 2 arenas in the set Set.", ToastKind::Success},
        {{Slot::State::saved}, true, std::optional<std::string>(), 2,
         "Made 1 arena in the set Set. 2 zeduvas have no floor under them on Dust II and were left out.",
         ToastKind::Info},
    };
    for (const Case& c : cases) {
        editor::backend::ImportBatch batch;
        batch.name = "Set";
        batch.map = "de_dust2";
        batch.want_set = c.want_set;
        batch.set_failure = c.set;
        batch.left_out = c.left_out;
        for (Slot::State state : c.slots) {
            batch.slots.push_back({state, state == Slot::State::saved ? "id" : "no"});
            batch.names.push_back("n");
        }
        editor::backend::set_import_batch(app.backend, batch);
        editor::app::finish_import_batch(app);
        EXPECT_EQ(toast(), c.text);
        EXPECT_EQ(app.toast->kind, c.kind) << c.text;
        EXPECT_FALSE(app.backend.state().import_batch);
    }
}

TEST_F(WebImport, FurtherRoundsAreCreatedBehindTheOneThatOpens)
{
    editor::app::open_imported(app, {arena("R1"), arena("R2")});
    EXPECT_EQ(toast(), "Imported “R1” (not saved: you're signed out). Sign in to keep all 2 rounds.");
    EXPECT_EQ(app.backend.state().pending_round_saves, 0u);

    sign_in();
    editor::app::open_imported(app, {arena("R1"), arena("R2"), arena("R3"), arena("R4")});
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "R1");
    ASSERT_TRUE(app.backend.state().origin);
    EXPECT_TRUE(app.backend.state().origin->is_new);
    EXPECT_TRUE(app.backend.state().saving); // its first save creates it
    EXPECT_EQ(app.backend.state().pending_round_saves, 3u);
    const std::uint64_t now = app.backend.state().account_generation;
    editor::app::apply_answer(app, now, answer::RoundSaved{saved("2"), "R2"});
    editor::app::apply_answer(app, now, answer::RoundSaved{base::unexpected(failure(500, "x", "no")), "R3"});
    EXPECT_TRUE(toast().starts_with("“R3” wasn't saved: ")) << toast();
    editor::app::apply_answer(app, now, answer::RoundSaved{saved("4"), "R4"});
    EXPECT_EQ(toast(), "Saved 2 more imported rounds to Arenas.");
    EXPECT_EQ(app.backend.state().saved_rounds, 0u);
}

TEST_F(WebImport, CheckResultsSavedElsewhereEndWithOneSummary)
{
    sign_in();
    editor::play::ZeduvaCheck check;
    check.arena_id = "b";
    check.arena_name = "B";
    check.zeduva_id = "z1";
    check.zeduva_name = "Smoke";
    editor::play::CheckResults results = {{check, editor::local_server::Thrown{}}};
    ASSERT_TRUE(editor::app::save_checks_elsewhere(app, {{"b", results}, {"c", results}}));
    ASSERT_TRUE(app.backend.state().check_run);
    EXPECT_EQ(app.backend.state().check_run->remaining, 2u);
    editor::play::game(app).pending_throw_summary = editor::play::ThrowCheckSummary{};
    auto checks = std::make_shared<editor::backend::CheckedFlights>();
    checks->results = results;
    const std::uint64_t now = app.backend.state().account_generation;
    editor::app::apply_answer(
        app, now, answer::ChecksSaved{"B", checks, base::unexpected(failure(412, "arena.revision_moved_on"))});
    ASSERT_TRUE(app.backend.state().check_run);
    EXPECT_FALSE(app.toast);
    ASSERT_EQ(editor::play::game(app).throw_notes.size(), 1u);
    EXPECT_EQ(editor::play::game(app).throw_notes[0].message, "“B” was changed elsewhere; check it again");
    auto written = std::make_shared<editor::backend::CheckedFlights>();
    written->notes.push_back({"C", "Flash", "z2", "", "The bot's throw didn't land: throw it yourself"});
    editor::app::apply_answer(app, now, answer::ChecksSaved{"C", written, {}});
    EXPECT_FALSE(app.backend.state().check_run);
    EXPECT_EQ(editor::play::game(app).throw_notes.size(), 2u);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->kind, ToastKind::Info);
    // Signed out nothing is started.
    editor::backend::set_handle(app.backend, signed_out_handle());
    EXPECT_FALSE(editor::app::save_checks_elsewhere(app, {{"b", results}}));
}

TEST_F(WebImport, ACloseIsHeldBackOnceForUnsavedTeamChanges)
{
    sign_in();
    editor::backend::ArenaOrigin origin;
    add_spawn();
    origin.id = std::string(::arena::json::str_field(app.document.arena, "Id"));
    origin.saved_text = editor::backend::saved_text(app.document.arena);
    origin.team = base::Uuid{};
    editor::backend::set_origin(app.backend, origin);
    EXPECT_FALSE(editor::app::intercept_close(app)); // nothing unsaved
    origin.saved_text = "{}";
    editor::backend::set_origin(app.backend, origin);
    EXPECT_TRUE(editor::app::intercept_close(app));
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::ConfirmModal>(*app.modal));
    EXPECT_FALSE(editor::app::intercept_close(app));

    // Saving it in the player's own library drops the team and sends the save.
    editor::app::save_in_my_library(app);
    EXPECT_FALSE(app.backend.state().origin->team);
    EXPECT_TRUE(app.backend.state().saving);
    EXPECT_TRUE(toast().starts_with("Saving “")) << toast();
}

TEST_F(WebImport, AnEditedExampleReturnsToItsPristineCopy)
{
    editor::testing::FakeHost host;
    app.outline.open_example = 0;
    editor::app::frame(app, std::chrono::steady_clock::now(), false); // the pristine copy is taken
    const Value pristine = app.document.arena;
    editor::arena::set_field(app.document.arena, "Name", Value("changed"));
    editor::mark_changed(app.document);
    app.pointer.interacting = true;
    editor::app::frame(app, std::chrono::steady_clock::now(), false);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "changed"); // kept while the button is held
    app.pointer.interacting = false;
    editor::app::frame(app, std::chrono::steady_clock::now(), false);
    EXPECT_TRUE(app.document.arena == pristine);
    EXPECT_EQ(app.outline.open_example, std::optional<std::size_t>(0));
    EXPECT_EQ(toast(), "This example is read-only: Duplicate to edit makes a copy of your own.");
}

// The members the editor computes (a bot's "OffsetMax", a recipe variant's "Motion") are no edit of an example, and an
// edit that goes back keeps the ones computed meanwhile.
TEST_F(WebImport, AnExamplesComputedMembersAreNoEditAndSurviveItsReturn)
{
    editor::testing::FakeHost host;
    Value example = app.document.arena;
    editor::arena::set_field(example, "Bots",
        editor::testing::arena_value(R"([{"Id":"b","Randomness":{"Offset":3},"Variants":[{"Id":"v","Recipe":{}}]}])"));
    editor::app::replace_document(app, std::move(example));
    app.outline.open_example = 0;
    editor::app::frame(app, std::chrono::steady_clock::now(), false); // the pristine copy is taken
    const auto computed = editor::testing::arena_value(
        R"([{"Id":"b","Randomness":{"Offset":3,"OffsetMax":9},"Variants":[{"Id":"v","Recipe":{},"Motion":{"m":1}}]}])");
    // Written as the preview host writes what it computes: with no edit, marked unrecorded.
    editor::arena::set_field(app.document.arena, "Bots", computed);
    app.document.unrecorded_writes = true;
    editor::app::frame(app, std::chrono::steady_clock::now(), false);
    EXPECT_TRUE(*::arena::json::field(app.document.arena, "Bots") == computed);
    EXPECT_EQ(toast(), "");

    const std::string name(::arena::json::str_field(app.document.arena, "Name"));
    editor::arena::set_field(app.document.arena, "Name", Value("changed"));
    editor::mark_changed(app.document);
    editor::app::frame(app, std::chrono::steady_clock::now(), false);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), name);
    EXPECT_TRUE(*::arena::json::field(app.document.arena, "Bots") == computed);
    EXPECT_EQ(toast(), "This example is read-only: Duplicate to edit makes a copy of your own.");
}

// An example on show is compared with its pristine copy only after an edit: frames with none, and a computed member
// written, make no copy of it; each edit still goes back.
TEST_F(WebImport, AnExampleIsComparedWithItsPristineCopyOnlyAfterAnEdit)
{
    editor::testing::FakeHost host;
    app.outline.open_example = 0;
    editor::app::frame(app, std::chrono::steady_clock::now(), false); // the pristine copy is taken
    const Value pristine = app.document.arena;
    const auto compares = [&] { return app.backend.state().readonly_compares; };
    const std::uint64_t at_start = compares();
    for (int i = 0; i < 5; ++i)
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
    EXPECT_EQ(compares(), at_start);

    for (const char* name : {"changed", "changed again"}) {
        SCOPED_TRACE(name);
        editor::arena::set_field(app.document.arena, "Name", Value(name));
        editor::mark_changed(app.document);
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
        EXPECT_TRUE(app.document.arena == pristine);
        const std::uint64_t after_edit = compares();
        EXPECT_GT(after_edit, at_start);
        for (int i = 0; i < 5; ++i)
            editor::app::frame(app, std::chrono::steady_clock::now(), false);
        EXPECT_EQ(compares(), after_edit);
    }
}

// A built-in example takes the open arena's place bound to nothing on the service: the arena's unsaved changes go
// out first, no save of the example follows, and the next arena opened is editable again.
TEST_F(WebImport, AnExampleOpensAfterTheSaveAndIsNeverSaved)
{
    sign_in();
    editor::backend::ArenaOrigin origin;
    add_spawn();
    origin.id = std::string(::arena::json::str_field(app.document.arena, "Id"));
    origin.saved_text = "{}"; // the open arena has changes the service lacks
    editor::backend::set_origin(app.backend, origin);
    const auto keys = editor::templates::example_keys();
    ASSERT_FALSE(keys.empty());
    const std::string key(keys.back());
    app.game_link.chosen_take = 1; // a take chosen for the open arena

    editor::app::open_example(app, key);
    EXPECT_TRUE(app.backend.state().saving); // the changes went out first
    ASSERT_EQ(app.backend.state().pending.size(), 1u);
    EXPECT_FALSE(app.outline.open_example);
    // The save's answer (the service now holds the text) runs the waiting open.
    editor::backend::set_saving(app.backend, false);
    origin.saved_text = editor::backend::saved_text(app.document.arena);
    editor::backend::set_origin(app.backend, origin);
    auto action = std::move(editor::backend::take_pending(app.backend).front());
    editor::app::submit(app, std::move(action));

    EXPECT_EQ(app.outline.open_example, std::optional<std::size_t>(keys.size() - 1));
    EXPECT_FALSE(app.backend.state().origin);
    EXPECT_FALSE(app.game_link.chosen_take);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Template"), key);
    EXPECT_FALSE(editor::app::save_if_changed(app));

    // An unknown key changes nothing; any other document installed is the player's to edit.
    editor::app::open_example(app, "no-such-template");
    EXPECT_EQ(app.outline.open_example, std::optional<std::size_t>(keys.size() - 1));
    editor::app::replace_document(app, arena("mine"));
    EXPECT_FALSE(app.outline.open_example);
}

TEST_F(WebImport, ATrainingMapIsReadOnce)
{
    editor::app::TrainingImportWindow window;
    editor::training_maps::TrainingMapChoice a;
    a.path = "/nowhere/a.vpk";
    a.map = "a";
    editor::app::choose_training_map(app, window, a);
    const auto first = window.reading;
    ASSERT_TRUE(first);
    editor::app::choose_training_map(app, window, a);
    EXPECT_EQ(window.reading, first); // the same map while it is read
    editor::training_maps::TrainingMapChoice b = a;
    b.path = "/nowhere/b.vpk";
    editor::app::choose_training_map(app, window, b);
    EXPECT_NE(window.reading, first);
    EXPECT_EQ(window.choice->path, b.path);

    // A read that failed is not started again for the same map; another map starts afresh, the failure gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!window.read_error && std::chrono::steady_clock::now() < end) {
        editor::app::poll_training_read(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(window.read_error);
    EXPECT_FALSE(window.reading);
    editor::app::choose_training_map(app, window, b);
    EXPECT_FALSE(window.reading);
    EXPECT_TRUE(window.read_error);
    editor::app::choose_training_map(app, window, a);
    EXPECT_TRUE(window.reading);
    EXPECT_FALSE(window.read_error);
    EXPECT_EQ(window.choice->path, a.path);
}

// A service that hands out one arena document, whose "Revision" member is `revision` (JSON text), and takes saves.
class CheckedArenaService {
public:
    explicit CheckedArenaService(std::string revision)
        : service_([revision](const test_support::RecordedRequest& request) {
              if (request.method == "GET")
                  return test_support::http_answer(
                      200, {"Content-Type: application/json"},
                      R"({"Id":"b1","Map":"de_mirage","Name":"B","Format":2,"Revision":)" + revision +
                          R"(,"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},)"
                          R"("Zeduvas":[{"Id":"z1","Grenade":"weapon_smokegrenade","StandPos":{"X":0,"Y":0,"Z":0}}]})");
              return test_support::http_answer(200, {"Content-Type: application/json"},
                                               R"({"id":"b1","revision":6,"rules_revision":"r","warnings":[]})");
          })
    {
    }
    std::string base_url() const { return service_.base_url(); }
    std::vector<test_support::RecordedRequest> requests() { return service_.requests(); }

private:
    test_support::LoopbackServer service_;
};

// The throw of zeduva z1 of arena b1 by the player, landed at (1, 2, 3) when `landed`.
editor::play::CheckResults player_throw(bool landed)
{
    auto parsed = base::json::parse(
        R"({"Id":"z1","Grenade":"weapon_smokegrenade","StandPos":{"X":0,"Y":0,"Z":0}})");
    editor::play::ZeduvaCheck entry;
    entry.arena_id = "b1";
    entry.arena_name = "B";
    entry.zeduva_id = "z1";
    entry.bot_throws = false;
    entry.signature = editor::play::throw_signature(base::json::read_json_value(parsed->root()).value());
    editor::local_server::Thrown thrown;
    thrown.state = landed ? "landed" : "lost";
    if (landed)
        thrown.target = std::array<double, 3>{1, 2, 3};
    return {{entry, thrown}};
}

TEST(CheckedFlights, TheArenaIsSavedUnderItsRevisionOnlyWhenTheMergeWroteSomething)
{
    {
        CheckedArenaService service("5");
        const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
        auto report = editor::backend::save_checked_flights(handle, "b1", std::nullopt, player_throw(true));
        ASSERT_TRUE(report) << report.error().message;
        ASSERT_TRUE(report->saved);
        EXPECT_EQ(report->kept.size(), 1u);
        const auto requests = service.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].method, "PUT");
        EXPECT_EQ(requests[1].header("If-Match"), "\"5\"");
        EXPECT_NE(requests[1].body.find(R"("Target":{"X":1,"Y":2,"Z":3})"), std::string::npos) << requests[1].body;
        EXPECT_EQ(requests[1].body.find("\"Revision\""), std::string::npos) << requests[1].body;
        // A revision given by the caller wins over the one read.
        ASSERT_TRUE(editor::backend::save_checked_flights(handle, "b1", 9, player_throw(true)));
        EXPECT_EQ(service.requests().back().header("If-Match"), "\"9\"");
    }
    {
        // Nothing landed: the report comes back and nothing is sent.
        CheckedArenaService service("-3");
        const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
        auto report = editor::backend::save_checked_flights(handle, "b1", std::nullopt, player_throw(false));
        ASSERT_TRUE(report) << report.error().message;
        EXPECT_FALSE(report->saved);
        EXPECT_EQ(service.requests().size(), 1u);
    }
    for (const std::string revision : {"\"5\"", "2.5", "null"}) {
        CheckedArenaService service(revision);
        const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
        auto report = editor::backend::save_checked_flights(handle, "b1", std::nullopt, player_throw(true));
        ASSERT_FALSE(report) << revision;
        EXPECT_EQ(report.error().status, 0);
        EXPECT_EQ(report.error().message, "the server sent the arena without its revision");
        EXPECT_EQ(service.requests().size(), 1u);
    }
}

// An import asked for while the open arena's save is on its way waits behind it like any other arena action, and an
// arena opened after it (even one queued behind it) makes it stale.
TEST_F(WebImport, AnImportWaitsForTheSaveInFlightAndAnOpenAfterItDropsIt)
{
    sign_in();
    const std::uint64_t now = app.backend.state().account_generation;
    const std::array<double, 3> on{0, 0, 10};

    editor::backend::set_saving(app.backend, true);
    editor::app::request_import(app, import_of({on}, {0}));
    EXPECT_EQ(app.backend.state().pending.size(), 1u);
    EXPECT_FALSE(app.backend.state().import_batch);
    editor::app::apply_answer(app, now, answer::Saved{saved("x"), "x", "{}"});
    EXPECT_TRUE(app.backend.state().pending.empty());
    ASSERT_TRUE(app.backend.state().import_batch);
    EXPECT_EQ(toast(), "Saving 1 arena…");
    editor::backend::set_import_batch(app.backend, std::nullopt);

    editor::backend::set_saving(app.backend, true);
    editor::app::request_import(app, import_of({on}, {0}));
    editor::app::request_open(app, "other", false);
    EXPECT_EQ(app.backend.state().pending.size(), 2u);
    editor::app::apply_answer(app, now, answer::Saved{saved("x"), "x", "{}"});
    EXPECT_TRUE(app.backend.state().pending.empty());
    EXPECT_FALSE(app.backend.state().import_batch);
    EXPECT_EQ(toast(), "The import was dropped: another arena was opened meanwhile. Nothing was imported.");
}

// The arena a save reached is the one worked on, which the next start opens again: an arena made in the editor
// (the starter one, a new one) as much as one opened from the list. A save of an arena no longer open changes nothing.
TEST_F(WebImport, TheArenaASaveReachedIsTheOneTheNextStartOpens)
{
    sign_in();
    const std::uint64_t now = app.backend.state().account_generation;
    editor::backend::ArenaOrigin made;
    made.id = "x";
    made.is_new = true;
    editor::backend::take_opened(app.backend, made);
    ASSERT_FALSE(app.settings.arena);
    editor::app::apply_answer(app, now, answer::Saved{saved("y"), "y", "{}"});
    EXPECT_FALSE(app.settings.arena);
    editor::app::apply_answer(app, now, answer::Saved{saved("x"), "x", "{}"});
    EXPECT_EQ(app.settings.arena, std::optional<std::string>("x"));
}

// A new import is refused while the last one is still on its way, and takes no ticket then.
TEST_F(WebImport, ANewImportWaitsForTheLastOne)
{
    struct Case {
        const char* name;
        void (*busy)(editor::backend::Service&, ImportResult);
        const char* text;
    };
    const Case cases[] = {
        {"saving", [](editor::backend::Service& web, ImportResult) {
             editor::backend::set_import_batch(web, editor::backend::ImportBatch{});
         },
         "Still saving the last import…"},
        {"loading its map", [](editor::backend::Service& web, ImportResult last) {
             editor::backend::set_import_waiting_map(web, last);
         },
         "Still loading the map for the last import…"},
        {"waiting for the account",
         [](editor::backend::Service& web, ImportResult last) {
             editor::backend::set_import_waiting_account(web, last);
         },
         "The last import is waiting for your account…"},
    };
    sign_in();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::backend::set_import_batch(app.backend, std::nullopt);
        editor::backend::set_import_waiting_map(app.backend, std::nullopt);
        editor::backend::set_import_waiting_account(app.backend, std::nullopt);
        c.busy(app.backend, import_of({{0, 0, 10}}, {0}));
        const std::uint64_t ticket = app.backend.state().open_ticket;
        const Value before = app.document.arena;
        editor::app::request_import(app, import_of({{0, 0, 10}}, {0}));
        EXPECT_EQ(toast(), c.text);
        EXPECT_EQ(app.backend.state().open_ticket, ticket);
        EXPECT_TRUE(app.backend.state().pending.empty());
        EXPECT_TRUE(app.document.arena == before);
    }
}

// Held back for the account on its way, the import keeps the ticket it was asked under: an arena opened while it
// waits drops it when the account arrives.
TEST_F(WebImport, AnImportHeldForTheAccountIsDroppedByAnOpenMeanwhile)
{
    sign_in();
    editor::backend::set_account_state(app.backend, std::nullopt, app.backend.state().account_pending);
    editor::backend::set_account_state(app.backend, app.backend.state().account, true);
    editor::app::request_import(app, import_of({{0, 0, 10}}, {0}));
    EXPECT_EQ(toast(), "Waiting for your account before the import…");
    ASSERT_TRUE(app.backend.state().import_waiting_account);
    EXPECT_EQ(app.backend.state().import_waiting_account->ticket, app.backend.state().open_ticket);
    editor::app::request_open(app, "other", false);
    editor::backend::set_account_state(app.backend, contract::Me{}, app.backend.state().account_pending);
    editor::backend::set_account_state(app.backend, app.backend.state().account, false);
    editor::app::poll_imports(app);
    EXPECT_FALSE(app.backend.state().import_waiting_account);
    EXPECT_FALSE(app.backend.state().import_batch);
    EXPECT_EQ(toast(), "The import was dropped: another arena was opened meanwhile. Nothing was imported.");
}

// A draft opened from an import forgets the take chosen for the arena that was open before.
TEST_F(WebImport, ADraftForgetsTheChosenTake)
{
    app.game_link.capture = editor::testing::arena_value(R"({"status":"review","takes":[{"takeNo":1,"result":{}}]})");
    app.game_link.chosen_take = 1;
    app.game_link.shown_take = editor::play::ShownTake{"zeduva", Value(base::json::Object{})};
    editor::app::start_import(app, import_of({{0, 0, 10}}, {0}));
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "A0");
    EXPECT_FALSE(app.game_link.chosen_take);
    EXPECT_FALSE(app.game_link.shown_take);
}

// A new arena the service refused in its team's library stays open: whatever would replace it (an import, an arena
// opened from the list, another map, a new arena, an example, an import's arenas) asks again to save it elsewhere
// and changes nothing. Another arena's refusal holds nothing back.
TEST_F(WebImport, ATeamRefusalHoldsTheOpenArenaAgainstWhatWouldReplaceIt)
{
    sign_in();
    editor::backend::ArenaOrigin origin;
    origin.id = std::string(::arena::json::str_field(app.document.arena, "Id"));
    origin.is_new = true;
    origin.team = base::Uuid{};
    editor::backend::set_origin(app.backend, origin);
    editor::backend::set_team_refusal(app.backend, std::make_pair(origin.id, std::string("no such team")));
    const Value before = app.document.arena;
    const std::string example(editor::templates::example_keys().front());
    const std::vector<std::pair<const char*, std::function<void()>>> replacing = {
        {"import", [&] { editor::app::request_import(app, import_of({{0, 0, 10}}, {0})); }},
        {"open", [&] { editor::app::request_open(app, "other", false); }},
        {"map", [&] { editor::app::load_map(app, "de_mirage"); }},
        {"new", [&] { editor::app::new_arena_from_template(app, "peek-duels", "", std::nullopt); }},
        {"example", [&] { editor::app::open_example(app, example); }},
        {"imported", [&] { editor::app::open_imported(app, {arena("R1")}); }},
    };
    for (const auto& [name, replace] : replacing) {
        SCOPED_TRACE(name);
        app.modal.reset();
        replace();
        ASSERT_TRUE(app.modal);
        const auto* asked = std::get_if<editor::app::ConfirmModal>(&*app.modal);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->title, "Not saved in the team's library");
        EXPECT_FALSE(app.backend.state().import_batch);
        EXPECT_EQ(app.backend.state().arena_requests, 0u);
        EXPECT_TRUE(app.document.arena == before);
        EXPECT_EQ(app.loaded_map.map_name, "de_dust2");
        EXPECT_FALSE(app.outline.open_example);
        ASSERT_TRUE(app.backend.state().origin);
        EXPECT_EQ(app.backend.state().origin->id, origin.id);
    }

    app.modal.reset();
    editor::backend::set_team_refusal(app.backend, std::make_pair(std::string("another"), std::string("no such team")));
    editor::app::request_import(app, import_of({{0, 0, 10}}, {0}));
    EXPECT_FALSE(app.modal);
    EXPECT_TRUE(app.backend.state().import_batch);
}

// Bots at (0, 0, 0) and (100, 0, 0), without timelines.
void with_two_bots(Value& arena)
{
    arena.get_if<base::json::Object>()->insert_or_assign(
        "Bots", editor::testing::arena_value(R"([{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":100,"Y":0,"Z":0}}])"));
}

// The actions that replace the open arena, each made by its producer, and how to tell that it ran.
struct ReplacingCase {
    const char* name;
    std::function<void(editor::app::App&)> produce;
    std::function<bool(const editor::app::App&)> ran;
};

std::vector<ReplacingCase> replacing_cases(std::function<Value(const std::string&)> arena)
{
    const std::string example(editor::templates::example_keys().front());
    auto name_is = [](std::string name) {
        return [name](const editor::app::App& app) {
            return ::arena::json::str_field(app.document.arena, "Name") == name;
        };
    };
    return {
        {"map", [](editor::app::App& app) { editor::app::load_map(app, "de_mirage"); },
         [](const editor::app::App& app) { return app.loaded_map.map_name == "de_mirage"; }},
        {"new", [](editor::app::App& app) { editor::app::new_arena_from_template(app, "peek-duels", "Fresh", {}); },
         name_is("Fresh")},
        {"example", [example](editor::app::App& app) { editor::app::open_example(app, example); },
         [](const editor::app::App& app) { return app.outline.open_example.has_value(); }},
        {"imported", [arena](editor::app::App& app) { editor::app::open_imported(app, {arena("R1")}); },
         name_is("R1")},
    };
}

TEST_F(WebImport, AnActionThatReplacesTheArenaWaitsForTheSaveInFlight)
{
    sign_in();
    const std::uint64_t now = app.backend.state().account_generation;
    for (const ReplacingCase& c : replacing_cases([this](const std::string& name) { return arena(name); })) {
        SCOPED_TRACE(c.name);
        app.loaded_map.map_name = "de_dust2";
        app.loaded_map.map_status = editor::app::MapLoaded{};
        editor::backend::set_origin(app.backend, std::nullopt);
        editor::app::replace_document(app, arena("open"));
        editor::backend::set_saving(app.backend, true);
        c.produce(app);
        EXPECT_EQ(app.backend.state().pending.size(), 1u);
        EXPECT_FALSE(c.ran(app));
        editor::app::apply_answer(app, now, answer::Saved{saved("x"), "x", "{}"});
        EXPECT_TRUE(app.backend.state().pending.empty());
        EXPECT_TRUE(c.ran(app));
    }
}

// Queued behind one save, an action is dropped without a word when an arena was asked for after it.
TEST_F(WebImport, AnActionThatReplacesTheArenaIsDroppedByANewerOne)
{
    sign_in();
    const std::uint64_t now = app.backend.state().account_generation;
    for (const ReplacingCase& c : replacing_cases([this](const std::string& name) { return arena(name); })) {
        SCOPED_TRACE(c.name);
        editor::backend::set_origin(app.backend, std::nullopt);
        editor::app::replace_document(app, arena("open"));
        const Value before = app.document.arena;
        editor::backend::set_saving(app.backend, true);
        c.produce(app);
        editor::app::request_open(app, "other", false);
        EXPECT_EQ(app.backend.state().pending.size(), 2u);
        app.toast.reset();
        editor::app::apply_answer(app, now, answer::Saved{saved("x"), "x", "{}"});
        EXPECT_TRUE(app.backend.state().pending.empty());
        EXPECT_FALSE(c.ran(app));
        EXPECT_TRUE(app.document.arena == before);
        EXPECT_EQ(app.loaded_map.map_name, "de_dust2");
        EXPECT_EQ(toast(), "");
        EXPECT_EQ(app.backend.state().pending_round_saves, 0u);
    }
}

// An arena of the list on another map shows that map's starter arena, bound to nothing, while its document is
// fetched (a map not installed says that only markers are shown); one on the map shown keeps the open document.
TEST_F(WebImport, AnArenaOfTheListOnAnotherMapShowsThatMapsStarterArenaMeanwhile)
{
    struct Case {
        const char* name;
        const char* map;
        const char* toast;
    };
    const Case cases[] = {
        {"same map", "de_dust2", ""},
        {"installed map", "de_mirage", ""},
        {"map not installed", "de_nuke", "Nuke isn't in your CS2 install: showing the markers on a grid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.loaded_map.map_name = "de_dust2";
        app.loaded_map.map_status = editor::app::MapLoaded{};
        app.toast.reset();
        editor::app::replace_document(app, arena("open"));
        editor::backend::ArenaOrigin origin;
        origin.id = std::string(::arena::json::str_field(app.document.arena, "Id"));
        origin.saved_text = editor::backend::saved_text(app.document.arena);
        editor::backend::set_origin(app.backend, origin);
        const Value before = app.document.arena;
        editor::backend::ArenaRow row;
        row.id = "listed";
        row.map = c.map;
        editor::backend::set_rows(app.backend, {row});
        const std::uint32_t requests = app.backend.state().arena_requests;

        editor::app::request_open(app, "listed", false);
        EXPECT_EQ(app.backend.state().arena_requests, requests + 1); // the document is fetched in every case
        EXPECT_EQ(app.loaded_map.map_name, c.map);
        EXPECT_EQ(toast(), c.toast);
        const bool same = std::string_view(c.map) == "de_dust2";
        EXPECT_EQ(app.backend.state().origin.has_value(), same);
        if (same) {
            EXPECT_TRUE(app.document.arena == before);
        } else {
            EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "arena 1");
            EXPECT_EQ(::arena::json::str_field(app.document.arena, "Map"), c.map);
        }
    }
}

// An arena of the list on the map shown leaves the open arena at once, while the open document stays shown until
// the other arrives: a new arena that can't be saved says so and gives up its row, and one of the service with
// changes that can't be saved warns. A fetch that fails binds the new arena again with its row, so that its work
// can still be saved; a document that arrives replaces the open one without a second word.
TEST_F(WebImport, AnArenaOfTheListOnTheMapShownLeavesTheOpenArenaAtOnce)
{
    struct Case {
        const char* name;
        bool is_new;
        bool arrives;
        const char* toast;
    };
    const Case cases[] = {
        {"new, the fetch fails", true, false, "“Mine” wasn't saved: it needs a player spawn."},
        {"new, the document arrives", true, true, "“Mine” wasn't saved: it needs a player spawn."},
        {"on the service, the fetch fails", false, false,
         "Your last changes to “Mine” weren't saved: it needs a player spawn."},
        {"on the service, the document arrives", false, true,
         "Your last changes to “Mine” weren't saved: it needs a player spawn."},
    };
    sign_in();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.toast.reset();
        editor::app::replace_document(app, arena("Mine"));
        editor::backend::ArenaOrigin origin;
        origin.id = std::string(::arena::json::str_field(app.document.arena, "Id"));
        origin.is_new = c.is_new;
        origin.revision = c.is_new ? 0 : 4;
        origin.saved_text = c.is_new ? std::nullopt : std::optional(editor::backend::saved_text(app.document.arena));
        editor::backend::ArenaRow listed;
        listed.id = "listed";
        listed.map = "de_dust2";
        listed.may_change = true;
        editor::backend::set_rows(app.backend, {listed});
        editor::backend::set_origin(app.backend, origin);
        editor::backend::ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
        const std::size_t rows = app.backend.state().rows.size();
        // The player spawn is taken away: the arena can't be saved as it is.
        app.document.arena.get_if<base::json::Object>()->erase("Player");
        editor::mark_changed(app.document);
        const Value shown = app.document.arena;

        editor::app::request_open(app, "listed", false);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(app.document.arena == shown);
        EXPECT_EQ(app.backend.state().origin.has_value(), !c.is_new);
        EXPECT_EQ(app.backend.state().rows.size(), c.is_new ? rows - 1 : rows);
        const std::uint64_t ticket = app.backend.state().open_ticket;

        app.toast.reset();
        if (c.arrives) {
            const Value listed_arena = editor::testing::arena_value(
                R"({"Id":"listed","Map":"de_dust2","Name":"Listed","Format":2,"Revision":2,)"
                R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]}})");
            editor::app::apply_answer(app, app.backend.state().account_generation,
                                      answer::OpenDocument{editor::api::FetchedDocument{listed_arena, 2, std::nullopt},
                                                           ticket, false});
            EXPECT_EQ(::arena::json::str_field(app.document.arena, "Id"), "listed");
            EXPECT_EQ(toast(), "");
            ASSERT_TRUE(app.backend.state().origin);
            EXPECT_EQ(app.backend.state().origin->id, "listed");
            continue;
        }
        editor::app::apply_answer(app, app.backend.state().account_generation,
                                  answer::OpenDocument{base::unexpected(failure(0, "", "refused")), ticket, false});
        EXPECT_TRUE(toast().starts_with("Couldn't open the arena: ")) << toast();
        EXPECT_TRUE(app.document.arena == shown);
        ASSERT_TRUE(app.backend.state().origin);
        EXPECT_EQ(app.backend.state().origin->id, origin.id);
        EXPECT_EQ(app.backend.state().origin->is_new, c.is_new);
        EXPECT_EQ(app.backend.state().rows.size(), rows);
        // Once it can be saved, its changes are.
        with_spawn(app.document.arena);
        app.document.arena.get_if<base::json::Object>()->insert_or_assign("Brief", Value("edited meanwhile"));
        editor::mark_changed(app.document);
        EXPECT_TRUE(editor::app::save_if_changed(app));
        editor::backend::set_saving(app.backend, false);
    }
}

// The row of an arena just made on the service counts for the category its tags or its ranking name among the
// cached filters, as the rows the service lists do.
TEST_F(WebImport, TheRowOfANewArenaCarriesItsCategory)
{
    editor::CachedFilters filters;
    filters.filters.categories = {{"aim", "Aim"}, {"utility", "Utility"}};
    struct Case {
        const char* name;
        const char* members;
        bool with_filters;
        std::optional<std::string> category;
        const char* kind;
    };
    const Case cases[] = {
        {"a tag names it", R"("Tags":["Retake"," Utility "])", true, "utility", "utility"},
        {"the ranking names it", R"("Tags":["Retake"],"Ranking":{"Ranked":"aim"})", true, "aim", "aim"},
        {"no tag names one", R"("Tags":["Retake"])", true, std::nullopt, "retake"},
        {"no filters cached", R"("Tags":["Utility"])", false, std::nullopt, "utility"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::app::replace_document(
            app, editor::testing::arena_value(std::string(R"({"Id":"new1","Map":"de_dust2","Name":"Fresh","Format":2,)") +
                                              c.members + "}"));
        editor::backend::set_rows(app.backend, {});
        editor::backend::set_filters(app.backend, c.with_filters ? std::optional(filters) : std::nullopt);
        editor::backend::ArenaOrigin origin;
        origin.id = "new1";
        origin.is_new = true;
        editor::backend::set_origin(app.backend, origin);
        editor::backend::ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
        ASSERT_EQ(app.backend.state().rows.size(), 1u);
        const editor::backend::ArenaRow& row = app.backend.state().rows.front();
        EXPECT_EQ(row.category, c.category);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(editor::backend::category_counts(app.backend.state().rows).size(), c.category ? 1u : 0u);
    }
}

// Another map leaves the open arena for that map's starter arena, bound to nothing; the map shown is loaded again
// only after a failed load, and keeps the open arena.
TEST_F(WebImport, ASwitchOfTheMapLeavesTheArenaOnlyForAnotherMap)
{
    // Signed out, so that no save of the open arena holds the switch back.
    editor::app::replace_document(app, arena("Mine"));
    const Value mine = app.document.arena;
    editor::backend::ArenaOrigin origin;
    origin.id = std::string(::arena::json::str_field(mine, "Id"));
    origin.is_new = true; // never saved: leaving it says so
    editor::backend::set_origin(app.backend, origin);
    editor::backend::ensure_open_arena_row(app.backend, app.document.arena, app.arena_lists);
    ASSERT_EQ(app.backend.state().rows.size(), 1u);

    const std::uint64_t generation = app.loaded_map.map_generation;
    const std::uint64_t ticket = app.backend.state().open_ticket;
    editor::app::load_map(app, "de_dust2"); // shown and loaded: nothing to do
    EXPECT_EQ(app.loaded_map.map_generation, generation);
    EXPECT_EQ(app.backend.state().open_ticket, ticket);

    app.loaded_map.map_status = editor::app::MapFailed{"broken"};
    editor::app::load_map(app, "de_dust2");
    EXPECT_EQ(app.loaded_map.map_generation, generation + 1);
    EXPECT_EQ(app.loaded_map.map_name, "de_dust2");
    EXPECT_TRUE(app.document.arena == mine);
    ASSERT_TRUE(app.backend.state().origin);
    EXPECT_EQ(app.backend.state().origin->id, origin.id);
    EXPECT_EQ(toast(), "");

    editor::app::load_map(app, "de_mirage");
    EXPECT_EQ(app.loaded_map.map_generation, generation + 2);
    EXPECT_EQ(app.loaded_map.map_name, "de_mirage");
    EXPECT_FALSE(app.backend.state().origin);
    EXPECT_TRUE(app.backend.state().rows.empty());
    EXPECT_EQ(toast(), "“Mine” wasn't saved: it was never saved.");
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "arena 1");
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Map"), "de_mirage");
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Template"), "peek-duels");
}

// A new arena is named as typed, trimmed; a blank name takes the map's title and the number after the map's arenas
// in the current format. It is bound to the service as new, in the player's library or the team's, and the player
// spawn tool waits for its first object.
TEST_F(WebImport, ANewArenaIsNamedBoundAndToldWhereToStart)
{
    struct Case {
        const char* name;
        const char* key;
        const char* typed;
        bool team;
        const char* expected;
    };
    const Case cases[] = {
        {"typed", "peek-duels", "  Mine  ", false, "Mine"},
        {"empty", "peek-duels", "", false, "Dust II arena 3"},
        {"blank", "peek-duels", " \t ", false, "Dust II arena 3"},
        {"team", "peek-duels", "Ours", true, "Ours"},
        {"unknown template", "no-such-template", "Plain", false, "Plain"},
    };
    sign_in();
    contract::Me account = *app.backend.state().account;
    account.id = base::Uuid{};
    editor::backend::set_account_state(app.backend, account, app.backend.state().account_pending);
    const std::string me = app.backend.state().account->id.to_string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::backend::set_origin(app.backend, std::nullopt);
        std::vector<editor::backend::ArenaRow> rows;
        for (const auto& [map, old] : {std::pair{"de_dust2", false}, {"de_dust2", false}, {"de_dust2", true},
                                       {"de_mirage", false}}) {
            editor::backend::ArenaRow row;
            row.id = std::string(map) + std::to_string(rows.size());
            row.map = map;
            row.old_format = old;
            rows.push_back(row);
        }
        editor::backend::set_rows(app.backend, std::move(rows));
        app.tool = editor::BasicTool::Select;
        const std::optional<base::Uuid> team = c.team ? std::optional(base::Uuid{}) : std::nullopt;
        editor::app::new_arena_from_template(app, c.key, c.typed, team);

        const editor::templates::TemplateRef found = app.templates->find_template(c.key);
        const std::string title = found ? found->title : editor::templates::blank_template()->title;
        EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), c.expected);
        EXPECT_EQ(toast(), "New " + title + " arena “" + c.expected + "”: place its player spawn (1) and it saves.");
        EXPECT_EQ(app.toast->kind, ToastKind::Info);
        const std::string id(::arena::json::str_field(app.document.arena, "Id"));
        ASSERT_TRUE(app.backend.state().origin);
        EXPECT_EQ(app.backend.state().origin->id, id);
        EXPECT_TRUE(app.backend.state().origin->is_new);
        EXPECT_FALSE(app.backend.state().origin->saved_text);
        EXPECT_EQ(app.backend.state().origin->team, team);
        EXPECT_EQ(app.backend.state().origin->owner, c.team ? std::nullopt : std::optional(me));
        EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Spawn));
        EXPECT_EQ(app.outline.new_arena_ids.back(), id);
        EXPECT_TRUE(std::any_of(app.backend.state().rows.begin(), app.backend.state().rows.end(),
                                [&](const editor::backend::ArenaRow& row) { return row.id == id && row.local; }));
    }
}

// An import's arenas open with the first one: signed out (or with no word of the account) as a draft with the
// reason, signed in bound to the service as new; with bots the timeline opens at 0 and the camera stands back from
// their middle, and bots without timelines leave the timeline's scale alone.
TEST_F(WebImport, AnImportsArenasOpenSignedOutOrSignedIn)
{
    struct Case {
        const char* name;
        bool token;
        bool account;
        std::size_t count;
        bool bots;
        const char* text;
    };
    const Case cases[] = {
        {"signed out, one round", false, false, 1, true, "Imported “R1” (not saved: you're signed out)."},
        {"signed out, three rounds", false, false, 3, true,
         "Imported “R1” (not saved: you're signed out). Sign in to keep all 3 rounds."},
        {"no account", true, false, 3, false, "Imported “R1” (not saved: the server didn't say who you are)."},
        {"signed in with bots", true, true, 2, true, "Imported “R1”: press play on the timeline."},
        {"signed in without bots", true, true, 1, false, "Imported “R1”."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::backend::set_handle(app.backend, signed_out_handle());
        editor::backend::set_account_state(app.backend, std::nullopt, app.backend.state().account_pending);
        if (c.token)
            editor::backend::set_token(app.backend, "token");
        if (c.account)
            editor::backend::set_account_state(app.backend, contract::Me{}, app.backend.state().account_pending);
        editor::backend::set_origin(app.backend, std::nullopt);
        editor::backend::set_saving(app.backend, false);
        editor::backend::set_pending_round_saves(app.backend, 0);
        app.settings.timeline_open = false;
        app.timeline.playhead = 3;
        app.timeline.zoom = 77;
        const render::Vec3 eye = app.camera.eye;
        std::vector<Value> arenas;
        for (std::size_t i = 0; i < c.count; ++i) {
            arenas.push_back(arena("R" + std::to_string(i + 1)));
            if (c.bots)
                with_two_bots(arenas.back());
            else
                arenas.back().get_if<base::json::Object>()->insert_or_assign("Bots", Value(base::json::Array{}));
        }
        const std::string id(::arena::json::str_field(arenas.front(), "Id"));
        editor::app::open_imported(app, std::move(arenas));

        EXPECT_EQ(toast(), c.text);
        EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "R1");
        EXPECT_EQ(app.backend.state().origin.has_value(), c.account);
        if (c.account) {
            EXPECT_EQ(app.backend.state().origin->id, id);
            EXPECT_TRUE(app.backend.state().origin->is_new);
            EXPECT_EQ(app.backend.state().origin->owner, app.backend.state().account->id.to_string());
            EXPECT_TRUE(app.backend.state().saving); // its first save creates it
            EXPECT_EQ(app.backend.state().pending_round_saves, c.count - 1);
        } else {
            EXPECT_EQ(app.backend.state().pending_round_saves, 0u);
        }
        EXPECT_EQ(app.settings.timeline_open, c.bots);
        EXPECT_EQ(app.timeline.playhead, c.bots ? 0.0 : 3.0);
        EXPECT_EQ(app.timeline.zoom, 77.0f);
        if (c.bots) {
            // Middle (50, 0, 0), reach 50.
            EXPECT_FLOAT_EQ(app.camera.eye.x, 50);
            EXPECT_FLOAT_EQ(app.camera.eye.y, -530);
            EXPECT_FLOAT_EQ(app.camera.eye.z, 1145);
            EXPECT_NEAR(app.camera.yaw, 90, 0.01);
        } else {
            // Nothing to stand behind: the camera stays.
            EXPECT_FLOAT_EQ(app.camera.eye.x, eye.x);
            EXPECT_FLOAT_EQ(app.camera.eye.y, eye.y);
            EXPECT_FLOAT_EQ(app.camera.eye.z, eye.z);
        }
    }
}

// While the account of a signed-in session is on its way the arenas wait with the ticket they were handed over
// under: they open once it comes, unless another arena was asked for meanwhile.
TEST_F(WebImport, AnImportsArenasWaitForTheAccountOnItsWay)
{
    for (const bool open_meanwhile : {false, true}) {
        SCOPED_TRACE(open_meanwhile ? "an open meanwhile" : "nothing meanwhile");
        sign_in();
        editor::backend::set_account_state(app.backend, std::nullopt, app.backend.state().account_pending);
        editor::backend::set_account_state(app.backend, app.backend.state().account, true);
        editor::backend::set_origin(app.backend, std::nullopt);
        editor::backend::set_saving(app.backend, false);
        editor::app::replace_document(app, arena("open"));
        editor::app::open_imported(app, {arena("R1")});
        EXPECT_EQ(toast(), "Waiting for your account before the import opens…");
        ASSERT_TRUE(app.backend.state().arenas_waiting_account);
        EXPECT_EQ(app.backend.state().arenas_waiting_account->ticket, app.backend.state().open_ticket);
        EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "open");
        if (open_meanwhile)
            editor::app::request_open(app, "other", false);
        editor::backend::set_account_state(app.backend, contract::Me{}, app.backend.state().account_pending);
        editor::backend::set_account_state(app.backend, app.backend.state().account, false);
        editor::app::poll_imports(app);
        EXPECT_FALSE(app.backend.state().arenas_waiting_account);
        EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), open_meanwhile ? "open" : "R1");
    }
}

} // namespace
