/*
 * Paints the arena's world parts and the candidates of the Door and Vent tools over the 3D view.
 * draw_parts fetches the map's entities once per call and passes them to draw_part, which picks a
 * shape by the part's kind and looks up the entity of a door, vent or window by the same rules as
 * picking. Nothing is kept between calls, so a changed part shows on the next draw.
 */
#include "tolvo-editor/views/world/world_parts_view.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/props_view.h"
#include "tolvo-editor/views/world/world_parts.h"

#include "tolvo-editor/document/objects/world_part.h"
#include "tolvo-editor/document/tools.h"
#include "cs2-assets/map/entities.h"

#include <imgui.h>

#include <array>
#include <cfloat>
#include <string>

namespace editor::world {

namespace {

using base::json::Value;
using ::arena::WorldKind;
using ::arena::WorldState;

// The packed colour of an RGB colour at an opacity, unmultiplied.
std::uint32_t at_opacity(std::uint32_t rgb, float opacity)
{
    // The input has no alpha byte: 0xFF7A1A splits into 255, 122 and 26, and the alpha comes from
    // the opacity.
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, props_panel::opacity_alpha(opacity));
}

// The first four corners go round the bottom and the last four round the top in the same order, so
// corner i + 4 lies straight above corner i. box_edges gets them in this order.
std::array<Float3, 8> corners_of(const EntityBox& box)
{
    const Float3& a = box.min;
    const Float3& b = box.max;
    return {{{a[0], a[1], a[2]}, {b[0], a[1], a[2]}, {b[0], b[1], a[2]}, {a[0], b[1], a[2]},
             {a[0], a[1], b[2]}, {b[0], a[1], b[2]}, {b[0], b[1], b[2]}, {a[0], b[1], b[2]}}};
}

void label(const overlay::ViewPainter& view, Float3 at, const std::string& text, std::uint32_t colour)
{
    // A point that does not project, or a view without a painter, draws no text.
    auto point = view.project(at);
    if (!point || !view.painter())
        return;
    ImFont* font = ImGui::GetFont();
    const std::string shown = gui::shown_text(text);
    // The text is measured in the form it is drawn in, so it stays centred. A text 40 wide at x
    // 200 starts at 180, and its lower edge rests on the point.
    const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, shown.c_str());
    view.painter()->AddText(font, 11, ImVec2((*point)[0] - size.x / 2, (*point)[1] - size.y), colour, shown.c_str());
}

void draw_part(const overlay::ViewPainter& view, arena::WorldPartRef part, bool selected,
               const std::vector<MapEntity>* entities)
{
    const auto pos = part.position();
    if (!pos)
        return;
    const auto kind = part.kind();
    // Selection outranks the enabled flag: a selected part is drawn at full opacity even when it
    // is disabled, which otherwise dims it to 0.3.
    const float opacity = selected ? 1.0f : part.enabled() ? 0.75f : 0.3f;
    const float w = selected ? 2.0f : 1.0f;
    const float x = static_cast<float>(pos->x), y = static_cast<float>(pos->y), z = static_cast<float>(pos->z);
    const std::string_view name = part.name();
    const std::string text(name.empty() ? world_kind_title(part.kind_text()) : name);
    if (kind == WorldKind::Fire) {
        view.ring({x, y, z + 2}, 110, 36, at_opacity(0xFF7A1A, opacity), w + 1);
        view.ring({x, y, z + 2}, 55, 24, at_opacity(0xFFB000, opacity), w);
        label(view, {x, y, z + 40}, text, at_opacity(0xFF9A40, opacity));
        return;
    }
    if (kind == WorldKind::Smoke) {
        const std::uint32_t grey = at_opacity(0xC8C8C8, opacity);
        // Three rings that narrow upwards, from 144 to 115.2 and 72, suggest the cloud's volume.
        // The lowest is raised by 2 above the part's position.
        view.ring({x, y, z + 2}, 144, 40, grey, w);
        view.ring({x, y, z + 60}, 115.2f, 40, grey, w);
        view.ring({x, y, z + 110}, 72, 40, grey, w);
        label(view, {x, y, z + 130}, text, at_opacity(0xE0E0E0, opacity));
        return;
    }
    if (!arena::is_map_entity_kind(kind))
        return;
    const std::string_view state = part.state();
    const std::uint32_t colour = at_opacity(state_colour(state), opacity);
    // Null when the map's entities are not loaded as well as when none fits; both cases use the
    // marker at the end.
    const MapEntity* entity =
        entities ? find_entity(part.kind_text(), part.entity(), {pos->x, pos->y, pos->z}, *entities) : nullptr;
    if (entity) {
        const EntityBox box = box_of(*entity);
        view.box_edges(corners_of(box), colour, w + 0.5f);
        if (arena::world_state(state) == WorldState::Broken) {
            // The two lines run between opposite corners, one rising and one falling, and cross in
            // the middle of the box.
            view.segment(box.min, box.max, colour, 1);
            view.segment({box.min[0], box.min[1], box.max[2]}, {box.max[0], box.max[1], box.min[2]}, colour, 1);
        }
        label(view, {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2, box.max[2] + 6}, text, colour);
        return;
    }
    // The ring's radius of 64 is the reach within which find_entity looks for a part without a
    // name. It is fainter than the cube: 0.75 becomes 0.45 for an enabled part that is not
    // selected.
    view.ring({x, y, z}, 64, 32, at_opacity(state_colour(state), opacity * 0.6f), 1);
    view.box_edges(corners_of({{x - 6, y - 6, z - 6}, {x + 6, y + 6, z + 6}}), colour, w);
    label(view, {x, y, z + 14}, text, colour);
}

} // namespace

std::uint32_t state_colour(std::string_view state)
{
    // A text that is no known state is treated as Intact and so ends at the grey below the switch.
    switch (arena::world_state(state).value_or(WorldState::Intact)) {
    case WorldState::Open:
        return 0x2FB36B;
    case WorldState::Closed:
        return 0xE8A33D;
    case WorldState::Locked:
    case WorldState::Broken:
        return 0xEC5B62;
    case WorldState::Intact:
        break;
    }
    return 0x8A8A8A;
}

void draw_parts(const view::WorldInputs& in, const overlay::ViewPainter& view)
{
    // Held here for the whole call, since draw_part gets only a raw pointer to the list.
    const auto entities = entities_of_map(in.document.arena);
    const auto parts = arena::world_parts_of(in.document.arena);
    for (std::size_t i = 0; i < parts.size(); ++i)
        draw_part(view, parts[i], in.document.world_panel == i, entities.get());

    const auto* tool = std::get_if<PlaceTool>(&in.tool);
    if (!entities || !tool || (tool->kind != tools::place_tool::door && tool->kind != tools::place_tool::vent))
        return;
    // The tool's text serves as the kind, so these are the entities entity_at_click accepts. For
    // the Vent tool that includes windows.
    const std::uint32_t candidate = overlay::straight({34, 70, 110, 114});
    for (const MapEntity& entity : *entities)
        if (class_fits_kind(tool->kind, entity.classname))
            view.box_edges(corners_of(box_of(entity)), candidate, 1);
}

} // namespace editor::world
