#pragma once
// The selected bots of a multi-selection (Ctrl+click) as the inspector, the status bar and the bulk edits read them,
// and the move of one bot to another layout that the Outline's row menu and the bulk panel make.
#include "tolvo-editor/document/document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editor::ui {

// The indexes of the bots whose Id is in the multi-selection, in array order.
std::vector<std::size_t> selected_bot_indexes(const OpenDocument& document);
// Whether the selection is a bot of a multi-selection that names more than one bot of the arena.
bool several_bots_selected(const OpenDocument& document);
// What is selected, as Properties heads it and the status bar names it: "{n} bots selected" for several bots,
// "{description} selected" for one object; none when nothing is selected or the object is gone.
std::optional<std::string> selection_line(const OpenDocument& document);
// Moves the bot to layout `layout` (0 removes its "Layout") and shows that layout, as one step. A missing bot or a
// bot that is not an object is left alone; the layout is shown all the same.
void set_bot_layout(OpenDocument& document, std::size_t bot, std::int64_t layout);
// The layout choices: 0 and every layout a bot of the arena is on, ascending and without repeats, then one past the
// last for a new layout (none past the largest number there is).
std::vector<std::int64_t> layouts_in_use(const base::json::Value& arena);

} // namespace editor::ui
