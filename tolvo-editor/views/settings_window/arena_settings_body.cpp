/*
 * Draws a settings window's inside as two columns: a hand-painted list of sections on the left,
 * and on the right a scrolling child filled by the caller's callback. Both columns share
 * `section`, which the list writes and the right side reads, so the caller must keep it between
 * frames.
 */
#include "tolvo-editor/views/settings_window/arena_settings_body.h"

#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/arena_overview.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <string>

namespace editor::arena_settings {

// The result borrows from `name` or from a literal, so it is valid only as long as the caller's
// text.
std::string_view settings_title(std::string_view name) { return name.empty() ? "Untitled" : name; }

void arena_settings_body(std::string_view name, std::uint8_t& section,
                         const std::function<void(std::uint8_t)>& section_rows)
{
    const auto& sections = ui::arena_settings_sections;
    ui::split_columns(
        "arena_settings_columns", 160,
        [&] {
            const std::string_view title = settings_title(name);
            ImGui::PushFont(gui::fonts().note);
            ImGui::TextColored(gui::palette::muted_text.vec4(), "%s", gui::shown_text(title).c_str());
            ImGui::PopFont();
            ImGui::Dummy(ImVec2(0, 4));
            for (std::uint8_t i = 0; i < sections.size(); ++i) {
                // Every row's button is called "section"; the index keeps their ImGui IDs apart.
                ImGui::PushID(i);
                const ImVec2 at = ImGui::GetCursorScreenPos();
                const float width = ImGui::GetContentRegionAvail().x;
                // ImGui doesn't accept a button of zero width, so a collapsed column still gets
                // one pixel.
                const bool clicked = ImGui::InvisibleButton("section", ImVec2(std::max(1.0f, width), 26));
                const bool released = ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Left);
                ImDrawList* painter = ImGui::GetWindowDrawList();
                if (i == section) {
                    painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 26), gui::palette::selected_section.u32(), 4);
                    painter->AddRectFilled(at, ImVec2(at.x + 2, at.y + 26), gui::palette::accent.u32());
                } else if (ImGui::IsItemHovered()) {
                    painter->AddRectFilled(at, ImVec2(at.x + width, at.y + 26), gui::palette::hovered_tab.u32(), 4);
                }
                const std::string_view label = sections[i];
                painter->AddText(gui::fonts().body, 12, ImVec2(at.x + 10, at.y + 7),
                                 i == section ? gui::palette::bright_text.u32() : gui::palette::label_text.u32(),
                                 label.data(), label.data() + label.size());
                // Text painted through the draw list bypasses ImGui's log capture, so the label is
                // written to the log by hand.
                ImGui::LogText("%.*s\n", static_cast<int>(label.size()), label.data());
                if (clicked || released)
                    section = i;
                ImGui::PopID();
            }
        },
        [&] {
            // A number past the last section shows the first one's rows without changing
            // `section`, so no row on the left is highlighted.
            const std::uint8_t shown = section < sections.size() ? section : 0;
            // The section's name is part of the child's ID, which gives each section its own
            // scroll position.
            const std::string id = "arena_settings_body" + std::string(sections[shown]);
            if (ImGui::BeginChild(id.c_str()))
                section_rows(shown);
            // EndChild is due even when BeginChild returns false, unlike ImGui's menus and popups.
            ImGui::EndChild();
        });
}

} // namespace editor::arena_settings
