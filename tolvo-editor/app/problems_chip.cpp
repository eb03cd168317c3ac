/*
 * Sums up the arena's problems as one clickable chip. The problem list is counted by level, the
 * counts become coloured pieces of text, and those same pieces are first measured to size the
 * button and then painted over it. A click flips the open flag in the checks state, which also
 * decides whether the button shows its frame.
 */
#include "tolvo-editor/app/problems_chip.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"

#include <imgui.h>

#include <algorithm>


namespace editor::view {

namespace {

constexpr std::uint32_t grey = gui::palette::muted_text.u32();

} // namespace

std::vector<ChipSection> problems_chip_sections(std::size_t errors, std::size_t warnings)
{
    // Past this test at least one count is above zero, but the other may still be 0 and stays in
    // the text in grey: 0 and 2 give a grey errors piece and an amber warnings piece.
    if (errors + warnings == 0)
        return {{"No problems", grey}};
    return {{templates::count_noun(errors, "error"), errors > 0 ? gui::palette::error.u32() : grey},
            {" · ", gui::palette::faint_text.u32()},
            {templates::count_noun(warnings, "warning"), warnings > 0 ? gui::palette::warning.u32() : grey}};
}

std::string problems_chip_tooltip(std::size_t errors)
{
    if (errors == 0)
        return "Problems in this arena. Click for the list.";
    return "Problems: an arena with errors still saves as a draft, but isn't ready to play. Click for the list.";
}

void problems_chip(app::App& app, float right)
{
    std::size_t errors = 0;
    std::size_t warnings = 0;
    for (const auto& problem : app.checks.problems) {
        // Each comparison adds 1 or 0, so a problem of another level counts in neither sum.
        errors += problem.level == 2;
        warnings += problem.level == 1;
    }
    // An arena just opened is checked in the frame after: until then it has no list to count.
    const auto sections = app.checks.opened_in_frame ? std::vector<ChipSection>{{"Checking…", grey}}
                                                     : problems_chip_sections(errors, warnings);
    // Font and padding come before the measuring below, because the text width and the frame
    // height depend on both.
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 0));
    std::string whole;
    for (const ChipSection& section : sections)
        whole += section.text;
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 size(ImGui::CalcTextSize(whole.c_str()).x + padding.x * 2, ImGui::GetFrameHeight());
    // The selection's line takes what room is left before the chip, cut short when a name is long.
    if (const auto line = ui::selection_line(app.document)) {
        ImGui::SameLine(0, 14);
        ImGui::PushStyleColor(ImGuiCol_Text, grey);
        // With `right` at 800, a chip 120 wide and the cursor at 300, the line gets 800 - 120 - 14
        // - 300 = 366.
        ui::ellipsis_text(*line, right - size.x - 14 - ImGui::GetCursorPosX());
        ImGui::PopStyleColor();
    }
    // The item's edge is in screen coordinates and SameLine takes an offset within the window,
    // hence the subtraction. When room runs out, the chip moves right of `right` instead of
    // covering the last item.
    const float after_last = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + 14;
    ImGui::SameLine(std::max(right - size.x, after_last));
    // The sections are painted over an empty-labelled button, so that each keeps its own colour; the frame only
    // shows while the Problems window is open.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The flag must not change before the matching pops below, so the click is only stored until
    // then.
    if (!app.checks.problems_open) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    }
    const bool clicked = ImGui::Button("###problems_chip", size);
    if (!app.checks.problems_open) {
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
    }
    float x = at.x + padding.x;
    const float y = at.y + (size.y - ImGui::GetTextLineHeight()) / 2;
    for (const ChipSection& section : sections) {
        ImGui::GetWindowDrawList()->AddText(ImVec2(x, y), section.colour, section.text.c_str());
        // Text painted through the draw list doesn't reach ImGui's log by itself.
        ImGui::LogText("%s", section.text.c_str());
        x += ImGui::CalcTextSize(section.text.c_str()).x;
    }
    // Painting adds no item, so this still asks about the button.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", problems_chip_tooltip(errors).c_str());
    if (clicked)
        app.checks.problems_open = !app.checks.problems_open;
    ImGui::PopStyleVar();
    ImGui::PopFont();
}

} // namespace editor::view
