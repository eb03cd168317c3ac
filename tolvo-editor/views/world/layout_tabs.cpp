/*
 * Draws the layout tabs as a row of small buttons in a framed area over the view. The row only
 * reports which layout was clicked, and the document is switched after the area has been drawn, so
 * one frame's tabs all come from the same state.
 */
#include "tolvo-editor/views/world/layout_tabs.h"

#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/shared/overlays.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"

#include "arena-format/json/access.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace editor::view {

std::string layout_name(std::int64_t layout)
{
    // Clamped first, so that the letter arithmetic never starts below 'A': -3 gives "A", 25 gives
    // "Z", 26 gives "L26".
    const std::int64_t m = std::max<std::int64_t>(layout, 0);
    if (m < 26)
        return std::string(1, static_cast<char>('A' + m));
    return fmt::format("L{}", m);
}

std::optional<std::int64_t> layout_tabs_row(const std::vector<std::int64_t>& layouts, std::int64_t shown)
{
    std::optional<std::int64_t> picked;
    const auto tab = [&](const std::string& text, std::int64_t layout, bool current) {
        if (current)
            ImGui::PushStyleColor(ImGuiCol_Button, gui::palette::layout_tab_active.u32());
        if (ImGui::SmallButton(gui::shown_text(text).c_str()))
            picked = layout;
        if (current)
            ImGui::PopStyleColor();
        // Asks about the last item drawn, so it has to follow the button with no other item
        // between them.
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Each run picks one layout (Pacing). The view shows one; the others' bots are grey.");
        ImGui::SameLine();
    };
    for (std::int64_t layout : layouts)
        tab(fmt::format("Layout {}", layout_name(layout)), layout, layout == shown);
    // The last entry counts as the largest, so the list must come in ascending order: 0 and 2 give
    // 3, shown as "New layout D". An empty list gives 1, leaving 0 as the first layout.
    const std::int64_t next = layouts.empty() ? 1 : layouts.back() + 1;
    tab(fmt::format("New layout {}", layout_name(next)), next, false);
    ImGui::NewLine();
    return picked;
}

void layout_tabs(view::WorldInputs& in, const ViewArea& view)
{
    const std::int64_t shown = in.document.layout;
    if (arena::bots_of(in.document.arena).empty() && shown == 0)
        return;
    const std::vector<std::int64_t> layouts = layouts_with(in.document, shown);
    std::optional<std::int64_t> picked;
    overlays::framed_area({"layout_tabs", view.min_x + 10, view.min_y + 38}, overlays::style_of("layout_tabs"),
                          [&] { picked = layout_tabs_row(layouts, shown); });
    if (picked)
        bots::show_layout(in.document, *picked);
}

} // namespace editor::view
