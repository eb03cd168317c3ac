/*
 * Draws the editable rows of one prop and turns what the user does in them into document changes.
 * `show` copies the prop, lets the rows append PropEdits to one list while they draw, and hands
 * that list to `apply_edits` after the last row, so the prop doesn't change under rows still being
 * drawn. Placing takes a longer path: a Place edit starts a pick through `start_placing`, and a
 * later click is answered by `place_on_pick`, which moves the prop with that Id or adds a new one.
 * Queued edits find their prop by index, the pick by Id.
 */
#include "tolvo-editor/views/ui/props_panel.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/views/ui/panel_widgets.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/world_rows.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "arena-format/props/models.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace editor::props_panel {

namespace {

using ::arena::PropKind;
using arena::PropRef;

// The order here is the order of the lines in the Kind combo.
constexpr std::array<PropKind, 4> kinds = {PropKind::Normal, PropKind::Bhop, PropKind::Launch, PropKind::Break};

void queue(std::vector<PropEdit>& edits, std::size_t index, PropField field, std::optional<Value> value)
{
    edits.push_back(prop_member_edit(index, field, std::move(value)));
}

// None means the model text is a path of the map's own, which is what makes `show` add the Path
// and Size rows.
std::optional<std::size_t> listed_model(PropRef prop) { return ::arena::props::builtin_model(prop.model()); }

// A per-kind number row: the member (or the default when it is no number), its change queued. A value below the
// row's range, a negative one too, is brought within it like any other.
void kind_number_row(std::optional<double> member, std::size_t index, std::string_view label, PropField field,
                     double fallback, double low, double high, std::string_view what, std::vector<PropEdit>& edits)
{
    const double value = member.value_or(fallback);
    // The outer optional tells whether the row changed, the inner one what to write, so an empty
    // inner value still has to be queued: it takes the member out.
    if (auto change = number_row(label, value, fallback, low, high, 0.01f, " s", {what, "s"}))
        queue(edits, index, field, std::move(*change));
}

// The push has no default at which it could be left out, hence the nullopt fallback. The flag
// given to `force_change` picks the part that changes: true for the push along the yaw, false for
// the push up.
void force_rows(PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    const double h = prop.push_along();
    const double v = prop.push_up();
    // `number_row` answers with a JSON value while `force_change` takes a plain number, so it is
    // read back here. The inner optional is tested as well before it is dereferenced.
    if (auto change = number_row("Push along yaw", h, std::nullopt, -3500, 3500, 2, " u/s",
                                 {"the push along the yaw", "u/s"});
        change && *change)
        edits.push_back(force_change(index, prop.value(), true, ::arena::json::number_of(**change).value_or(0)));
    if (auto change = number_row("Push up", v, std::nullopt, -3500, 3500, 2, " u/s", {"the push up", "u/s"});
        change && *change)
        edits.push_back(force_change(index, prop.value(), false, ::arena::json::number_of(**change).value_or(0)));
}

} // namespace

void enabled_row(std::string_view label, PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    if (auto on = ui::enabled_toggle(label, prop.enabled(), "Off: the prop isn't in the world until an event's Enable"))
        queue(edits, index, PropField::Enabled, ui::enabled_value(*on));
}

// `keep_empty` decides what clearing the box means: true writes an empty string, false removes the
// member. `show` passes false for Name, so a cleared Name goes away, while a cleared Id or Path
// stays as "".
void text_row(std::string_view label, const std::string& text, PropField field, bool keep_empty, std::size_t index,
              std::vector<PropEdit>& edits)
{
    ui::field_label(label);
    std::string edited = text;
    // The field's number keeps the Id, Name and Path boxes apart for ImGui, which would otherwise
    // take boxes with the same ID for one.
    const std::string id = fmt::format("##text_{}", static_cast<int>(field));
    const bool typed = field == PropField::Name ? widgets::name_field(id.c_str(), edited, 160)
                       : field == PropField::Id ? widgets::arena_id_field(id.c_str(), edited, 160)
                                                : widgets::arena_text_field(id.c_str(), edited, 160);
    if (!typed)
        return;
    if (!edited.empty() || keep_empty)
        queue(edits, index, field, Value(std::move(edited)));
    else
        queue(edits, index, field, std::nullopt);
}

void model_menu(std::optional<std::size_t> listed, std::size_t index, std::vector<PropEdit>& edits)
{
    for (std::size_t i = 0; i < ::arena::props::builtin_models.size(); ++i) {
        const std::string name(::arena::props::builtin_models[i]);
        // A click on the line already chosen also returns true, so the second test keeps it from
        // queuing a change to the same model. With `listed` empty no line is highlighted and any
        // of them can be picked.
        if (ImGui::Selectable(name.c_str(), listed == i) && listed != i)
            queue(edits, index, PropField::Model, Value(name));
        // The precision bounds the print to the path's own length, so the text needs no
        // terminator.
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%.*s", static_cast<int>(model_path(i).size()), model_path(i).data());
    }
    // Writes the start of a path for the user to finish in the Path row. When a map model is
    // already set the click does nothing, so a path typed earlier isn't overwritten.
    if (ImGui::Selectable("Map model…", !listed) && listed)
        queue(edits, index, PropField::Model, Value(std::string("models/")));
    ui::hover_text("A model path the arena's map itself has (models/…/x.vmdl, lower case)");
}

void model_row(std::optional<std::size_t> listed, std::size_t index, std::vector<PropEdit>& edits)
{
    ui::field_label("Model");
    ImGui::PushID("prop_model");
    // With the index in the ID, the combos of two props are different widgets, and an open list
    // doesn't carry over when another prop is shown.
    ImGui::PushID(static_cast<int>(index));
    ImGui::SetNextItemWidth(140);
    const std::string face = listed ? std::string(::arena::props::builtin_models[*listed]) : std::string("Map model…");
    if (ImGui::BeginCombo("##model", face.c_str())) {
        model_menu(listed, index, edits);
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::PopID();
}

void size_row(PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    const auto size = prop.size();
    bool ticked = size.has_value();
    const bool changed = ui::label_checkbox("Size", ticked);
    ui::hover_text("The model's box at scale 1 (X, Y centred on Pos, Z up from it): the editor's movement, sight and bot plans "
          "collide with it");
    if (changed) {
        // Ticking starts the box as a cube of 32 on each side; unticking removes the member.
        queue(edits, index, PropField::Size,
              ticked ? std::optional<Value>(arena::xyz_value({32, 32, 32})) : std::nullopt);
    }
    // `size` was read before the checkbox, so the three number boxes first appear on the frame
    // after the tick is applied.
    if (!size)
        return;
    std::array<double, 3> xyz = {size->x, size->y, size->z};
    bool moved = false;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        ImGui::SameLine();
        const std::string id = fmt::format("size{}", axis);
        if (auto v = ui::drag_number(id.c_str(), xyz[axis], 60, {0.5f, "%.1f", 0.1, 4096.0},
                                     {arena::axis_names[axis], "u"})) {
            // Keeps each side above zero and within the range given to the drag: 0 becomes 0.1 and
            // 5000 becomes 4096.
            xyz[axis] = std::clamp(*v, 0.1, 4096.0);
            moved = true;
        }
    }
    // Size is written whole, so changing one axis writes the other two back as they were read.
    if (moved)
        queue(edits, index, PropField::Size, arena::xyz_value({xyz[0], xyz[1], xyz[2]}));
}

void pos_row(PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    ui::field_label("Pos");
    // A prop without a readable position shows 0, 0, 0. Dragging X to 64 then writes 64, 0, 0, the
    // other two axes included.
    const auto pos = prop.position().value_or(::arena::V3{});
    std::array<double, 3> xyz = {pos.x, pos.y, pos.z};
    bool moved = false;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::string id = fmt::format("pos{}", axis);
        if (auto v = ui::drag_number(id.c_str(), xyz[axis], 70, {1.0f, "%.3f"}, {arena::axis_names[axis], "u"})) {
            xyz[axis] = *v;
            moved = true;
        }
        // Also called after the last axis, which puts the pick button on the same line.
        ImGui::SameLine();
    }
    if (moved)
        queue(edits, index, PropField::Pos, arena::xyz_value({xyz[0], xyz[1], xyz[2]}));
    // Carries the Id and not just the index, because the click comes in a later frame, when the
    // prop may have another index or be gone.
    if (ui::compact_button("⌖"))
        edits.push_back(PropEdit{index, PropEdit::Place{std::string(prop.id())}});
    ui::hover_text("Put it on the surface you click next");
}

std::optional<std::optional<Value>> number_row(std::string_view label, double value, std::optional<double> fallback,
                                               double low, double high, float speed, const char* suffix,
                                               const ui::FieldRefusal& named)
{
    ui::field_label(label);
    // The drag inside is called "number" in each row, so the label is what tells the rows of a
    // panel apart. Two rows with the same label in one ID scope would clash.
    ImGui::PushID(label.data(), label.data() + label.size());
    // %g keeps whole values whole and decimals short: "1×", "0.1 s", "3500 u/s".
    const std::string format = fmt::format("%g{}", suffix);
    // The suffix becomes part of a printf-style format, so a percent sign in it would have to be
    // doubled.
    const auto changed = ui::drag_number("number", value, 120, {speed, format.c_str(), low, high}, named);
    ImGui::PopID();
    if (!changed)
        return std::nullopt;
    // Clamped before it is compared with the default, so the decision to drop the member is made
    // on the value that would be stored. For Scale, a typed 20 becomes 16, and a typed 0 becomes
    // 0.05.
    return number_change(std::clamp(*changed, low, high), fallback);
}

void yaw_row(PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    const double yaw = prop.yaw();
    if (auto change = number_row("Yaw", yaw, 0.0, -180, 180, 1, "°", {"the yaw", "°"}))
        queue(edits, index, PropField::Yaw, std::move(*change));
    // A positive delta turns counter-clockwise. Both buttons start from the yaw read at the top of
    // the row: from 30, the first asks for 30 + 15 and the second for 30 - 15.
    for (const auto& [text, delta] : {std::pair<const char*, double>{"⟲ 15", 15}, {"⟳ 15", -15}}) {
        ImGui::SameLine();
        if (ui::compact_button(text))
            queue(edits, index, PropField::Yaw, turned_yaw(yaw, delta));
    }
}

void color_row(PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    ui::field_label("Color");
    const std::string_view colour = prop.color_text();
    // Text that is no colour counts as no tint: the box shows unticked, and ticking it replaces
    // that text with the starting colour.
    const bool valid = ::arena::props::is_colour(colour);
    bool ticked = valid;
    if (ImGui::Checkbox("##tint", &ticked))
        queue(edits, index, PropField::Color, ticked ? std::optional<Value>(std::string("#3C78D8")) : std::nullopt);
    ui::hover_text("Tint the model (looks only)");
    if (!valid)
        return;
    ImGui::SameLine();
    // The picked colour is packed as 0xRRGGBB, and each cast keeps the low byte of the shifted
    // value: 0x3C78D8 gives 0x3C, 0x78 and 0xD8.
    if (auto picked = ui::colour_button("##colour", colour_digits(colour)))
        queue(edits, index, PropField::Color,
              Value(colour_text(static_cast<std::uint8_t>(*picked >> 16), static_cast<std::uint8_t>(*picked >> 8),
                                static_cast<std::uint8_t>(*picked))));
}

void kind_menu(std::optional<PropKind> current, std::size_t index, const Value& prop, std::vector<PropEdit>& edits)
{
    for (PropKind kind : kinds) {
        const std::string text(kind_description(kind));
        // `kind_change` gets both the old and the new kind and may answer with several edits. They
        // are queued in its order, and `apply_edits` writes them within one step.
        if (ImGui::Selectable(text.c_str(), current == kind))
            for (PropEdit& edit : kind_change(index, prop, current, kind))
                edits.push_back(std::move(edit));
    }
}

void kind_row(PropRef prop, std::size_t index, std::vector<PropEdit>& edits)
{
    ui::field_label("Kind");
    const auto kind = prop.kind();
    ImGui::PushID("prop_kind");
    ImGui::PushID(static_cast<int>(index));
    ImGui::SetNextItemWidth(200);
    // An unknown kind shows as "?" with no line highlighted in the list; `show` then draws no
    // extra rows, as for Normal.
    const std::string face(kind ? kind_description(*kind) : "?");
    if (ImGui::BeginCombo("##kind", face.c_str())) {
        kind_menu(kind, index, prop.value(), edits);
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::PopID();
}

void delete_row(std::size_t index, std::vector<PropEdit>& edits)
{
    // Queued like the other changes, so the prop is still there for the rest of the frame.
    if (ui::compact_button("Delete"))
        edits.push_back(PropEdit{index, PropEdit::Delete{}});
}

void show(ui::PropertiesTab& tab, std::size_t index)
{
    const auto shown = arena::prop_at(tab.document.arena, index);
    if (!shown)
        return;
    // `prop` is built on this local copy, which lives until the function returns, past the last
    // row that reads it.
    const Value prop_value = shown->value();
    const PropRef prop(prop_value);
    std::vector<PropEdit> edits;
    ImGui::PushID("props_panel");
    enabled_row("Enabled", prop, index, edits);
    text_row("Id", std::string(prop.id()), PropField::Id, true, index, edits);
    text_row("Name", std::string(prop.name()), PropField::Name, false, index, edits);
    // Taken from the model as it was when the frame began, so choosing "Map model…" brings up the
    // Path and Size rows on the next frame.
    const auto listed = listed_model(prop);
    model_row(listed, index, edits);
    if (!listed) {
        text_row("Path", std::string(prop.model()), PropField::Model, true, index, edits);
        size_row(prop, index, edits);
        ui::hint(prop.size()
                     ? "A model the map already uses (the game can't load others late). The editor collides with its "
                       "Size box."
                     : "A model the map already uses (the game can't load others late). Without a Size the editor "
                       "doesn't know its shape: drawn as a marker, not solid here.");
    }
    pos_row(prop, index, edits);
    yaw_row(prop, index, edits);
    if (auto change = number_row("Scale", prop.scale(), 1.0, 0.05, 16, 0.01f, "×", {"the scale", ""}))
        queue(edits, index, PropField::Scale, std::move(*change));
    color_row(prop, index, edits);
    kind_row(prop, index, edits);
    // Bhop and Break share the TouchSeconds member but not its default. Without the member, Bhop
    // shows 0.1 and Break 0.5, so setting 0.1 removes it on a Bhop prop and writes it on a Break
    // prop.
    switch (prop.kind().value_or(PropKind::Normal)) {
    case PropKind::Bhop:
        kind_number_row(prop.touch_seconds(), index, "Fades after", PropField::TouchSeconds, 0.1, 0, 60,
                        "the fade time", edits);
        kind_number_row(prop.return_seconds(), index, "Back after", PropField::ReturnSeconds, 1, 0.01, 60,
                        "the time it comes back after", edits);
        break;
    case PropKind::Break:
        kind_number_row(prop.touch_seconds(), index, "Breaks after", PropField::TouchSeconds, 0.5, 0, 60,
                        "the time it breaks after", edits);
        break;
    case PropKind::Launch:
        force_rows(prop, index, edits);
        break;
    case PropKind::Normal:
        break;
    }
    delete_row(index, edits);
    ImGui::PopID();
    // Has to come after the last row, since a delete or a changed member would otherwise leave the
    // remaining rows drawing an outdated prop.
    apply_edits(tab, std::move(edits));
}

void apply_edits(ui::PropertiesTab& tab, std::vector<PropEdit> edits)
{
    // Opened by the first write that gets past the checks, so a frame without changes, or with
    // just a refused position, begins no edit.
    std::optional<Edit> change;
    for (PropEdit& edit : edits) {
        if (auto* set = std::get_if<PropEdit::Set>(&edit.what)) {
            if (edit.index >= arena::prop_count(tab.document.arena))
                continue;
            const Value* position = written_position(edit);
            // Applies to edits that write a position. A refused one is reported and skipped, and
            // the edits after it still run.
            if (auto refusal = position ? ui::point_refusal(*position) : std::nullopt) {
                tab.actions.toast(std::move(*refusal), 4, ToastKind::Error);
                continue;
            }
            if (!change)
                change.emplace(tab.document, "Change prop");
            if (!apply_set(change->arena(), edit.index, set->member, std::move(set->value)))
                continue;
        } else if (std::holds_alternative<PropEdit::Delete>(edit.what)) {
            // The index is checked against the arena as it is now, not as it was when the button
            // was drawn.
            if (edit.index < arena::prop_count(tab.document.arena))
                tab.panel.delete_object(ObjectKind::Prop, edit.index);
        } else if (auto* place = std::get_if<PropEdit::Place>(&edit.what)) {
            start_placing(tab, std::move(place->id));
        }
    }
}

void start_placing(ui::PropertiesTab& tab, std::optional<std::string> id)
{
    // Reads `id` to choose the hint, so it must stay ahead of the call below that moves `id` away.
    tab.actions.toast(id ? "Click a surface: the prop goes there (Esc cancels)."
                         : "Click a surface: the prop stands on it (Esc ends).",
                      4, ToastKind::Info);
    // The pick replaces whatever the next click was to answer.
    tab.pointer.picking_wake_bots.reset();
    tab.panel.pick_prop_place(std::move(id));
}

void add_prop(OpenDocument& document, std::optional<std::size_t> model, arena::Vec3 point)
{
    auto edit = begin_edit(document, "Add prop");
    // Guards the index into the listed models: none, or one past the end, falls back to the first
    // entry.
    const std::size_t listed = model && *model < ::arena::props::builtin_models.size() ? *model : 0;
    Value prop = new_prop_object(new_prop_id(document.arena), listed, point);
    // `add_prop_object` returns the place of the new prop, which is selected while the edit is
    // still open.
    select(document, add_prop_object(edit.arena(), std::move(prop)), ObjectKind::Prop);
}

bool place_on_pick(ui::PropertiesTab& tab, const std::optional<std::string>& id, const view::WorldHit& hit)
{
    // The surface under the click wins; the floor point is used when no surface was hit.
    const auto point = hit.surface ? hit.surface : hit.floor;
    // A click that hits neither changes nothing and keeps the pick going, whether it is moving a
    // prop or placing new ones.
    if (!point) {
        tab.actions.toast("Click a surface of the map.", 4, ToastKind::Info);
        return true;
    }
    const arena::Vec3 at{(*point)[0], (*point)[1], (*point)[2]};
    if (!id) {
        add_prop(tab.document, tab.outline.new_prop_model, at);
        tab.panel.show_layer(ObjectKind::Prop);
        tab.actions.toast("Prop placed. Click again for another one (Esc ends).", 4, ToastKind::Info);
        return true;
    }
    // Looked up again at the click, since the prop may have been deleted or renamed while the pick
    // was waiting. In that case the pick ends.
    const auto found = arena::prop_index(tab.document.arena, *id);
    if (!found) {
        tab.actions.toast("That prop is gone.", 4, ToastKind::Info);
        return false;
    }
    // Begun after the lookup succeeded, so a vanished prop doesn't start an edit.
    auto edit = begin_edit(tab.document, "Move prop");
    move_prop_onto(edit.arena(), *found, at);
    // Moving is done after one click, unlike placing new props, which returns true to wait for the
    // next.
    return false;
}

} // namespace editor::props_panel
