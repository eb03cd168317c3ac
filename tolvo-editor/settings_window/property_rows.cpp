/*
 * Draws fields for the selected object and writes back what the user changes. A row reads the
 * object through a const lookup, shows the value, and on a change looks the object up again for
 * writing, sets the member and commits the edit. Nothing is kept between frames: the document and
 * its selection are read anew at each draw.
 */
#include "tolvo-editor/settings_window/property_rows.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/settings_window/rows.h"
#include "tolvo-editor/ui/widgets.h"
#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <string>

namespace editor::props {

namespace {

using base::json::Value;

// The selected object for writing: the bomb only at index 0, other kinds by their collection and index.
Value* selected_target(app::App& app)
{
    const Selection& selection = app.document.selection;
    if (selection.kind == ObjectKind::Bomb) {
        auto* root = app.document.arena.get_if<base::json::Object>();
        return selection.index == 0 && root ? root->find("Bomb") : nullptr;
    }
    const KindInfo* info = kind_info(selection.kind);
    if (!info)
        return nullptr;
    base::json::Array* list = arena::array_at_path_mut(app.document.arena, info->collection);
    return list && selection.index < list->size() ? &(*list)[selection.index] : nullptr;
}

void point_row(app::App& app, const char* label, const char* id, const char* member)
{
    arena_panel::label_cell(label);
    const Value* object = selected_object(app.document.arena, app.document.selection);
    const auto point = object ? render::json::xyz_field(*object, member) : std::nullopt;
    if (!point) {
        ImGui::NewLine();
        return;
    }
    // Three fields share the row, with a floor of 40: 314 available gives (314 - 14) / 3 - 2 = 98,
    // while 100 would give about 27 and gets 40.
    const float width = std::max((ImGui::GetContentRegionAvail().x - 14) / 3 - 2, 40.0f);
    auto changed = xyz_fields(point->x, point->y, point->z, width, id);
    if (!changed)
        return;
    // Starts from the point as read, so the two axes that weren't touched are written back
    // unchanged.
    arena::Vec3 v{point->x, point->y, point->z};
    (changed->first == 'X' ? v.x : changed->first == 'Y' ? v.y : v.z) = changed->second;
    if (Value* target = selected_target(app))
        arena::set_field(*target, member, arena::xyz_value(v));
    app::commit_edit(app);
}

} // namespace

void yaw_field(app::App& app, const char* id, const char* key)
{
    const Value* object = selected_object(app.document.arena, app.document.selection);
    // An object without a yaw shows 0; the member is written once the user changes it.
    const double yaw = object ? render::json::number_field(*object, key).value_or(0) : 0;
    auto v = arena_panel::number_cell(id, "°", yaw, 110, "Yaw (degrees). Drag the label to scrub.");
    if (!v)
        return;
    if (Value* target = selected_target(app); target && target->is<base::json::Object>())
        arena::set_field(*target, key, arena::yaw_value(*v));
    app::commit_edit(app);
}

void yaw_row(app::App& app, const char* id)
{
    arena_panel::label_cell("Yaw");
    yaw_field(app, id, "Yaw");
    ImGui::SameLine();
    if (ui::small_button("Face camera")) {
        const ObjectKind kind = app.document.selection.kind;
        const bool turnable = kind == ObjectKind::Spawn || kind == ObjectKind::Bot || kind == ObjectKind::Zone;
        // The button is drawn for any selection, but a click does nothing for the other kinds or
        // when the object is gone.
        if (turnable && selected_object(app.document.arena, app.document.selection)) {
            selection::set_yaw(app, app.camera.yaw);
            app::commit_edit(app);
        }
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Yaw = camera direction (Y)");
}

std::optional<std::pair<char, double>> xyz_fields(double x, double y, double z, float width, const char* id)
{
    std::optional<std::pair<char, double>> result;
    // The pop below has to match this push on the way out, or the tighter spacing would spread to
    // the rest of the window.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
    const std::pair<char, double> axes[] = {{'X', x}, {'Y', y}, {'Z', z}};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i)
            ImGui::SameLine();
        // The axis goes into the id, "wall_X" for an id "wall", so that the three cells of a row
        // stay apart.
        const std::string cell = std::string(id) + "_" + axes[i].first;
        // One change is returned per frame; if two cells reported one, the later axis would win.
        if (auto v = arena_panel::number_cell(cell.c_str(), std::string(1, axes[i].first), axes[i].second, width, ""))
            result = std::pair{axes[i].first, *v};
    }
    ImGui::PopStyleVar();
    return result;
}

void from_row(app::App& app, const char* id) { point_row(app, "From", id, "From"); }

void to_row(app::App& app, const char* id) { point_row(app, "To", id, "To"); }

} // namespace editor::props
