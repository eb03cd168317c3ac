#pragma once
// The bomb's section of the inspector: site, spot, planter, plant time, timer and kit, with the arena's bomb
// problems under it. Rows report edits into a list that is applied after the last row, as one "Change bomb" step.
#include "tolvo-editor/views/ui/properties_tab.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "base/json/value.h"

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace editor::bomb_panel {

struct Set {
    arena::BombField field;
    std::optional<base::json::Value> value; // none: remove the member
};
struct PickSpot {};
using BombEdit = std::variant<Set, PickSpot>;

// What the number fields report for a typed value: a plant time above 0 is written (rounded), else removed; the
// timer is clamped to 10 to 90 and removed at exactly 40 (compared before rounding).
Set plant_at_edit(double seconds);
Set timer_edit(double seconds);

// Applies the edits in order to the live bomb (dropped when the arena has none) as one step, made only when a member
// was written or removed; a spot pick starts the view's pick with its hint.
void apply_edits(ui::PropertiesTab& tab, std::span<const BombEdit> edits);

void show(ui::PropertiesTab& tab);

} // namespace editor::bomb_panel
