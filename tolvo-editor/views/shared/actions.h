#pragma once
// What a view may ask of the editor beyond the state it is handed: the shell carries these out (app/view_actions.h),
// so a view needs neither the application object nor the shell's headers.
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/tool.h"
#include "tolvo-editor/services/files/dock_layout.h"
#include "tolvo-editor/toast.h"
#include "tolvo-editor/views/shared/confirm.h"

#include <string>
#include <string_view>

namespace editor::views {

class Actions {
public:
    virtual ~Actions() = default;

    // Shows `text` in the toast slot for `seconds`, replacing the toast on screen.
    virtual void toast(std::string text, float seconds, ToastKind kind) = 0;
    // Makes `tool` the active tool (a change ends the path being drawn and redraws the view).
    virtual void set_tool(Tool tool) = 0;
    // Writes the settings out after the view changed one.
    virtual void save_settings() = 0;
    // Asks `title`/`text` with a `button` that does `action`, as the one modal dialog.
    // Opens an arena of the player's list (after the save in flight, if any).
    virtual void open_arena(const std::string& id) = 0;
    // Brings a dock tab to the front.
    virtual void show_tab(DockTab tab) = 0;
    virtual void confirm(std::string title, std::string text, std::string button, ConfirmAction action) = 0;
    // Does what the button of the guide step `step_key` asks for (a tool, an object, a panel, a dialog, the run
    // preview, a play in the game).
    virtual void run_hint(std::string_view step_key, const guide::HintAction& action) = 0;
};

} // namespace editor::views
