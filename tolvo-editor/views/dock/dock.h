#pragma once
// The dock around the 3D view: the left, right and bottom panels with their five areas, each a tab strip over the
// body of its shown tab; splitters between a side's two areas; dragging a tab to another strip or drop zone; the
// tab's context menu; and the View menu's Panels submenu. The layout lives in the settings and is saved after every
// change made here.
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/views/dock/layout_ops.h"

#include <optional>
#include <utility>

namespace editor::app {
struct App;
}

namespace editor::dock {

// Lays out the panels that have tabs inside `free` (the space the fixed bars left) in the order left, right, bottom,
// and gives what is left for the central view. Clears the frame's lists first.
Rect layout_panels(app::App& app, Rect free);

// One side panel's two areas (0 and 1 on the left, 2 and 3 on the right) with the splitter between them.
void split_area(app::App& app, bool left, Rect panel);

// One area: its strip and its shown tab's body.
void show_area(app::App& app, std::size_t area, Rect rect);

// The body of a tab.
void tab_body(app::App& app, DockTab tab);

// The dragged tab's drop zones, insertion bar and label, and the drop once no button is held (Escape cancels).
void run_drag(app::App& app);

// The tab's "Move to" submenu: the five areas, the tab's own greyed; a click leaves (tab, area) in `pending`.
void move_to_menu(std::optional<std::size_t> current, DockTab tab,
                  std::optional<std::pair<DockTab, std::size_t>>& pending);

// View → Panels: a box per tab, ticked while it is docked; ticking shows it at its home area, unticking closes it;
// either saves.
void panels_menu(app::App& app);

// Shows a tab (reopening a closed one at its home area) and saves the settings when the layout changed.
void show_tab(app::App& app, DockTab tab);

// Whether the user is signed in for the strip's new-arena button; the web client's sign-in answers it.
bool signed_in(const app::App& app);

} // namespace editor::dock
