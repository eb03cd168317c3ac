/*
 * Draws one name as a button inside an ImGui id scope made from its place, since ImGui derives a
 * button's id from its label and scope.
 */
#include "tolvo-editor/views/shared/name_list_menu.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

namespace editor::menus {

bool name_button(std::size_t place, const std::string& name)
{
    ImGui::PushID(static_cast<int>(place));
    const bool clicked = ImGui::Button(gui::shown_text(name).c_str());
    ImGui::PopID();
    if (clicked)
        ImGui::CloseCurrentPopup();
    return clicked;
}

} // namespace editor::menus
