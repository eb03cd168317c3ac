#include "tolvo-editor/views/ui/world_part.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/world_rows.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/world_parts.h"
#include "cs2-assets/map/entities.h"
#include "arena-format/json/access.h"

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
    const auto list = ::arena::json::array_at_path(tab.document.arena, "World");
    if (index >= list.size())
        return;
    const base::json::Value entry = list[index];
    const std::string kind(::arena::json::str_field(entry, "Kind"));
    const std::string state(::arena::json::str_field(entry, "State"));
    const std::string from(::arena::json::str_field(entry, "From"));
    const bool enabled = ::arena::json::enabled_of(entry);
    const base::json::Value* entity_member = ::arena::json::field(entry, "Entity");
    const auto* entity_text = entity_member ? entity_member->get_if<std::string>() : nullptr;
    const std::optional<std::string_view> entity =
        entity_text ? std::optional<std::string_view>(*entity_text) : std::nullopt;
    const bool has_entity = kind == "Door" || kind == "Vent" || kind == "Glass";
    std::vector<WorldEdit> edits;
    bool pick_entity = false;

    ImGui::PushID(static_cast<int>(index));
    ui::section_label(world_kind_title(kind));

    enabled_row("Enabled", enabled, index, edits);

    if (has_entity) {
        world_state_row("State", index, kind, state, edits);
        if (state == "Broken")
            ui::hint("Broken stays broken in game until the map reloads: a restart doesn't repair it.");
    }

    // The section names this row by what it decides: which difficulties the entry plays at.
    from_row("Plays", from, index, edits);

    if (kind == "Fire")
        ui::hint("Keeps burning for the whole run and hurts the player. A smoke near it puts it out in game.");
    if (kind == "Smoke")
        ui::hint("Stays for the whole run: thrown again every 17 s, so it never fades. The Move tool drags it.");

    if (has_entity) {
        // The map's entities come with the loaded world; without one the line says so.
        const auto& entities = tab.map_entities;
        // A part without a position stands at the origin, and its entity is looked for there.
        const auto pos = ::arena::json::xyz_field(entry, "Pos").value_or(::arena::V3{});
        const bool found =
            entities && find_entity(kind, entity.value_or(""), {pos.x, pos.y, pos.z}, *entities) != nullptr;
        const auto [text, colour] = entity_status(entities != nullptr, found, entity);
        pick_entity = world_entity_row("Entity", text, colour);
    }
    ImGui::PopID();

    if (pick_entity) {
        // The pick names the part by its Id, so a list changed meanwhile cannot tie another part.
        const std::string id(::arena::json::id_of(entry));
        tab.panel.pick_entity(id);
        tab.actions.toast("Click the door / vent in the view (Esc cancels).", 4, ToastKind::Info);
    }
    apply_world_edits(tab.document, edits);
}

void apply_world_edits(OpenDocument& document, std::span<WorldEdit> edits)
{
    auto change = begin_edit(document, "Change world entry");
    for (WorldEdit& edit : edits) {
        const auto world = ::arena::json::array_at_path(document.arena, "World");
        if (edit.index >= world.size())
            continue;
        if (!edit.value && !world[edit.index].get_if<base::json::Object>())
            continue;
        base::json::Value& target = (*arena::array_at_path_mut(change.arena(), "World"))[edit.index];
        if (edit.value)
            arena::set_field(target, std::string(edit.member), std::move(*edit.value));
        else
            target.get_if<base::json::Object>()->erase(edit.member);
    }
}

} // namespace editor::world
