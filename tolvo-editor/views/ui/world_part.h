#pragma once
// The properties of one entry of the arena's "World" list (a door, vent, glass, lasting smoke or fire): its title,
// Enabled, its start state, the difficulties it plays at, what it does in game, and whether a map entity matches it.
#include "tolvo-editor/views/ui/properties_tab.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/ui/world_rows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace editor::world {

// The entity match line and its colour (0xRRGGBB): found, skipped in game, or the map not loaded, with or without a
// named entity.
std::pair<std::string, std::uint32_t> entity_status(bool map_loaded, bool found, std::optional<std::string_view> entity);

// Draws the section of World entry `index` and applies what its rows queued; nothing for an index outside "World".
void show_world_part(ui::PropertiesTab& tab, std::size_t index);
// Applies the queued writes in order as one step; a write for an entry that is gone does nothing.
void apply_world_edits(OpenDocument& document, std::span<WorldEdit> edits);

} // namespace editor::world
