#include "tolvo-editor/app/preview_host.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/preview_marks.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/services/backend/derived.h"
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/views/preview/panel.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/view_state.h"

#include "sim/bvh/movement_world.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace editor::app {

namespace {

// The hierarchy the run stands on: the movement one when it holds triangles, else the sight one.
std::shared_ptr<const sim::bvh::Bvh> run_world(const App& app)
{
    if (!app.view_state)
        return nullptr;
    const auto& world = standing_surfaces(app.view_state->map);
    return has_triangles(world.get()) ? world : nullptr;
}

// The hierarchy the run's bots look for the player through: the surfaces that block sight, else those that block
// players.
std::shared_ptr<const sim::bvh::Bvh> run_sight(const App& app)
{
    return app.view_state ? sight_surfaces(app.view_state->map) : nullptr;
}

std::size_t triangle_count(const std::shared_ptr<const sim::bvh::Bvh>& bvh)
{
    if (!bvh)
        return 0;
    return bvh->triangles().size() + (bvh->extra() ? bvh->extra()->triangles().size() : 0);
}

// The field of view through the player's eyes, in radians.
constexpr float player_fov = 1.287f;

void eye_camera(App& app, const preview::Preview& preview)
{
    const auto& run = preview.run;
    const auto& pose = run.spawn_pose;
    // The eyes after the last stepped tick: crouched as the run is there, not as the key was last sent.
    const auto eye = sim::run::player_eye(run, run.state.tick > 0 ? run.state.tick - 1 : 0);
    if (!pose || !eye)
        return;
    app.camera.eye = {(*eye)[0], (*eye)[1], (*eye)[2]};
    float yaw = std::fmod(pose->yaw + 540.0f, 360.0f);
    if (yaw < 0)
        yaw += 360;
    app.camera.yaw = yaw - 180;
    app.camera.pitch = 0;
    app.camera.fov_y = player_fov;
    app.view_dirty = true;
}

// The editor camera the player view saved, put back with the view's current size.
void restore_camera(App& app, const std::optional<render::Camera>& saved)
{
    if (!saved)
        return;
    const float width = app.camera.width, height = app.camera.height;
    app.camera = *saved;
    app.camera.width = width;
    app.camera.height = height;
}

// A run of the open arena on the loaded map's world, marked as built from the document's current revision.
base::Result<std::shared_ptr<preview::Preview>, std::string> build_preview(App& app, std::uint64_t seed,
                                                                          std::uint8_t difficulty, double elo,
                                                                          std::chrono::steady_clock::time_point now)
{
    auto world = run_world(app);
    auto built = preview::start_run(app.document.arena, seed, world != nullptr, difficulty, elo, now);
    if (!built)
        return base::unexpected(built.error());
    auto next = std::make_shared<preview::Preview>(std::move(*built));
    next->world = world;
    next->sight = run_sight(app);
    sim::run::set_hierarchies(next->run, world.get(), next->sight.get());
    next->built_revision = app.document.revision;
    return next;
}

// The choices of the player that a new run of the preview keeps: speed, a picked difficulty and lethal bots.
void carry_options(preview::Preview& next, const preview::Preview& old)
{
    next.speed = old.speed;
    next.difficulty_picked = old.difficulty_picked;
    next.player_view_rows = old.player_view_rows;
    if (old.fight_kills) {
        next.fight_kills = true;
        sim::run::set_lethal_bots(next.run, true);
    }
}

// After an edit of the open arena the run is built again from it with the same seed, Elo and difficulty, and
// takes over where the old one was: its playhead, play state, speed, inputs and options. A run that no longer has
// a player spawn leaves the player view; an arena the run can't be built from closes the preview.
void rebuild_after_edit(App& app)
{
    preview::Preview& old = *app.run_preview.preview;
    if (old.built_revision == app.document.revision)
        return;
    app.view_dirty = app.scene_dirty = true;
    const std::uint8_t difficulty = old.difficulty_picked ? static_cast<std::uint8_t>(old.run.choice)
                                                          : arena::preview_difficulty(app.document.arena);
    auto built = build_preview(app, old.run.seed, difficulty, old.run.elo, old.last_frame);
    if (!built) {
        restore_camera(app, old.saved_camera);
        app.run_preview.preview.reset();
        app.run_preview.preview_open = false;
        show_toast_owned(app, "Preview closed: " + built.error(), 5, ToastKind::Error);
        return;
    }
    std::shared_ptr<preview::Preview> next = std::move(*built);
    carry_options(*next, old);
    next->run.inputs = old.run.inputs;
    next->run.target_time = old.run.target_time;
    next->playing = old.playing;
    next->furthest = old.furthest;
    next->last_crouch = old.last_crouch;
    next->elo_text = old.elo_text;
    if (old.player_view && next->run.spawn_pose) {
        next->player_view = true;
        next->saved_camera = old.saved_camera;
    } else {
        restore_camera(app, old.saved_camera);
    }
    sim::run::step_run(next->run);
    app.run_preview.preview = std::move(next);
}

} // namespace

std::uint64_t scene_identity(const App& app)
{
    if (!run_world(app))
        return 0;
    const auto& map = app.view_state->map;
    // The element counts (props included), the props' places and the map's load generation: a new map or other
    // props give another.
    return (triangle_count(map.movement) + triangle_count(map.sight) + 1) ^ (app.loaded_map.map_state << 32)
        ^ app.view_state->props_attached;
}

void follow_player_eye(App& app)
{
    if (!app.run_preview.preview || !app.run_preview.preview->player_view)
        return;
    const auto& run = app.run_preview.preview->run;
    const auto eye = sim::run::player_eye(run, run.state.tick > 0 ? run.state.tick - 1 : 0);
    if (!eye)
        return;
    const render::Vec3 at{(*eye)[0], (*eye)[1], (*eye)[2]};
    if (app.camera.eye.x == at.x && app.camera.eye.y == at.y && app.camera.eye.z == at.z)
        return;
    // Only the position: the look stays the user's.
    app.camera.eye = at;
    app.view_dirty = true;
}

void crouch_key(App& app, bool held)
{
    if (!app.run_preview.preview)
        return;
    preview::Preview& preview = *app.run_preview.preview;
    held = held || app.run_preview.preview_gait == 2;
    // Only what reached the drill counts as its state: a crouch begun outside the player view or while paused is
    // sent once the player plays through the stand-in's eyes. The camera follows the stand-in's eye on its own.
    if (!preview.player_view || !preview.playing || held == preview.last_crouch)
        return;
    sim::run::RunInput crouch;
    crouch.kind = sim::run::RunInput::Kind::Crouch;
    crouch.crouch = held;
    preview::record_input(preview, std::move(crouch));
    preview.last_crouch = held;
}

void start_preview(App& app, bool keep_seed, std::uint64_t seed)
{
    if (!keep_seed) {
        std::random_device device;
        const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) | device();
        seed = drawn % 1'000'000;
    }
    const preview::Preview* old = app.run_preview.preview.get();
    const bool picked = old && old->difficulty_picked;
    const std::uint8_t difficulty =
        picked ? static_cast<std::uint8_t>(old->run.choice) : arena::preview_difficulty(app.document.arena);
    const double elo = old ? old->run.elo : 1000.0;
    auto built = build_preview(app, seed, difficulty, elo, std::chrono::steady_clock::now());
    if (!built) {
        show_toast_owned(app, built.error(), 5, ToastKind::Error);
        return;
    }
    std::shared_ptr<preview::Preview> next = std::move(*built);
    if (old) {
        next->player_view = old->player_view;
        next->saved_camera = old->saved_camera;
        carry_options(*next, *old);
    }
    if (!next->run.spawn_pose)
        show_toast(app, "The arena has no player spawn: the preview has no one for the bots to see.", 4, ToastKind::Info);
    // The run plays instead of the bot timelines.
    app.timeline.playing = false;
    sim::run::step_run(next->run);
    app.run_preview.preview = std::move(next);
    app.run_preview.preview_open = true;
    if (app.run_preview.preview->player_view)
        eye_camera(app, *app.run_preview.preview);
    app.view_dirty = true;
}

bool in_player_view(const App& app)
{
    return app.run_preview.preview && app.run_preview.preview->player_view;
}

void toggle_player_view(App& app)
{
    if (!app.run_preview.preview)
        start_preview(app, false, 0);
    if (!app.run_preview.preview)
        return;
    auto& preview = *app.run_preview.preview;
    if (preview.player_view) {
        preview.player_view = false;
        restore_camera(app, preview.saved_camera);
        preview.saved_camera.reset();
        // The spawn, zeduva, zone and wall boxes come back into the scene.
        app.scene_dirty = true;
    } else {
        if (!preview.run.spawn_pose) {
            show_toast(app, "Place a player spawn first: the player view stands on it.", 4, ToastKind::Info);
            app.view_dirty = true;
            return;
        }
        preview.saved_camera = app.camera;
        preview.player_view = true;
        app.scene_dirty = true;
        eye_camera(app, preview);
    }
    app.view_dirty = true;
}

void close_preview(App& app)
{
    auto preview = std::move(app.run_preview.preview);
    app.run_preview.preview_open = false;
    if (!preview)
        return;
    restore_camera(app, preview->saved_camera);
    if (preview->player_view)
        app.scene_dirty = true;
    app.view_dirty = true;
}

void preview_frame(App& app)
{
    if (app.run_preview.preview_open && !app.run_preview.preview) {
        // The problem buttons ask for the preview at a time, paused.
        start_preview(app, false, 0);
        if (!app.run_preview.preview) {
            app.run_preview.preview_open = false;
            return;
        }
        if (!app.run_preview.preview_playing)
            preview::move_playhead(*app.run_preview.preview, app.run_preview.preview_seconds);
    }
    if (!app.run_preview.preview)
        return;
    if (!app.run_preview.preview_open) {
        close_preview(app);
        return;
    }
    rebuild_after_edit(app);
    if (!app.run_preview.preview)
        return;
    const bool was_playing = app.run_preview.preview->playing;
    preview::advance_frame(*app.run_preview.preview, std::chrono::steady_clock::now());
    crouch_key(app, ImGui::GetCurrentContext() && !ImGui::GetIO().WantTextInput && ImGui::IsKeyDown('C'));
    follow_player_eye(app);
    if (was_playing)
        app.view_dirty = true;
}

void preview_panel(App& app, const dock::Rect& central)
{
    if (!app.run_preview.preview)
        return;
    preview_marks(app, central);
    // Centred along the view's bottom, as tall as its rows, never taller than the view.
    const float width = overlays::preview_bar_width(central.width());
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, std::max(central.height() - 20, 40.0f)));
    preview::PreviewRequests requests;
    overlays::framed_area({"preview_bar", (central.min_x + central.max_x) / 2, central.max_y - 10, 0.5f, 1.0f,
                           overlays::Layer::Foreground},
                          overlays::style_of("preview_bar"),
                          [&] {
                              preview::show_panel(*app.run_preview.preview, requests, width,
                                                  app.run_preview.damage_text);
                          });
    apply_preview_requests(app, requests);
}

void rebuild_derived(App& app)
{
    // The bots' wait for an opening's compiles, over this frame's rebuild of the motions (none while a map loads).
    const auto follow_crowd = [&app](bool rebuilt) {
        view::CrowdWait& crowd = view::state(app.view_state).crowd_wait;
        view::follow_crowd_wait(crowd, rebuilt,
                                crowd.until ? arena::compiles_pending(botview::compiled_motions(app.bot_view)) : 0,
                                std::chrono::steady_clock::now());
    };
    if (std::holds_alternative<MapLoading>(app.loaded_map.map_status)) {
        follow_crowd(false);
        return;
    }
    // Past the bots an arena holds no bot is compiled (the problems say why): an opening waits for none.
    if (over_bot_limit(app.document)) {
        follow_crowd(true);
        return;
    }
    if (!app.run_preview.derived_motions)
        app.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
    auto& state = *app.run_preview.derived_motions;
    arena::CompiledMotions& motions = botview::compiled_motions(app.bot_view);
    if (app.compile_in_background)
        arena::compile_in_background(motions, app.loaded_map.map_world, app.wake);
    // The bots whose compiles came back are shown with their motions; the 3D picture is not drawn again for them, as
    // only its characters are drawn from the entries, and they ask for it when their poses move. What is written
    // into the arena is no edit, but the snapshot saves are made from takes it: in the frame after the last compile
    // is taken (a snapshot of thousands of bots for every batch would cost the frames the batches come in, and the
    // frame that takes the last batch draws every bot again), or with the next edit before then.
    std::size_t written = 0;
    std::vector<std::size_t> written_bots;
    // The last few of a big batch are waited for a moment: taken a frame later they would have every bot and the 3D
    // picture drawn once more for a handful of them (the picture holds until no compile is out).
    if (motions.background)
        (void)motions.background->wait_for_last(arena::most_compiles_waited_for, arena::longest_wait_for_compiles);
    arena::take_compiled(motions, app.document.arena, &written, &written_bots);
    if (written > 0)
        note_writes_to_come(app.document, written_bots);
    else if (app.document.writes_to_come && compiles_left(app) == 0) {
        // The bots the run wrote are noted already.
        app.document.writes_to_come = false;
        note_unrecorded_writes(app.document, std::span<const std::size_t> {});
    }
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const std::shared_ptr<const sim::bvh::Bvh> scene = run_world(app);
    const std::uint64_t identity = scene_identity(app);
    // The stored motions are compiled over the collision world the bot view plays them on and under its key, into
    // the bot view's cache: one compile of a variant serves both. Without a map the key is 0 and a stored Motion is
    // trusted until its variant's inputs change.
    const std::optional<arena::MotionsRebuilt> rebuilt =
        arena::rebuild_document_motions(state, motions, app.document, app.loaded_map.world_key,
                                        app.loaded_map.map_world.get(), identity, app.pointer.interacting, now);
    follow_crowd(rebuilt.has_value());
    if (!rebuilt)
        return;
    spdlog::debug("editor.rebuild: revision={} fingerprinted={} compiled={}", app.document.revision,
                  rebuilt->fingerprinted, rebuilt->compiled);
    std::optional<::arena::movement::World> world;
    if (scene)
        world = sim::bvh::movement_world(*scene);
    std::vector<std::size_t> offsets_written;
    if (world && arena::rebuild_offsets(state.offsets, app.document.arena, *world, identity, &offsets_written) > 0)
        note_unrecorded_writes(app.document, offsets_written);
}

std::size_t compiles_left(const App& app)
{
    const arena::CompiledMotions& motions = botview::compiled_motions(app.bot_view);
    return motions.background ? motions.background->outstanding() : 0;
}

void preview_keys(App& app, bool text_field_focused)
{
    if (!app.run_preview.preview || text_field_focused || app.modal)
        return;
    std::vector<keys::KeyEvent> rest;
    for (const keys::KeyEvent& event : app.dock_state.frame_keys) {
        const bool plain = !event.repeat && !event.command && !event.alt;
        if (!plain || !app.run_preview.preview || (event.key != keys::space && event.key != keys::f5 && event.key != keys::escape)) {
            rest.push_back(event);
            continue;
        }
        preview::PreviewRequests requests;
        if (event.key == keys::space)
            requests.action = "play";
        else if (event.key == keys::f5 || app.run_preview.preview->player_view)
            requests.action = "view";
        else
            requests.action = "close";
        apply_preview_requests(app, requests);
    }
    app.dock_state.frame_keys = std::move(rest);
}

void apply_preview_requests(App& app, preview::PreviewRequests& requests)
{
    if (!app.run_preview.preview)
        return;
    auto& preview = *app.run_preview.preview;
    if (requests.input)
        preview::record_input(preview, std::move(*requests.input));
    if (requests.fight_kills && *requests.fight_kills != preview.fight_kills) {
        preview.fight_kills = *requests.fight_kills;
        sim::run::set_lethal_bots(preview.run, preview.fight_kills);
        sim::run::step_run(preview.run);
    }
    // Each restart replaces the run: what comes after it acts on the new one.
    if (requests.difficulty) {
        preview.run.choice = static_cast<sim::run::DifficultyChoice>(requests.difficulty->first);
        preview.run.elo = requests.difficulty->second;
        preview.difficulty_picked = true;
        start_preview(app, true, preview.run.seed);
    }
    if (requests.seed)
        if (const auto seed = preview::read_seed(*requests.seed))
            start_preview(app, true, *seed);
    if (!app.run_preview.preview)
        return;
    auto& current = *app.run_preview.preview;
    const std::string& action = requests.action;
    if (action == "restart") {
        start_preview(app, true, current.run.seed);
    } else if (action == "play") {
        const bool at_end = preview::run_ended(current.run) &&
                            std::floor(current.run.target_time * 64) + 1 <= static_cast<double>(current.run.state.tick);
        if (at_end) {
            start_preview(app, true, current.run.seed);
        } else {
            current.playing = !current.playing;
            current.last_frame = std::chrono::steady_clock::now();
        }
    } else if (action == "dice") {
        start_preview(app, false, 0);
    } else if (action == "view") {
        toggle_player_view(app);
    } else if (action == "close") {
        close_preview(app);
    }
}

} // namespace editor::app
