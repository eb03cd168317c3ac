/*
 * Draws the Properties rows of zones, walls, points and paths, the position and yaw rows of spawns
 * and bots, and the two bulk combos, next to the writers that zone, wall, point and path rows
 * call. A section reads the value it is given, draws its rows for this frame, and calls a writer
 * when a row reports a change. The writers take no object: they find their target through the
 * document's selection, so the selection has to name the shown object while a section runs. A
 * zone's or point's position is collected while the rows are drawn and written after them, and a
 * refusal comes back as text for an error toast.
 */
#include "tolvo-editor/views/ui/inspector.h"

#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/document/ids.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/recording.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/target_edits.h"
#include "tolvo-editor/document/zone_form.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/ui/info_rows.h"
#include "tolvo-editor/views/ui/panel_logic.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace editor::inspector {

namespace {


// Splits 0xRRGGBB into its three bytes and scales each to 0..1, always opaque: 0xe8a33d gives 232,
// 163 and 61, so about 0.91, 0.64 and 0.24.
ImVec4 colour_of(std::uint32_t rgb)
{
    return ImVec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1);
}

// A field's value as the zone rows show it: three decimals, never "-0".
double shown(double value)
{
    // 1.23456 becomes 1234.56, rounds to 1235 and is shown as 1.235.
    const double rounded = std::round(value * 1000) / 1000;
    // -0.0004 rounds to a negative zero, which still compares equal to 0, so this returns the
    // plain 0 in its place.
    return rounded == 0 ? 0 : rounded;
}

// "{}" gives the shortest text that reads back as the same double, so 62.5 stays "62.5" without
// padding zeros.
std::string shortest(double value) { return fmt::format("{}", value); }

std::string_view role_name(::arena::ZoneRole role) { return ::arena::enum_name(role); }

// A choice that is only as wide as its text, so that several fit on one line. It also reports a
// click on the choice already marked; callers that must not write then compare the role
// themselves.
bool selectable(const char* text, bool selected)
{
    ImGui::PushFont(gui::fonts().button);
    // A Selectable with width 0 would take the rest of the line and leave no room for a SameLine
    // neighbour. The text is measured after the font is pushed, since the width has to fit the
    // font it is drawn in.
    const bool clicked = ImGui::Selectable(text, selected, 0, ImVec2(ImGui::CalcTextSize(text).x, 0));
    ImGui::PopFont();
    return clicked;
}

// The width of one of three fields side by side, from the space left at the place of the call: 300
// gives (300 - 78) / 3 - 2 = 72, while 150 would give 22 and is raised to the minimum of 40.
void field_width_rows(float& width) { width = std::max(40.0f, (ImGui::GetContentRegionAvail().x - 78) / 3 - 2); }

// Goes right after the field it belongs to, since SameLine puts it beside the last item drawn. The
// hover text passes through "%s", so a percent sign in it is printed as it is.
void face_camera_button(ui::PropertiesTab& tab, const char* hover)
{
    ImGui::SameLine();
    if (ui::small_button("Face camera"))
        tab.panel.face_camera();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", hover);
}

} // namespace

// The length seen from above: height differences are left out, so ends at (0, 0, 0) and (30, 40,
// 100) give "50 u". An end that can't be read counts as the origin.
std::string wall_length_text(const Value& wall)
{
    const arena::WallRef ends(wall);
    const auto from = ends.from().value_or(::arena::V3 {});
    const auto to = ends.to().value_or(::arena::V3 {});
    return fmt::format("{:.0f} u", std::round(std::hypot(to.x - from.x, to.y - from.y)));
}

// No click at all reads as the left button. A name that is none of the three is shown as it
// stands, so an unknown value stays visible in the row.
std::string zeduva_click_text(std::string_view click)
{
    using ::arena::ThrowClick;
    if (click.empty() || click == ::arena::enum_name(ThrowClick::Left))
        return "Left mouse button";
    if (click == ::arena::enum_name(ThrowClick::Right))
        return "Right mouse button";
    if (click == ::arena::enum_name(ThrowClick::Both))
        return "Both mouse buttons";
    return std::string(click);
}

std::string route_length_text(const Value& route)
{
    return labels::recording_length_text(arena::RouteRef(route).recording());
}

std::size_t route_frames(const Value& route)
{
    return arena::RecordingRef(arena::RouteRef(route).recording()).frames().size();
}

bool has_flight(const Value& zeduva)
{
    // Counts the usable entries and skips the others, so one malformed entry doesn't spoil a path
    // that has two good ones.
    std::size_t counted = 0;
    for (const Value& entry : arena::ZeduvaRef(zeduva).flight_path()) {
        const auto* parts = entry.get_if<base::json::Array>();
        // Follows `parts` without a check, so it may run only after the tests for null and size. A
        // JSON number can be held as any of these three types, and a whole coordinate counts as
        // much as a fractional one.
        const auto number = [&](std::size_t i) {
            return (*parts)[i].get_if<double>() || (*parts)[i].get_if<std::int64_t>() || (*parts)[i].get_if<std::uint64_t>();
        };
        // The order of the tests matters: an entry that is no array stops at the first, a short
        // one at the second, before an index is read. Entry 0 is not looked at.
        if (parts && parts->size() >= 4 && number(1) && number(2) && number(3))
            ++counted;
    }
    return counted >= 2;
}

std::string zeduva_radius_text(double radius) { return shortest(radius) + " u"; }

// ---- Used by ----

void planter_use(const Value& arena, std::string_view id, std::vector<std::string>& uses)
{
    // The test for an empty id comes first, because an object without one would otherwise match a
    // bomb whose planter is empty.
    const auto bomb = arena::bomb_of(arena);
    if (!id.empty() && bomb && bomb->planter() == id)
        uses.emplace_back("the bomb: it plants the C4");
}

// Builds the lines in a fixed order: bots, the zone's role, events, target sets, the bomb. Bots,
// events, target sets and the bomb are matched by id, so an object without one can only get the
// line of its zone role.
std::vector<std::string> uses_of(const Value& arena, const Value& object, ObjectKind kind)
{
    const std::string id(::arena::json::id_of(object));
    std::vector<std::string> uses;
    std::vector<std::string> names;
    const auto bots = arena::bots_of(arena);
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (!id.empty() && bots::comes_out_at(id, bots[i]))
            names.push_back(labels::describe_object(ObjectKind::Bot, bots[i], i));
    // All bots share one line: one name gives "A comes out when the player sees it", two give "A,
    // B come out ...". The ending depends on the kind: a point is seen, and any other kind is
    // worded as entered.
    if (!names.empty()) {
        std::string line;
        for (const std::string& name : names)
            line += (line.empty() ? "" : ", ") + name;
        line += names.size() == 1 ? " comes" : " come";
        line += kind == ObjectKind::Point ? " out when the player sees it" : " out when the player enters it";
        uses.push_back(std::move(line));
    }
    if (kind == ObjectKind::Zone) {
        using ::arena::ZoneRole;
        // Fail and Keep count by the role alone. Finish and Checkpoint count only when the arena's
        // rules make use of them: a finish zone in an arena that is won in another way gets no
        // line here.
        const std::string_view role = arena::ZoneRef(object).run_role();
        if (role == role_name(ZoneRole::Fail) || role == role_name(ZoneRole::Keep))
            uses.emplace_back("Win & lose: it fails the run");
        else if (role == role_name(ZoneRole::Finish) &&
                 writers::win_kind_of(arena) == ::arena::enum_name(::arena::WinWhen::Finish))
            uses.emplace_back("the win rule: reaching it wins");
        else if (role == role_name(ZoneRole::Checkpoint) && arena::ArenaSettingsRef(arena).rules().after_fail() ==
                                                                ::arena::enum_name(::arena::AfterFail::Checkpoint))
            uses.emplace_back("After a fail: the run goes back here");
    }
    if (!id.empty()) {
        for (std::string& line : events_panel::rows_using(arena, id))
            uses.push_back(std::move(line));
        targets_panel::sets_using_zone(arena, id, uses);
    }
    planter_use(arena, id, uses);
    return uses;
}

void toggle_pick_bots(std::optional<std::string>& picking, const std::string& id)
{
    if (picking && *picking == id)
        picking.reset();
    else
        picking = id;
}

// Two independent parts: the "Used by" row, left out when nothing uses the object, and the line
// with "Pick bots", which only points and zones that wake bots get, used or not.
void used_by_section(ui::PropertiesTab& tab, const Value& object, ObjectKind kind)
{
    const std::vector<std::string> uses = uses_of(tab.document.arena, object, kind);
    if (!uses.empty()) {
        std::string joined;
        for (const std::string& use : uses)
            joined += (joined.empty() ? "" : "; ") + use;
        ui::row("Used by", [&] {
            ImGui::PushFont(gui::fonts().button);
            ImGui::PushTextWrapPos(0);
            ImGui::TextColored(colour_of(0xb4b4b4), "%s", gui::shown_text(joined).c_str());
            ImGui::PopTextWrapPos();
            ImGui::PopFont();
        });
    }
    const bool wake = (kind == ObjectKind::Point && arena::PointRef(object).wakes()) ||
                      (kind == ObjectKind::Zone && arena::wakes_bots(arena::ZoneRef(object).role()));
    if (!wake)
        return;
    const std::string id(::arena::json::id_of(object));
    const auto bots = arena::bots_of(tab.document.arena);
    // An empty id never counts as a match, as in uses_of, so the note below and the "Used by" row
    // agree about the bots.
    const bool any = !id.empty() && std::any_of(bots.begin(), bots.end(), [&](const Value& bot) { return bots::comes_out_at(id, bot); });
    ImGui::PushFont(gui::fonts().note);
    // The empty text in the other case is still an item: SameLine below needs one on this line, or
    // "Pick bots" would land beside whatever was drawn before.
    if (!any)
        ImGui::TextColored(colour_of(0xe8a33d), "No bot comes out on it yet.");
    else
        ImGui::TextUnformatted("");
    ImGui::PopFont();
    ImGui::SameLine();
    // Compared by id, so the choice is marked only in the section of the object that the picking
    // was started for.
    const bool picking = tab.pointer.picking_wake_bots && *tab.pointer.picking_wake_bots == id;
    if (selectable("Pick bots", picking)) {
        // One pick waits for the view's click at a time: the bots' picking takes the place of any other.
        if (!picking)
            tab.panel.end_pick();
        toggle_pick_bots(tab.pointer.picking_wake_bots, id);
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Click the bots in the view that come out on it");
}

// ---- Zone ----

std::string_view zone_edit_name(ZoneField field)
{
    switch (field) {
    case ZoneField::X:
    case ZoneField::Y:
    case ZoneField::Floor: return "Move zone";
    case ZoneField::W:
    case ZoneField::D: return "Resize zone";
    case ZoneField::H: return "Raise zone";
    }
    // Each enumerator has returned above; this is left for a value outside the enum.
    return "Change zone";
}

std::optional<std::string> apply_zone_edit(OpenDocument& document, ZoneField field, double value)
{
    // The number of the axis for the position fields, and -1 for the sizes, which skip the
    // coordinate check. A refusal returns before begin_edit, so a refused value opens no undo
    // step.
    const int axis = field == ZoneField::X ? 0 : field == ZoneField::Y ? 1 : field == ZoneField::Floor ? 2 : -1;
    if (axis >= 0)
        if (auto refusal = ui::coordinate_refusal(axis, value))
            return refusal;
    // The typed value is what is kept, to the document's three decimals: the shape is worked out from that, so that
    // a zone is as wide as typed rather than each of its sides rounded on its own.
    value = arena::round_milli(value);
    auto edit = begin_edit(document, zone_edit_name(field));
    if (Value* zone = ui::selected_for_write(edit)) {
        // The form is read from the zone inside the edit, one number in it is replaced and the
        // whole shape is written back. Typing a new X thus keeps the width, depth and height the
        // zone has at that moment.
        zones::ZoneForm form = zones::shape_form(*zone);
        switch (field) {
        case ZoneField::X: form.centre_x = value; break;
        case ZoneField::Y: form.centre_y = value; break;
        case ZoneField::Floor: form.floor = value; break;
        case ZoneField::W: form.width = value; break;
        case ZoneField::D: form.depth = value; break;
        case ZoneField::H: form.height = value; break;
        }
        zones::write_shape(*zone, form);
    }
    edit.written();
    return std::nullopt;
}

void set_zone_yaw(OpenDocument& document, double degrees)
{
    auto edit = begin_edit(document, "Turn zone");
    if (Value* zone = ui::selected_for_write(edit))
        zones::write_yaw(*zone, degrees);
    edit.written();
}

void set_zone_role(OpenDocument& document, std::string_view role)
{
    const Value* zone = selected_object(document.arena, document.selection);
    // With nothing selected the current role is taken to be Fail: picking Fail then returns early,
    // while another role still opens the step but finds no zone to write.
    const std::string current(zone ? arena::ZoneRef(*zone).run_role() : role_name(::arena::ZoneRole::Fail));
    if (role == current)
        return;
    auto edit = begin_edit(document, "Change zone role");
    if (Value* target = ui::selected_for_write(edit))
        arena::write_role(*target, role);
    edit.written();
}

// Matches the exact role names, and the text follows what the role does in the run. A new role
// needs its own branch here, or it gets the last note.
std::string_view zone_role_note(std::string_view role)
{
    using ::arena::ZoneRole;
    if (role == role_name(ZoneRole::Fail))
        return "Entering it fails the arena. In game it shows as a red cage with a hatched floor.";
    if (role == role_name(ZoneRole::Keep))
        return "Entering it does nothing; leaving it fails the arena. In game it shows in green only while the "
               "player is inside.";
    if (role == role_name(ZoneRole::Checkpoint))
        return "Entering it sets the checkpoint the arena restarts from after a fail (when it restarts at "
               "checkpoints).";
    if (role == role_name(ZoneRole::Finish))
        return "Entering it wins the arena when the arena is won by reaching the finish.";
    if (role == role_name(ZoneRole::Wake))
        return "Bots that come out when the player enters it point at it (Comes out in a bot's Properties).";
    // Reached by each role not named above, an unknown one included.
    return "Does nothing by itself: events use it.";
}

void zone_section(ui::PropertiesTab& tab, const Value& zone)
{
    // A copy of the text, taken once: the combo and the hint at the end both use the role from the
    // start of this call, also when the combo has just written another one.
    const std::string role(arena::ZoneRef(zone).run_role());
    ui::row("Does", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        const std::string face(labels::zone_role_hint(role));
        if (ImGui::BeginCombo("##zone_role", face.c_str())) {
            // Selectable comes first in the condition because calling it is what draws the entry;
            // with the role test in front, the current role would be missing from the list.
            for (const choices::ZoneRoleEntry& entry : choices::zone_roles)
                if (ImGui::Selectable(std::string(entry.label).c_str(), entry.name == role) && entry.name != role)
                    set_zone_role(tab.document, entry.name);
            ImGui::EndCombo();
        }
    });
    used_by_section(tab, zone, ObjectKind::Zone);
    const zones::ZoneForm form = zones::shape_form(zone);
    float width = 40;
    field_width_rows(width);
    // At most one edit a call, kept until both groups are drawn: the fields all show the same
    // `form`, and a change makes a single undo step. Should two fields report in one frame, the
    // later one wins.
    std::optional<std::pair<ZoneField, double>> pending;
    // Draws one row of three fields from parallel arrays: name, value and hover text at the same
    // index belong together, and the name's ZoneField says what a change in that field edits.
    const auto three = [&](const char* title, std::array<std::pair<std::string_view, ZoneField>, 3> fields,
                           std::array<double, 3> values, std::array<const char*, 3> hovers) {
        ui::row(title, [&] {
            // Pushed and popped inside the row's own callback, so the narrow gap applies to these
            // three fields only and the style stack is even again when the row ends.
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
            for (int i = 0; i < 3; ++i) {
                if (i > 0)
                    ImGui::SameLine();
                const std::string label(fields[i].first);
                const ui::FieldRefusal named {label, "u"};
                if (auto v = ui::number_field(label.c_str(), label, shown(values[i]), width, hovers[i], named))
                    pending = std::pair {fields[i].second, *v};
            }
            ImGui::PopStyleVar();
        });
    };
    ui::section_label("Position (floor middle)");
    three("Position",
          {{{arena::axis_names[0], ZoneField::X}, {arena::axis_names[1], ZoneField::Y},
            {arena::axis_names[2], ZoneField::Floor}}},
          {form.centre_x, form.centre_y, form.floor}, {"", "", ""});
    ui::section_label("Size");
    three("Size",
          {{{zones::size_letters[0], ZoneField::W}, {zones::size_letters[1], ZoneField::D},
            {zones::size_letters[2], ZoneField::H}}},
          {form.width, form.depth, form.height},
          {"Width along the zone's own X (game units)", "Depth along the zone's own Y (game units)",
           "Height above the floor (game units). It also reaches 16 below the floor."});
    // Written only now, with the rows and their style closed. A refused position leaves the zone
    // as it was, and the fields show the old number again.
    if (pending)
        if (auto refusal = apply_zone_edit(tab.document, pending->first, pending->second))
            tab.actions.toast(std::move(*refusal), 4, ToastKind::Error);
    // Written on the spot and not through `pending`: set_zone_yaw has no refusal to hand back.
    ui::row("Yaw", [&] {
        if (auto v = ui::number_field("zone_yaw", "°", form.yaw, 110, "Rotation (degrees). Drag the label to scrub.",
                                      {"the yaw", "°"}))
            set_zone_yaw(tab.document, *v);
        face_camera_button(tab, "Turn it to the camera direction (Y)");
    });
    ui::hint(zone_role_note(role));
}

// ---- Wall ----

void set_wall_height(OpenDocument& document, double height)
{
    ui::edit_selected(document, "Raise wall", [&](Value& wall) { arena::set_wall_height(wall, height); });
}

// Does not compare with the current role. wall_section calls it only when the clicked choice
// differs, which keeps a click on the marked choice from adding an undo step.
void set_wall_role(OpenDocument& document, bool marker)
{
    ui::edit_selected(document, "Change wall role", [&](Value& wall) { arena::set_wall_marker(wall, marker); });
}

void wall_section(ui::PropertiesTab& tab, const Value& wall)
{
    const auto refused = [&](std::string text) { tab.actions.toast(std::move(text), 4, ToastKind::Error); };
    ui::section_label("Ends");
    using arena::PointMember;
    // Window words over the two ends; the arena's own members are named by PointMember.
    static constexpr std::array<std::string_view, 2> wall_end_titles = {"From", "To"};
    // These two rows get the document and a member, not `wall`: they work on the selected object.
    // Both ends use the same step name, and a refused coordinate goes to the toast above.
    ui::selected_xyz_row(tab.document, wall_end_titles[0], "wall_from", PointMember::From, "Move wall end", refused);
    ui::selected_xyz_row(tab.document, wall_end_titles[1], "wall_to", PointMember::To, "Move wall end", refused);
    // Height, length and role come from `wall` as it was handed in, so an end moved by the rows
    // above shows in "Length" only at the next call.
    const double height = arena::WallRef(wall).height();
    ui::row("Height", [&] {
        if (auto v = ui::number_field("wall_height", "H", height, 110,
                                      "How far the wall reaches above its higher end (game units)",
                                      {"the height", "u"}))
            set_wall_height(tab.document, *v);
    });
    ui::row("Length", [&] { ImGui::TextColored(colour_of(0xb4b4b4), "%s", wall_length_text(wall).c_str()); });
    const bool marker = arena::WallRef(wall).is_marker();
    ui::row("Does", [&] {
        // Both choices are drawn each time and exactly one is marked. The second test lets a click
        // through only when it changes the role.
        if (selectable("Fails the run", !marker) && marker)
            set_wall_role(tab.document, false);
        ImGui::SameLine();
        if (selectable("Marker", marker) && !marker)
            set_wall_role(tab.document, true);
    });
    ui::hint(marker ? "A marker: events use it, the player doesn't notice it."
                    : "Crossing this wall fails the arena. In game it shows as a red fence.");
}

// ---- Point and path ----

void set_point_role(OpenDocument& document, std::string_view role)
{
    ui::edit_selected(document, "Change point role", [&](Value& point) { arena::write_role(point, role); });
}

void set_point_radius(OpenDocument& document, double radius)
{
    ui::edit_selected(document, "Resize point", [&](Value& point) { arena::set_point_radius(point, radius); });
}

std::optional<std::string> set_point_position(OpenDocument& document, arena::Vec3 position)
{
    // The position is turned into its document form first, so that the check sees the very value
    // that would be written. A refusal returns before the edit, so no undo step is left behind.
    Value point = arena::xyz_value(position);
    if (auto refusal = ui::point_refusal(point))
        return refusal;
    ui::edit_selected(document, "Move point", [&](Value& target) { arena::set_point_position(target, point); });
    return std::nullopt;
}

void point_role_row(std::string_view current, OpenDocument& document)
{
    // A role this editor does not know marks neither choice, and either one replaces it.
    static const std::array<std::pair<std::string_view, const char*>, 2> roles{
        {{::arena::enum_name(::arena::PointRole::Wake), "Wakes up bots"},
         {::arena::enum_name(::arena::PointRole::Marker), "Marker"}}};
    for (std::size_t i = 0; i < roles.size(); ++i) {
        if (i > 0)
            ImGui::SameLine();
        const auto& [value, label] = roles[i];
        // The click alone is not enough: without the second test, clicking the marked choice would
        // write the same role again as a new undo step.
        if (selectable(label, value == current) && value != current)
            set_point_role(document, value);
    }
}

void point_section(ui::PropertiesTab& tab, const Value& point)
{
    const arena::PointRef shown_point(point);
    const std::string_view role = shown_point.run_role();
    const bool wake = shown_point.wakes();
    ui::row("Does", [&] { point_role_row(role, tab.document); });
    used_by_section(tab, point, ObjectKind::Point);
    ui::section_label("Where");
    // A point without a readable position is shown at 0, 0, 0. Typing 64 as its X then writes the
    // full position (64, 0, 0), since a change always writes all three numbers.
    const auto pos = shown_point.position().value_or(::arena::V3 {});
    float width = 40;
    field_width_rows(width);
    // Holds the whole new position, made of the changed field and the two others as they were
    // read. It is applied after the rows, and if two fields report in one frame, the later one
    // replaces the earlier.
    std::optional<arena::Vec3> moved;
    ui::row("Position", [&] {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
        arena::Vec3 v {pos.x, pos.y, pos.z};
        const std::string x_name(arena::axis_names[0]), y_name(arena::axis_names[1]), z_name(arena::axis_names[2]);
        if (auto x = ui::number_field(x_name.c_str(), x_name, v.x, width, {}, {x_name, "u"}))
            moved = arena::Vec3 {*x, v.y, v.z};
        ImGui::SameLine();
        if (auto y = ui::number_field(y_name.c_str(), y_name, v.y, width, {}, {y_name, "u"}))
            moved = arena::Vec3 {v.x, *y, v.z};
        ImGui::SameLine();
        if (auto z = ui::number_field(z_name.c_str(), z_name, v.z, width, {}, {z_name, "u"}))
            moved = arena::Vec3 {v.x, v.y, *z};
        ImGui::PopStyleVar();
    });
    const double radius = shown_point.radius();
    ui::row("Radius", [&] {
        if (auto v = ui::number_field("point_radius", "u", radius, 80, "How big the point is: seeing any of it counts",
                                      {"the radius", "u"}))
            set_point_radius(tab.document, *v);
    });
    // The reason for a refusal is shown as a toast and the point stays where it was.
    if (moved)
        if (auto refusal = set_point_position(tab.document, *moved))
            tab.actions.toast(std::move(*refusal), 4, ToastKind::Error);
    ui::hint(wake ? "Bots that come out when the player sees it point at it (their Comes out). Seeing it needs the "
                    "game's line-of-sight trace."
                  : "Does nothing by itself: events use it.");
}

namespace {

// Adds up the stretches between neighbouring points as seen from above, without height: (0, 0),
// (30, 40), (30, 100) gives 50 + 60 = 110. Starting at 1 makes a path of no point or one point
// come out as 0.
double path_length(const Value& path_value)
{
    const arena::PathRef path(path_value);
    double length = 0;
    for (std::size_t i = 1; i < path.point_count(); ++i) {
        const auto a = path.point(i - 1).value_or(::arena::V3 {});
        const auto b = path.point(i).value_or(::arena::V3 {});
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

} // namespace

void toggle_path_extension(ui::PropertiesTab& tab, std::size_t index)
{
    // The path is known by its index here, not by an id. Asking again for the one being extended
    // stops it; any other index falls through and takes over.
    if (tab.pointer.extending_path && *tab.pointer.extending_path == index) {
        views::end_path_drawing(tab.pointer);
        return;
    }
    tab.actions.set_tool(BasicTool::Path);
    // The next click goes to this path's end, also when another path was being drawn or added to.
    views::end_path_drawing(tab.pointer);
    // Has to come after end_path_drawing: the branch above relies on that same call to end an
    // extension, so an index set before it would be lost.
    tab.pointer.extending_path = index;
}

void remove_last_point(OpenDocument& document)
{
    // The number of points is not checked here; path_section keeps its button disabled for a path
    // with fewer than two.
    auto edit = begin_edit(document, "Delete path point");
    if (Value* path = ui::selected_for_write(edit))
        arena::remove_last_path_point(*path);
    edit.written();
}

void path_section(ui::PropertiesTab& tab, const Value& path, std::size_t index)
{
    const std::size_t points = arena::PathRef(path).point_count();
    ui::points_row(points, path_length(path));
    const bool extending = tab.pointer.extending_path && *tab.pointer.extending_path == index;
    if (selectable(extending ? "Adding points…" : "Add points", extending))
        toggle_path_extension(tab, index);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Click the floor to add points at its end (L)");
    ImGui::SameLine();
    // With two points one may go and one stays; with a single point the button is greyed out and
    // reports no click, so the button never empties a path.
    const bool removable = points >= 2;
    ImGui::BeginDisabled(!removable);
    if (ui::small_button("Remove last point"))
        remove_last_point(tab.document);
    ImGui::EndDisabled();
    ui::hint("The path the player walks: shown in game while their \"show path\" is on. Holders that see any of its "
             "points count as seen. Drag its points (Select or Move).");
}

// ---- Spawn and bot ----

void transform_rows(ui::PropertiesTab& tab, ObjectKind kind, std::size_t index)
{
    // The rows below take no index and find their object through the selection, so kind and index
    // are swapped for the time of the drawing. The whole old selection is kept, to be put back at
    // the end.
    Selection kept = tab.document.selection;
    tab.document.selection.kind = kind;
    tab.document.selection.index = index;
    const bool bot = kind == ObjectKind::Bot;
    const auto refused = [&](std::string text) { tab.actions.toast(std::move(text), 4, ToastKind::Error); };
    ui::selected_xyz_row(tab.document, "Position", "pos", arena::PointMember::Pos, bot ? "Move bot" : "Move spawn",
                         refused);
    // Looked up in the live document after the "Position" row has run, so a change made there is
    // already included. When the index names no object the yaw row shows 0.
    const base::json::Value* object = selected_object(tab.document.arena, tab.document.selection);
    const double yaw = object ? ::arena::json::yaw_of(*object) : 0;
    ui::row("Yaw", [&] {
        if (auto v = ui::number_field("yaw", "°", yaw, 110, "Yaw (degrees). Drag the label to scrub.", {"the yaw", "°"}))
            ui::write_selected_yaw(tab.document, bot ? "Turn bot" : "Turn spawn", *v);
        face_camera_button(tab, "Yaw = camera direction (Y)");
    });
    // Each path through this method has to reach this line: a return before it would leave the
    // selection on the shown object. A change the rows make to the selection is undone here too.
    tab.document.selection = std::move(kept);
}

} // namespace editor::inspector

namespace editor::bulk {

namespace {

// One entry of the bulk "Move" list. `value` is what a pick hands back; an empty `text` means that
// the title comes from labels::recipe_title.
struct MoveEntry {
    std::string_view value;
    std::string_view text;
};
// The order is the order in the list. The last two are not taken from RecipeKind and bring their
// own texts. The size is written out, so it has to be raised together with a new entry.
constexpr std::array<MoveEntry, 10> moves = {{
    {::arena::enum_name(::arena::RecipeKind::Wide), ""}, {::arena::enum_name(::arena::RecipeKind::Jiggle), ""},
    {::arena::enum_name(::arena::RecipeKind::JumpPeek), ""}, {::arena::enum_name(::arena::RecipeKind::Wackamole), ""},
    {::arena::enum_name(::arena::RecipeKind::Turtle), ""}, {::arena::enum_name(::arena::RecipeKind::Shoulder), ""},
    {::arena::enum_name(::arena::RecipeKind::Hold), ""}, {::arena::enum_name(::arena::RecipeKind::Sidestep), ""},
    {"Mix", "Mix (Wide · Jiggle · Jump peek)"}, {"Holds", "Holds its spot (no movement)"},
}};

// "Mix" finds its own text in the table, while a move with an empty text, or a value that is not
// in the table, falls through to the recipe titles.
std::string move_text(std::string_view value)
{
    for (const MoveEntry& entry : moves)
        if (entry.value == value && !entry.text.empty())
            return std::string(entry.text);
    return std::string(labels::recipe_title(value));
}

} // namespace

std::string move_face(const std::optional<std::string>& common) { return common ? move_text(*common) : "Mixed"; }

// `pick` is set only on a click and never cleared here, so the caller has to hand it in empty to
// tell a pick of this frame from an earlier one.
void move_row(const std::optional<std::string>& common, std::optional<std::string>& pick)
{
    ui::title_cell("Move");
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    const std::string face = move_face(common);
    if (ImGui::BeginCombo("##bulk_move", face.c_str())) {
        // Without a common move no entry is marked. A click on the marked one is a pick too,
        // unlike in the zone's role list, where the current role is ignored.
        for (const MoveEntry& entry : moves)
            if (ImGui::Selectable(move_text(entry.value).c_str(), common && *common == entry.value))
                pick = std::string(entry.value);
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Replaces each bot's variants with this move, from its own spot and swing");
}

void randomness_row(const std::optional<std::string>& common, std::optional<std::string>& pick)
{
    ui::title_cell("Randomness");
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    if (ImGui::BeginCombo("##bulk_preset", common ? common->c_str() : "Mixed")) {
        // Compared by content, as `common` holds a std::string. A common value that is none of
        // these three still shows on the combo's face, but marks no entry.
        for (const char* level : {"Low", "Medium", "High"})
            if (ImGui::Selectable(level, common && *common == level))
                pick = std::string(level);
        ImGui::EndCombo();
    }
}

} // namespace editor::bulk
