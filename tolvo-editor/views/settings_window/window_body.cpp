#include "tolvo-editor/views/settings_window/window_body.h"

#include "tolvo-editor/gui/theme.h"

#include <imgui.h>

#include <algorithm>

namespace editor::arena_settings {

void arena_settings_toggle(std::uint8_t& section)
{
    const bool open = section != 255;
    ImGui::PushFont(gui::fonts().button);
    const ImVec2 size = ImGui::CalcTextSize("Arena settings");
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // The options bar's toggle buttons are at least 22 high, their text centred.
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    if (ImGui::Selectable("Arena settings##arena_settings_toggle", open, 0,
                          ImVec2(size.x + padding.x, std::max(size.y, 22.0f))))
        section = open ? 255 : 0;
    ImGui::PopStyleVar();
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Player, win & lose, pacing, difficulty, solutions, locks");
}

} // namespace editor::arena_settings
