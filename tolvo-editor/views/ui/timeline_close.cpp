#include "tolvo-editor/views/ui/timeline_close.h"

#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"

#include <imgui.h>

#include <cmath>

namespace editor::timeline_ui {

namespace {

// Corners on the 1/32-point grid, so the thin cross lands on the same pixels wherever the panel sits.
float snapped(float value) { return std::round(value * 32) / 32; }

} // namespace

void close_button(bool& open, bool& shown)
{
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("timeline_close", ImVec2(22, 22));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 centre(at.x + 11, at.y + 11);
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(snapped(centre.x - 6), snapped(centre.y - 6)),
                      ImVec2(snapped(centre.x + 6), snapped(centre.y + 6)), 24,
                      hovered ? gui::palette::icon_hot.u32() : gui::palette::icon_idle.u32());
    if (hovered)
        ImGui::SetTooltip("Close the timeline");
    if (clicked) {
        open = false;
        shown = false;
    }
}

} // namespace editor::timeline_ui
