#include "tolvo-editor/views/ui/world_part.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/world_part.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/world_rows.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/world_parts.h"
#include "cs2-assets/map/entities.h"

#include <imgui.h>

#include <array>
#include <fmt/format.h>
#include <vector>

namespace editor::world {

std::pair<std::string, std::uint32_t> entity_status(bool map_loaded, bool found, std::optional<std::string_view> entity)
{
    constexpr std::uint32_t grey = 0x8a8a8a;
    constexpr std::uint32_t amber = 0xe8a33d;
    const bool named = entity && !entity->empty();
    if (!map_loaded)
        return {named ? fmt::format("'{}' (map not loaded)", *entity) : "the nearest within 64 u (map not loaded)", grey};
    if (found)
        return {named ? fmt::format("'{}': found", *entity) : "the nearest within 64 u: found", grey};
    return {named ? fmt::format("no '{}' on this map: skipped in game", *entity) : "nothing within 64 u: skipped in game",
            amber};
}

void show_world_part(ui::PropertiesTab& tab, std::size_t index)
{
    const auto shown = arena::world_part_at(tab.document.arena, index);
    if (!shown)
        return;
    const base::json::Value entry = shown->value();
    const arena::WorldPartRef part(entry);
    const std::string kind(part.kind_text());
    const std::string state(part.state());
    const std::string from(part.from());
    const bool enabled = part.enabled();
    const std::optional<std::string_view> entity = part.entity_name();
    const bool has_entity = arena::is_map_entity_kind(part.kind());
    std::vector<WorldEdit> edits;
    bool pick_entity = false;

    ImGui::PushID(static_cast<int>(index));
    ui::section_label(world_kind_title(kind));

    enabled_row("Enabled", enabled, index, edits);

    if (has_entity) {
        world_state_row("State", index, kind, state, edits);
        if (arena::world_state(state) == ::arena::WorldState::Broken)
            ui::hint("Broken stays broken in game until the map reloads: a restart doesn't repair it.");
    }

    // The section names this row by what it decides: which difficulties the entry plays at.
    from_row("Plays", from, index, edits);

    if (part.kind() == ::arena::WorldKind::Fire)
        ui::hint("Keeps burning for the whole run and hurts the player. A smoke near it puts it out in game.");
    if (part.kind() == ::arena::WorldKind::Smoke)
        ui::hint("Stays for the whole run: thrown again every 17 s, so it never fades. The Move tool drags it.");

    if (has_entity) {
        // The map's entities come with the loaded world; without one the line says so.
        const auto& entities = tab.map_entities;
        // A part without a position stands at the origin, and its entity is looked for there.
        const auto pos = part.position().value_or(::arena::V3{});
        const bool found =
            entities && find_entity(kind, entity.value_or(""), {pos.x, pos.y, pos.z}, *entities) != nullptr;
        const auto [text, colour] = entity_status(entities != nullptr, found, entity);
        pick_entity = world_entity_row("Entity", text, colour);
    }
    ImGui::PopID();

    if (pick_entity) {
        // The pick names the part by its Id, so a list changed meanwhile cannot tie another part.
        const std::string id(part.id());
        tab.panel.pick_entity(id);
        tab.actions.toast("Click the door / vent in the view (Esc cancels).", 4, ToastKind::Info);
    }
    apply_world_edits(tab.document, edits);
}

void apply_world_edits(OpenDocument& document, std::span<WorldEdit> edits)
{
    auto change = begin_edit(document, "Change world entry");
    for (WorldEdit& edit : edits) {
        // Only a write that lands makes the step: a missing part, or a removal from a part that is no object, is
        // passed over before the document is touched.
        const auto part = arena::world_part_at(document.arena, edit.index);
        if (!part || (!edit.value && !part->value().is<base::json::Object>()))
            continue;
        arena::set_world_part_member(change.arena(), edit.index, edit.field, std::move(edit.value));
    }
}

} // namespace editor::world
