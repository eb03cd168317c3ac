#pragma once
// The dock around the 3D view: the left, right and bottom panels with their five areas, each a tab strip over the
// body of its shown tab; splitters between a side's two areas; dragging a tab to another strip or drop zone; the
// tab's context menu; and the View menu's Panels submenu. The layout lives in the settings and is saved after every
// change made here.
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/views/dock/layout_ops.h"
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/services/files/settings.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace editor::dock {

// What the dock draws with and changes: the settings that hold its layout and the side panels' widths (saved through
// `save_settings` after each change made here), what it drew this frame, the tab whose context menu a script step
// opens, the frame's keys, the map the new-arena button names, whether a user is signed in for it and what its click
// runs, how a submenu opens (a script step may open one), and the body of a tab, which the shell draws.
struct Dock {
    Settings& settings;
    FrameState& frame;
    std::optional<DockTab>& script_tab_menu;
    std::span<const keys::KeyEvent> frame_keys;
    std::string_view map_name;
    bool signed_in = false;
    std::function<void()> new_arena;
    std::function<void()> save_settings;
    std::function<bool(const char* label)> begin_menu;
    std::function<void(DockTab)> tab_body;
};

// Lays out the panels that have tabs inside `free` (the space the fixed bars left) in the order left, right, bottom,
// and gives what is left for the central view. Clears the frame's lists first.
Rect layout_panels(Dock& dock, Rect free);

// One side panel's two areas (0 and 1 on the left, 2 and 3 on the right) with the splitter between them.
void split_area(Dock& dock, bool left, Rect panel);

// One area: its strip and its shown tab's body.
void show_area(Dock& dock, std::size_t area, Rect rect);

// The dragged tab's drop zones, insertion bar and label, and the drop once no button is held (Escape cancels).
void run_drag(Dock& dock);

// What a tab's context menu asks of the strip: the tab and the area to move it to, or no area to close it.
using TabRequest = std::pair<DockTab, std::optional<std::size_t>>;
// A tab's context menu under its full title: "Move to" the other areas, and "Close".
void tab_menu(Dock& dock, DockTab tab, std::size_t area, std::optional<TabRequest>& request);

// The tab's "Move to" submenu: the five areas, the tab's own greyed; a click leaves (tab, area) in `pending`.
void move_to_menu(std::optional<std::size_t> current, DockTab tab,
                  std::optional<std::pair<DockTab, std::size_t>>& pending);

// View → Panels: a box per tab, ticked while it is docked; ticking shows it at its home area, unticking closes it.
// Returns whether the layout changed (the caller saves the settings then).
bool panels_menu(Layout& layout);

// Shows a tab (reopening a closed one at its home area); returns whether the layout changed, after which the caller
// saves the settings.
bool show_tab(Layout& layout, DockTab tab);

} // namespace editor::dock
