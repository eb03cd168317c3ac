/*
 * Turns the action held by a pressed guide button into calls on the app. run_hint_action visits
 * the variant with Run, which carries the app and the step's key to the overload for that action.
 */
#include "tolvo-editor/app/hint_actions.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/document/tools.h"
#include "arena-format/json/access.h"

#include <string>

namespace editor::guide {

namespace {

// std::visit needs a matching overload for each alternative of HintAction, so a new alternative
// doesn't compile until it is handled here.
struct Run {
    app::App& app;
    std::string_view step_key;

    void operator()(const UseTool& action) const
    {
        // The tool and the toast are looked up separately, so a name may yield either one, both or
        // neither.
        if (auto tool = tools::parse_tool(action.name))
            app::set_tool(app, std::move(*tool));
        if (auto toast = tool_hint_toast(action.name))
            app::show_toast(app, *toast, 4, ToastKind::Info);
    }
    void operator()(const SelectObject& action) const
    {
        auto found = arena::find_object(app.document.arena, action.id);
        if (!found)
            return;
        // Selecting one object leaves no further bots selected.
        select(app.document, found->index, found->kind);
        // Comes after select, because it works on the selection just made.
        selection::focus_selection(app);
    }
    void operator()(const OpenRecordPanel&) const
    {
        app::show_dock_tab(app, DockTab::Record);
        app::show_toast(app, "Record it in game: the Record panel.", 4, ToastKind::Info);
    }
    void operator()(const ImportDemo&) const { app::open_demo_picker(app); }
    void operator()(const PreviewRun&) const
    {
        app.run_preview.preview_open = true;
        // The run starts from 0 even if an earlier preview stopped midway.
        app.run_preview.preview_seconds = 0;
        app.run_preview.preview_playing = true;
        app.view_dirty = true;
        // Watching the run is the step itself: the button ticks it.
        set_ticked(app.checks.guide_ticks, ::arena::json::str_field(app.document.arena, "Id"), step_key, true);
    }
    void operator()(const PlayInGame&) const { play::play_in_game(app); }
    void operator()(const NewArena&) const { app::open_new_arena(app); }
};

} // namespace

void run_hint_action(app::App& app, std::string_view step_key, const HintAction& action)
{
    // Run holds a reference and a view, which is fine as the visit ends before this function
    // returns.
    std::visit(Run{app, step_key}, action);
}

} // namespace editor::guide
