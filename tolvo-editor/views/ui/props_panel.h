#pragma once
// The Props panel: the selected prop's rows in the Properties tab, each queuing its change as a PropEdit that the
// panel applies after its last row; adding a prop at a clicked point; and the answer of the view's place-prop pick,
// which moves a prop onto the clicked surface or places new ones.
#include "tolvo-editor/views/ui/properties_tab.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/prop.h"
#include "tolvo-editor/document/prop_edits.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::view {
struct WorldHit;
}

namespace editor::props_panel {

// The rows; each reads the values it is given and queues into `edits`.
void enabled_row(std::string_view label, arena::PropRef prop, std::size_t index, std::vector<PropEdit>& edits);
void text_row(std::string_view label, const std::string& text, PropField field, bool keep_empty, std::size_t index,
              std::vector<PropEdit>& edits);
void model_row(std::optional<std::size_t> listed, std::size_t index, std::vector<PropEdit>& edits);
void size_row(arena::PropRef prop, std::size_t index, std::vector<PropEdit>& edits);
void pos_row(arena::PropRef prop, std::size_t index, std::vector<PropEdit>& edits);
void yaw_row(arena::PropRef prop, std::size_t index, std::vector<PropEdit>& edits);
void color_row(arena::PropRef prop, std::size_t index, std::vector<PropEdit>& edits);
void kind_row(arena::PropRef prop, std::size_t index, std::vector<PropEdit>& edits);
void delete_row(std::size_t index, std::vector<PropEdit>& edits);
// The contents of the Model and Kind combos while they are open.
void model_menu(std::optional<std::size_t> listed, std::size_t index, std::vector<PropEdit>& edits);
void kind_menu(std::optional<::arena::PropKind> current, std::size_t index, const Value& prop,
               std::vector<PropEdit>& edits);
// A labelled drag value kept within [low, high], `speed` per point, `suffix` after the number: none while
// unchanged; else the member's new value (none: remove it, at the default). A typed text that is no number is
// refused with why, the field named by `named`.
std::optional<std::optional<Value>> number_row(std::string_view label, double value, std::optional<double> fallback,
                                               double low, double high, float speed, const char* suffix,
                                               const ui::FieldRefusal& named);

// Draws the panel of Props[index] and applies what its rows queued; nothing for an index outside "Props".
void show(ui::PropertiesTab& tab, std::size_t index);
// Applies the queued edits in order: member writes (one "Change prop" step for them all), deletes asked through the
// shell's delete of the selection, and a Place that starts the place-prop pick.
void apply_edits(ui::PropertiesTab& tab, std::vector<PropEdit> edits);

// Starts the place-prop pick: with an Id the next click moves that prop, without one every click places a new
// one; the hint is a 4-second toast.
void start_placing(ui::PropertiesTab& tab, std::optional<std::string> id);
// Appends a new prop of the listed `model` (Cube when none or unknown) standing on `point` and selects it, as one
// step; the caller shows the prop layer when it is hidden.
void add_prop(OpenDocument& document, std::optional<std::size_t> model, arena::Vec3 point);
// The place-prop pick's answer to one click; true keeps the pick waiting.
bool place_on_pick(ui::PropertiesTab& tab, const std::optional<std::string>& id, const view::WorldHit& hit);

} // namespace editor::props_panel
