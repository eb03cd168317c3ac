#pragma once
// The inside of a menu that lists names, such as the zones or walls an event trigger can name: one button per name.
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace editor::menus {

// One button of a name list, labelled with the name; a click closes the enclosing menu.
bool name_button(std::size_t place, const std::string& name);
// One button per name (the names an event trigger can name): a click puts `build(name)` in `out`, replacing what was
// there, and closes the menu.
template <typename T, typename Build>
void name_list_menu(std::span<const std::string> names, Build&& build, std::optional<T>& out)
{
    // Two objects may share a name: each button is told apart by its place, so that either one answers a click.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name_button(i, names[i]))
            out = build(names[i]);
}

} // namespace editor::menus
