/*
 * Draws the list of sections beside the open section's page, and the toggle that opens and closes
 * them. All of it turns on one number in the app, arena_settings_section: an index into SECTIONS,
 * or 255 for closed. The toggle and the list write it, and the body reads it to pick the page, so
 * a click in one shows in the others without further calls.
 */
#include "tolvo-editor/settings_window/window_body.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/settings_window/sections.h"
#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <string>

namespace editor::app {

namespace {

void section_list(App& app)
{
    const std::string_view name = render::json::str_field(app.document.arena, "Name");
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(138 / 255.f, 138 / 255.f, 138 / 255.f, 1));
    const std::string shown = name.empty() ? std::string("Untitled") : std::string(name);
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < arena_settings::SECTIONS.size(); ++i) {
        // The buttons share the name "section", so the index has to be in the id to tell them
        // apart.
        ImGui::PushID(static_cast<int>(i));
        // Taken before the button, which moves the cursor on; the background and title are then
        // painted over the button's own rectangle.
        const ImVec2 min = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        const bool clicked = ImGui::InvisibleButton("section", ImVec2(width, 26));
        const bool hovered = ImGui::IsItemHovered();
        const ImVec2 max(min.x + width, min.y + 26);
        if (i == app.arena_settings_section) {
            painter.AddRectFilled(min, max, IM_COL32(8, 21, 36, 38), 4);
            painter.AddRectFilled(min, ImVec2(min.x + 2, max.y), IM_COL32(55, 142, 240, 255));
        } else if (hovered) {
            painter.AddRectFilled(min, max, IM_COL32(12, 12, 12, 12), 4);
        }
        const std::string_view title = arena_settings::SECTIONS[i].title;
        // Centres the title in the row's 26 pixels: a font 16 high starts 5 below the top.
        painter.AddText(ImVec2(min.x + 10, min.y + (26 - ImGui::GetFontSize()) / 2), IM_COL32(227, 227, 227, 255),
                        title.data(), title.data() + title.size());
        // Set after the row is painted, so a newly clicked row gets its highlight in the next
        // frame.
        if (clicked)
            app.arena_settings_section = static_cast<std::uint8_t>(i);
        ImGui::PopID();
    }
}

} // namespace

void arena_settings_toggle(App& app)
{
    const bool open = app.arena_settings_section != 255;
    ImGui::PushFont(gui::fonts().button);
    const ImVec2 size = ImGui::CalcTextSize("Arena settings");
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // The size is given because a selectable would otherwise stretch over the rest of the row.
    // Opening starts at the first section, not at the one last shown.
    if (ImGui::Selectable("Arena settings##arena_settings_toggle", open, 0,
                          ImVec2(size.x + padding.x, size.y)))
        app.arena_settings_section = open ? 255 : 0;
    ImGui::PopFont();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Player, win & lose, pacing, difficulty, solutions, locks");
}

void draw_arena_settings_body(App& app)
{
    // Read once, so a click in the list during this frame can't change the page halfway; the new
    // section is drawn in the next. The value 255 for closed is past the last index and draws
    // nothing.
    const std::uint8_t section = app.arena_settings_section;
    if (section >= arena_settings::SECTIONS.size())
        return;
    ImGui::BeginChild("arena_settings_sections", ImVec2(160, 0), false);
    section_list(app);
    ImGui::EndChild();
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, at.y), ImVec2(at.x, at.y + ImGui::GetContentRegionAvail().y),
                                        IM_COL32(58, 58, 58, 255));
    ImGui::Dummy(ImVec2(1, 0));
    ImGui::SameLine();
    // Each section keeps its own scroll position.
    const std::string scroll = "arena_settings_body" + std::string(arena_settings::SECTIONS[section].title);
    ImGui::BeginChild(scroll.c_str(), ImVec2(0, 0), false);
    arena_settings::section_page(section, app, app.backend.not_owner);
    // ImGui wants EndChild after BeginChild whatever that returned, so neither child is drawn
    // under a condition.
    ImGui::EndChild();
}

} // namespace editor::app
