/*
 * Wraps single ImGui widgets in the panels' lettering and colour; each push of a font or colour is
 * popped before the function returns, so nothing leaks into the caller's next widget.
 */
#include "tolvo-editor/views/ui/panel_widgets.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::ui {

void field_label(std::string_view text)
{
    ImGui::PushFont(gui::fonts().note);
    // Lowers the text to the baseline of the framed widget that SameLine puts beside it.
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(gui::palette::label_text.vec4(), "%s", gui::shown_text(text).c_str());
    ImGui::PopFont();
    ImGui::SameLine();
}

bool label_checkbox(const char* text, bool& ticked)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::label_text.vec4());
    const bool changed = ImGui::Checkbox(text, &ticked);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    return changed;
}

void hover_text(const char* text)
{
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", text);
}

std::optional<std::uint32_t> colour_button(const char* id, std::uint32_t rgb)
{
    float picked[3] = {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
                       static_cast<float>(rgb & 0xff) / 255};
    if (!ImGui::ColorEdit3(id, picked, ImGuiColorEditFlags_NoInputs))
        return std::nullopt;
    // Rounds instead of cutting off, so an untouched channel comes back as it went in: 128 / 255
    // is about 0.502 and gives 128 again.
    const auto byte = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    return (byte(picked[0]) << 16) | (byte(picked[1]) << 8) | byte(picked[2]);
}

} // namespace editor::ui
