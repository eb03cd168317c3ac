#include "core/cards/map_label.h"

#include "base/white_space.h"

std::string training::map_label_from_id(std::string_view id)
{
    auto slash = id.find_last_of("/\\");
    if (slash != std::string_view::npos)
        id.remove_prefix(slash + 1);
    if (id.starts_with("de_") || id.starts_with("cs_"))
        id.remove_prefix(3);
    return std::string(id);
}

std::string training::map_label(std::span<const contract::MapFilter> maps, std::string_view id)
{
    for (const auto& map : maps) {
        if (map.id != id)
            continue;
        std::string_view label = base::trim_white_space(map.label);
        if (!label.empty())
            return std::string(label);
        break;
    }
    return map_label_from_id(id);
}
