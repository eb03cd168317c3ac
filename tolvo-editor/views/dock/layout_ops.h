#pragma once
// The operations that change the dock's layout: moving a tab into an area, closing it, showing it again at its home
// area, and the names the strip, the menus and the drop zones give tabs and areas. No drawing here; every change
// of the layout goes through these, and the callers save the settings after a change.
#include "tolvo-editor/services/files/dock_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace editor::dock {

inline constexpr std::size_t area_count = 5;
inline constexpr std::size_t tab_count = 6;
inline constexpr std::array<DockTab, tab_count> all_tabs = {DockTab::Arenas, DockTab::Properties, DockTab::Outline,
                                                            DockTab::Play,   DockTab::Record,     DockTab::Check};

// The strip's title ("Play") and the long one of tooltips, the drag label and the menus ("Play in game").
std::string_view short_title(DockTab tab);
std::string_view long_title(DockTab tab);
// "Left, top", "Left, bottom", "Right, top", "Right, bottom", "Under the view"; empty past 4.
std::string_view area_name(std::size_t area);
// Where a tab comes back when it is shown again: Arenas the left top, Properties the right top, the others the
// right bottom.
std::size_t home_area(DockTab tab);

// The area that holds the tab (the first, in area order); none for a closed tab.
std::optional<std::size_t> area_of(const Layout& layout, DockTab tab);

// Removes the tab from every group; a group's `active` moves back by one when the removed place stood before it or
// when it would point past the end. A closed tab changes nothing.
void close_tab(Layout& layout, DockTab tab);

// Moves the tab into `area` (0 to 4; anything else does nothing) at `index` (clamped to the strip; none: the end)
// and makes it active there. An index in the tab's own strip past its current place counts the strip without the
// tab, so dropping it at the slot under the pointer puts it there.
void drag_tab(Layout& layout, DockTab tab, std::size_t area, std::optional<std::size_t> index);

// Makes the tab the shown one of its area; a closed tab comes back at the end of its home area.
void activate_tab(Layout& layout, DockTab tab);

// The tab of a name, without regard to ASCII letter case ("record" is Record).
std::optional<DockTab> tab_named_loosely(std::string_view name);

} // namespace editor::dock
