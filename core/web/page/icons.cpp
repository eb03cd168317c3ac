/*
 * Looks up pixel icons by exact name and returns their shapes as SVG path data, or nothing for an
 * unknown name. The views point at string literals, so they stay valid for the whole run and
 * nobody frees them.
 */
#include "core/web/page/icons.h"

std::optional<std::string_view> web::page::pixel_icon_12(std::string_view name)
{
    // Each closed subpath is a run of pixels one unit high: "M2 0h8v1h-8z" fills columns 2 to 9 of
    // row 0.
    if (name == "skull-front")
        return "M2 0h8v1h-8zM1 1h1v1h-1zM10 1h1v1h-1zM0 2h1v1h-1zM11 2h1v1h-1zM0 3h1v1h-1zM5 3h2v1h-2zM11 3h1v1h-1zM0 "
               "4h1v1h-1zM5 4h2v1h-2zM11 4h1v1h-1zM0 5h1v1h-1zM11 5h1v1h-1zM0 6h1v1h-1zM2 6h3v1h-3zM7 6h3v1h-3zM11 "
               "6h1v1h-1zM0 7h1v1h-1zM2 7h3v1h-3zM7 7h3v1h-3zM11 7h1v1h-1zM0 8h1v1h-1zM11 8h1v1h-1zM1 9h1v1h-1zM3 "
               "9h1v1h-1zM5 9h2v1h-2zM8 9h1v1h-1zM10 9h1v1h-1zM1 10h1v1h-1zM3 10h1v1h-1zM5 10h2v1h-2zM8 10h1v1h-1zM10 "
               "10h1v1h-1zM2 11h8v1h-8z";
    if (name == "skull-side")
        return "M2 0h8v1h-8zM1 1h1v1h-1zM10 1h1v1h-1zM0 2h1v1h-1zM10 2h2v1h-2zM0 3h1v1h-1zM10 3h2v1h-2zM0 4h1v1h-1zM11 "
               "4h1v1h-1zM0 5h1v1h-1zM11 5h1v1h-1zM0 6h1v1h-1zM2 6h3v1h-3zM7 6h3v1h-3zM11 6h1v1h-1zM0 7h1v1h-1zM2 "
               "7h3v1h-3zM7 7h3v1h-3zM11 7h1v1h-1zM0 8h1v1h-1zM11 8h1v1h-1zM1 9h1v1h-1zM3 9h1v1h-1zM5 9h2v1h-2zM8 "
               "9h1v1h-1zM10 9h1v1h-1zM1 10h1v1h-1zM3 10h1v1h-1zM5 10h2v1h-2zM8 10h1v1h-1zM10 10h1v1h-1zM2 11h8v1h-8z";
    return std::nullopt;
}

std::optional<std::string_view> web::page::pixel_icon_7(std::string_view name)
{
    // Row 4 has no run, which leaves the gap above the dot.
    if (name == "exclamation")
        return "M2 0h3v1h-3zM2 1h3v1h-3zM2 2h3v1h-3zM2 3h3v1h-3zM2 5h3v1h-3zM2 6h3v1h-3z";
    return std::nullopt;
}
