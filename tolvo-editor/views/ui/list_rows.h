#pragma once
// Rows and small menu bodies of the dock's lists and the panels' pop-ups. None edits the arena, the settings or the
// layout while it is drawn (but the scope row, which saves its choice): each leaves the choice in a slot its caller
// owns and applies after drawing.
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/gui/icons.h"

#include "contract/training_filters.h"
#include "base/json/value.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::lists {
// The end of an object row: "Fly to it (G)" and, at the far end, the delete icon (only with a tooltip).
void row_icons(std::optional<std::string_view> delete_tooltip, bool& delete_clicked, bool& fly_clicked);
} // namespace editor::lists

namespace editor::guide {
struct GuideItem;
}

namespace editor::ui {

// A step of the NEXT STEPS checklist: its marker (a green check when done, a ring otherwise; a manual step toggles
// on a click, into `toggle` as (key, new done state)) and its text.
void next_step_row(const guide::GuideItem& step, std::optional<std::pair<std::string, bool>>& toggle);

// A bot's row in the list of selected bots: "×" (into `remove`), its label and its motion summary.
void selected_bot_row(std::string_view label, std::string_view summary, std::size_t bot, std::optional<std::size_t>& remove);

// The weapon picker: one row per class name (shown short); a click stores the full name in the member the mode
// names (0 weapon, 1 route_weapon, 2 grenade) and saves.
void weapon_menu(Settings& settings, views::Actions& actions, std::span<const std::string> names, std::uint8_t mode);

// "All" then "None" (so "None" ends the row) over a list of flags.
void none_all_buttons(std::vector<bool>& flags);
// The width the pair takes in the current font, for a row that puts it at its right end.
float none_all_width();

// The zone a target set uses and the bot that plants the bomb: a click on another entry queues the edit of that
// member, which the list's caller names.
struct MemberEdit {
    std::size_t index = 0;
    std::optional<base::json::Value> value; // none: remove
    bool operator==(const MemberEdit&) const = default;
};
void zone_choice_list(std::span<const std::pair<std::string, std::string>> zones, std::string_view current,
                      std::vector<MemberEdit>& edits, std::size_t index);
void planter_choice_list(bool no_planter, std::vector<MemberEdit>& edits,
                         std::span<const std::pair<std::string, std::string>> bots, std::string_view current);

// A route's row of the Record tab: its title, its length, "Re-record" and "Remove" at the right end.
struct RecordRow {
    const base::json::Value& route;
    std::size_t index = 0;
    std::optional<std::size_t>& remove;
    std::optional<std::string>& rerecord_route;
    std::optional<std::size_t>& rerecord_zeduva;
    // Where the buttons end, as a screen position; 0: at the window's content edge.
    float right = 0;
};
void route_record_row(RecordRow& row);
void route_record_buttons(RecordRow& row);
void zeduva_record_buttons(RecordRow& row);
// "Route 3" for the third route without a "Name".
std::string route_title(const base::json::Value& route, std::size_t index);

} // namespace editor::ui

namespace editor::zeduvas {
// A zeduva's block in the Record tab: its name ("Zeduva <index + 1>" without one), a small grey line with its
// grenade and " · no target" while it has none, then `controls` in the block's own id scope.
void row(const base::json::Value& zeduva, std::size_t index, const std::function<void()>& controls);
// The grey line: the grenade's class name without "weapon_", "_silencer" as "-s", and " · no target".
std::string grenade_line(const base::json::Value& zeduva);
} // namespace editor::zeduvas

namespace editor::dock {
// The arena row's context menu: its name, "Open", "Copy id", "Delete arena…".
struct ArenaRowMenu {
    std::string_view name;
    bool old_format = false;
    bool is_open = false;
    std::string id;
    bool delete_allowed = false;
    std::optional<std::string>& pending_open;
    std::optional<std::string>& pending_delete;
};
void arena_row_menu(const ArenaRowMenu& menu);
} // namespace editor::dock

namespace editor::arena_list {
// "This map" and "All maps"; a click sets `arena_scope_all` and saves.
void scope_row(Settings& settings, views::Actions& actions);
// "All" and a chip per (key, count); a click leaves the new filter (empty: none) in `new_filter`.
void category_chips(std::string_view current, std::optional<std::string>& new_filter,
                    std::span<const std::pair<std::string, std::size_t>> categories,
                    const std::optional<contract::TrainingFilters>& catalogue);
void tag_chips(std::string_view current, std::optional<std::string>& new_filter,
               std::span<const std::pair<std::string, std::size_t>> tags);
// The chip a click leaves: empty when the chip was the current filter, its key otherwise.
std::string chip_choice(std::string_view current, std::string_view key);
// A map's group header: the map icon, its title in capitals, its name and "· loaded" or "· markers only".
// `loaded` is the view's map, `view_failed` whether it failed to load or has no model, `installed` the maps of the
// CS2 install.
void map_group_header(std::string_view map, std::string_view loaded, bool view_failed,
                      std::span<const std::string> installed);
// The header's note: "· loaded", "· markers only" (also for the view's map that has no model to show) or nothing.
std::string_view map_note(std::string_view map, std::string_view loaded, bool view_failed,
                          std::span<const std::string> installed);
} // namespace editor::arena_list
