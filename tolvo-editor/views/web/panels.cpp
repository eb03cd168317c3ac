#include "tolvo-editor/views/web/panels.h"

#include "tolvo-editor/services/backend/exit_save.h"

#include <imgui.h>

namespace editor::backend {

namespace {

ImVec4 rgba(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

} // namespace

bool draw_sign_in_panel(bool waiting)
{
    constexpr float width = 260;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::PushStyleColor(ImGuiCol_Text, rgba(0x8a, 0x8a, 0x8a));
    ImGui::TextUnformatted("One account for the editor and the launcher: signing in here signs the launcher in too.");
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginDisabled(waiting);
    ImGui::PushStyleColor(ImGuiCol_Button, rgba(0x37, 0x8e, 0xf0));
    ImGui::PushStyleColor(ImGuiCol_Border, rgba(0x37, 0x8e, 0xf0));
    ImGui::PushStyleColor(ImGuiCol_Text, rgba(0xff, 0xff, 0xff));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    const bool clicked =
        ImGui::Button(waiting ? "Waiting for the browser…###sign_in" : "Sign in through Steam###sign_in",
                      ImVec2(width, 26));
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    ImGui::EndDisabled();
    return clicked && !waiting;
}

bool draw_save_status(const SaveStatus& status)
{
    if (status.label.empty())
        return false;
    ImVec4 colour = rgba(0xb4, 0xb4, 0xb4);
    if (status.state == "error")
        colour = rgba(0xec, 0x5b, 0x62);
    else if (status.state == "blocked" || status.state == "dirty")
        colour = rgba(0xe8, 0xa3, 0x3d);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    const bool clicked = ImGui::Selectable((status.label + "###save_status").c_str(), false, 0,
                                           ImGui::CalcTextSize(status.label.c_str()));
    ImGui::PopStyleColor();
    if (!status.tooltip.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", status.tooltip.c_str());
    return clicked;
}

void draw_exit_progress(const ExitSave& save)
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(380, 0));
    if (ImGui::Begin("###exit_save", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::PushTextWrapPos(0);
        ImGui::Text("Saving your last changes to “%s”…", save.name.c_str());
        ImGui::PopTextWrapPos();
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                             save.started);
        ImGui::PushStyleColor(ImGuiCol_Text, rgba(0x8a, 0x8a, 0x8a));
        ImGui::Text("The editor closes when the server has answered (%lld s so far).",
                    static_cast<long long>(waited.count()));
        ImGui::PopStyleColor();
        // A bar that moves while the save runs; the server gives no figure of its own.
        const float phase = static_cast<float>(waited.count() % 4) / 4.0f + 0.25f;
        ImGui::ProgressBar(phase, ImVec2(-1, 6), "");
    }
    ImGui::End();
}

} // namespace editor::backend
