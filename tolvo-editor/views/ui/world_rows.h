#pragma once
// The small rows that the props, target-set and World panels share: the Enabled row ("at the start"), and the From
// row and State list of a World entry. Like every row they only queue; their panel applies the edits after its
// last row.
#include "tolvo-editor/document/objects/world_part.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::ui {

// The label cell, then the checkbox "at the start" with `hover`; the new state in the frame it changed.
std::optional<bool> enabled_toggle(std::string_view label, bool enabled, const char* hover);
// What a change of the Enabled row writes: removal when ticked (enabled is the default), false when unticked.
std::optional<base::json::Value> enabled_value(bool enabled);

} // namespace editor::ui

namespace editor::world {

// One queued write of a World entry: set (a value) or remove (none) a member of World[index].
struct WorldEdit {
    std::size_t index = 0;
    arena::WorldPartField field = arena::WorldPartField::Enabled;
    std::optional<base::json::Value> value;
};

void enabled_row(std::string_view label, bool enabled, std::size_t index, std::vector<WorldEdit>& edits);
// "from {} up" with the From text, or "at every difficulty" without one; its list is from_menu.
void from_row(std::string_view label, const std::string& from, std::size_t index, std::vector<WorldEdit>& edits);
void from_menu(const std::string& from, std::size_t index, std::vector<WorldEdit>& edits);
// The states a Door ("" as the map has it, Open, Closed, Locked), a Vent or Glass (Intact, Broken) can start in.
std::vector<std::string_view> state_options(std::string_view kind);
void state_menu(std::string_view kind, const std::string& state, std::size_t index, std::vector<WorldEdit>& edits);
// The "State" row of entry `index`: the label cell and a 170-wide combo of the states `kind` takes, its own per
// entry; the choice is queued into `edits`.
void world_state_row(std::string_view label, std::size_t index, std::string_view kind, const std::string& state,
                     std::vector<WorldEdit>& edits);
// The "Entity" row: the label cell, "⌖ Pick" and the match status in `colour` (0xRRGGBB); true when Pick was clicked.
bool world_entity_row(std::string_view label, const std::string& status, std::uint32_t colour);

} // namespace editor::world
