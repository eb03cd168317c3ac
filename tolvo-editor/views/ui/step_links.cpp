/*
 * Draws a guide step's links as a row of small buttons with an optional note below, and reports a
 * click by writing the step's key and the link's action through the card's `chosen` reference.
 * step_links_width measures the same row without drawing it, so its conditions for which links
 * show must stay equal to those in step_links.
 */
#include "tolvo-editor/views/ui/step_links.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"

#include <imgui.h>

#include <algorithm>

namespace editor::next_steps {

namespace {

float link_width(const std::string& label)
{
    ImGui::PushFont(gui::fonts().note);
    // Matches the width Button gives itself when asked for width 0; the note font must be current
    // here as it is in link_button.
    const float width = ImGui::CalcTextSize(label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::PopFont();
    return width;
}

bool link_button(const std::string& label, int id)
{
    // The position in the row is the id, so two links with the same label stay separate buttons.
    ImGui::PushID(id);
    ImGui::PushFont(gui::fonts().note);
    const ImVec2 size = ImGui::CalcTextSize(label.c_str());
    const ImGuiStyle& style = ImGui::GetStyle();
    const bool clicked
        = ImGui::Button(label.c_str(), ImVec2(0, std::max(18.0f, size.y + style.FramePadding.y * 2)));
    ImGui::PopFont();
    ImGui::PopID();
    return clicked;
}

} // namespace

float step_links_width(const guide::GuideItem& item)
{
    float width = 0;
    int count = 0;
    if (!item.done)
        for (const auto& link : item.more_actions) {
            width += link_width(link.first);
            ++count;
        }
    if (item.action && (!item.done || item.manual)) {
        width += link_width(item.action->first);
        ++count;
    }
    // Gaps lie between buttons: widths 40, 50 and 60 with a spacing of 8 make 150 + 2 * 8 = 166.
    return count == 0 ? 0 : width + ImGui::GetStyle().ItemSpacing.x * static_cast<float>(count - 1);
}

void step_links(const StepCard& card)
{
    const guide::GuideItem& item = card.item;
    // The buttons share one row, after the caller's text when it left room on its line; a step without any adds no
    // empty row.
    int id = 0;
    // The extra links are drawn last to first, ahead of the main link.
    if (!item.done)
        for (auto link = item.more_actions.rbegin(); link != item.more_actions.rend(); ++link) {
            if (link_button(link->first, id++))
                card.chosen = { item.key, link->second };
            ImGui::SameLine();
        }
    if (item.action && (!item.done || item.manual)) {
        if (link_button(item.action->first, id++))
            card.chosen = { item.key, item.action->second };
        if (std::holds_alternative<guide::PlayInGame>(item.action->second) && ImGui::IsItemHovered())
            ImGui::SetTooltip("Plays the saved arena on your own server (comes with the local server)");
        ImGui::SameLine();
    }
    // Each button left the line open with SameLine; this closes it, so the note starts below.
    if (id > 0)
        ImGui::NewLine();
    if (card.note && !card.note->empty()) {
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::muted_text.vec4());
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(card.note->c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        ImGui::PopFont();
    }
}

} // namespace editor::next_steps
