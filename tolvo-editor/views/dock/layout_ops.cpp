/*
 * Holds the tabs' titles and home areas and the operations that change a layout. Moving and
 * closing share one path: drag_tab first removes the tab through close_tab and then inserts it, so
 * a tab it moves ends up in one group only. activate_tab falls back on drag_tab when the tab isn't
 * docked. Nothing here saves the settings.
 */
#include "tolvo-editor/views/dock/layout_ops.h"

#include "base/ascii.h"

#include <algorithm>

namespace editor::dock {

namespace {

// Indexed by the enum's value without a bounds check, so the order must match DockTab.
constexpr std::array<std::string_view, tab_count> long_titles = {"Arenas",       "Properties",     "Outline",
                                                                 "Play in game", "Record in game", "Coordinate check"};
constexpr std::array<std::string_view, area_count> area_names = {"Left, top", "Left, bottom", "Right, top",
                                                                 "Right, bottom", "Under the view"};

} // namespace

std::string_view short_title(DockTab tab) { return dock_tab_name(tab); }

std::string_view long_title(DockTab tab) { return long_titles[static_cast<std::size_t>(tab)]; }

std::string_view area_name(std::size_t area) { return area < area_names.size() ? area_names[area] : ""; }

std::size_t home_area(DockTab tab)
{
    switch (tab) {
    case DockTab::Arenas:
        return 0;
    case DockTab::Properties:
        return 2;
    default:
        return 3;
    }
}

std::optional<std::size_t> area_of(const Layout& layout, DockTab tab)
{
    for (std::size_t area = 0; area < layout.groups.size(); ++area) {
        const auto& tabs = layout.groups[area].tabs;
        if (std::find(tabs.begin(), tabs.end(), tab) != tabs.end())
            return area;
    }
    return std::nullopt;
}

void close_tab(Layout& layout, DockTab tab)
{
    for (Group& group : layout.groups) {
        auto found = std::find(group.tabs.begin(), group.tabs.end(), tab);
        if (found == group.tabs.end())
            continue;
        const auto removed = static_cast<std::uint64_t>(found - group.tabs.begin());
        group.tabs.erase(found);
        // The removed tab's successor moves into its place and stays shown; a tab before the shown one shifts it.
        if (group.active > 0 && (removed < group.active || group.active >= group.tabs.size()))
            --group.active;
    }
}

void drag_tab(Layout& layout, DockTab tab, std::size_t area, std::optional<std::size_t> index)
{
    // Checked before the tab is removed, so an unknown area leaves the tab where it was.
    if (area >= layout.groups.size())
        return;
    // The index counts places with the tab still in the strip. Dragging the first of three tabs to
    // the end gives 3, which becomes 2 because its own removal shifts the others.
    if (index) {
        const auto& tabs = layout.groups[area].tabs;
        auto found = std::find(tabs.begin(), tabs.end(), tab);
        if (found != tabs.end() && static_cast<std::size_t>(found - tabs.begin()) < *index)
            --*index;
    }
    close_tab(layout, tab);
    Group& group = layout.groups[area];
    const std::size_t at = index ? std::min(*index, group.tabs.size()) : group.tabs.size();
    group.tabs.insert(group.tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
    group.active = at;
}

void activate_tab(Layout& layout, DockTab tab)
{
    for (Group& group : layout.groups) {
        auto found = std::find(group.tabs.begin(), group.tabs.end(), tab);
        if (found != group.tabs.end()) {
            group.active = static_cast<std::uint64_t>(found - group.tabs.begin());
            return;
        }
    }
    drag_tab(layout, tab, home_area(tab), std::nullopt);
}

std::optional<DockTab> tab_named_loosely(std::string_view name)
{
    // Compares with the short names, not the long titles, and ignores ASCII case only.
    for (DockTab tab : all_tabs) {
        const std::string_view known = dock_tab_name(tab);
        if (base::ascii_iequals(known, name))
            return tab;
    }
    return std::nullopt;
}

} // namespace editor::dock
