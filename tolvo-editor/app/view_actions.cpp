/*
 * Carries out what a view asks for by forwarding each call to the shell function that does it, on
 * the one App the object refers to; nothing is kept here between calls.
 */
#include "tolvo-editor/app/view_actions.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/hint_actions.h"
#include "tolvo-editor/views/dock/dock.h"

#include <utility>

namespace editor::app {

void ViewActions::toast(std::string text, float seconds, ToastKind kind) {
    show_toast_owned(app_, std::move(text), seconds, kind);
}

void ViewActions::set_tool(Tool tool) {
    app::set_tool(app_, tool);
}

void ViewActions::save_settings() {
    app::save_settings(app_);
}

void ViewActions::open_arena(const std::string& id) {
    app::request_open(app_, id, false);
}

void ViewActions::show_tab(DockTab tab) {
    show_dock_tab(app_, tab);
}

// Only stores the question: a modal already set in the App is replaced, and the action is moved
// into the new one, not run here.
void ViewActions::confirm(std::string title, std::string text, std::string button, views::ConfirmAction action) {
    app_.modal = ConfirmModal{std::move(title), std::move(text), std::move(button), std::move(action)};
}

void ViewActions::run_hint(std::string_view step_key, const guide::HintAction& action) {
    guide::run_hint_action(app_, step_key, action);
}

} // namespace editor::app
