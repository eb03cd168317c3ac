/*
 * Fills a popup that the caller has already opened for one row. Rename, fly and delete only put an
 * action with the row's kind and index into `asked`, whereas a layout pick goes through
 * move_to_layout_menu straight into the document.
 */
#include "tolvo-editor/views/ui/outline_menu.h"

#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/value_builders.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <fmt/format.h>

namespace editor::outline {

std::string layout_name(std::int64_t layout)
{
    // A negative number is raised to 0 first, so that 'A' + m is a capital letter: -3 gives "A"
    // and 2 gives "C".
    const std::int64_t m = std::max<std::int64_t>(layout, 0);
    return m < 26 ? std::string(1, static_cast<char>('A' + m)) : fmt::format("L{}", m);
}

void row_menu(std::optional<Action>& asked, ObjectKind kind, std::size_t index, OpenDocument& document,
              const base::json::Value& object)
{
    // ImGui only prints the key name beside the item; it does not react to the key itself.
    if (ImGui::MenuItem("Rename", "F2")) {
        asked = action::StartRename{kind, index};
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::MenuItem("Fly to", "G")) {
        asked = action::Select{kind, index, true};
        ImGui::CloseCurrentPopup();
    }
    if (kind == ObjectKind::Bot) {
        const auto layouts = arena::bot_layouts(document.arena);
        if (ImGui::BeginMenu("Move to layout")) {
            move_to_layout_menu(layouts, object, document, index);
            ImGui::EndMenu();
        }
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Delete", "Del")) {
        asked = action::Delete{kind, index};
        ImGui::CloseCurrentPopup();
    }
}

void move_to_layout_menu(std::span<const std::int64_t> layouts, const base::json::Value& bot, OpenDocument& document,
                         std::size_t index)
{
    const std::int64_t current = arena::layout_of(bot);
    // One past the last entry, so a gap is not filled: 0, 1, 3 gives 4, offered as "New layout E".
    const std::int64_t fresh = (layouts.empty() ? 0 : layouts.back()) + 1;
    std::optional<std::int64_t> chosen;
    for (std::int64_t layout : layouts) {
        const std::string text = fmt::format("Layout {}", layout_name(layout));
        ImGui::PushID(static_cast<int>(layout));
        if (ImGui::MenuItem(gui::shown_text(text).c_str(), nullptr, false, layout != current))
            chosen = layout;
        ImGui::PopID();
    }
    if (ImGui::MenuItem(fmt::format("New layout {}", layout_name(fresh)).c_str()))
        chosen = fresh;
    // The write waits until the loop is done and `bot` has been read for the last time.
    if (chosen) {
        ui::set_bot_layout(document, index, *chosen);
        ImGui::CloseCurrentPopup();
    }
}

} // namespace editor::outline
