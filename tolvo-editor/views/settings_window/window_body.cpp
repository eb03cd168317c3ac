/*
 * Keeps the Arena settings toggle and window body in step through one byte,
 * app.windows.arena_settings_section. The value 255 means closed, and a value below the size of
 * SECTIONS names the open page. The toggle writes that byte, and the body reads it to choose what
 * to draw.
 */
#include "tolvo-editor/views/settings_window/window_body.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/settings_window/arena_settings_body.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <algorithm>

#include <string>

namespace editor::app {

void arena_settings_toggle(App& app)
{
    const bool open = app.windows.arena_settings_section != 255;
    // The button font is pushed before the measurement so that the width fits the text as it is
    // drawn.
    ImGui::PushFont(gui::fonts().button);
    const ImVec2 size = ImGui::CalcTextSize("Arena settings");
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // The options bar's toggle buttons are at least 22 high, their text centred.
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    if (ImGui::Selectable("Arena settings##arena_settings_toggle", open, 0,
                          ImVec2(size.x + padding.x, std::max(size.y, 22.0f))))
        app.windows.arena_settings_section = open ? 255 : 0;
    ImGui::PopStyleVar();
    ImGui::PopFont();
    // The hover test refers to the last item submitted, so it must follow the Selectable directly.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Player, win & lose, pacing, difficulty, solutions, locks");
}

void draw_arena_settings_body(App& app)
{
    // The closed value 255 is also out of range, so this one test covers both.
    if (app.windows.arena_settings_section >= arena_settings::SECTIONS.size())
        return;
    arena_settings::arena_settings_body(render::json::str_field(app.document.arena, "Name"),
                                        app.windows.arena_settings_section, [&app](std::uint8_t section) {
                                            arena_settings::section_page(section, app, app.backend.not_owner);
                                        });
}

} // namespace editor::app
