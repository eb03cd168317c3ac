/*
 * Draws small parts of the editor's panels with Dear ImGui and turns clicks into values for the
 * caller. The weapon combo and the difficulty entries report a pick only in the frame it is made
 * and store nothing, so the caller has to apply it and pass the new current text next time.
 */
#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace editor::panels {

namespace {

const ImVec4 grey(138 / 255.0f, 138 / 255.0f, 138 / 255.0f, 1);

} // namespace

// A `second` that holds a value replaces the key even when its text is empty; the grey text is
// then left out altogether.
void tool_tooltip(std::string_view name, std::string_view key, const std::optional<std::string>& second,
                  std::string_view help)
{
    ImGui::BeginTooltip();
    gui::text(name);
    // The place tools have no key: their row is the name alone.
    if (const std::string_view aside = second ? std::string_view(*second) : key; !aside.empty()) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, grey);
        gui::text(aside);
        ImGui::PopStyleColor();
    }
    if (!help.empty()) {
        ImGui::PushTextWrapPos(320);
        gui::text(help);
        ImGui::PopTextWrapPos();
    }
    ImGui::EndTooltip();
}

void dock_tab_frame(const char* id, ImVec2 size, const std::function<void()>& content)
{
    // A child of its own gives the right margin to whatever fills the available width, and scrolls a long tab.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 8));
    // A borderless child ignores the window padding unless this flag asks for it. False means that
    // nothing of the child is in sight, so the content is skipped, but EndChild has to run either
    // way.
    if (ImGui::BeginChild(id, size, false, ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        content();
        // The bottom margin is 10: two more than the padding, with no item spacing before it.
        ImGuiWindow& window = *ImGui::GetCurrentWindow();
        // Raising the furthest point drawn enlarges the measured content, so the extra space also
        // counts when the tab scrolls.
        window.DC.CursorMaxPos.y += 2;
    }
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

std::span<const std::string_view> event_weapons()
{
    static constexpr std::string_view names[] = {
        "weapon_ak47", "weapon_m4a1_silencer", "weapon_m4a1", "weapon_awp", "weapon_deagle", "weapon_usp_silencer",
        "weapon_glock", "weapon_knife", "weapon_smokegrenade", "weapon_flashbang", "weapon_hegrenade",
        "weapon_molotov", "weapon_incgrenade", "weapon_decoy"};
    return names;
}

std::string weapon_combo_label(std::string_view current)
{
    return current.empty() ? std::string("weapon") : std::string(current);
}

std::optional<std::string> weapon_combo(const char* id, const std::string& current)
{
    std::optional<std::string> picked;
    ImGui::SetNextItemWidth(140);
    if (ImGui::BeginCombo(id, weapon_combo_label(current).c_str())) {
        for (std::string_view name : event_weapons()) {
            const std::string text(name);
            // Picking the entry already set still yields its name, unlike in pick_difficulty. A
            // current text outside the list shows as the closed label with no entry marked.
            if (ImGui::Selectable(text.c_str(), text == current))
                picked = text;
        }
        ImGui::EndCombo();
    }
    return picked;
}

std::span<const std::string_view> difficulty_names()
{
    static constexpr std::string_view names[] = {"Easy", "Normal", "Hard", "Expert", "Nightmare", "Smart"};
    return names;
}

// The two levels of optional keep three answers apart: outer empty is no change, inner empty is
// any difficulty, else the name. With `current` at "Hard", a click on "Hard" gives the first, on
// "(any)" the second and on "Easy" that name.
std::optional<std::optional<std::string>> pick_difficulty(std::string_view current, std::optional<std::string_view> clicked)
{
    if (!clicked)
        return current.empty() ? std::nullopt : std::optional<std::optional<std::string>>(std::optional<std::string>());
    if (*clicked == current)
        return std::nullopt;
    return std::optional<std::string>(std::string(*clicked));
}

std::optional<std::optional<std::string>> difficulty_entries(std::string_view current)
{
    std::optional<std::optional<std::string>> result;
    if (ImGui::Selectable("(any)", current.empty()))
        result = pick_difficulty(current, std::nullopt);
    // The hover test looks at the item drawn last, so it has to come right after its own entry.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Runs at any difficulty count");
    for (std::string_view name : difficulty_names()) {
        const std::string text(name);
        if (ImGui::Selectable(text.c_str(), name == current))
            result = pick_difficulty(current, name);
        if (name == "Smart" && ImGui::IsItemHovered())
            ImGui::SetTooltip("The bots follow each player's Elo for this arena's kind; no public board");
    }
    return result;
}

} // namespace editor::panels
