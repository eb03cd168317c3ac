#pragma once
// The shell's wiring of the dock and of the panels of the ui, bulk and web folders: the structs of references each
// is drawn with, built from the App for one frame, and what they raise carried out on the App.
#include "tolvo-editor/views/dock/dock.h"

namespace editor::app {

struct App;

// The dock over the App's settings, frame state and keys; its tab bodies are the App's panels.
dock::Dock dock_of(App& app);

// The body of a dock tab.
void dock_tab_body(App& app, DockTab tab);

// Shows a dock tab (reopening a closed one at its home area) and saves the settings when the layout changed.
void show_dock_tab(App& app, DockTab tab);

} // namespace editor::app
