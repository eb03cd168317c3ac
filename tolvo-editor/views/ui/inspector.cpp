#include "tolvo-editor/views/ui/inspector.h"

#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/shared/problem_rows.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/arena_overview.h"
#include "tolvo-editor/views/ui/bomb_panel.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/props_panel.h"
#include "tolvo-editor/views/ui/targets_panel.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/ui/world_part.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace editor::ui {

namespace {

ImU32 opaque(std::uint32_t rgb) { return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255); }
ImVec4 colour_of(std::uint32_t rgb)
{
    return ImVec4(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1);
}

bool editable(const ui::PropertiesTab& tab) { return !tab.outline.open_example; }

// The rows of several bots picked with Ctrl+click: how many, the hint and the list, each row taking its bot out.
void multi_selection_view(ui::PropertiesTab& tab)
{
    const std::vector<std::size_t> picked = selected_bot_indexes(tab.document);
    ImGui::PushFont(gui::fonts().heading);
    ImGui::TextUnformatted(selection_line(tab.document).value_or("").c_str());
    ImGui::PopFont();
    hint("Ctrl+click a bot (view or Outline) to add or remove it · Ctrl+A every bot of the layout · Esc lets go");
    if (!editable(tab))
        hint("An example: duplicate it to change its bots.");
    tab.panel.bulk_section(editable(tab), picked);
    // The bulk rows may have deleted or rewritten bots this frame: the list reads the document as it is now.
    const auto bots = arena::bots_of(tab.document.arena);
    const std::vector<std::size_t> listed = selected_bot_indexes(tab.document);
    section_label("Selected");
    std::optional<std::size_t> toggled;
    if (ImGui::BeginChild("bulk_list", ImVec2(0, std::min(180.0f, 24.0f * listed.size() + 8)))) {
        for (std::size_t index : listed) {
            if (index >= bots.size())
                continue;
            ImGui::PushID(static_cast<int>(index));
            const std::string name = labels::describe_object(ObjectKind::Bot, bots[index], index);
            selected_bot_row(name, labels::bot_variants_summary(bots[index]), index, toggled);
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
    if (toggled)
        tab.panel.toggle_bulk_bot(*toggled);
}

void read_only_row(std::string_view title, const std::string& value, bool note_size,
                   std::string_view tooltip = {})
{
    row(title, [&] {
        if (note_size)
            ImGui::PushFont(gui::fonts().note);
        ImGui::TextColored(colour_of(0xb4b4b4), "%s", gui::shown_text(value).c_str());
        if (note_size)
            ImGui::PopFont();
        if (!tooltip.empty() && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", gui::shown_text(tooltip).c_str());
    });
}

std::optional<arena::Vec3> vec_of(const std::optional<::arena::V3>& point)
{
    if (!point)
        return std::nullopt;
    return arena::Vec3 {point->x, point->y, point->z};
}

constexpr std::string_view recorded_hint = "Recorded in game. Re-record or remove it in the Record in game panel.";

void zeduva_rows(const base::json::Value& value)
{
    const arena::ZeduvaRef zeduva(value);
    read_only_row("Grenade", labels::grenade_label(zeduva.grenade()), false);
    read_only_row("Stand", point_text(vec_of(zeduva.stand())), true);
    const auto target = vec_of(zeduva.target());
    read_only_row("Target", target ? point_text(target) : "none", true);
    if (const auto radius = zeduva.radius_if_set())
        read_only_row("Radius", inspector::zeduva_radius_text(*radius), false);
    read_only_row("Flight", inspector::has_flight(value) ? "flight recorded" : "no flight recorded", false,
                  "The grenade's flight, as the game threw it: kept for the zeduva's pictures. Recorded by a take, "
                  "Record flights or a demo; an edit of the throw drops it.");
    const std::string_view click = zeduva.click();
    if (!click.empty() && click != ::arena::enum_name(::arena::ThrowClick::Left))
        read_only_row("Click", inspector::zeduva_click_text(click), false);
    if (const std::string note = short_note(zeduva.note()); !note.empty())
        read_only_row("Note", note, false);
    hint(recorded_hint);
}

void route_rows(const base::json::Value& route)
{
    read_only_row("Length", inspector::route_length_text(route), false);
    read_only_row("Frames", std::to_string(inspector::route_frames(route)), false);
    hint(recorded_hint);
}


void object_inspector(ui::PropertiesTab& tab, ObjectKind kind, std::size_t index, const base::json::Value& object)
{
    const KindInfo& info = *kind_info(kind);
    const std::string title = labels::describe_object(kind, object, index);
    const std::string id(::arena::json::id_of(object));
    ImGui::PushID(fmt::format("props{}{}", info.layer, index).c_str());
    const HeaderClicks clicks = inspector_header(header_colour(kind, object), title, delete_label(kind));
    if (clicks.fly)
        tab.panel.focus_selection();
    if (clicks.remove) {
        tab.panel.delete_object(kind, index);
        ImGui::PopID();
        return;
    }
    switch (kind) {
    case ObjectKind::Spawn:
        section_label("Transform");
        inspector::transform_rows(tab, kind, index);
        break;
    case ObjectKind::Bot:
        section_label("Hiding spot");
        inspector::transform_rows(tab, kind, index);
        tab.panel.bot_section(index, object);
        break;
    case ObjectKind::Zeduva:
        zeduva_rows(object);
        break;
    case ObjectKind::Route:
        route_rows(object);
        break;
    case ObjectKind::Zone:
        inspector::zone_section(tab, object);
        break;
    case ObjectKind::Wall:
        inspector::wall_section(tab, object);
        break;
    case ObjectKind::Point:
        inspector::point_section(tab, object);
        break;
    case ObjectKind::Path:
        inspector::path_section(tab, object, index);
        break;
    case ObjectKind::World:
        world::show_world_part(tab, index);
        break;
    case ObjectKind::Prop:
        props_panel::show(tab, index);
        break;
    case ObjectKind::Target:
        targets_panel::show_set(tab, index);
        break;
    case ObjectKind::Bomb:
        bomb_panel::show(tab);
        break;
    default:
        break;
    }
    const bool panel_kind = kind == ObjectKind::World || kind == ObjectKind::Prop || kind == ObjectKind::Target ||
                            kind == ObjectKind::Bomb;
    if (panel_kind && !id.empty())
        inspector::used_by_section(tab, object, kind);
    // The problems come last: a box that appears or grows above the rows while the author edits would move every
    // field under the pointer, and the next click would land on another field.
    ImGui::Dummy(ImVec2(0, 2));
    object_problems(tab, std::optional<std::string_view>(id));
    ImGui::PopID();
}

void problem_dot_row(const validate::ProblemEntry& problem, std::optional<problems::PendingAction>& kept)
{
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, ImGui::GetStyle().ItemSpacing.y));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(10, 16));
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 5, at.y + 8), 4, opaque(severity_colour(problem.level)));
    ImGui::SameLine();
    ImGui::BeginGroup();
    // Wrapped where the enclosing box wraps its rows (its inner margin), else at the window's edge.
    gui::wrapped_text(problem.message);
    std::optional<problems::RowAction> action;
    problems::row_actions(problem, action, false);
    if (action)
        kept = problems::PendingAction {problem, *action};
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

} // namespace

std::string short_note(std::string_view note)
{
    return std::string(base::utf8_prefix(base::trim_white_space(note), 120));
}

std::optional<std::string_view> delete_label(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Spawn:
        return "Delete spawn (Del)";
    case ObjectKind::Bot:
        return "Delete bot (Del)";
    case ObjectKind::Zeduva:
    case ObjectKind::Route:
    case ObjectKind::None:
        return std::nullopt;
    default:
        return "Delete (Del)";
    }
}

std::uint32_t header_colour(ObjectKind kind, const base::json::Value& object)
{
    switch (kind) {
    case ObjectKind::Zone:
        return zones::role_style(arena::ZoneRef(object).run_role()).rgb;
    case ObjectKind::Wall: {
        // A wall is coloured as the zone role it acts like: a marker, or a fail.
        const auto role = arena::WallRef(object).is_marker() ? ::arena::WallRole::Marker : ::arena::WallRole::Fail;
        return zones::role_style(::arena::enum_name(role)).rgb;
    }
    case ObjectKind::Point:
        return zones::role_style(arena::PointRef(object).run_role()).rgb;
    case ObjectKind::Target:
        return targets_panel::set_color(object);
    default: {
        const KindInfo* info = kind_info(kind);
        return info ? info->colour : 0x9aa0a6;
    }
    }
}

std::uint32_t severity_colour(std::uint8_t level)
{
    constexpr std::array<std::uint32_t, 4> colours = {0xb4b4b4, 0xe8a33d, 0xec5b62, 0x5e5e5e};
    return colours[std::min<std::size_t>(level, 3)];
}

void color_swatch(std::uint32_t colour, float size)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size, at.y + size), opaque(colour), 2);
}

HeaderClicks inspector_header(std::uint32_t colour, std::string_view title,
                              std::optional<std::string_view> delete_label)
{
    HeaderClicks clicks;
    // On the screen: inside the group a position given to SameLine would count from the group's start.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    ImGui::BeginGroup();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 7);
    color_swatch(colour, 10);
    ImGui::SameLine();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - 7);
    // The title stops short of the icons at the right edge.
    const float icons_left = right - (delete_label ? 50 : 24);
    {
        const gui::FontAt bold(gui::fonts().heading, 13);
        ImGui::AlignTextToFramePadding();
        ui::ellipsis_text(title, icons_left - ImGui::GetCursorScreenPos().x - ImGui::GetStyle().ItemSpacing.x);
    }
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(icons_left, ImGui::GetCursorScreenPos().y));
    lists::row_icons(delete_label, clicks.remove, clicks.fly);
    ImGui::EndGroup();
    return clicks;
}

void problem_rows(std::span<const validate::ProblemEntry> problems, std::optional<problems::PendingAction>& kept)
{
    ImGui::SetNextItemWidth(-1);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        problem_dot_row(problems[i], kept);
        ImGui::PopID();
    }
}

void object_problems(ui::PropertiesTab& tab, std::optional<std::string_view> id)
{
    std::vector<validate::ProblemEntry> kept;
    for (const validate::ProblemEntry& problem : tab.checks.problems) {
        const bool wanted = id ? (!id->empty() && problem.object_id && *problem.object_id == *id) : !problem.object_id;
        if (wanted)
            kept.push_back(problem);
    }
    if (kept.empty())
        return;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(start.x + 6, start.y + 4));
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 12);
    std::optional<problems::PendingAction> asked;
    problem_rows(kept, asked);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + 4;
    painter->ChannelsSetCurrent(0);
    painter->AddRectFilled(start, ImVec2(start.x + width, bottom), gui::palette::section_shade.u32(), 4);
    painter->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
    ImGui::Dummy(ImVec2(width, 4));
    if (asked)
        tab.panel.problem_action(*asked);
}

void properties_tab(ui::PropertiesTab& tab)
{
    const auto* root = tab.document.arena.get_if<base::json::Object>();
    if (!root || root->empty()) {
        empty_note(21, "Open an arena to see its properties.");
        return;
    }
    if (several_bots_selected(tab.document)) {
        multi_selection_view(tab);
        return;
    }
    const Selection& selection = tab.document.selection;
    if (const base::json::Value* live = selected_object(tab.document.arena, selection)) {
        const base::json::Value object = *live; // rows read the copy; writes go to the live document
        object_inspector(tab, selection.kind, selection.index, object);
        return;
    }
    arena_overview(tab);
}

} // namespace editor::ui
