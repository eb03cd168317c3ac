#pragma once
// The bot layout tabs over the view: one tab per layout the arena's bots use (and the one shown), and a tab that
// opens a new layout. A pick shows that layout's bots in full.
#include "tolvo-editor/views/world/view_area.h"

#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// A layout's name: A to Z for 0 to 25 (a negative number counts as 0), "L<n>" from 26 on.
std::string layout_name(std::int64_t layout);

// The tabs' row: "Layout <name>" per layout, the shown one highlighted, then "New layout <name>" for the number
// after the largest; the picked layout, or none. Draws into the current GUI window.
std::optional<std::int64_t> layout_tabs_row(const std::vector<std::int64_t>& layouts, std::int64_t shown);

// The tabs over the view, while the arena has bots or a layout other than the first is shown.
void layout_tabs(view::WorldInputs& in, const ViewArea& view);

} // namespace editor::view
