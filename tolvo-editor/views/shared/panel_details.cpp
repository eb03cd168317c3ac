#include "tolvo-editor/views/shared/panel_details.h"

#include <imgui.h>

#include <algorithm>

namespace editor::panels {

namespace {

const ImVec4 grey(138 / 255.0f, 138 / 255.0f, 138 / 255.0f, 1);

} // namespace

void tool_tooltip(std::string_view name, std::string_view key, const std::optional<std::string>& second)
{
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(name.data(), name.data() + name.size());
    ImGui::SameLine();
    const std::string_view aside = second ? std::string_view(*second) : key;
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    ImGui::TextUnformatted(aside.data(), aside.data() + aside.size());
    ImGui::PopStyleColor();
    ImGui::EndTooltip();
}

void dock_tab_frame(const char* id, const std::function<void()>& content)
{
    ImGui::PushID(id);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Indent(10);
    const float width = std::max(0.0f, ImGui::GetContentRegionAvail().x - 10);
    ImGui::BeginGroup();
    ImGui::PushItemWidth(width);
    ImGui::Dummy(ImVec2(width, 0));
    content();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    ImGui::Unindent(10);
    ImGui::Dummy(ImVec2(0, 10));
    ImGui::PopID();
}

void throws_rows(const std::vector<ThrowEntry>& entries, const std::function<void(const ThrowEntry&)>& row)
{
    // A copy: a row may change the list it came from.
    const std::vector<ThrowEntry> copy = entries;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        ImGui::BeginGroup();
        ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
        row(copy[i]);
        ImGui::EndGroup();
        ImGui::PopID();
    }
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
