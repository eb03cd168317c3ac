#pragma once
// The icons that pages draw inline: line icons by name (shapes of the open-source Lucide set, some simplified), the
// product's mark and a few pixel drawings. The icon component of the templates writes them.
#include <optional>
#include <string_view>

namespace web::page {

// What an icon component call draws: the icon's name and the class list that sizes and colours it.
struct Icon {
    std::string_view name;
    std::string_view classes;
};

// The inner elements (paths, circles, rects) of the named line icon, ready markup; empty for an unknown name,
// which then draws as an empty icon.
std::string_view icon_shapes(std::string_view name);

// The path of a pixel drawing on a 12 by 12 grid ("skull-front", "skull-side"), or nothing.
std::optional<std::string_view> pixel_icon_12(std::string_view name);
// The path of a pixel drawing on a 7 by 7 grid ("exclamation"; the status marks "pixel-dots", "pixel-check",
// "pixel-alert"), or nothing.
std::optional<std::string_view> pixel_icon_7(std::string_view name);

} // namespace web::page
