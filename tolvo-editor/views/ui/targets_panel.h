#pragma once
// The Targets panel: the selected target set's section in the Properties tab (its rows queue TargetEdit records
// that are applied after the last row), the Targets tool's placing of a new set, and the answer of the view's pick
// for a set's zone or grid origin.
#include "tolvo-editor/views/ui/properties_tab.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/target_set.h"
#include "tolvo-editor/document/target_edits.h"
#include "base/json/value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::view {
struct WorldHit;
}

namespace editor::targets_panel {

// A zone the Zone row offers: its Id and "<Name> · <Id>" (the Id alone without a name).
struct ZoneChoice {
    std::string id;
    std::string label;
};
std::vector<ZoneChoice> zone_choices(const Value& arena);

// The pick a row started: the next click gives the grid's origin (grid) or the set's zone, for the set with `id`.
struct TargetPick {
    bool grid = false;
    std::string id;
};

// The rows; each queues its changes into `edits`. `row_id` keeps each set's widgets apart.
void enabled_row(std::string_view label, bool enabled, std::size_t index, std::vector<TargetEdit>& edits);
void name_row(const std::string& name, const std::string& id, std::size_t index, std::vector<TargetEdit>& edits);
// "Appear": "in a zone" or "on a grid"; a click on the other one switches the set.
void appear_row(bool on_grid, std::size_t index, std::vector<TargetEdit>& edits);
void zone_row(const std::string& row_id, const std::vector<ZoneChoice>& zones, const std::string& zone,
              const std::string& id, std::size_t index, std::vector<TargetEdit>& edits);
void height_row(const std::string& row_id, double from, double to, std::size_t index, std::vector<TargetEdit>& edits);
void origin_row(const std::string& row_id, ::arena::V3 origin, const std::string& id, std::size_t index,
                std::vector<TargetEdit>& edits);
void facing_row(const std::string& row_id, arena::TargetGridRef grid, const Value& arena, ::arena::V3 origin,
                std::size_t index, std::vector<TargetEdit>& edits);
// `at_once` is the set's count at once, which a smaller grid brings down with it.
void cells_row(const std::string& row_id, arena::TargetGridRef grid, std::int64_t at_once, std::size_t index,
               std::vector<TargetEdit>& edits);
void count_row(const std::string& row_id, arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits);
void timing_row(const std::string& row_id, arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits);
void swing_row(const std::string& row_id, arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits);
void colour_row(arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits);

// Draws the section of Targets[index] and applies its edits; nothing for an index outside "Targets".
void show_set(ui::PropertiesTab& tab, std::size_t index);
// Applies the edits to the open arena as one step ("Add target set" when one was added, "Change target set"
// otherwise; none when nothing changed) and selects an added set.
Applied apply_to_open_document(OpenDocument& document, std::vector<TargetEdit> edits);
// Applies the edits to the open arena as above; an added set's layer is shown when hidden, and a pick asked for
// starts with its 4-second hint.
void apply_edits(ui::PropertiesTab& tab, std::vector<TargetEdit> edits);
// The Targets tool's click on the floor: a new grid set at eye height above the point, facing the first spawn, added
// and selected. The caller shows the layer when hidden and the hint `placed_hint`.
void place_at(OpenDocument& document, arena::Vec3 floor);
inline constexpr std::string_view placed_hint =
    "Targets placed: a grid facing the spawn. Properties sets its size, how many are up, and Win: Targets hit is in "
    "Arena settings.";
// The pick's answer to one click. Always false: every click ends the pick.
bool finish_pick(ui::PropertiesTab& tab, const TargetPick& pick, const view::WorldHit& hit);

} // namespace editor::targets_panel
