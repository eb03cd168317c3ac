#include "tolvo-editor/imports/map_names.h"

#include <array>
#include <utility>

namespace editor {

std::string map_display_name(std::string_view map)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> official = {{
        {"de_mirage", "Mirage"}, {"de_inferno", "Inferno"}, {"de_dust2", "Dust II"},
        {"de_nuke", "Nuke"}, {"de_ancient", "Ancient"}, {"de_anubis", "Anubis"},
        {"de_overpass", "Overpass"}, {"de_train", "Train"}, {"de_vertigo", "Vertigo"},
    }};
    for (const auto& [name, title] : official)
        if (name == map)
            return std::string(title);
    const auto underscore = map.find('_');
    std::string rest(underscore == std::string_view::npos ? map : map.substr(underscore + 1));
    if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z')
        rest[0] = static_cast<char>(rest[0] - 'a' + 'A');
    return rest;
}

} // namespace editor
