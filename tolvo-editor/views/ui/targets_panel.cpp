/*
 * Draws the property rows of one target set and turns what the user changes there into edits of
 * the arena. The rows push their edits onto one shared list while they read a copy of the arena,
 * and show_set hands the list to apply_edits after the last row, so no row sees another's change
 * within the frame. apply_edits drops refused origins, has apply_to_open_document write the rest,
 * then shows the layer of an added set or starts a pick. A pick ends in a later call of
 * finish_pick, which finds its set again by id. place_at adds a set from a floor point without
 * going through the rows.
 */
#include "tolvo-editor/views/ui/targets_panel.h"

#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/prop_edits.h"
#include "tolvo-editor/views/ui/panel_widgets.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/world_rows.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_parts.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"

#include "arena-format/targets/target_set.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace editor::targets_panel {

namespace {

const ImVec4 label_grey(180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 1);

constexpr float field_width = 84;
// Degrees in one radian (180 / pi): std::atan2 answers in radians, while the yaw is edited in
// degrees.
constexpr double to_degrees = 57.29577951308232;

// A framed number field whose id is the row's and a salt of its own.
std::optional<double> field(const std::string& row_id, std::string_view salt, std::string_view label, double value,
                            std::string_view help, const ui::FieldRefusal& named, const ui::NumberRule& rule = {})
{
    // Salts must differ within one set: set 2's facing has "target_set2_yaw", so the swing's axis
    // uses the salt "swing_yaw" to keep its drag state and typed text apart.
    const std::string id = row_id + "_" + std::string(salt);
    auto changed = ui::number_field(id.c_str(), label, value, field_width, help, named, rule);
    // The line stays open after each field, so a row that ends with a field has to call NewLine
    // itself.
    ImGui::SameLine();
    return changed;
}

void start_pick(ui::PropertiesTab& tab, StartPick pick)
{
    tab.actions.toast(pick.grid ? "Click the floor under where the grid goes (Esc cancels)."
                                : "Click the zone in the view (Esc cancels).",
                      4, ToastKind::Info);
    // Drops a pick held for wake bots before this one begins, so that the two are not pending
    // together.
    tab.pointer.picking_wake_bots.reset();
    tab.panel.pick_target(std::move(pick));
}

// A length the checks need above 0: the least the number rule keeps when the value is 0 or less.
Value above_zero(double v) { return arena::number_value(std::max(v, 0.001)); }

} // namespace

// Lists the arena's zones as id and label for the zone combo. A zone "hall" with the name "Main"
// is labelled "Main · hall", which keeps zones of equal name apart; one without a name shows its
// id alone.
std::vector<ZoneChoice> zone_choices(const Value& arena)
{
    std::vector<ZoneChoice> choices;
    for (const arena::ZoneRef& zone : arena::zones_of(arena)) {
        std::string id(zone.id());
        std::string label = zone.name().empty() ? id : fmt::format("{} \u00b7 {}", zone.name(), id);
        // The label has already taken its copy of the id, so the id can be moved from here.
        choices.push_back(ZoneChoice{std::move(id), std::move(label)});
    }
    return choices;
}

void enabled_row(std::string_view label, bool enabled, std::size_t index, std::vector<TargetEdit>& edits)
{
    if (auto on = ui::enabled_toggle(label, enabled, "Off: no targets until an event's Enable"))
        edits.push_back(set_member(index, SetField::Enabled, ui::enabled_value(*on)));
}

void name_row(const std::string& name, const std::string& id, std::size_t index, std::vector<TargetEdit>& edits)
{
    ui::title_cell("Name");
    // The field edits a copy, and the arena changes only through the pushed edit. An emptied name
    // is sent as nullopt, which takes the member out instead of storing an empty text.
    std::string edited = name;
    if (widgets::name_field("##target_name", edited, 140, id.c_str()))
        edits.push_back(
            set_member(index, SetField::Name, edited.empty() ? std::nullopt : std::optional<Value>(std::move(edited))));
}

void appear_row(bool on_grid, std::size_t index, std::vector<TargetEdit>& edits)
{
    ImFont* note = gui::fonts().note;
    // Push and pop hang on the same test, so the font stack stays balanced when there is no note
    // font.
    if (note)
        ImGui::PushFont(note);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(label_grey, "Appear");
    if (note)
        ImGui::PopFont();
    // In line with the bodies of the rows above it.
    ImGui::SameLine(ui::title_width);
    // The explicit size matters: a Selectable of width 0 fills the rest of the line and would
    // leave no room for the second choice. Clicking the choice that already holds pushes no edit,
    // so the set isn't rebuilt for nothing.
    if (ImGui::Selectable("in a zone", !on_grid, 0, ImGui::CalcTextSize("in a zone")) && on_grid)
        edits.push_back(UseZone{index});
    ImGui::SameLine();
    if (ImGui::Selectable("on a grid", on_grid, 0, ImGui::CalcTextSize("on a grid")) && !on_grid)
        edits.push_back(UseGrid{index});
}

void zone_row(const std::string& row_id, const std::vector<ZoneChoice>& zones, const std::string& zone,
              const std::string& id, std::size_t index, std::vector<TargetEdit>& edits)
{
    ui::field_label("Zone");
    const auto match = std::find_if(zones.begin(), zones.end(), [&](const ZoneChoice& c) { return c.id == zone; });
    const bool found = match != zones.end();
    // Three cases: a known zone shows its label, an empty id asks for a pick, and an id that
    // matches no zone is shown as it stands. The last two are drawn in the error colour.
    const std::string face = found ? match->label : zone.empty() ? std::string("pick a zone") : zone;
    ImGui::PushStyleColor(ImGuiCol_Text, found ? gui::palette::bright_text.vec4()
                                               : gui::palette::error.vec4());
    ImGui::SetNextItemWidth(150);
    const std::string combo = "##" + row_id + "_zone";
    const bool open = ImGui::BeginCombo(combo.c_str(), gui::shown_text(face).c_str());
    // Popped before the list is filled, so that the error colour marks the closed face and not the
    // entries.
    ImGui::PopStyleColor();
    if (open) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const ZoneChoice& choice : zones)
            entries.emplace_back(choice.id, choice.label);
        std::vector<ui::MemberEdit> picked;
        ui::zone_choice_list(entries, zone, picked, index);
        // The list sets nothing but "Zone".
        for (ui::MemberEdit& edit : picked)
            edits.push_back(set_member(edit.index, SetField::Zone, std::move(edit.value)));
        // EndCombo may be called only when BeginCombo returned true.
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    // The pick carries the set's id and not its index, because it is finished in a later frame,
    // when the sets may have other places. The part after "##" isn't shown; it keeps this button's
    // id apart from the origin's.
    if (ui::compact_button("⌖##zone_pick"))
        edits.push_back(StartPick{false, id});
    ui::hover_text("Pick the zone in the view");
}

void height_row(const std::string& row_id, double from, double to, std::size_t index, std::vector<TargetEdit>& edits)
{
    ui::field_label("Height");
    constexpr std::string_view help = "The target's centre above the zone's bottom (u), drawn per target between the two";
    // Both ends live in one Height member, so each field sends the pair; the flag tells
    // height_value whether the new number is for the lower end (true) or the upper one (false).
    if (auto v = field(row_id, "from", "from", from, help, {"the lowest height", "u"}))
        edits.push_back(set_member(index, SetField::Height, height_value(from, to, true, *v)));
    if (auto v = field(row_id, "to", "to", to, help, {"the highest height", "u"}))
        edits.push_back(set_member(index, SetField::Height, height_value(from, to, false, *v)));
    ImGui::NewLine();
}

void origin_row(const std::string& row_id, ::arena::V3 origin, const std::string& id, std::size_t index,
                std::vector<TargetEdit>& edits)
{
    ui::field_label("Origin");
    constexpr std::string_view help = "The bottom row's centre, at the targets' centre height";
    std::array<double, 3> xyz = {origin.x, origin.y, origin.z};
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (auto v = field(row_id, arena::axis_names[axis], arena::axis_names[axis], xyz[axis], help,
                           {arena::axis_names[axis], "u"})) {
            // The three coordinates are one member, so a change of one axis rewrites them all:
            // with the origin at 64, 0, 96, typing 32 for y sends 64, 32, 96. Working on a copy
            // leaves `xyz` as the remaining fields should show it.
            auto moved = xyz;
            moved[axis] = *v;
            edits.push_back(grid_member(index, GridField::Origin, arena::xyz_value({moved[0], moved[1], moved[2]})));
        }
    if (ui::compact_button("⌖##origin_pick"))
        edits.push_back(StartPick{true, id});
    ui::hover_text("Pick the floor under the grid (it goes at eye height, facing the spawn)");
}

void facing_row(const std::string& row_id, arena::TargetGridRef grid, const Value& arena, ::arena::V3 origin,
                std::size_t index, std::vector<TargetEdit>& edits)
{
    ui::field_label("Faces");
    if (auto v = field(row_id, "yaw", "yaw", grid.yaw(), "The direction the grid's front faces (toward the player)",
                       {"the facing", "°"}))
        edits.push_back(grid_member(index, GridField::Yaw, angle_value(*v)));
    // Either there is no spawn or the first one has no position; in both cases the button is left
    // out and NewLine closes the line the yaw field left open.
    const auto first = arena::first_spawn(arena);
    const auto spawn = first ? first->position() : std::nullopt;
    if (spawn) {
        // The angle runs from the grid's origin to the spawn, seen from above; heights play no
        // part. An origin at 100, 50 and a spawn at 100, 250 give atan2(200, 0), which is 90
        // degrees. A spawn straight above or below the origin gives 0.
        if (ui::compact_button("the spawn"))
            edits.push_back(grid_member(index, GridField::Yaw,
                                        angle_value(std::atan2(spawn->y - origin.y, spawn->x - origin.x) * to_degrees)));
        ui::hover_text("Turn the grid to face the first spawn");
    } else {
        ImGui::NewLine();
    }
}

void cells_row(const std::string& row_id, arena::TargetGridRef grid, std::int64_t at_once, std::size_t index,
               std::vector<TargetEdit>& edits)
{
    // The grid's rows and columns together hold at most its most cells; a smaller grid brings the count at once
    // down with it, so that the set never asks for more targets than it has cells.
    constexpr auto most = static_cast<std::int64_t>(::arena::targets::most_grid_cells);
    // Writes one side of the grid, given the other side as it stands. In a 4 by 5 grid with 12 at
    // once, typing 2 rows leaves 2 * 5 = 10 cells, so a second edit sets the count at once to 10.
    // Growing the grid leaves that count alone.
    const auto resized = [&](GridField member, double typed, std::int64_t other) {
        // The inner max avoids a division by 0 when the other side is 0; the outer one keeps the
        // upper bound from falling below the lower bound of 1 when the other side alone exceeds
        // the most cells.
        Value n = whole_value(typed, 1, std::max<std::int64_t>(most / std::max<std::int64_t>(other, 1), 1));
        edits.push_back(grid_member(index, member, n));
        const auto* whole = n.get_if<std::uint64_t>();
        // The count is taken from the value as it will be written, not from the typed number. If
        // that value isn't held as an unsigned whole number, `cells` equals `at_once` and no
        // second edit follows.
        const auto cells = whole ? static_cast<std::int64_t>(*whole) * other : at_once;
        if (cells < at_once)
            edits.push_back(set_member(index, SetField::AtOnce, Value(cells)));
    };
    if (auto v = field(row_id, "rows", "rows", static_cast<double>(grid.rows()), "Rows of cells (row 0 at the bottom)",
                       {"the row count", ""}))
        resized(GridField::Rows, *v, grid.cols());
    if (auto v = field(row_id, "cols", "cols", static_cast<double>(grid.cols()),
                       "Columns of cells (col 0 on the player's left)", {"the column count", ""}))
        resized(GridField::Cols, *v, grid.rows());
    if (auto v = field(row_id, "gap", "gap", grid.spacing(), "Between neighbouring cell centres (u)", {"the gap", "u"}))
        edits.push_back(grid_member(index, GridField::Spacing, above_zero(*v)));
    ImGui::NewLine();
}

void count_row(const std::string& row_id, arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits)
{
    if (auto v = field(row_id, "size", "size", set.size(), "The target's radius (u)", {"the size", "u"}))
        edits.push_back(set_member(index, SetField::Size, above_zero(*v)));
    // On a grid, no more at once than its cells.
    const auto grid = set.grid();
    // A 3 by 4 grid allows 12 at once, or fewer if the general limit is lower. A set in a zone has
    // the general limit alone.
    const std::int64_t most_at_once =
        grid ? std::min<std::int64_t>(::arena::targets::most_at_once, grid->rows() * grid->cols())
             : ::arena::targets::most_at_once;
    if (auto v = field(row_id, "atonce", "at once", static_cast<double>(set.at_once()),
                       "Targets up at the same time (1 … 64)", {"the count at once", ""}))
        edits.push_back(set_member(index, SetField::AtOnce, whole_value(*v, 1, std::max<std::int64_t>(most_at_once, 1))));
    if (auto v = field(row_id, "total", "total", static_cast<double>(set.total()), "Targets in all; 0 = endless",
                       {"the total", ""})) {
        // An arena's counts are 32-bit: the reader refuses a larger Total.
        Value n = whole_value(*v, 0, std::numeric_limits<std::int32_t>::max());
        const auto* zero = n.get_if<std::uint64_t>();
        // Endless is stored as the absence of Total, so a 0 is sent as nullopt; other counts are
        // written as they are.
        edits.push_back(
            set_member(index, SetField::Total, zero && *zero == 0 ? std::nullopt : std::optional<Value>(std::move(n))));
    }
    ImGui::NewLine();
}

void timing_row(const std::string& row_id, arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits)
{
    // No time here is below nothing: 0 (no time of its own) removes the member.
    if (auto v = field(row_id, "respawn", "next after", set.respawn(),
                       "Seconds from a target leaving its slot (hit or missed) to the next one there",
                       {"the time to the next target", "s"}, {.least = 0}))
        edits.push_back(set_member(index, SetField::Respawn, positive_or_removed(*v)));
    if (auto v = field(row_id, "lifetime", "up for", set.lifetime(),
                       "A target unhit this long is missed (TargetMissed); 0 = until hit",
                       {"the time a target stays up", "s"}, {.least = 0}))
        edits.push_back(set_member(index, SetField::Lifetime, positive_or_removed(*v)));
    ImGui::NewLine();
}

void swing_row(const std::string& row_id, arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits)
{
    // The state before this frame's click. A box just ticked therefore shows its speed and span
    // fields only after the edit has been applied, and one just cleared still draws them for the
    // rest of this frame.
    const auto move = set.move();
    bool ticked = move.has_value();
    const bool changed = ui::label_checkbox("Swing", ticked);
    ui::hover_text("Each target swings side to side around where it appeared");
    if (changed)
        edits.push_back(set_member(index, SetField::Move, ticked ? std::optional<Value>(new_swing()) : std::nullopt));
    if (!move)
        return;
    ImGui::SameLine();
    if (auto v = field(row_id, "speed", "u/s", move->speed(), "Speed (u/s)", {"the speed", "u/s"}))
        edits.push_back(move_member(index, MoveField::Speed, above_zero(*v)));
    // A swing without a span of its own shows 64; nothing is written until the field is changed.
    if (auto v = field(row_id, "span", "span", move->span().value_or(64), "End to end (u)", {"the span", "u"}))
        edits.push_back(move_member(index, MoveField::Span, above_zero(*v)));
    const bool own_axis = move->has_own_axis();
    // The checkbox writes into this copy. `own_axis` keeps the arena's state, so the yaw field
    // follows what is stored and not the click.
    bool axis = own_axis;
    const bool axis_changed = ui::label_checkbox("own axis", axis);
    ui::hover_text("Off: along the grid's width (a box zone's yaw, 0 for a cylinder)");
    // Having a Yaw member is what makes the axis the swing's own: ticking writes 0 as a starting
    // angle, clearing removes the member.
    if (axis_changed)
        edits.push_back(move_member(index, MoveField::Yaw, axis ? std::optional<Value>(Value(0)) : std::nullopt));
    if (own_axis) {
        ImGui::SameLine();
        if (auto v = field(row_id, "swing_yaw", "yaw", move->axis().value_or(0), "The swing's axis (degrees)",
                           {"the swing's axis", "°"}))
            edits.push_back(move_member(index, MoveField::Yaw, angle_value(*v)));
        ImGui::NewLine();
    }
}

void colour_row(arena::TargetSetRef set, std::size_t index, std::vector<TargetEdit>& edits)
{
    ui::field_label("Colour");
    // The picked colour is one packed number, split into bytes from the top: 0x3366FF gives 0x33,
    // 0x66 and 0xFF. The casts cut off whatever lies above each byte.
    if (auto picked = ui::colour_button("##target_colour", set_color(set.value())))
        edits.push_back(set_member(index, SetField::Color,
                                   Value(props_panel::colour_text(static_cast<std::uint8_t>(*picked >> 16),
                                                                  static_cast<std::uint8_t>(*picked >> 8),
                                                                  static_cast<std::uint8_t>(*picked)))));
    // Offered only while the set has a colour of its own, since removing the member is all the
    // button does.
    if (set.has_color()) {
        ImGui::SameLine();
        if (ui::compact_button("default"))
            edits.push_back(set_member(index, SetField::Color, std::nullopt));
    }
}

void show_set(ui::PropertiesTab& tab, std::size_t index)
{
    // An index past the end draws nothing; the dereference of target_set_at below relies on this
    // check.
    if (index >= arena::target_set_count(tab.document.arena))
        return;
    // `set` and `grid` refer into this local copy, which has to outlive all the rows below.
    const Value arena = tab.document.arena;
    const arena::TargetSetRef set = *arena::target_set_at(arena, index);
    std::vector<TargetEdit> edits;
    const std::string row_id = fmt::format("target_set{}", index);
    const std::string id(set.id());
    const auto grid = set.grid();
    // Some widget ids are the same for every set ("##target_name", "##zone_pick"), so the set's
    // row id scopes them.
    ImGui::PushID(row_id.c_str());
    enabled_row("Enabled", set.enabled(), index, edits);
    name_row(std::string(set.name()), id, index, edits);
    appear_row(grid.has_value(), index, edits);
    if (grid) {
        // A grid without an origin is edited as if it stood at a default V3; the arena gets an
        // origin only once a field or a pick writes one.
        const auto origin = grid->origin().value_or(::arena::V3{});
        origin_row(row_id, origin, id, index, edits);
        facing_row(row_id, *grid, arena, origin, index, edits);
        cells_row(row_id, *grid, set.at_once(), index, edits);
    } else {
        const auto [from, to] = set.height();
        zone_row(row_id, zone_choices(arena), std::string(set.zone()), id, index, edits);
        height_row(row_id, from, to, index, edits);
    }
    count_row(row_id, set, index, edits);
    timing_row(row_id, set, index, edits);
    swing_row(row_id, set, index, edits);
    colour_row(set, index, edits);
    ImGui::PopID();
    // All of the frame's edits go in together, so they make a single step.
    apply_edits(tab, std::move(edits));
}

Applied apply_to_open_document(OpenDocument& document, std::vector<TargetEdit> edits)
{
    // Writes straight into the document's arena. That is why the edit below is opened afterwards
    // and merely told that the writing is done, unlike in finish_pick, which writes through its
    // edit.
    Applied applied = apply_to_document(document.arena, std::move(edits));
    if (applied.added)
        select(document, *applied.added, ObjectKind::Target);
    // A batch that changed nothing opens no edit, so it leaves no step. If a set was added, the
    // step is named after that, whatever else the batch changed.
    if (applied.changed) {
        // The rows' writes are made by the document's own apply; the edit names them as one step.
        auto edit = begin_edit(document, applied.added ? "Add target set" : "Change target set");
        edit.written();
    }
    return applied;
}

void apply_edits(ui::PropertiesTab& tab, std::vector<TargetEdit> edits)
{
    // Filters the list and reports as it goes: an edit whose origin is refused raises a toast and
    // is dropped, while the rest of the batch still goes through. Edits that write no origin pass
    // untouched.
    std::erase_if(edits, [&](const TargetEdit& edit) {
        const Value* origin = written_origin(edit);
        auto refusal = origin ? ui::point_refusal(*origin) : std::nullopt;
        if (refusal)
            tab.actions.toast(std::move(*refusal), 4, ToastKind::Error);
        // Still true after the toast took the text: moving out of `*refusal` empties the string,
        // not the optional.
        return refusal.has_value();
    });
    Applied applied = apply_to_open_document(tab.document, std::move(edits));
    // Shows the target layer, so that a set just added can be seen in the view.
    if (applied.added)
        tab.panel.show_layer(ObjectKind::Target);
    // Started last, when the other edits of the batch are already in the arena.
    if (applied.pick)
        start_pick(tab, std::move(*applied.pick));
}

// Needs only the document, so it can be called where there is no PropertiesTab. The new set goes
// in as a batch of one, which also selects it when it is reported as added.
void place_at(OpenDocument& document, arena::Vec3 floor)
{
    std::vector<TargetEdit> edits;
    edits.push_back(AddSet{placed_set(document.arena, floor)});
    apply_to_open_document(document, std::move(edits));
}

bool finish_pick(ui::PropertiesTab& tab, const TargetPick& pick, const view::WorldHit& hit)
{
    // The set may have moved or gone since the pick began, so its place is looked up by id at the
    // time of the click.
    const auto place = arena::target_set_index(tab.document.arena, pick.id);
    if (!place) {
        tab.actions.toast("That target set is gone.", 4, ToastKind::Info);
        return false;
    }
    if (pick.grid) {
        // Unsuitable clicks are turned away before begin_edit is reached, so they leave no step
        // behind.
        if (!hit.floor) {
            tab.actions.toast("Click the floor under where the grid goes.", 4, ToastKind::Info);
            return false;
        }
        auto edit = begin_edit(tab.document, "Place target grid");
        pick_grid_origin(edit.arena(), *place, {(*hit.floor)[0], (*hit.floor)[1], (*hit.floor)[2]});
    } else {
        // Must come before id_at below: hit.index is a zone's index only when the hit is a zone.
        if (hit.kind != ObjectKind::Zone) {
            tab.actions.toast("That's not a zone: pick again (target button).", 4, ToastKind::Info);
            return false;
        }
        // The id is held in a string of its own before the edit opens, so it doesn't depend on the
        // arena being changed.
        std::string zone = id_at(tab.document.arena, ObjectKind::Zone, hit.index);
        auto edit = begin_edit(tab.document, "Pick target zone");
        pick_zone(edit.arena(), *place, std::move(zone));
    }
    return false;
}

} // namespace editor::targets_panel
