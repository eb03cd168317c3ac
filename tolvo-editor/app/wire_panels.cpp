/*
 * Connects the panels to the App: the wiring classes gather the state a panel reads into an inputs
 * struct, together with the action objects through which it answers, and those actions pass the
 * work on to the play, view, backend and selection code. The functions here that draw a panel
 * build its wiring on the stack for that one draw, so values worked out in a constructor, such as
 * read_only, are as old as the draw and no older. Nothing should keep an inputs struct beyond its
 * wiring.
 */
#include "tolvo-editor/app/wire_panels.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/map_scan.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/views/world/map_check.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/views/bot_panel/move_chip.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/views/settings_window/arena_settings_body.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/view_state.h"

#include "arena-format/json/access.h"

#include <utility>

namespace editor::app {

void BotPanelActions::record_variant(std::size_t bot, std::optional<std::string> variant)
{
    play::record_variant(app_, bot, std::move(variant));
}

void BotPanelActions::check_in_game(std::vector<std::string> ids, std::string label)
{
    play::check_in_game(app_, ids, label);
}

// False as well when there is no view state yet, or when the pick under way is of another type,
// since get_if then gives null. Bot and word must both match: a pick for bot 3 doesn't count for
// bot 4, nor for another word of bot 3.
bool BotPanelActions::picking_target(std::size_t bot, std::string_view kind) const
{
    const view::ViewState* state = app_.view_state.get();
    if (!state || !state->pick_mode)
        return false;
    const auto* pick = std::get_if<view::BotTargetPick>(&*state->pick_mode);
    return pick && pick->bot == bot && pick->word == kind;
}

// Asking again for the target being picked ends the pick, while any other target starts a new one.
void BotPanelActions::toggle_target_pick(std::size_t bot, std::string_view kind)
{
    if (picking_target(bot, kind))
        view::end_pick(view::state(app_.view_state), app_.scene_dirty);
    else {
        // The wake-bots pick is a separate state in the pointer, so it is dropped here; otherwise
        // both picks would be on at once. The word is copied into a string because the view passed
        // in may not outlive this call.
        app_.pointer.picking_wake_bots.reset();
        view::start_pick(view::state(app_.view_state), view::BotTargetPick{bot, std::string(kind)});
    }
}

bool EventsViewPick::picking() const { return view::picking(app_.pointer, app_.view_state.get()); }

void EventsViewPick::start(const events_panel::EventPick& field)
{
    // The pick lives in the App's view state, so the App it answers on outlives it.
    app_.pointer.picking_wake_bots.reset();
    // The callback runs on a later click, when this object and its wiring may be gone. It
    // therefore holds the App by reference and the field by copy, and builds an EventsWiring of
    // its own for the answer.
    view::start_pick(view::state(app_.view_state),
                     view::PanelPick{"events", [&app = app_, field](view::WorldInputs&, const view::WorldHit& hit) {
                                         EventsWiring wiring(app);
                                         events_panel::apply_view_pick(wiring.inputs(), field, hit.kind, hit.index);
                                         return true;
                                     }});
    app_.scene_dirty = true;
}

void EventsViewPick::end() { view::end_pick(view::state(app_.view_state), app_.scene_dirty); }

// Either reason is enough for read_only: an example is open, or the document has values of the
// wrong type.
EventsWiring::EventsWiring(App& app)
    : actions_(app),
      view_pick_(app),
      inputs_{.document = app.document,
              .windows = app.windows,
              .read_only = app.outline.open_example.has_value() || !app.document.wrong_types.empty(),
              .actions = actions_,
              .view_pick = view_pick_}
{
}

namespace {

std::span<const std::string> agent_models(const App& app)
{
    // The game's agent models are offered once the editor has read them; until then the team default only.
    const auto& models = app.game_files.agent_models;
    // The span doesn't own the names; it holds only while the App's list stays as it is, which is
    // enough for one draw.
    return models ? std::span<const std::string>(*models) : std::span<const std::string>();
}

} // namespace

// The flags and the model list are worked out here once, so a change in the App during the draw
// shows up in them only with the next wiring.
BotPanelWiring::BotPanelWiring(App& app)
    : actions_(app),
      panel_actions_(app),
      inputs_{.document = app.document,
              .bot_view = app.bot_view,
              .timeline = app.timeline,
              .settings = app.settings,
              .memory = app.windows.window_memory,
              .read_only = app.outline.open_example.has_value() || !app.document.wrong_types.empty(),
              .agent_models = agent_models(app),
              .agent_model_errors = app.game_files.agent_model_errors,
              .can_record = bot_panel::can_record(app.game_link.server_capabilities),
              .actions = actions_,
              .panel_actions = panel_actions_}
{
}


void SolutionLinkActions::fetch_last_clear(std::optional<std::string> rerecord)
{
    play::GameState& state = play::game(app_);
    // Without an id the one stored by an earlier call stays pending; it isn't cleared here.
    if (rerecord)
        state.pending_rerecord = std::move(*rerecord);
    // solutions_state hands this flag to the Solutions section, which can then tell that a fetch
    // is under way.
    state.fetching = true;
    play::send_server_job(app_, local_server::job::LastClear{});
}

// No id means that no solution is shown any more; both dirty flags are set in that case too.
void SolutionLinkActions::show_solution(std::optional<std::string> id)
{
    play::game(app_).shown_solution = std::move(id);
    app_.view_dirty = true;
    app_.scene_dirty = true;
}

void SolutionLinkActions::watch_solution(const std::string& id) { play::watch_in_game(app_, id); }

namespace {

// Put together anew for each wiring that needs it, from the game state and the open document, so
// the rules revision follows the latest edit.
arena_settings::SolutionsState solutions_state(App& app)
{
    const play::GameState& state = play::game(app);
    return {.hello = play::linked_hello(state.server_status),
            .fetching = state.fetching,
            .shown_solution = state.shown_solution,
            .rules_revision = solution::current_rules_revision(app.game_link, app.document)};
}

} // namespace

// The origin and the filters are pointers into the backend's state, null while it has none, so
// these inputs mustn't be kept past the draw. The account id is turned into a string of its own.
ArenaSettingsWiring::ArenaSettingsWiring(App& app, std::uint8_t section)
    : actions_(app),
      solution_actions_(app),
      inputs_{.document = app.document,
              .memory = app.windows.window_memory,
              .templates = app.templates.get(),
              .origin = app.backend.state().origin ? &*app.backend.state().origin : nullptr,
              .rows = app.backend.state().rows,
              .notices = app.backend.state().notices,
              .account_id = app.backend.state().account ? std::optional(app.backend.state().account->id.to_string()) : std::nullopt,
              .filters = app.backend.state().filters ? &app.backend.state().filters->filters : nullptr,
              // Only the Solutions section reads the game link; the rules revision is worked out for it alone.
              .solutions = section == 5 ? solutions_state(app) : arena_settings::SolutionsState{},
              .actions = actions_,
              .solution_actions = solution_actions_}
{
}

// May be called in every frame: the first call asks the server at once, later ones only when two
// seconds have passed since the last request. Calls at 0.0, 1.9 and 2.0 seconds send at 0.0 and
// 2.0. The time is noted when the request goes out, whether or not an answer comes.
void GameTabLink::probe()
{
    play::GameState& state = play::game(app_);
    const auto now = std::chrono::steady_clock::now();
    if (!state.last_probe || now - *state.last_probe >= std::chrono::seconds(2)) {
        state.last_probe = now;
        play::send_server_job(app_, local_server::job::Refresh{});
    }
}

void GameTabLink::server_settings_changed()
{
    save_settings(app_);
    play::GameState& state = play::game(app_);
    // The status was learned under the old settings, so it is forgotten. Clearing last_probe as
    // well lets the next probe() send at once instead of waiting out the rest of the two seconds.
    state.server_status.reset();
    state.last_probe.reset();
}

bool GameTabLink::may_start_cs2() const { return play::may_start_cs2(play::game(app_), app_.settings); }

// The bottle is looked for only on a Mac; when none is found there, the road left is the line to
// copy.
play::TabLink::Cs2Road GameTabLink::cs2_road() const
{
    if (app_.cs2_start.platform != play::HostPlatform::Mac)
        return Cs2Road::Steam;
    return play::find_cs2_bottle(app_) ? Cs2Road::Bottle : Cs2Road::CopyLine;
}

void GameTabLink::start_cs2_and_connect() { play::start_cs2_and_connect(app_); }

std::optional<play::LauncherSituation> GameTabLink::launcher_situation() const
{
    return play::launcher_server_situation(app_.game_link, app_.settings.local_host);
}

void GameTabLink::play_in_game() { play::play_in_game(app_); }

void GameTabLink::check_in_game(std::string title) { play::check_in_game(app_, {}, title); }

void GameTabLink::stop_in_game() { play::stop_in_game(app_); }

std::vector<play::CheckRow> GameTabLink::check_rows() const
{
    return play::check_rows(play::game(app_), app_.document.arena);
}

std::optional<std::string> GameTabLink::zeduvas_not_ready() const { return play::not_ready_reason(app_); }

void GameTabLink::check_throws(bool flights) { play::check_throws(app_, std::nullopt, flights); }

void GameTabLink::check_set_throws(const std::string& name, const std::vector<std::string>& arena_ids, bool flights)
{
    backend::read_arenas_for_check(app_.backend, app_.document.arena, name, arena_ids, flights);
}

// The fetch itself isn't given the arena's id, so the id is noted in the game state first to
// record which arena was asked about.
void GameTabLink::ask_sets_of(const std::string& arena_id)
{
    play::game(app_).set_scopes_asked = arena_id;
    backend::fetch_sets_with_open_arena(app_.backend);
}

// Null until sets have been asked for. The pointer leads into the backend's state, so fetch it
// anew instead of keeping it.
const backend::State::SetsRequest* GameTabLink::sets() const
{
    return app_.backend.state().sets_request ? &*app_.backend.state().sets_request : nullptr;
}

std::optional<std::string> GameTabLink::scanning_map() const
{
    return app_.backend.state().map_scan ? std::optional(app_.backend.state().map_scan->map) : std::nullopt;
}

// 0 stands both for no check run and for a run with nothing remaining; the caller can't tell them
// apart from this number.
std::size_t GameTabLink::arenas_left_to_write() const
{
    return app_.backend.state().check_run ? app_.backend.state().check_run->remaining : 0;
}

void GameTabLink::record_in_game(std::string kind, base::json::Value target)
{
    play::record_in_game(app_, std::move(kind), std::move(target));
}

void GameTabLink::cancel_capture() { play::cancel_capture(app_); }

void GameTabLink::delete_object(ObjectKind kind, std::size_t index) { selection::delete_object(app_, kind, index); }

void GameTabLink::check_against_map() { view::check_against_map(view::state(app_.view_state), app_.document.arena); }

const view::ViewState* GameTabLink::world() const { return app_.view_state.get(); }

// One set of inputs serves the Play, Record and Check tabs; each draw function below makes its
// own, so signed_in and the origin pointer are current for that draw.
GameTabsWiring::GameTabsWiring(App& app)
    : actions_(app),
      link_(app),
      tabs_{.document = app.document,
            .settings = app.settings,
            .game = play::game(app),
            .signed_in = backend::signed_in(app.backend.state()),
            .origin = app.backend.state().origin ? &*app.backend.state().origin : nullptr,
            .rows = app.backend.state().rows,
            .actions = actions_,
            .link = link_}
{
}

void draw_play_tab(App& app)
{
    GameTabsWiring wiring(app);
    play::draw_play_tab(wiring.tabs());
}

void draw_record_tab(App& app)
{
    GameTabsWiring wiring(app);
    play::draw_record_tab(wiring.tabs());
}

void draw_check_tab(App& app)
{
    GameTabsWiring wiring(app);
    play::draw_check_tab(wiring.tabs());
}

void draw_arena_settings_body(App& app)
{
    // The section is an index into SECTIONS, so one past the end draws nothing at all.
    if (app.windows.arena_settings_section >= arena_settings::SECTIONS.size())
        return;
    arena_settings::arena_settings_body(::arena::json::str_field(app.document.arena, "Name"),
                                        app.windows.arena_settings_section, [&app](std::uint8_t section) {
                                            // Built inside the callback for the section the body
                                            // passes, because the wiring fills in the solutions
                                            // state by that number; one made beforehand from the
                                            // App's stored section could belong to another page.
                                            ArenaSettingsWiring wiring(app, section);
                                            arena_settings::section_page(section, wiring.inputs(),
                                                                         app.backend.state().not_owner);
                                        });
}

variants::VariantEditing variant_editing(App& app) { return {app.document, app.bot_view, app.timeline}; }

// No message means that nothing was refused, and then no toast is shown; a message stays for 4
// seconds.
void toast_refusal(App& app, std::optional<std::string_view> message)
{
    if (message)
        show_toast(app, *message, 4, ToastKind::Info);
}

// The world pointer is null while no map world is held, so the chips have to cope without one.
void show_bot_chips(App& app, const dock::Rect& view)
{
    ViewActions actions(app);
    bot_panel::ChipInputs chips{.document = app.document,
                                .bot_view = app.bot_view,
                                .timeline = app.timeline,
                                .map_state = app.loaded_map.world_key,
                                .camera = app.camera,
                                .actions = actions,
                                .world = app.loaded_map.map_world.get()};
    bot_panel::bot_chips(chips, view);
}

// The panel gets two views of the arena: the document through the wiring's inputs, and the
// snapshot the caller passes in beside it.
void show_bot_panel(App& app, std::size_t bot, const base::json::Value& snapshot)
{
    BotPanelWiring wiring(app);
    bot_panel::show(wiring.inputs(), bot, snapshot);
}

} // namespace editor::app
