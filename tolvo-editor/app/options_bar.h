#pragma once
// The options bar under the menu bar, one row: the arena chip (name, map, a dot for unsaved changes; a click shows
// the arena's properties), the "Arena settings" and "Events" toggles, the active tool with its icon and title (and
// the model picker for the Prop tool), the tool's hint for what it is in the middle of, and the selection's hint.
// It writes only the selection, the arena settings window's tab, the Events window flag and the new props' model.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::view {

void options_bar(app::App& app);

// The chip's texts: the arena's "Name" ("Untitled" when empty) and the map's title, or "No arena open" and no map.
struct ArenaChip {
    std::string name;
    std::string map;
    bool unsaved = false;
};
ArenaChip arena_chip(const app::App& app);
// The chip's width for the two texts' widths: both plus 40, at most 420.
float chip_width(float name_width, float map_width);

// How wide the tool's hint and the selection's hint are drawn in what the bar's row leaves from the cursor on (the
// current font; the separator between them counted): each whole where both fit, else each ends in "…", the
// selection's hint keeping up to half the room.
struct HintWidths {
    float tool;
    float selection;
};
HintWidths hint_widths(std::string_view tool, const std::optional<std::string>& selection);

// "Events", or "Events {n}" with the arena's number of event rows.
std::string events_toggle_text(const app::App& app);

// The active tool's hint, changed by what the tool is in the middle of (a first corner, a path being drawn, random
// spawns, the template's bot recipes and layout, the bots being picked for a zone or point).
std::string tool_hint(const app::App& app);
// Which handles and keys act on the selection; none when no hint applies.
std::optional<std::string> selection_hint(const app::App& app);

// The Prop tool's part of the bar: "Model" and the drop-down of the models for new props.
void prop_tool_line(app::App& app);
// The model drop-down's entries, the current one selected; a click writes its index into `slot`.
void pick_prop_model(std::size_t current, std::optional<std::size_t>& slot);

} // namespace editor::view
