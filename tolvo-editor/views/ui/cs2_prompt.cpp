#include "tolvo-editor/views/ui/cs2_prompt.h"

#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/shared/ui_widgets.h"

#include <imgui.h>

namespace editor::ui {

namespace {

constexpr float column = 472;

void wrapped(const ImVec4& colour, const char* text)
{
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}

} // namespace

void continue_without_cs2(bool& continue_flag)
{
    if (small_button("Continue without CS2"))
        continue_flag = true;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Arenas still open and edit, drawn over a grid instead of the map. Pick the folder later in "
                          "File > Settings.");
}

void cs2_prompt_buttons(Cs2Prompt& prompt)
{
    const float left = ImGui::GetCursorScreenPos().x;
    if (primary_button("Choose CS2 folder…"))
        prompt.choose_folder = true;
    if (!prompt.can_pick && ImGui::IsItemHovered())
        ImGui::SetTooltip("No folder picker on this system: you type the folder's path.");
    ImGui::SameLine();
    if (text_button("Search again"))
        prompt.search_again = true;
    // The grey button sits at the row's right end, measured in the font it is drawn in.
    ImGui::PushFont(gui::fonts().button);
    const float width = ImGui::CalcTextSize("Continue without CS2").x + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::PopFont();
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(left + column - width, ImGui::GetCursorScreenPos().y));
    continue_without_cs2(prompt.continue_without);
}

void cs2_prompt_body(Cs2Prompt& prompt)
{
    ImGui::Dummy(ImVec2(column, 0));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + column);
    overlays::cs2_folder_prompt_header();
    ImGui::Dummy(ImVec2(0, 8));
    wrapped(gui::palette::label_text.vec4(),
            "The editor builds the 3D map from your own Counter-Strike 2 install, so it needs to know where CS2 is. "
            "It looked in Steam's library folders (and CrossOver bottles on a Mac) and didn't find it.");
    ImGui::Dummy(ImVec2(0, 6));
    wrapped(gui::palette::muted_text.vec4(),
            "Pick the \"Counter-Strike Global Offensive\" folder (it holds game/csgo/pak01_dir.vpk), or the Steam "
            "library folder it's in.");
    if (!prompt.notice.empty()) {
        ImGui::Dummy(ImVec2(0, 6));
        ImGui::PushFont(gui::fonts().note);
        wrapped(gui::palette::error.vec4(), prompt.notice.c_str());
        ImGui::PopFont();
    }
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 14));
    cs2_prompt_buttons(prompt);
}

} // namespace editor::ui
