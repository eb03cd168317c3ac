#include "tolvo-editor/app/wire_panels.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/views/settings_window/arena_settings_body.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/view_state.h"

#include "cs2-render/sim/json/access.h"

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

bool BotPanelActions::picking_target(std::size_t bot, std::string_view kind) const
{
    const view::ViewState* state = app_.view_state.get();
    if (!state || !state->pick_mode)
        return false;
    const auto* pick = std::get_if<view::BotTargetPick>(&*state->pick_mode);
    return pick && pick->bot == bot && pick->word == kind;
}

void BotPanelActions::toggle_target_pick(std::size_t bot, std::string_view kind)
{
    if (picking_target(bot, kind))
        view::end_pick(view::state(app_.view_state), app_.scene_dirty);
    else
        view::start_pick(view::state(app_.view_state), view::BotTargetPick{bot, std::string(kind)});
}

bool EventsViewPick::picking() const { return view::picking(app_.pointer, app_.view_state.get()); }

void EventsViewPick::start(const events_panel::EventPick& field)
{
    // The pick lives in the App's view state, so the App it answers on outlives it.
    view::start_pick(view::state(app_.view_state),
                     view::PanelPick{"events", [&app = app_, field](view::WorldInputs&, const view::WorldHit& hit) {
                                         EventsWiring wiring(app);
                                         events_panel::apply_view_pick(wiring.inputs(), field, hit.kind, hit.index);
                                         return true;
                                     }});
    app_.scene_dirty = true;
}

void EventsViewPick::end() { view::end_pick(view::state(app_.view_state), app_.scene_dirty); }

EventsWiring::EventsWiring(App& app)
    : actions_(app),
      view_pick_(app),
      inputs_{.document = app.document,
              .windows = app.windows,
              .read_only = app.outline.open_example.has_value(),
              .actions = actions_,
              .view_pick = view_pick_}
{
}

namespace {

std::span<const std::string> agent_models(const App& app)
{
    // The game's agent models are offered once the editor has read them; until then the team default only.
    const auto& models = app.game_files.agent_models;
    return models ? std::span<const std::string>(*models) : std::span<const std::string>();
}

} // namespace

BotPanelWiring::BotPanelWiring(App& app)
    : actions_(app),
      panel_actions_(app),
      inputs_{.document = app.document,
              .bot_view = app.bot_view,
              .timeline = app.timeline,
              .settings = app.settings,
              .memory = app.windows.window_memory,
              .read_only = app.outline.open_example.has_value(),
              .agent_models = agent_models(app),
              .agent_model_errors = app.game_files.agent_model_errors,
              .can_record = bot_panel::can_record(app.game_link.server_capabilities),
              .actions = actions_,
              .panel_actions = panel_actions_}
{
}


void draw_arena_settings_body(App& app)
{
    if (app.windows.arena_settings_section >= arena_settings::SECTIONS.size())
        return;
    arena_settings::arena_settings_body(render::json::str_field(app.document.arena, "Name"),
                                        app.windows.arena_settings_section, [&app](std::uint8_t section) {
                                            arena_settings::section_page(section, app, app.backend.not_owner);
                                        });
}

variants::VariantEditing variant_editing(App& app) { return {app.document, app.bot_view, app.timeline}; }

void toast_refusal(App& app, std::optional<std::string_view> message)
{
    if (message)
        show_toast(app, *message, 4, ToastKind::Info);
}

void show_bot_panel(App& app, std::size_t bot, const base::json::Value& snapshot)
{
    BotPanelWiring wiring(app);
    bot_panel::show(wiring.inputs(), bot, snapshot);
}

} // namespace editor::app
