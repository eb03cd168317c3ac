/*
 * Connects the dock, its tabs and the bulk panel to the App. A tab or panel call builds a wiring
 * object on the stack, which fills a struct from the current App state and adds the action
 * objects; what the user does comes back through those actions and is carried out on the same App.
 * Callbacks of picks in the 3D view run after that wiring is gone, so they build a new one or work
 * on the inputs they are handed.
 */
#include "tolvo-editor/app/wire_ui.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/menus.h"
#include "tolvo-editor/app/problem_rows.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/bulk/bulk_edits.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/views/ui/arenas_tab.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/views/web/panels.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_parts.h"

#include <utility>

namespace editor::app {

void PanelActions::face_camera() { selection::face_camera(app_.document, app_.camera.yaw); }

void PanelActions::focus_selection() { selection::focus_selection(app_); }

void PanelActions::delete_object(ObjectKind kind, std::size_t index) { selection::delete_object(app_, kind, index); }

void PanelActions::toggle_bulk_bot(std::size_t index) { editor::toggle_bulk_bot(app_.document, index); }

void PanelActions::bot_section(std::size_t index, const base::json::Value& bot) { show_bot_panel(app_, index, bot); }

void PanelActions::bulk_section(bool enabled, std::span<const std::size_t> indexes)
{
    // The panel refers to the actions and variant operations stored inside `wired`, so this local
    // has to stay alive until bulk_panel returns.
    BulkWiring wired(app_);
    bulk::bulk_panel(wired.panel(), enabled, indexes);
}

variants::SwingPoints BulkVariantOps::swing(std::size_t bot, bool shown)
{
    // With `shown` false no variant is passed on; with it true the bot view is asked which variant
    // it shows for this bot, and that answer can be none too.
    return variants::swing_points(app_.document, bot, shown ? botview::shown_variant(motions_of(app_), bot) : std::nullopt);
}

void BulkVariantOps::mix(std::size_t bot)
{
    variants::VariantEditing editing{app_.document, app_.bot_view, app_.timeline};
    if (const auto refused = variants::mix_variants(editing, bot))
        show_toast(app_, *refused, 4, ToastKind::Info);
}

void BulkVariantOps::sidestep_pair(std::size_t bot)
{
    variants::VariantEditing editing{app_.document, app_.bot_view, app_.timeline};
    variants::make_sidestep_pair(editing, bot);
}

void BulkVariantOps::restore_end(std::size_t bot)
{
    auto end = begin_edit(app_.document, "");
    variants::restore_end_after_sidestep(end, app_.bot_view.saved_ends, bot);
}

void BulkVariantOps::show_first_variant(std::size_t bot)
{
    botview::show_variant(app_.document, app_.bot_view, app_.timeline, bot, 0);
}

void BulkVariantOps::randomness_preset(std::size_t bot, std::string_view preset)
{
    variants::apply_randomness_preset(app_.document, bot, preset);
}

// The class declares actions_ and variants_ ahead of panel_, so both are built by the time panel_
// takes them; keep that order when adding members.
BulkWiring::BulkWiring(App& app)
    : actions_(app), variants_(app),
      panel_ {
          .document = app.document,
          .actions = actions_,
          .variants = variants_,
          .end_pick = [&app] { view::end_pick(view::state(app.view_state), app.scene_dirty); },
      }
{
}

void PanelActions::show_layer(ObjectKind kind)
{
    WorldWire world(app_);
    // The toggle flips the layer, so it may run for a hidden one only: without this test, asking
    // to show a visible layer would hide it.
    if (!outline::layer_visible(world.in(), kind))
        outline::toggle_kind_layer(world.in(), kind);
}

void PanelActions::pick_prop_place(std::optional<std::string> id)
{
    // The answer comes in a later frame: it wires the tab again over the App, which outlives the pick it holds.
    view::start_pick(view::state(app_.view_state),
                     view::PanelPick{"props", [&app = app_, id = std::move(id)](view::WorldInputs&,
                                                                                const view::WorldHit& hit) {
                                         PropertiesWiring wired(app);
                                         return props_panel::place_on_pick(wired.tab(), id, hit);
                                     }});
}

void PanelActions::pick_target(targets_panel::StartPick pick)
{
    // The callback owns this TargetPick, because the click comes in a later frame than the
    // request. It captures the App and not `this`, since a PanelActions is a member of a wiring
    // that lives for one call.
    targets_panel::TargetPick state{pick.grid, std::move(pick.id)};
    view::start_pick(view::state(app_.view_state),
                     view::PanelPick{"targets", [&app = app_, state = std::move(state)](view::WorldInputs&,
                                                                                        const view::WorldHit& hit) {
                                         PropertiesWiring wired(app);
                                         return targets_panel::finish_pick(wired.tab(), state, hit);
                                     }});
}

void PanelActions::pick_entity(std::string part_id)
{
    app_.pointer.picking_wake_bots.reset();
    view::start_pick(view::state(app_.view_state),
                     view::PanelPick{"world", [id = std::move(part_id)](view::WorldInputs& in, const view::WorldHit& hit) {
                                         // Works on the inputs handed over at the click, so
                                         // neither the App nor a wiring is captured. The callback
                                         // answers false whatever the click hit.
                                         world::repick_entity(in, id, hit.surface, hit.floor);
                                         return false;
                                     }});
}

void PanelActions::pick_bomb_spot()
{
    view::ViewState& view = view::state(app_.view_state);
    // The running pick is ended before the new one starts; in the other order this call would end
    // the bomb planter pick just begun.
    view::end_pick(view, app_.scene_dirty);
    view::start_pick(view, view::BombPlanterPick{});
}

void PanelActions::end_pick() { view::end_pick(view::state(app_.view_state), app_.scene_dirty); }

void PanelActions::problem_action(const problems::PendingAction& pending) { problems::apply_row_action(app_, pending); }

void PanelActions::duplicate_example(const std::optional<std::string>& template_key)
{
    app::duplicate(app_, template_key);
}

// The origin is passed as a pointer into the backend's state, null when there is none, so the
// wiring must be gone before that state is replaced.
PropertiesWiring::PropertiesWiring(App& app)
    : actions_(app), panel_(app),
      tab_ {
          .document = app.document,
          .outline = app.outline,
          .pointer = app.pointer,
          .checks = app.checks,
          .windows = app.windows,
          .templates = app.templates.get(),
          .map_name = app.loaded_map.map_name,
          .origin = app.backend.state().origin ? &*app.backend.state().origin : nullptr,
          .map_entities = world::entities_of_map(app.document.arena),
          .actions = actions_,
          .panel = panel_,
      }
{
}

OutlineWiring::OutlineWiring(App& app)
    : actions_(app), panel_(app),
      tab_ {
          .document = app.document,
          .outline = app.outline,
          .settings = app.settings,
          .checks = app.checks,
          .tool = app.tool,
          .player_view = in_player_view(app),
          .actions = actions_,
          .panel = panel_,
      }
{
}

// Absent backend state turns into empty values: no account gives no account_id, no filters no
// catalogue, and no origin an empty open_id. MapFailed and MapNoModel both set map_failed, so the
// tab cannot tell them apart by that flag.
ArenasWiring::ArenasWiring(App& app)
    : actions_(app),
      tab_ {
          .signed_in = app::signed_in(app),
          .account_id = app.backend.state().account ? std::optional(app.backend.state().account->id.to_string()) : std::nullopt,
          .rows = app.backend.state().rows,
          .catalogue = app.backend.state().filters ? std::optional(app.backend.state().filters->filters) : std::nullopt,
          .open_id = app.backend.state().origin ? app.backend.state().origin->id : std::string(),
          .lists = app.arena_lists,
          .settings = app.settings,
          .map_name = app.loaded_map.map_name,
          .installed_maps = app.game_files.installed_maps,
          .actions = actions_,
          .map_failed = std::holds_alternative<MapFailed>(app.loaded_map.map_status) ||
                        std::holds_alternative<MapNoModel>(app.loaded_map.map_status),
      }
{
}

// The callbacks hold the App by reference and run when the dock calls them, so the Dock must not
// outlive the App. Through tab_body the dock comes back to dock_tab_body, which builds the wiring
// for the requested tab alone.
dock::Dock dock_of(App& app)
{
    return dock::Dock {
        .settings = app.settings,
        .frame = app.dock_state.dock_frame,
        .script_tab_menu = app.scripted.script_tab_menu,
        .frame_keys = app.dock_state.frame_keys,
        .map_name = app.loaded_map.map_name,
        // A new arena is the account's: the strip offers one once the account is known, as the list it heads.
        .signed_in = app::signed_in(app) && app.backend.state().account.has_value(),
        .new_arena = [&app] { keys::new_arena_command(app); },
        .save_settings = [&app] { save_settings(app); },
        .begin_menu = [&app](const char* label) { return menus::begin_menu(app, label); },
        .tab_body = [&app](DockTab tab) { dock_tab_body(app, tab); },
    };
}

void dock_tab_body(App& app, DockTab tab)
{
    // The braces keep each wiring inside its own case: it lives until that tab is drawn, and a
    // jump to a later label does not cross its initialisation, which C++ forbids.
    switch (tab) {
    case DockTab::Arenas: {
        ArenasWiring wired(app);
        arenas_tab::arenas_tab(wired.tab());
        break;
    }
    case DockTab::Properties: {
        PropertiesWiring wired(app);
        ui::properties_tab(wired.tab());
        break;
    }
    case DockTab::Outline: {
        OutlineWiring wired(app);
        outline::outline_tab(wired.tab());
        break;
    }
    case DockTab::Play:
        draw_play_tab(app);
        break;
    case DockTab::Record:
        draw_record_tab(app);
        break;
    case DockTab::Check:
        draw_check_tab(app);
        break;
    }
}

void show_dock_tab(App& app, DockTab tab)
{
    if (dock::show_tab(app.settings.dock, tab))
        save_settings(app);
}

void sign_in_panel(App& app)
{
    // The panel reports a click by its return value, so the sign-in starts after the drawing call
    // has finished.
    if (backend::draw_sign_in_panel(app::sign_in_waiting(app)))
        app::start_sign_in(app);
}

void save_indicator_clicked(App& app)
{
    // The conflict is tested first: with a conflict, an origin and a save_error all present, the
    // click asks to reload and does not save. A conflict without an origin falls through to the
    // save_error test, and with neither the click does nothing.
    if (app.backend.state().conflict && app.backend.state().origin)
        app::ask_to_reload(app);
    else if (app.backend.state().save_error)
        app::save_now(app);
}

} // namespace editor::app
