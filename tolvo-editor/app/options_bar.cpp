/*
 * Draws the options bar, one row with the arena chip, two toggles, the active tool and hints for
 * the tool and the selection. The wording comes from functions that read the App without changing
 * it, while the drawing functions handle the clicks. options_bar fixes the order from left to
 * right, and that order matters: hint_widths measures from the current cursor, so it has to run
 * just where the first hint starts. Clicking the chip clears the selection and brings up the
 * Properties tab.
 */
#include "tolvo-editor/app/options_bar.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/settings_window/window_body.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/view_state.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>
#include <vector>
#include <fmt/format.h>

namespace editor::view {

namespace {

using base::json::Value;

ImVec4 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

// An arena counts as open when the document's value is a JSON object.
bool arena_open(const app::App& app) { return app.document.arena.get_if<base::json::Object>() != nullptr; }

void chip(app::App& app)
{
    const ArenaChip texts = arena_chip(app);
    // CalcTextSize measures in the current font, so the font is set before the widths are taken
    // and stays until the texts are painted.
    ImGui::PushFont(gui::fonts().body);
    const std::string whole_name = gui::shown_text(texts.name);
    const float full_width = ImGui::CalcTextSize(whole_name.c_str()).x;
    const float map_width = ImGui::CalcTextSize(texts.map.c_str()).x;
    // The 40 pixels beside the texts are 12 before the name, 8 between name and map, and 20 at the
    // right, where the unsaved dot sits. With a name of 500 and a map of 60 the chip stops at 420,
    // and the name is clipped to 420 - 40 - 60 = 320.
    const float width = chip_width(full_width, map_width);
    // A name too long for the chip ends in an ellipsis; the whole name is in the hover text.
    const std::string name = ui::clipped_text(texts.name, width - 40 - map_width);
    const bool clipped = name != whole_name;
    const float name_width = ImGui::CalcTextSize(name.c_str()).x;
    // Taken before the button is added, since that moves the cursor; the painting below is placed
    // from here.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The clickable area is 28 high and the painted shape covers its lower 24.
    const bool clicked = ImGui::InvisibleButton("arena_chip", ImVec2(width, 28));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 top(at.x, at.y + 4);
    const ImVec2 bottom(at.x + width, at.y + 28);
    painter.AddRectFilled(top, bottom, gui::palette::bar_fill.u32(), 5, ImDrawFlags_RoundCornersTop);
    const float text_y = (top.y + bottom.y - ImGui::GetTextLineHeight()) / 2;
    painter.AddText(ImVec2(at.x + 12, text_y), gui::palette::bright_text.u32(), name.c_str());
    if (!texts.map.empty())
        painter.AddText(ImVec2(at.x + 20 + name_width, text_y), gui::palette::muted_text.u32(), texts.map.c_str());
    if (texts.unsaved)
        painter.AddCircleFilled(ImVec2(bottom.x - 10, (top.y + bottom.y) / 2), 3.5f, gui::palette::warning.u32());
    ImGui::PopFont();
    // Painting adds no items, so this still asks about the invisible button.
    if (ImGui::IsItemHovered()) {
        if (clipped) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(420);
            ImGui::TextWrapped("%s", whole_name.c_str());
            ImGui::PopTextWrapPos();
            ImGui::TextUnformatted("Arena properties (Esc)");
            ImGui::EndTooltip();
        } else {
            ImGui::SetTooltip("Arena properties (Esc)");
        }
    }
    if (clicked) {
        // Object 0 of kind None means no selection. It is cleared before the tab is raised, so
        // Properties opens with no object in hand.
        select(app.document, 0, ObjectKind::None);
        selection_changed(app.document);
        app.view_dirty = true;
        app::show_dock_tab(app, DockTab::Properties);
    }
}

void events_toggle(app::App& app)
{
    const std::string text = events_toggle_text(app);
    ImGui::PushFont(gui::fonts().button);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    // ImGui takes the identity from the ### part alone, so the toggle remains the same widget when
    // its count changes, say from "Events 3" to "Events 4".
    if (ImGui::Selectable((text + "###events_toggle").c_str(), app.windows.events_open, 0,
                          ImVec2(size.x + padding.x, std::max(size.y, 22.0f))))
        app.windows.events_open = !app.windows.events_open;
    ImGui::PopStyleVar();
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("When something happens, if conditions hold, do actions");
}

void active_tool(app::App& app)
{
    const tools::ToolInfo* info = tools::tool_info(app.tool);
    if (!info)
        return;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Centres the 16 pixel icon in the row: with a frame height of 24 it starts 4 pixels down.
    const float y = at.y + (ImGui::GetFrameHeight() - 16) / 2;
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, y), ImVec2(at.x + 16, y + 16), info->icon,
                      gui::palette::bright_text.u32());
    // Painting takes up no room in the layout, so an empty item of the icon's size reserves it for
    // the label that follows.
    ImGui::Dummy(ImVec2(16, 16));
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().strong);
    ImGui::AlignTextToFramePadding();
    gui::text(info->label);
    ImGui::PopFont();
    if (info->place == "Prop") {
        ImGui::SameLine();
        prop_tool_line(app);
    }
}

// A hint in grey within `width`: too long, it ends in "…" and shows whole when hovered.
void grey_hint(const std::string& text, float width)
{
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, rgb(0xb4, 0xb4, 0xb4));
    ui::ellipsis_text(text, width);
    ImGui::PopStyleColor();
}

std::string bot_hint(const app::App& app)
{
    // Without a template store or a matching template this is null, and the wording for bots that
    // hold their spot and swing out is used.
    const templates::TemplateRef from = app.templates ? app.templates->template_of(app.document.arena) : nullptr;
    const std::string_view click = from && from->click == "Sidestep" ? "a bot that sidesteps on its spot"
                                                                    : "a bot that holds its spot";
    const std::string_view drag =
        from && from->drag == "Mix"
            ? "a bot that hides where you pressed and peeks to where you let go, a different way each run"
            : "a bot that hides where you pressed and swings out to where you let go";
    std::string hint = fmt::format("Click the floor: {}. Press, drag and release: {} (red where the player sees it). "
                                   "Both face the player spawn; its Properties change the rest.",
                                   click, drag);
    // Layout 0 adds nothing to the hint; any other is named by its letter.
    if (app.document.layout != 0)
        hint += fmt::format(" New bots go into layout {}.", events_panel::layout_letter(app.document.layout));
    return hint;
}

} // namespace

ArenaChip arena_chip(const app::App& app)
{
    if (!arena_open(app))
        return {"No arena open", "", false};
    ArenaChip chip;
    chip.name = std::string(::arena::json::str_field(app.document.arena, "Name"));
    if (chip.name.empty())
        chip.name = "Untitled";
    chip.map = map_display_name(::arena::json::str_field(app.document.arena, "Map"));
    // The open text is compared with the saved one, so undoing an edit back to the same text
    // clears the mark. An origin without a saved text compares as empty, and any content then
    // counts as unsaved. With no origin the flag keeps its initial value.
    if (const auto& origin = app.backend.state().origin)
        chip.unsaved = app::open_text(app) != origin->saved_text.value_or("");
    return chip;
}

// Short texts get what they need, such as 120 + 50 + 40 = 210. At the limit of 420 the name gives
// way and the map does not.
float chip_width(float name_width, float map_width) { return std::min(name_width + map_width + 40, 420.0f); }

// Splits the room from the cursor to the window's right edge between the two hints.
HintWidths hint_widths(std::string_view tool, const std::optional<std::string>& selection)
{
    // The content region is relative to the window, so the window's position is added to compare
    // it with the cursor's screen position.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // The cursor may already stand past the edge in a narrow window; the room is then 0, not
    // negative.
    const float room = std::max(0.0f, right - ImGui::GetCursorScreenPos().x);
    // A string_view need not end in a null character, so the end is passed along.
    auto measure = [](std::string_view text) { return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x; };
    if (!selection)
        return {room, 0};
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Sets aside the "|" between the hints and the spacing on both sides of it, as options_bar
    // draws them.
    const float left = std::max(0.0f, room - measure("|") - 2 * spacing);
    const float tool_width = measure(tool);
    const float selection_width = measure(*selection);
    if (tool_width + selection_width <= left)
        return {tool_width, selection_width};
    // What the selection's handles and keys do is about the object in hand: it keeps up to half the room.
    const float shown = std::min(selection_width, std::max(left / 2, left - tool_width));
    return {left - shown, shown};
}

std::string events_toggle_text(const app::App& app)
{
    const std::size_t rows = ::arena::json::array_field(app.document.arena, "Events").size();
    return rows == 0 ? std::string("Events") : fmt::format("Events {}", rows);
}

// The first case that applies wins, from the most temporary state to the tool's general help.
std::string tool_hint(const app::App& app)
{
    // Picking bots replaces the tool's hint whatever tool is active. An id that is not found reads
    // as a zone.
    if (app.pointer.picking_wake_bots) {
        const auto found = arena::find_by_id(app.document.arena, *app.pointer.picking_wake_bots);
        const bool point = found && found->collection == "Points";
        return fmt::format("Click the bots that come out when the player {} (click again to undo). Esc or Done ends.",
                           point ? "sees this point" : "enters this zone");
    }
    const tools::ToolInfo* info = tools::tool_info(app.tool);
    std::string hint = info ? std::string(info->help) : std::string();
    // Just the basic tools have hints that depend on state; another tool shows its help text, or
    // nothing if it has no info.
    const auto* basic = std::get_if<BasicTool>(&app.tool);
    if (!basic)
        return hint;
    // The pending corner has to belong to the active tool, so one left by another tool does not
    // change the hint.
    const bool first_corner = app.view_state && app.view_state->pending && app.view_state->pending->tool == *basic;
    if (*basic == BasicTool::Zone && first_corner)
        return "Click the opposite corner. Esc cancels.";
    if (*basic == BasicTool::Wall && first_corner)
        return "Click where the wall ends. Esc cancels.";
    // A path id of 0 means that no path is being drawn.
    if (*basic == BasicTool::Path && app.pointer.path_in_progress != 0)
        return "Click the floor: the path's next point. Enter or Esc ends the path.";
    if (*basic == BasicTool::Spawn) {
        const Value* player = ::arena::json::field(app.document.arena, "Player");
        if (player && ::arena::json::str_field(*player, "SpawnPick") == "Random")
            return "Click the floor: another player spawn (one is picked at random per run), facing the way the "
                   "camera looks.";
    }
    if (*basic == BasicTool::Bot)
        return bot_hint(app);
    return hint;
}

// Objects with handles are told about those first. Without a hint the result is empty, and the bar
// then leaves out the second separator and gives the tool's hint all the room.
std::optional<std::string> selection_hint(const app::App& app)
{
    const ObjectKind kind = app.document.selection.kind;
    if (!selection_handles(app.document, app.settings, app.run_preview, app.bot_view).empty()) {
        if (kind == ObjectKind::Wall)
            return "Drag the handles: the ends move, the diamond sets the height · Del delete";
        if (kind == ObjectKind::Bot)
            return "Drag the orange knob: where the swing ends · X mirrors the variant · R/F ±15° · Del delete";
        return "Handles: cross moves, orange knob turns (Shift 15°), corners and sides resize, diamond sets the "
               "height · R/F ±15° · Del delete";
    }
    const bool turnable = kind == ObjectKind::Spawn || kind == ObjectKind::Bot || kind == ObjectKind::Zone;
    // The kind alone is not enough: the selected object must still be found in the arena.
    if (turnable && selected_object(app.document.arena, app.document.selection))
        return "R/F yaw ±15° (Ctrl 1°) · Y face camera · G fly to · Del delete";
    return std::nullopt;
}

// Lists the models inside an open combo. `slot` is written on a click alone, so merely opening the
// list leaves an unset model unset.
void pick_prop_model(std::size_t current, std::optional<std::size_t>& slot)
{
    for (std::size_t i = 0; i < tools::prop_models.size(); ++i) {
        const std::string name(tools::prop_models[i]);
        if (ImGui::Selectable(name.c_str(), i == current))
            slot = i;
    }
}

void prop_tool_line(app::App& app)
{
    // A model index out of the list reads as the first, as the stored byte's 255 does.
    const std::uint8_t stored = static_cast<std::uint8_t>(std::min<std::size_t>(app.outline.new_prop_model.value_or(255), 255));
    const std::string shown(tools::new_prop_model(stored));
    // The cap at 255 comes before the narrowing: a plain cast would turn 256 into 0 and 300 into
    // 44, which could name a wrong model. An index outside the list marks the first entry.
    const std::size_t current = stored < tools::prop_models.size() ? stored : 0;
    ImGui::PushFont(gui::fonts().note);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(rgb(0xb4, 0xb4, 0xb4), "Model");
    ImGui::PopFont();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110);
    if (ImGui::BeginCombo("##props_new_model", shown.c_str())) {
        pick_prop_model(current, app.outline.new_prop_model);
        ImGui::EndCombo();
    }
}

void options_bar(app::App& app)
{
    // The chip stands on the bar's lower edge like a tab; the rest of the row lines up with it.
    ImGui::SetCursorPosY(4);
    // Leaves 44 pixels free at the left; the zero spacing after it puts the chip exactly there.
    ImGui::Dummy(ImVec2(44, 0));
    ImGui::SameLine(0, 0);
    chip(app);
    // The rest of the row centred on the chip's shape (4 below its top, 24 high).
    const float row_y = 4 + 4 + (24 - ImGui::GetFrameHeight()) / 2;
    // SameLine brings back the previous item's height on the page, so the row's own is set after
    // it each time. A spacing of -1 stands for the style's default. With a frame height of 20 the
    // row lies at 4 + 4 + 2 = 10.
    const auto next = [&](float spacing) {
        ImGui::SameLine(0, spacing);
        ImGui::SetCursorPosY(row_y);
    };
    next(6);
    arena_settings::arena_settings_toggle(app.windows.arena_settings_section);
    next(-1);
    events_toggle(app);
    next(8);
    active_tool(app);
    next(-1);
    ImGui::AlignTextToFramePadding();
    ImGui::TextDisabled("|");
    next(-1);
    const std::string tool = tool_hint(app);
    const std::optional<std::string> selection = selection_hint(app);
    // Measured here because the cursor now stands where the first hint begins; an item added
    // between this and the hint would make the widths too large.
    const HintWidths widths = hint_widths(tool, selection);
    grey_hint(tool, widths.tool);
    // hint_widths has already taken this separator and its spacing out of the room.
    if (selection) {
        next(-1);
        ImGui::AlignTextToFramePadding();
        ImGui::TextDisabled("|");
        next(-1);
        grey_hint(*selection, widths.selection);
    }
}

} // namespace editor::view
