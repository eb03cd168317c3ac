/*
 * Draws list rows, filter chips and pop-up entries with Dear ImGui, reading clicks from each
 * widget in the same call that draws it. Optional slots and edit lists are written only on a
 * click, so they keep their value on every other frame; weapon_menu and scope_row write the
 * settings directly and save through the actions. Wording and small decisions sit in helpers that
 * draw nothing, such as route_title, grenade_line, chip_choice and map_note, which the drawing
 * functions call. Fonts, styles and ids pushed in a function are popped before it returns, so a
 * new early return would have to keep those pairs balanced.
 */
#include "tolvo-editor/views/ui/list_rows.h"

#include "tolvo-editor/document/choices.h"
#include "tolvo-editor/document/guide_steps.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/ui/panel_logic.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "arena-format/json/access.h"
#include "base/white_space.h"
#include "i18n/case_mapping.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <fmt/format.h>

namespace editor::lists {

// Assigns fly_clicked on each call, but touches delete_clicked only when there is a tooltip.
// Without one the flag keeps the value the caller gave it, so it has to be initialised.
void row_icons(std::optional<std::string_view> delete_tooltip, bool& delete_clicked, bool& fly_clicked)
{
    fly_clicked = icons::icon_button(19, "Fly to it (G)", 24).clicked;
    if (delete_tooltip) {
        ImGui::SameLine(0, 2);
        delete_clicked = icons::icon_button(16, *delete_tooltip, 24).clicked;
    }
}

} // namespace editor::lists

namespace editor::ui {

namespace {

// Grey for secondary text: 0x8a is 138, and 138 / 255 is about 0.54 on ImGui's 0 to 1 scale.
const ImVec4 dim(0x8a / 255.0f, 0x8a / 255.0f, 0x8a / 255.0f, 1);
const ImVec4 light(0xe3 / 255.0f, 0xe3 / 255.0f, 0xe3 / 255.0f, 1);

} // namespace

void next_step_row(const guide::GuideItem& step, std::optional<std::pair<std::string, bool>>& toggle)
{
    // The button below is called "marker" in each row; the step's key in the id stack is what
    // tells the rows apart.
    ImGui::PushID(step.key.c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The invisible button takes up the marker's room in the layout and receives the pointer,
    // while the visible mark is painted over it. The position is read before it because submitting
    // an item moves the cursor on.
    ImGui::InvisibleButton("marker", ImVec2(14, 18));
    const bool hovered = ImGui::IsItemHovered();
    // The middle of the 14 by 18 button: half of each side, 7 and 9, from its top left corner.
    const ImVec2 centre(at.x + 7, at.y + 9);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (step.done)
        icons::paint_icon(painter, ImVec2(centre.x - 6, centre.y - 6), ImVec2(centre.x + 6, centre.y + 6), 30,
                          gui::palette::ok.u32());
    else
        painter.AddCircle(centre, 4.5f, hovered ? gui::palette::icon_hot.u32() : gui::palette::icon_idle.u32(), 0,
                          1.2f);
    // The hover and click tests concern the last submitted item, so this block has to stay ahead
    // of the title text. A step that isn't manual still gets its mark, but neither tooltip nor
    // click.
    if (step.manual) {
        if (hovered)
            ImGui::SetTooltip("%s", step.done ? "Not done yet" : "Mark it done");
        // Stores the state to change to, not the present one: a click on a done step leaves (key,
        // false).
        if (ImGui::IsItemClicked(ImGuiMouseButton_Left))
            toggle = std::pair{step.key, !step.done};
    }
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().button);
    ImGui::TextColored(step.done ? dim : light, "%s", gui::shown_text(step.title).c_str());
    ImGui::PopFont();
    ImGui::PopID();
}

void selected_bot_row(std::string_view label, std::string_view summary, std::size_t bot,
                      std::optional<std::size_t>& remove)
{
    // Each row has the same "×" caption, so the bot's number keeps the buttons' ids distinct.
    ImGui::PushID(static_cast<int>(bot));
    if (small_button("×"))
        remove = bot;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Take it out of the selection");
    ImGui::SameLine();
    // The summary keeps its room at the end of the row; a long name gives way to it, cut with "…".
    ImFont* note = gui::fonts().note;
    // Measured with the note font explicitly, since that font is pushed only later, when the
    // summary is drawn.
    const float summary_width =
        note ? note->CalcTextSizeA(note->FontSize, FLT_MAX, 0, summary.data(), summary.data() + summary.size()).x : 0;
    ImGui::PushStyleColor(ImGuiCol_Text, light);
    // The room left after the button, less the summary and one gap: with 300 available, a summary
    // of 90 and a spacing of 8, the label gets 202.
    ellipsis_text(label, ImGui::GetContentRegionAvail().x - summary_width - ImGui::GetStyle().ItemSpacing.x);
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(dim, "%s", gui::shown_text(summary).c_str());
    ImGui::PopFont();
    ImGui::PopID();
}

// Any mode other than 0 and 1 selects the grenade member. A click on the entry already chosen
// stores the same name and saves again.
void weapon_menu(Settings& settings, views::Actions& actions, std::span<const std::string> names, std::uint8_t mode)
{
    std::string& member = mode == 0 ? settings.weapon : mode == 1 ? settings.route_weapon : settings.grenade;
    for (const std::string& name : names) {
        // ImGui doesn't draw what follows "##" but hashes it into the id, so two names with the
        // same short label remain separate entries.
        const std::string label = weapon_label(name) + "##" + name;
        // The flag keeps the pop-up open after a click, so several weapons can be tried in a row.
        if (ImGui::Selectable(label.c_str(), member == name, ImGuiSelectableFlags_DontClosePopups)) {
            member = name;
            actions.save_settings();
        }
    }
}

void none_all_buttons(std::vector<bool>& flags)
{
    // Laid out from the right: "None" at the end of the row, "All" to its left. Frameless: neither fill nor border
    // at rest, the usual fill under the pointer and while pressed.
    ImGui::PushStyleColor(ImGuiCol_Button, gui::palette::transparent.vec4());
    // The border size is a style variable and the fill a style colour; they live on separate
    // stacks, hence the two different pops at the end.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    if (ImGui::SmallButton("All"))
        std::fill(flags.begin(), flags.end(), true);
    ImGui::SameLine();
    if (ImGui::SmallButton("None"))
        std::fill(flags.begin(), flags.end(), false);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

// Has to match the layout of none_all_buttons: two captions, padding on both sides of both
// buttons, and one gap. With captions of 18 and 28, padding 4 and spacing 8 that is 18 + 28 + 16 +
// 8 = 70.
float none_all_width()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::CalcTextSize("All").x + ImGui::CalcTextSize("None").x + 4 * style.FramePadding.x +
           style.ItemSpacing.x;
}

// The index is passed through unchanged into the queued edit. A click on the current zone queues
// nothing, so no edit without effect arises.
void zone_choice_list(std::span<const std::pair<std::string, std::string>> zones, std::string_view current,
                      std::vector<MemberEdit>& edits, std::size_t index)
{
    for (const auto& [id, label] : zones) {
        ImGui::PushID(id.c_str());
        if (ImGui::Selectable(gui::shown_text(label).c_str(), id == current) && id != current)
            edits.push_back({index, base::json::Value(id)});
        ImGui::PopID();
    }
}

void planter_choice_list(bool no_planter, std::vector<MemberEdit>& edits,
                         std::span<const std::pair<std::string, std::string>> bots, std::string_view current)
{
    // No planter is expressed by the absence of the member, so this entry queues an edit without a
    // value, which means removal.
    if (ImGui::Selectable("Spawned", no_planter) && !no_planter)
        edits.push_back({0, std::nullopt});
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The runtime spawns a live bomb at PlantAt (no bot)");
    for (const auto& [id, label] : bots) {
        ImGui::PushID(id.c_str());
        // With no_planter set, no bot counts as current, even if `current` still holds an id; a
        // click on that bot then queues its edit.
        const bool is_current = !no_planter && id == current;
        if (ImGui::Selectable(gui::shown_text(label).c_str(), is_current) && !is_current)
            edits.push_back({0, base::json::Value(id)});
        ImGui::PopID();
    }
}

// White space is trimmed only for the test; a name that passes is returned as it stands, outer
// spaces included.
std::string route_title(const base::json::Value& route, std::size_t index)
{
    // A name of only white space would be an empty row: it counts as none, as in every other list.
    if (const auto name = arena::RouteRef(route).name(); name && !base::trim_white_space(*name).empty())
        return std::string(*name);
    return fmt::format("Route {}", index + 1);
}

namespace {

// Shared by both kinds of row; `zeduva` only decides which slot "Re-record" fills. It continues
// the line of the last item, so the row's text has to be drawn first.
void record_buttons(RecordRow& row, bool zeduva)
{
    const float right =
        row.right > 0 ? row.right : ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    const float remove_width = 24;
    // The caption is measured in the button font, and the padding counts once for each side.
    ImGui::PushFont(gui::fonts().button);
    const float rerecord_width = ImGui::CalcTextSize("Re-record").x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::PopFont();
    // Laid out from the right end, on the screen (a position given to SameLine would count from an enclosing
    // group's start); a row too narrow for them lets them overlap its text rather than run past its end.
    ImGui::SameLine();
    const float left_edge = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMin().x;
    // With right at 400 and a "Re-record" width of 80, the pair starts at 400 - 24 - 4 - 80 = 292;
    // were the left edge at 310, it would start there instead. The y comes from the cursor after
    // SameLine, which keeps the buttons on the row's line.
    ImGui::SetCursorScreenPos(
        ImVec2(std::max(left_edge, right - remove_width - 4 - rerecord_width), ImGui::GetCursorScreenPos().y));
    // Rows repeat the same two captions, so the index separates their ids.
    ImGui::PushID(static_cast<int>(row.index));
    if (small_button("Re-record")) {
        // A zeduva is reported by its index, a route by its id, copied into a string of its own.
        if (zeduva)
            row.rerecord_zeduva = row.index;
        else
            row.rerecord_route = std::string(arena::RouteRef(row.route).id());
    }
    ImGui::SameLine(0, 4);
    if (icons::icon_button(16, "Remove", 24).clicked)
        row.remove = row.index;
    ImGui::PopID();
}

} // namespace

void route_record_buttons(RecordRow& row) { record_buttons(row, false); }
void zeduva_record_buttons(RecordRow& row) { record_buttons(row, true); }

void route_record_row(RecordRow& row)
{
    const std::string title = route_title(row.route, row.index);
    // Lowers the text to the baseline of framed widgets, so that it lines up with the buttons on
    // the same line.
    ImGui::AlignTextToFramePadding();
    gui::text(title);
    ImGui::SameLine();
    const std::string length = labels::recording_length_text(arena::RouteRef(row.route).recording());
    ImGui::PushFont(gui::fonts().note);
    ImGui::TextColored(dim, "%s", gui::shown_text(length).c_str());
    ImGui::PopFont();
    route_record_buttons(row);
}

} // namespace editor::ui

namespace editor::zeduvas {

std::string grenade_line(const base::json::Value& value)
{
    const arena::ZeduvaRef zeduva(value);
    std::string line = ui::weapon_label(zeduva.grenade());
    if (!zeduva.names_target())
        line += " · no target";
    return line;
}

void row(const base::json::Value& zeduva, std::size_t index, const std::function<void()>& controls)
{
    const std::string_view name = arena::ZeduvaRef(zeduva).name();
    // The temporary strings behind both c_str() calls live until the end of the full expression,
    // so the pointer is valid for the call; stored in a variable first, it would dangle.
    ImGui::TextUnformatted(base::trim_white_space(name).empty() ? fmt::format("Zeduva {}", index + 1).c_str()
                                                                 : std::string(name).c_str());
    ImGui::PushFont(gui::fonts().note);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(gui::palette::muted_text.vec4(), "%s", grenade_line(zeduva).c_str());
    ImGui::PopFont();
    // The controls scope their ids by the row's index inside the zeduvas' own scope.
    ImGui::PushID("zeduvas");
    controls();
    ImGui::PopID();
}

} // namespace editor::zeduvas

namespace editor::dock {

void arena_row_menu(const ArenaRowMenu& menu)
{
    ImGui::PushFont(gui::fonts().small);
    ImGui::TextColored(gui::palette::muted_text.vec4(), "%s", gui::shown_text(menu.name).c_str());
    ImGui::PopFont();
    // Greyed out for the arena that is already open and for one in the old format, so pending_open
    // can't be set for either.
    if (ImGui::MenuItem("Open", nullptr, false, !menu.is_open && !menu.old_format)) {
        menu.pending_open = menu.id;
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::MenuItem("Copy id")) {
        ImGui::SetClipboardText(menu.id.c_str());
        ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Delete arena…", nullptr, false, menu.delete_allowed)) {
        // Only notes the id; nothing is deleted here. The menu is const, yet the slot can be
        // written because the member is a reference.
        menu.pending_delete = menu.id;
        ImGui::CloseCurrentPopup();
    }
}

} // namespace editor::dock

namespace editor::arena_list {

// The two entries act as a pair of radio buttons over one flag. A click on the active one saves
// again without a change.
void scope_row(Settings& settings, views::Actions& actions)
{
    if (ImGui::Selectable("This map", !settings.arena_scope_all, 0, ImVec2(70, 20))) {
        settings.arena_scope_all = false;
        actions.save_settings();
    }
    ImGui::SameLine();
    if (ImGui::Selectable("All maps", settings.arena_scope_all, 0, ImVec2(70, 20))) {
        settings.arena_scope_all = true;
        actions.save_settings();
    }
}

// Makes a chip a toggle: with "aim" current, a click on "aim" gives "" and a click on "smoke"
// gives "smoke".
std::string chip_choice(std::string_view current, std::string_view key)
{
    return current == key ? std::string() : std::string(key);
}

namespace {

// A filter chip: the key's own colours, white on the accent while it is the filter.
bool chip(const std::string& caption, std::string_view key, bool selected, const std::string& tooltip)
{
    const auto [text, fill] = choices::tag_colors(key);
    // The table's colours are premultiplied; the painter blends straight alpha.
    const auto vec4 = [](const choices::Rgba& c) { return gui::from_premultiplied(c.r, c.g, c.b, c.a).vec4(); };
    ImGui::PushFont(gui::fonts().caption);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 2));
    ImGui::PushStyleColor(ImGuiCol_Button, selected ? gui::palette::accent.vec4() : vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_Text, selected ? ImVec4(1, 1, 1, 1) : vec4(text));
    // A width of 0 fits the caption; the height is at least 18, so a font size of 11 gives 18 and
    // one of 16 gives 20.
    const bool clicked = ImGui::Button(caption.c_str(), ImVec2(0, std::max(18.0f, ImGui::GetFontSize() + 4)));
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
    // The button is still the last item here, since the pops submit none. SameLine follows so that
    // the next chip continues the row; callers end it with NewLine.
    if (!tooltip.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", gui::shown_text(tooltip).c_str());
    ImGui::SameLine();
    return clicked;
}

} // namespace

void category_chips(std::string_view current, std::optional<std::string>& new_filter,
                    std::span<const std::pair<std::string, std::size_t>> categories,
                    const std::optional<contract::TrainingFilters>& catalogue)
{
    // The suffix keeps this chip's id apart from the "All" of tag_chips when both are drawn in one
    // window.
    if (chip("All##categories", "", current.empty(), ""))
        new_filter = std::string();
    for (const auto& [key, count] : categories) {
        // A key for which the catalogue yields no label is shown as itself.
        const std::string title = ui::filter_label(catalogue, key).value_or(key);
        if (chip(fmt::format("{} {}##{}", title, count, key), key, current == key,
                 fmt::format("Only arenas in the category \u201c{}\u201d", title)))
            new_filter = chip_choice(current, key);
    }
    ImGui::NewLine();
}

void tag_chips(std::string_view current, std::optional<std::string>& new_filter,
               std::span<const std::pair<std::string, std::size_t>> tags)
{
    if (chip("All##tags", "", current.empty(), ""))
        new_filter = std::string();
    for (const auto& [tag, count] : tags)
        if (chip(fmt::format("{} {}##{}", tag, count, tag), tag, current == tag,
                 fmt::format("Only arenas tagged \u201c{}\u201d", tag)))
            new_filter = chip_choice(current, tag);
    ImGui::NewLine();
}

// The view's own map is tested first, so its state decides even if it isn't among the installed
// ones. A map that is installed but not in the view gets an empty note.
std::string_view map_note(std::string_view map, std::string_view loaded, bool view_failed,
                          std::span<const std::string> installed)
{
    if (map == loaded)
        return view_failed ? "· markers only" : "· loaded";
    if (std::find(installed.begin(), installed.end(), map) == installed.end())
        return "· markers only";
    return "";
}

void map_group_header(std::string_view map, std::string_view loaded, bool view_failed,
                      std::span<const std::string> installed)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 12, at.y + 12), 18, gui::palette::icon_idle.u32());
    // The painted icon takes no room in the layout; this item of the same size reserves it, so the
    // title starts to its right.
    ImGui::Dummy(ImVec2(12, 12));
    ImGui::SameLine();
    const std::string title = i18n::upper_case(map_display_name(map));
    const ImVec4 grey(0x8a / 255.0f, 0x8a / 255.0f, 0x8a / 255.0f, 1);
    ImGui::PushFont(gui::fonts().small);
    ImGui::TextColored(grey, "%s", gui::shown_text(title).c_str());
    ImGui::SameLine();
    ImGui::TextColored(grey, "%s", gui::shown_text(map).c_str());
    ImGui::PopFont();
    const std::string_view note = map_note(map, loaded, view_failed, installed);
    if (!note.empty()) {
        ImGui::SameLine();
        ImGui::PushFont(gui::fonts().note);
        // The colour depends on the exact text from map_note: a rewording of "· loaded" there
        // without one here would turn it into the warning colour. The precision argument is needed
        // because a string_view carries its length and no promise of a terminator.
        ImGui::TextColored(note == "· loaded" ? grey : gui::palette::warning.vec4(), "%.*s",
                           static_cast<int>(note.size()), note.data());
        ImGui::PopFont();
    }
}

} // namespace editor::arena_list
