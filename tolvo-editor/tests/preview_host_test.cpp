// The run preview in the App: what a restart keeps, the bar's requests, the keys it serves, and the scripted
// preview steps on an App without a window.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/snapshot.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/scripted_runs/preview_steps.h"
#include "tolvo-editor/views/preview/panel.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/view_state.h"

#include "arena-format/validate/reach.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

using editor::testing::make_app;

base::json::Value json(std::string_view text)
{
    auto raw = base::json::parse(text);
    return base::json::read_json_value(raw.value().root()).value();
}

// An arena of `count` bots "b0", "b1" and on, 50 units apart, each with one variant that holds its place.
base::json::Value holding_bots(int count)
{
    std::string text = R"({"Bots":[)";
    for (int b = 0; b < count; ++b)
        text += fmt::format(R"({}{{"Id":"b{}","Pos":{{"X":{},"Y":0,"Z":0}},)"
                            R"("Variants":[{{"Id":"v","Recipe":{{"Kind":"Hold"}}}}]}})",
                            b ? "," : "", b, b * 50);
    return json(text + "]}");
}

const char* arena_text =
    R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
    R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],"Ranking":{"Difficulty":"Hard"}})";

editor::app::App app_with_arena()
{
    auto app = make_app();
    editor::app::replace_document(app, json(arena_text));
    return app;
}

TEST(PreviewHost, ARestartKeepsTheViewTheSpeedTheOptionAndAPickedDifficulty)
{
    auto app = app_with_arena();
    editor::app::start_preview(app, true, 17);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_EQ(app.run_preview.preview->run.seed, 17u);
    EXPECT_EQ(app.run_preview.preview->run.elo, 1000);
    EXPECT_EQ(app.run_preview.preview->run.choice, sim::run::DifficultyChoice::Hard); // the arena's own
    app.run_preview.preview->speed = 2;
    editor::preview::PreviewRequests fight;
    fight.fight_kills = true;
    editor::app::apply_preview_requests(app, fight);
    EXPECT_TRUE(app.run_preview.preview->run.lethal_bots);
    editor::preview::PreviewRequests pick;
    pick.difficulty = std::make_pair(std::uint8_t{5}, 1500.0);
    editor::app::apply_preview_requests(app, pick);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_EQ(app.run_preview.preview->run.seed, 17u);
    EXPECT_EQ(app.run_preview.preview->run.choice, sim::run::DifficultyChoice::Smart);
    EXPECT_EQ(app.run_preview.preview->elo_text, "1500");
    EXPECT_TRUE(app.run_preview.preview->difficulty_picked);
    EXPECT_EQ(app.run_preview.preview->speed, 2);
    EXPECT_TRUE(app.run_preview.preview->fight_kills);
    EXPECT_TRUE(app.run_preview.preview->run.lethal_bots);
    // A typed seed restarts with it; one that doesn't read is ignored.
    for (const auto& [text, seed] : std::vector<std::pair<std::string, std::uint64_t>>{{" +99 ", 99}, {"x1", 99}}) {
        editor::preview::PreviewRequests typed;
        typed.seed = text;
        editor::app::apply_preview_requests(app, typed);
        EXPECT_EQ(app.run_preview.preview->run.seed, seed) << text;
    }
    EXPECT_EQ(app.run_preview.preview->run.choice, sim::run::DifficultyChoice::Smart);
}

// What the bar hands back in one frame is carried out in order, each on the run the one before it left: a picked
// difficulty restarts the run, a typed seed then restarts it with that seed, and the action word acts last.
TEST(PreviewHost, TheBarsRequestsActInOrderOnTheRunBeforeThem)
{
    auto app = app_with_arena();
    editor::app::start_preview(app, true, 17);
    editor::preview::PreviewRequests requests;
    requests.difficulty = std::make_pair(std::uint8_t{1}, 1200.0);
    requests.seed = "42";
    requests.action = "view";
    editor::app::apply_preview_requests(app, requests);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_EQ(app.run_preview.preview->run.seed, 42u);
    EXPECT_EQ(app.run_preview.preview->run.choice, sim::run::DifficultyChoice::Normal);
    EXPECT_EQ(app.run_preview.preview->run.elo, 1200);
    EXPECT_TRUE(app.run_preview.preview->difficulty_picked);
    EXPECT_TRUE(app.run_preview.preview->player_view);
}

// A new run takes over from the bot timelines; the player view stands at the eyes of the run's player as the run
// has it (not as the crouch key was last sent), and a refused player view still asks for a new image.
TEST(PreviewHost, AStartStopsTheTimelineAndThePlayerViewStandsAtTheRunsEyes)
{
    auto app = app_with_arena();
    app.timeline.playing = true;
    editor::app::start_preview(app, true, 5);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_FALSE(app.timeline.playing);
    ASSERT_FALSE(app.run_preview.preview->run.state.crouching);
    app.run_preview.preview->last_crouch = true;
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(app.run_preview.preview->player_view);
    EXPECT_EQ(app.camera.eye.z, 64);
    EXPECT_NEAR(app.camera.fov_y, 1.287f, 1e-6f);

    editor::app::replace_document(app, json(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Bots":[]})"));
    editor::app::close_preview(app);
    editor::app::start_preview(app, true, 5);
    ASSERT_TRUE(app.run_preview.preview);
    app.view_dirty = false;
    editor::app::toggle_player_view(app);
    EXPECT_FALSE(app.run_preview.preview->player_view);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Place a player spawn first: the player view stands on it.");
    EXPECT_TRUE(app.view_dirty);
}

TEST(PreviewHost, ARefusedArenaKeepsTheOpenPreview)
{
    auto app = app_with_arena();
    editor::app::start_preview(app, true, 3);
    editor::app::replace_document(app, json(R"({"Format":"x"})"));
    editor::app::start_preview(app, true, 4);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_EQ(app.run_preview.preview->run.seed, 3u);
    ASSERT_TRUE(app.toast);
}

TEST(PreviewHost, TheKeysPlayViewAndLeave)
{
    auto app = app_with_arena();
    editor::app::start_preview(app, true, 3);
    const auto camera = app.camera;
    const auto press = [&](editor::keys::Key key) {
        app.dock_state.frame_keys = {editor::keys::KeyEvent{key}};
        editor::app::preview_keys(app, false);
        EXPECT_TRUE(app.dock_state.frame_keys.empty());
    };
    press(editor::keys::space);
    EXPECT_FALSE(app.run_preview.preview->playing);
    press(editor::keys::f5);
    EXPECT_TRUE(app.run_preview.preview->player_view);
    EXPECT_EQ(app.camera.eye.z, 64);
    // Esc first leaves the player view, then the preview, giving the camera back.
    press(editor::keys::escape);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_FALSE(app.run_preview.preview->player_view);
    EXPECT_EQ(app.camera.eye.x, camera.eye.x);
    press(editor::keys::escape);
    EXPECT_FALSE(app.run_preview.preview);
    // Without a preview the keys stay for the shortcuts.
    app.dock_state.frame_keys = {editor::keys::KeyEvent{editor::keys::space}};
    editor::app::preview_keys(app, false);
    EXPECT_EQ(app.dock_state.frame_keys.size(), 1u);
}

// An edit of the open arena builds the run again in place: the same seed, playhead, speed and player view; an arena
// that no longer has a player spawn leaves the player view, and one the run can't be built from closes the preview.
TEST(PreviewHost, AnEditRebuildsTheRunWhereItWas)
{
    auto app = app_with_arena();
    const auto editor_camera = app.camera;
    editor::app::start_preview(app, true, 17);
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(editor::app::in_player_view(app));
    EXPECT_FLOAT_EQ(app.camera.fov_y, 1.287f);
    auto& before = *app.run_preview.preview;
    before.speed = 2;
    editor::preview::move_playhead(before, 3);
    const auto* old = app.run_preview.preview.get();
    editor::app::preview_frame(app);
    EXPECT_EQ(app.run_preview.preview.get(), old) << "no edit, no rebuild";

    editor::app::replace_document(app,
        json(std::string(arena_text).replace(std::string(arena_text).find(R"("X":0,"Y":0)"), 11, R"("X":40,"Y":0)")));
    ++app.document.revision;
    app.scene_dirty = false;
    editor::app::preview_frame(app);
    ASSERT_TRUE(app.run_preview.preview);
    const auto& rebuilt = *app.run_preview.preview;
    EXPECT_NE(&rebuilt, old);
    EXPECT_EQ(rebuilt.run.seed, 17u);
    EXPECT_DOUBLE_EQ(rebuilt.run.target_time, 3);
    EXPECT_FALSE(rebuilt.playing);
    EXPECT_EQ(rebuilt.speed, 2);
    EXPECT_TRUE(rebuilt.player_view);
    EXPECT_TRUE(app.scene_dirty);
    EXPECT_NE(base::json::to_text(rebuilt.run.bots_json.at(0)).value().find(R"("X":40)"), std::string::npos);

    // The spawn goes: the player view ends and the editor camera comes back.
    editor::app::replace_document(app,
        json(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
             R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})"));
    ++app.document.revision;
    editor::app::preview_frame(app);
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_FALSE(app.run_preview.preview->player_view);
    EXPECT_EQ(app.camera.eye.z, editor_camera.eye.z);
    EXPECT_FLOAT_EQ(app.camera.fov_y, editor_camera.fov_y);

    editor::app::replace_document(app, json(R"({"Format":"x"})"));
    ++app.document.revision;
    editor::app::preview_frame(app);
    EXPECT_FALSE(app.run_preview.preview);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text.rfind("Preview closed: ", 0), 0u) << app.toast->text;
    EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
}

// Through the player's eyes only the bots count as shown: the view and the Outline treat every other kind as
// hidden, and a kind shown again from the list while the player view lasts still drops its selected object.
TEST(PreviewHost, ThePlayerViewHidesEveryKindButTheBots)
{
    auto app = app_with_arena();
    app.settings.hidden_layers = {"spawn"};
    editor::app::start_preview(app, true, 3);
    EXPECT_TRUE(editor::outline::layer_visible(app.settings, app.run_preview, editor::ObjectKind::Zone));
    app.scene_dirty = false;
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(editor::app::in_player_view(app));
    EXPECT_TRUE(app.scene_dirty) << "the boxes of the hidden kinds leave the scene";
    EXPECT_FALSE(editor::outline::layer_visible(app.settings, app.run_preview, editor::ObjectKind::Zone));
    EXPECT_TRUE(editor::outline::layer_visible(app.settings, app.run_preview, editor::ObjectKind::Bot));

    editor::select(app.document, 0, editor::ObjectKind::Spawn);
    editor::outline::show_kind(editor::app::OutlineWiring(app).tab(), editor::ObjectKind::Spawn);
    EXPECT_TRUE(app.settings.hidden_layers.empty());
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::None);

    app.scene_dirty = false;
    editor::app::toggle_player_view(app);
    EXPECT_TRUE(editor::outline::layer_visible(app.settings, app.run_preview, editor::ObjectKind::Zone));
    EXPECT_TRUE(app.scene_dirty);
}

TEST(PreviewSteps, StepsNeedAPreviewAndStillCountAsTaken)
{
    auto app = app_with_arena();
    std::ostringstream out;
    for (const char* word : {"pvtime", "pvplay", "pvdump", "pvkills", "kill", "hurt", "see", "enter", "fire", "probe", "pvclose"})
        EXPECT_TRUE(editor::debug::preview_step(app, word, "x", out)) << word;
    EXPECT_FALSE(app.run_preview.preview);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(editor::debug::preview_step(app, "pvnothing", "", out));
    EXPECT_FALSE(editor::debug::preview_step(app, "Seed", "1", out));
}

TEST(PreviewSteps, TheSeedTimeKillsAndDump)
{
    auto app = app_with_arena();
    std::ostringstream out;
    ASSERT_TRUE(editor::debug::preview_step(app, "seed", "-1", out)); // a random seed below 1,000,000
    ASSERT_TRUE(app.run_preview.preview);
    EXPECT_LT(app.run_preview.preview->run.seed, 1'000'000u);
    editor::debug::preview_step(app, "seed", "+42", out);
    EXPECT_EQ(app.run_preview.preview->run.seed, 42u);
    editor::debug::preview_step(app, "pvtime", "abc", out);
    EXPECT_FALSE(app.run_preview.preview->playing);
    EXPECT_EQ(app.run_preview.preview->run.target_time, 0);
    for (const auto& [argument, on] : std::vector<std::pair<const char*, bool>>{{"on", true}, {"off", false}, {"OFF", true}, {"", true}}) {
        editor::debug::preview_step(app, "pvkills", argument, out);
        EXPECT_EQ(app.run_preview.preview->fight_kills, on) << argument;
    }
    editor::debug::preview_step(app, "pvtime", "2", out);
    editor::debug::preview_step(app, "kill", " b1 ", out);
    ASSERT_EQ(app.run_preview.preview->run.inputs.size(), 1u);
    EXPECT_EQ(app.run_preview.preview->run.inputs[0].name, "b1");
    EXPECT_EQ(app.run_preview.preview->run.inputs[0].kind, sim::run::RunInput::Kind::BotDied);
    editor::debug::preview_step(app, "fire", "nothing:1", out);
    EXPECT_EQ(app.run_preview.preview->run.inputs.size(), 1u);
    editor::debug::preview_step(app, "pvtime", "1", out);
    editor::debug::preview_step(app, "fire", "Damaged:5", out);
    ASSERT_EQ(app.run_preview.preview->run.inputs.size(), 1u); // the kill after the playhead is dropped
    EXPECT_EQ(app.run_preview.preview->run.inputs[0].event.number, 5.0);
    // Recording an input steps over its tick, so the run stands one tick past the playhead.
    editor::debug::preview_step(app, "pvdump", "", out);
    EXPECT_TRUE(out.str().starts_with("preview: seed 42 t 1.016 layout 0 spawn Some((Vec3(0.0, -500.0, 0.0), 90.0)) order [\"b1\"]\n"))
        << out.str();
    editor::debug::preview_step(app, "pvclose", "", out);
    EXPECT_FALSE(app.run_preview.preview);
}

} // namespace

namespace {

TEST(DerivedRebuild, TheFrameWritesTheCompiledMotionWithoutAnEdit)
{
    auto app = make_app();
    editor::app::replace_document(app,
        json(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}]})"));
    app.document.revision = 5;
    editor::app::rebuild_derived(app);
    EXPECT_EQ(app.document.revision, 5u);
    const auto text = base::json::to_text(app.document.arena).value();
    EXPECT_NE(text.find(R"("Recipe":{"Kind":"Hold"},"Motion":)"), std::string::npos) << text;
    // Nothing moved: the next frame leaves the document alone.
    editor::app::replace_document(app, json("{}"));
    editor::app::rebuild_derived(app);
    EXPECT_EQ(base::json::to_text(app.document.arena).value(), "{}");
}

// Past the bots an arena holds nothing of them is walked: the frame compiles no bot (in the background or on its
// own thread), the opening waits for none, and the problems list holds the count alone, where every bot would have
// problems of its own.
TEST(DerivedRebuild, PastTheBotsAnArenaHoldsNoBotIsCompiledOrChecked)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "frame");
        auto app = make_app();
        app.compile_in_background = background;
        app.wake = [] {};
        editor::app::replace_document(app, holding_bots(4097));
        editor::app::rebuild_derived(app);
        // What the view asks of the bots' motions as it draws them (the opening's priming, a bot's track, the
        // entry of a variant) compiles nothing either, so no compile is left outstanding that no frame will take.
        const auto motions = editor::app::motions_of(app);
        editor::botview::prime_entries(motions);
        EXPECT_EQ(editor::botview::shown_track(motions, 0), nullptr);
        EXPECT_EQ(editor::botview::variant_timeline(motions, 4096), nullptr);
        EXPECT_EQ(editor::app::compiles_left(app), 0u);
        EXPECT_EQ(base::json::to_text(app.document.arena).value().find(R"("Motion":)"), std::string::npos);
        // Nor does the opening wait for compiles that never come: its bots are drawn at once.
        EXPECT_FALSE(editor::view::state(app.view_state).crowd_wait.until);
        editor::validate::run(app);
        ASSERT_EQ(app.checks.problems.size(), 1u);
        EXPECT_EQ(app.checks.problems[0].message, "4097 bots is more than an arena holds (4096).");
    }
}

// Each other list an arena holds is held to its count in the problems list too, as the document's read and the save
// hold it: one past it says so, where the list was silent and only the save's status told why nothing was saved.
TEST(DerivedRebuild, EachListPastItsCountIsAProblem)
{
    for (const arena::validate::CountedList& list : arena::validate::counted_lists) {
        SCOPED_TRACE(list.path);
        base::json::Array elements;
        for (std::size_t i = 0; i <= list.most; ++i)
            elements.push_back(list.path == "Tags" ? base::json::Value(fmt::format("t{}", i))
                                                   : base::json::Value(base::json::Object{}));
        base::json::Object arena;
        const std::size_t dot = list.path.find('.');
        if (dot == std::string_view::npos) {
            arena.insert_or_assign(std::string(list.path), std::move(elements));
        } else {
            base::json::Object outer;
            outer.insert_or_assign(std::string(list.path.substr(dot + 1)), std::move(elements));
            arena.insert_or_assign(std::string(list.path.substr(0, dot)), std::move(outer));
        }
        auto app = make_app();
        editor::app::replace_document(app, base::json::Value(std::move(arena)));
        editor::app::rebuild_derived(app);
        editor::validate::run(app);
        const std::string said = fmt::format("{} {} is more than an arena holds ({}).", list.most + 1, list.noun,
                                             list.most);
        EXPECT_TRUE(std::any_of(app.checks.problems.begin(), app.checks.problems.end(),
                                [&](const auto& problem) { return problem.message == said; }))
            << said;
    }
}

// The app's own reads of the bots' motions (the opening fits the timeline to the longest) go by the document's
// revision: what they find is what the frame's rebuild under that revision takes, not hashed a second time.
TEST(DerivedRebuild, TheAppsReadsOfTheMotionsAreCurrentAtTheRevision)
{
    auto app = make_app();
    editor::app::replace_document(
        app, json(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]},)"
                  R"({"Id":"b2","Pos":{"X":90,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}]})"));
    app.document.revision = 9;
    EXPECT_GT(editor::botview::longest_motion(editor::app::motions_of(app)), 0);
    auto& cache = editor::botview::compiled_motions(app.bot_view);
    const auto* first = editor::arena::slotted_variant(cache, 0, 0, 9, app.loaded_map.world_key);
    const auto* second = editor::arena::slotted_variant(cache, 1, 0, 9, app.loaded_map.world_key);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto made = std::make_pair(first->made, second->made);
    editor::app::rebuild_derived(app);
    EXPECT_EQ(editor::arena::slotted_variant(cache, 0, 0, 9, app.loaded_map.world_key), first);
    EXPECT_EQ(editor::arena::slotted_variant(cache, 1, 0, 9, app.loaded_map.world_key), second);
    EXPECT_EQ(std::make_pair(first->made, second->made), made);
    EXPECT_NE(base::json::to_text(app.document.arena).value().find(R"("Motion":)"), std::string::npos);
}

// A frame that takes a batch of compiles leaves the 3D picture as it is: nothing in it is drawn from the entries but
// the characters, which ask for it themselves when their poses change (and hold them while batches still come).
// Drawing the world again for each batch cost an opening of thousands of bots a second a batch on a software GPU.
TEST(DerivedRebuild, TakingCompilesDoesNotDrawTheWorldAgain)
{
    constexpr int bots = 40;
    auto app = make_app();
    app.compile_in_background = true;
    app.wake = [] {};
    editor::app::replace_document(app, holding_bots(bots));
    editor::app::rebuild_derived(app);
    ASSERT_EQ(editor::app::compiles_left(app), static_cast<std::size_t>(bots));
    const auto& cache = editor::botview::compiled_motions(app.bot_view);
    int batches = 0, redrawn = 0;
    for (int frame = 0; frame < 6000 && editor::app::compiles_left(app) > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.view_dirty = false;
        const std::uint64_t generation = cache.generation;
        editor::app::rebuild_derived(app);
        if (cache.generation == generation)
            continue;
        ++batches;
        redrawn += app.view_dirty ? 1 : 0;
    }
    ASSERT_EQ(editor::app::compiles_left(app), 0u);
    EXPECT_GT(batches, 0);
    EXPECT_EQ(redrawn, 0) << "of " << batches << " frames that took compiles";
}

// Opening an arena of many bots holds no frame for their compiles: the frame hands them to a thread and returns, the
// bots take their motions in the frames after as the results come, and an edit of one bot compiles that bot alone.
TEST(DerivedRebuild, ABigArenaCompilesBehindTheFrames)
{
    constexpr int bots = 120;
    auto app = make_app();
    std::atomic<int> wakes = 0;
    app.compile_in_background = true;
    app.wake = [&] { ++wakes; };
    editor::app::replace_document(app, holding_bots(bots));
    app.document.revision = app.document.recorded_revision = 5;
    const auto motions_written = [&] {
        const std::string now = base::json::to_text(app.document.arena).value();
        int n = 0;
        for (auto at = now.find("\"Motion\":"); at != std::string::npos; at = now.find("\"Motion\":", at + 1))
            ++n;
        return n;
    };
    const auto settle = [&] {
        for (int frame = 0; frame < 6000 && editor::app::compiles_left(app) > 0; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            editor::app::rebuild_derived(app);
        }
        return editor::app::compiles_left(app);
    };

    editor::app::rebuild_derived(app);
    EXPECT_EQ(editor::app::compiles_left(app), static_cast<std::size_t>(bots));
    EXPECT_EQ(motions_written(), 0);
    for (const auto& [key, entry] : editor::botview::compiled_motions(app.bot_view))
        EXPECT_TRUE(entry.pending) << key.first;

    // The frames commit as the program's do: while compiles are still out the motions taken are not snapshotted
    // batch by batch, and a save then sends the arena as it stands; in the frame after the one that takes the last,
    // the snapshot holds them all, with no undo step of their own.
    for (int frame = 0; frame < 6000 && editor::app::compiles_left(app) > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        editor::app::rebuild_derived(app);
        editor::commit_edits(app.document);
        if (editor::app::compiles_left(app) > 0 && motions_written() > 0) {
            EXPECT_EQ(editor::recorded_document(app.document), nullptr);
            EXPECT_EQ(editor::app::save_source(app).recorded, nullptr);
        }
    }
    ASSERT_EQ(settle(), 0u);
    editor::commit_edits(app.document);
    EXPECT_EQ(editor::recorded_document(app.document), nullptr) << "the frame that took the last compiles";
    EXPECT_EQ(editor::app::save_source(app).recorded, nullptr);
    editor::app::rebuild_derived(app);
    editor::commit_edits(app.document);
    ASSERT_NE(editor::recorded_document(app.document), nullptr);
    EXPECT_TRUE(editor::history::same_value(editor::history::restore(*editor::recorded_document(app.document)),
                                            app.document.arena));
    EXPECT_TRUE(app.document.history.undo.empty());
    EXPECT_EQ(motions_written(), bots);
    EXPECT_GT(wakes.load(), 0);
    EXPECT_EQ(app.document.revision, 5u); // a derived member is no edit
    for (const auto& [key, entry] : editor::botview::compiled_motions(app.bot_view)) {
        EXPECT_FALSE(entry.pending) << key.first;
        EXPECT_TRUE(entry.motion) << key.first;
    }

    // One bot moved: its variant alone goes out, and comes back.
    auto& moved = app.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(7);
    editor::arena::set_field(moved, "Pos", json(R"({"X":7,"Y":300,"Z":0})"));
    editor::mark_changed(app.document);
    editor::app::rebuild_derived(app);
    EXPECT_EQ(editor::app::compiles_left(app), 1u);
    ASSERT_EQ(settle(), 0u);
    EXPECT_EQ(motions_written(), bots);
}

} // namespace
