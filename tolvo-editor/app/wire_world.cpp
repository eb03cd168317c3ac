/*
 * Carries out on the App what the 3D view asks for. Toasts, tools, settings and dialogs are passed
 * straight on to chrome_, while placing a prop or targets edits the document and then makes the
 * layer visible. WorldWire gathers the App's state for one call, and the script steps build one
 * each time they run.
 */
#include "tolvo-editor/app/wire_world.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/script_steps.h"
#include "tolvo-editor/views/world/view_state.h"

#include <utility>

namespace editor::app {

void WorldActionsOnApp::toast(std::string text, float seconds, ToastKind kind)
{
    chrome_.toast(std::move(text), seconds, kind);
}

void WorldActionsOnApp::set_tool(Tool tool) { chrome_.set_tool(std::move(tool)); }

void WorldActionsOnApp::save_settings() { chrome_.save_settings(); }

void WorldActionsOnApp::open_arena(const std::string& id) { chrome_.open_arena(id); }

void WorldActionsOnApp::show_tab(DockTab tab) { chrome_.show_tab(tab); }

void WorldActionsOnApp::run_hint(std::string_view step_key, const guide::HintAction& action)
{
    chrome_.run_hint(step_key, action);
}

void WorldActionsOnApp::confirm(std::string title, std::string text, std::string button,
                                views::ConfirmAction action)
{
    chrome_.confirm(std::move(title), std::move(text), std::move(button), std::move(action));
}

void WorldActionsOnApp::show_layer(ObjectKind kind)
{
    // What the tool just placed is shown, a hidden layer with it.
    if (outline::layer_visible(app_.settings, app_.run_preview, kind))
        return;
    // This flips the layer, so the early return above is what keeps a visible layer from being
    // hidden. It also means the settings are saved only after a toggle.
    outline::toggle_layer(app_.settings, app_.document, app_.run_preview, kind);
    chrome_.save_settings();
}

void WorldActionsOnApp::add_prop(Double3 at)
{
    props_panel::add_prop(app_.document, app_.outline.new_prop_model, {at[0], at[1], at[2]});
    show_layer(ObjectKind::Prop);
}

void WorldActionsOnApp::place_targets(Double3 at)
{
    targets_panel::place_at(app_.document, {at[0], at[1], at[2]});
    show_layer(ObjectKind::Target);
    chrome_.toast(std::string(targets_panel::placed_hint), 4, ToastKind::Info);
}

// The inputs are matched by position, so a new entry must go in the same place here as in
// WorldInputs. Templates and renderer are passed as raw pointers that the App goes on owning.
WorldWire::WorldWire(App& app)
    : actions(app),
      inputs{app.document,
             app.settings,
             app.camera,
             app.view_dirty,
             app.scene_dirty,
             view::state(app.view_state),
             app.tool,
             app.pointer,
             app.bot_view,
             app.timeline,
             app.run_preview,
             app.game_files,
             app.loaded_map,
             app.game_link,
             app.checks.problem_marks,
             app.templates.get(),
             app.renderer.get(),
             app.import_reads.training_preview,
             app.stored.config_dir,
             app.modal.has_value(),
             app.windows.collision_overlay,
             actions}
{
}

StepOnApp world_step(bool (*step)(view::WorldInputs&, std::string_view, std::ostream&))
{
    // Captures just the function pointer and wires the App anew on each run, so a step reads the
    // state of that moment.
    return [step](App& app, gui::FrameHost&, std::string_view argument, std::ostream& out) {
        WorldWire wire(app);
        return step(wire.inputs, argument, out);
    };
}

bool step_characters(App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    WorldWire wire(app);
    if (argument != "wait")
        return view::step_characters(wire.inputs, argument, out);
    // Again a few frames on, until the models have come and the character pass holds them.
    if (!view::characters_ready(wire.inputs) && app.scripted.script) {
        // The step queues itself again at the front: with steps a and b left, the list becomes
        // characters:wait, a, b, so a stays behind the next check.
        app.scripted.script->steps.push_front("characters:wait");
        app.scripted.script->next = 10;
    }
    // True is returned whether the characters are ready or the wait was queued again; with no
    // script running, nothing is queued and the wait ends at once.
    return true;
}

} // namespace editor::app
