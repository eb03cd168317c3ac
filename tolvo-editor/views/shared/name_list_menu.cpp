#include "tolvo-editor/views/shared/name_list_menu.h"

#include <imgui.h>

namespace editor::menus {

bool name_button(const std::string& name)
{
    const bool clicked = ImGui::Button(name.c_str());
    if (clicked)
        ImGui::CloseCurrentPopup();
    return clicked;
}

} // namespace editor::menus
