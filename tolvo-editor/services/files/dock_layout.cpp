/*
 * Reads, writes and repairs the dock's layout. Reading goes through nested records, from the
 * layout to its groups to their tab names, and checks types but not ranges or repeats.
 * repair_layout brings the values into range afterwards, so it has to run on a layout that was
 * read before its indexes and sizes are relied on. Tab names go both ways through one table.
 */
#include "tolvo-editor/services/files/dock_layout.h"

#include "base/json/readers.h"
#include "base/json/record.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using base::json::RawError;
using base::json::RawValue;
using editor::DockTab;
using editor::Group;
using editor::Layout;

// Indexed by the value of DockTab, so the order must match the enum: Play is 3 and finds "Play". A
// tab added to the enum needs its name at the same position here, or dock_tab_name reads the wrong
// entry or past the end.
constexpr std::array<std::string_view, 6> tab_names = {"Arenas", "Properties", "Outline", "Play", "Record", "Check"};
constexpr std::size_t group_count = 5;

constexpr base::json::Record<Group, 2> group_record{"Group", {
    base::json::defaulted<&Group::tabs, editor::settings::read_tabs>("tabs"),
    base::json::defaulted<&Group::active, base::json::read_u64>("active"),
}};

base::Result<Group, RawError> read_group(const RawValue& value)
{
    return group_record.read(value);
}

base::Result<std::vector<Group>, RawError> read_groups(const RawValue& value)
{
    return base::json::read_list(value, read_group);
}

constexpr base::json::Record<Layout, 4> layout_record{"Layout", {
    base::json::defaulted<&Layout::groups, read_groups>("groups"),
    base::json::defaulted<&Layout::left_split, base::json::read_f32>("left_split"),
    base::json::defaulted<&Layout::right_split, base::json::read_f32>("right_split"),
    base::json::defaulted<&Layout::bottom_height, base::json::read_f32>("bottom_height"),
}};

float repaired(float value, float low, float high, float fallback)
{
    // Has to come before the clamp, which would hand a NaN back unchanged because every comparison
    // with it is false. An infinity takes the fallback too, not the nearer bound: a split of 0.9
    // becomes 0.85, an infinite one 0.5.
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, low, high);
}

} // namespace

std::string_view editor::dock_tab_name(DockTab tab)
{
    return tab_names[static_cast<std::size_t>(tab)];
}

std::optional<DockTab> editor::dock_tab_named(std::string_view name)
{
    for (std::size_t i = 0; i < tab_names.size(); ++i) {
        if (tab_names[i] == name)
            return static_cast<DockTab>(i);
    }
    return std::nullopt;
}

base::Result<std::vector<DockTab>, RawError> editor::settings::read_tabs(const RawValue& value)
{
    auto names = TRY(base::json::read_text_list(value));
    std::vector<DockTab> tabs;
    for (const std::string& name : names) {
        // A tab a later editor adds must not cost an older one the whole settings file.
        if (auto tab = dock_tab_named(name))
            tabs.push_back(*tab);
    }
    return tabs;
}

base::Result<Layout, RawError> editor::settings::read_layout(const RawValue& value)
{
    return layout_record.read(value);
}

void editor::settings::write_layout(const Layout& layout, base::json::Writer& out)
{
    out.begin_object().key("groups").begin_array();
    for (const Group& group : layout.groups) {
        out.begin_object().key("tabs").begin_array();
        for (DockTab tab : group.tabs)
            out.string(dock_tab_name(tab));
        out.end_array().key("active").integer(group.active).end_object();
    }
    out.end_array();
    out.key("left_split").number_f32(layout.left_split);
    out.key("right_split").number_f32(layout.right_split);
    out.key("bottom_height").number_f32(layout.bottom_height);
    out.end_object();
}

void editor::settings::keep_first_tabs(std::vector<DockTab>& tabs, std::vector<DockTab>& seen)
{
    std::vector<DockTab> kept;
    for (DockTab tab : tabs) {
        // `seen` grows during the walk, so a repeat within this list is dropped like one from an
        // earlier list. With `seen` holding Record, the tabs Play, Record, Play become Play alone,
        // and `seen` ends as Record, Play.
        if (std::find(seen.begin(), seen.end(), tab) != seen.end())
            continue;
        kept.push_back(tab);
        seen.push_back(tab);
    }
    tabs = std::move(kept);
}

void editor::settings::repair_layout(Layout& layout)
{
    // Cutting comes before the walk over the tabs, so a tab that stood only in a sixth group ends
    // up in no group. Groups that are missing are added empty.
    layout.groups.resize(group_count);
    std::vector<DockTab> seen;
    for (Group& group : layout.groups) {
        keep_first_tabs(group.tabs, seen);
        // Clamped only after the repeats are gone, since the list may have become shorter: an
        // active of 3 over two remaining tabs becomes 1. The empty case is split off because
        // size() - 1 would wrap round to a huge number.
        group.active = group.tabs.empty() ? 0 : std::min<std::uint64_t>(group.active, group.tabs.size() - 1);
    }
    layout.left_split = repaired(layout.left_split, 0.15f, 0.85f, 0.5f);
    layout.right_split = repaired(layout.right_split, 0.15f, 0.85f, 0.5f);
    layout.bottom_height = repaired(layout.bottom_height, 120, 600, 220);
}
