/*
 * Keeps the markup of the inline icons as string literals and finds it by name. Line icons lie in
 * one table that is searched from the top; the pixel drawings sit in two functions, one for each
 * grid size, that compare the name with their own few. All results are views of literals, so they
 * stay valid for the whole run and need no copy. An unknown name gives an empty view for a line
 * icon but nullopt for a pixel drawing, so the caller has to test the two differently.
 */
#include "core/page/icons.h"

namespace {

// One row of the table. Both members are views, which is enough because the rows are built from
// literals.
struct LineIcon {
    // Has to be unique in the table: the search stops at the first match, so a second row of the
    // same name would never be drawn.
    std::string_view name;
    // Elements without the svg element around them. They carry geometry only, so view box, stroke
    // and fill have to come from the markup that encloses them.
    std::string_view shapes;
};

// name, inner elements on the 24-unit grid. Several shapes are simplified from the open-source Lucide set; these
// exact shapes are the ones the searchable select script draws too.
constexpr LineIcon line_icons[] = {
    {"key", R"svg(<circle cx="7.5" cy="15.5" r="5.5"/><path d="m21 2-9.6 9.6"/><path d="m15.5 7.5 3 3L22 7l-3-3"/>)svg"},
    {"menu", R"svg(<path d="M4 6h16M4 12h16M4 18h16"/>)svg"},
    {"bolt", R"svg(<path d="M13 2 4 14h7l-1 8 9-12h-7l1-8Z"/>)svg"},
    {"book", R"svg(<path d="M2 4h6a4 4 0 0 1 4 4v13a3 3 0 0 0-3-3H2V4ZM22 4h-6a4 4 0 0 0-4 4v13a3 3 0 0 1 3-3h7V4Z"/>)svg"},
    {"bars", R"svg(<rect x="4" y="11" width="4" height="9" rx="1"/><rect x="10" y="4" width="4" height="16" rx="1"/><rect x="16" y="8" width="4" height="12" rx="1"/>)svg"},
    {"home", R"svg(<path d="M3 10a2 2 0 0 1 .7-1.5l7-6a2 2 0 0 1 2.6 0l7 6A2 2 0 0 1 21 10v9a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-9Z"/><path d="M9 21v-8h6v8"/>)svg"},
    {"lock", R"svg(<rect x="4" y="11" width="16" height="10" rx="2"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/>)svg"},
    {"bomb", R"svg(<circle cx="11" cy="13" r="9"/><path d="m14.4 4.6 1.9-1.9a2.4 2.4 0 0 1 3.4 0l1.6 1.6a2.4 2.4 0 0 1 0 3.4l-1.9 1.9M22 2l-1.5 1.5"/>)svg"},
    {"flag", R"svg(<path d="M4 15s1-1 4-1 5 2 8 2 4-1 4-1V3s-1 1-4 1-5-2-8-2-4 1-4 1ZM4 22v-7"/>)svg"},
    {"user", R"svg(<path d="M19 21v-2a4 4 0 0 0-4-4H9a4 4 0 0 0-4 4v2"/><circle cx="12" cy="7" r="4"/>)svg"},
    {"link", R"svg(<path d="M10 13a5 5 0 0 0 7.5.5l3-3a5 5 0 0 0-7-7l-1.8 1.7M14 11a5 5 0 0 0-7.5-.5l-3 3a5 5 0 0 0 7 7l1.7-1.7"/>)svg"},
    {"bell", R"svg(<path d="M10.3 21a2 2 0 0 0 3.4 0M3.3 15.3A1 1 0 0 0 4 17h16a1 1 0 0 0 .7-1.7C19.4 14 18 12.5 18 8A6 6 0 0 0 6 8c0 4.5-1.4 6-2.7 7.3Z"/>)svg"},
    {"info", R"svg(<circle cx="12" cy="12" r="10"/><path d="M12 16v-4M12 8h.01"/>)svg"},
    {"copy", R"svg(<rect x="8" y="8" width="14" height="14" rx="2"/><path d="M4 16a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2"/>)svg"},
    {"plus", R"svg(<path d="M5 12h14M12 5v14"/>)svg"},
    {"check", R"svg(<path d="M20 6 9 17l-5-5"/>)svg"},
    {"close", R"svg(<path d="M18 6 6 18M6 6l12 12"/>)svg"},
    {"clock", R"svg(<circle cx="12" cy="12" r="10"/><path d="M12 6v6l4 2"/>)svg"},
    {"users", R"svg(<path d="M16 21v-2a4 4 0 0 0-4-4H6a4 4 0 0 0-4 4v2M22 21v-2a4 4 0 0 0-3-3.9M16 3.1a4 4 0 0 1 0 7.8"/><circle cx="9" cy="7" r="4"/>)svg"},
    {"radio", R"svg(<path d="M4.9 19.1a10 10 0 0 1 0-14.2M7.8 16.2a6 6 0 0 1 0-8.4M16.2 7.8a6 6 0 0 1 0 8.4M19.1 4.9a10 10 0 0 1 0 14.2"/><circle cx="12" cy="12" r="2"/>)svg"},
    {"timer", R"svg(<path d="M10 2h4M12 14l3-3"/><circle cx="12" cy="14" r="8"/>)svg"},
    {"trophy", R"svg(<path d="M8 21h8M12 17v4M7 4h10v5a5 5 0 0 1-10 0V4ZM17 6h2a2 2 0 0 1 0 4h-2M7 6H5a2 2 0 0 0 0 4h2"/>)svg"},
    {"server", R"svg(<rect x="3" y="3" width="18" height="7" rx="1.5"/><rect x="3" y="14" width="18" height="7" rx="1.5"/><path d="M7 6.5h.01M7 17.5h.01"/>)svg"},
    {"swords", R"svg(<path d="M14.5 17.5 3 6V3h3l11.5 11.5M13 19l6-6M16 16l4 4M19 21l2-2M14.5 6.5 18 3h3v3l-3.5 3.5M5 14l4 4M7 17l-3 3M3 19l2 2"/>)svg"},
    {"target", R"svg(<circle cx="12" cy="12" r="10"/><circle cx="12" cy="12" r="6"/><circle cx="12" cy="12" r="2"/>)svg"},
    {"ticket", R"svg(<path d="M2 9a3 3 0 0 1 0 6v2a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2v-2a3 3 0 0 1 0-6V7a2 2 0 0 0-2-2H4a2 2 0 0 0-2 2Z"/><path d="M13 5v2M13 17v2M13 11v2"/>)svg"},
    {"shield", R"svg(<path d="M20 13c0 5-3.5 7.5-7.7 9a1 1 0 0 1-.6 0C7.5 20.5 4 18 4 13V6a1 1 0 0 1 1-1c2 0 4.5-1.2 6.2-2.7a1.2 1.2 0 0 1 1.6 0C14.5 3.8 17 5 19 5a1 1 0 0 1 1 1Z"/>)svg"},
    {"search", R"svg(<circle cx="11" cy="11" r="8"/><path d="m21 21-4.3-4.3"/>)svg"},
    {"pencil", R"svg(<path d="M17 3a2.85 2.83 0 1 1 4 4L7.5 20.5 2 22l1.5-5.5zM15 5l4 4"/>)svg"},
    {"gamepad", R"svg(<path d="M6 11h4M8 9v4M15 12h.01M18 10h.01"/><path d="M17.3 5H6.7a4 4 0 0 0-4 3.6C2.6 9.4 2 14.5 2 16a3 3 0 0 0 3 3c1 0 1.5-.5 2-1l1.4-1.4a2 2 0 0 1 1.4-.6h4.4a2 2 0 0 1 1.4.6L17 18c.5.5 1 1 2 1a3 3 0 0 0 3-3c0-1.5-.6-6.6-.7-7.3A4 4 0 0 0 17.3 5Z"/>)svg"},
    {"library", R"svg(<path d="m16 6 4 14M12 6v14M8 8v12M4 4v16"/>)svg"},
    {"log-out", R"svg(<path d="m16 17 5-5-5-5M21 12H9M9 21H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h4"/>)svg"},
    {"settings", R"svg(<path d="M12.2 2h-.4a2 2 0 0 0-2 2v.2a2 2 0 0 1-1 1.7l-.4.3a2 2 0 0 1-2 0l-.2-.1a2 2 0 0 0-2.7.7l-.2.4a2 2 0 0 0 .7 2.7l.2.1a2 2 0 0 1 1 1.7v.5a2 2 0 0 1-1 1.8l-.2.1a2 2 0 0 0-.7 2.7l.2.4a2 2 0 0 0 2.7.7l.2-.1a2 2 0 0 1 2 0l.4.3a2 2 0 0 1 1 1.7v.2a2 2 0 0 0 2 2h.4a2 2 0 0 0 2-2v-.2a2 2 0 0 1 1-1.7l.4-.3a2 2 0 0 1 2 0l.2.1a2 2 0 0 0 2.7-.7l.2-.4a2 2 0 0 0-.7-2.7l-.2-.1a2 2 0 0 1-1-1.7v-.5a2 2 0 0 1 1-1.8l.2-.1a2 2 0 0 0 .7-2.7l-.2-.4a2 2 0 0 0-2.7-.7l-.2.1a2 2 0 0 1-2 0l-.4-.3a2 2 0 0 1-1-1.7V4a2 2 0 0 0-2-2Z"/><circle cx="12" cy="12" r="3"/>)svg"},
    {"external", R"svg(<path d="M15 3h6v6M10 14 21 3M18 13v6a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h6"/>)svg"},
    {"bookmark", R"svg(<path d="m19 21-7-4-7 4V5a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2v16Z"/>)svg"},
    {"languages", R"svg(<path d="m5 8 6 6M4 14l6-6 2-3M2 5h12M7 2h1M22 22l-5-10-5 10M14 18h6"/>)svg"},
    {"crosshair", R"svg(<path d="M12 3v6M12 15v6M3 12h6M15 12h6"/>)svg"},
    {"life-buoy", R"svg(<circle cx="12" cy="12" r="10"/><circle cx="12" cy="12" r="4"/><path d="m4.9 4.9 4.3 4.3M14.8 9.2l4.3-4.3M14.8 14.8l4.3 4.3M9.2 14.8l-4.3 4.3"/>)svg"},
    {"graduation", R"svg(<path d="M21.4 10.9a1 1 0 0 0 0-1.8l-8.6-3.9a2 2 0 0 0-1.6 0L2.6 9.1a1 1 0 0 0 0 1.8l8.6 3.9a2 2 0 0 0 1.6 0ZM22 10v6M6 12.5V16a6 3 0 0 0 12 0v-3.5"/>)svg"},
    {"arrow-right", R"svg(<path d="M5 12h14M13 6l6 6-6 6"/>)svg"},
    {"list-checks", R"svg(<path d="m3 17 2 2 4-4M3 7l2 2 4-4M13 6h8M13 12h8M13 18h8"/>)svg"},
    {"chevron-down", R"svg(<path d="m6 9 6 6 6-6"/>)svg"},
    {"circle-dashed", R"svg(<path d="M10.1 2.2a10 10 0 0 1 3.8 0M17.6 4.1a10 10 0 0 1 2.7 2.7M21.8 10.1a10 10 0 0 1 0 3.8M19.9 17.6a10 10 0 0 1-2.7 2.7M13.9 21.8a10 10 0 0 1-3.8 0M6.4 19.9a10 10 0 0 1-2.7-2.7M2.2 13.9a10 10 0 0 1 0-3.8M4.1 6.4a10 10 0 0 1 2.7-2.7"/>)svg"},
    {"grip-vertical", R"svg(<circle cx="9" cy="5" r="1"/><circle cx="9" cy="12" r="1"/><circle cx="9" cy="19" r="1"/><circle cx="15" cy="5" r="1"/><circle cx="15" cy="12" r="1"/><circle cx="15" cy="19" r="1"/>)svg"},
    {"chevrons-up-down", R"svg(<path d="m7 15 5 5 5-5M7 9l5-5 5 5"/>)svg"},
};

} // namespace

// The name has to match exactly, including case and hyphens: "log-out" finds its row, "logout"
// gives an empty view.
std::string_view web::page::icon_shapes(std::string_view name)
{
    // One page shell calls the languages icon by its singular name.
    if (name == "language")
        name = "languages";
    // Since the names differ, the order of the rows does not change the result, and a new row can
    // go anywhere.
    for (const LineIcon& icon : line_icons) {
        if (icon.name == name)
            return icon.shapes;
    }
    // A misspelt name raises no error here, so it shows only as a gap on the page.
    return {};
}

// Gives the data of a single path, not elements as icon_shapes does, so the caller supplies the
// path element and a 12 by 12 view box. Each piece is a filled rectangle one cell high: "M2
// 0h8v1h-8z" starts at x 2, y 0, runs 8 right, 1 down and 8 back, and so fills columns 2 to 9 of
// the top row.
std::optional<std::string_view> web::page::pixel_icon_12(std::string_view name)
{
    // The literals are joined into one string, and some breaks fall between an x and its y. The
    // space before the closing quote has to stay there: without it "M0 " and "4h1" would become
    // "M04h1", which is a different path.
    if (name == "skull-front")
        return "M2 0h8v1h-8zM1 1h1v1h-1zM10 1h1v1h-1zM0 2h1v1h-1zM11 2h1v1h-1zM0 3h1v1h-1zM5 3h2v1h-2zM11 3h1v1h-1zM0 "
               "4h1v1h-1zM5 4h2v1h-2zM11 4h1v1h-1zM0 5h1v1h-1zM11 5h1v1h-1zM0 6h1v1h-1zM2 6h3v1h-3zM7 6h3v1h-3zM11 "
               "6h1v1h-1zM0 7h1v1h-1zM2 7h3v1h-3zM7 7h3v1h-3zM11 7h1v1h-1zM0 8h1v1h-1zM11 8h1v1h-1zM1 9h1v1h-1zM3 "
               "9h1v1h-1zM5 9h2v1h-2zM8 9h1v1h-1zM10 9h1v1h-1zM1 10h1v1h-1zM3 10h1v1h-1zM5 10h2v1h-2zM8 10h1v1h-1zM10 "
               "10h1v1h-1zM2 11h8v1h-8z";
    // Differs from the front view in rows 2 to 4 only: the block at columns 5 and 6 is missing,
    // and column 10 is filled in rows 2 and 3 instead.
    if (name == "skull-side")
        return "M2 0h8v1h-8zM1 1h1v1h-1zM10 1h1v1h-1zM0 2h1v1h-1zM10 2h2v1h-2zM0 3h1v1h-1zM10 3h2v1h-2zM0 4h1v1h-1zM11 "
               "4h1v1h-1zM0 5h1v1h-1zM11 5h1v1h-1zM0 6h1v1h-1zM2 6h3v1h-3zM7 6h3v1h-3zM11 6h1v1h-1zM0 7h1v1h-1zM2 "
               "7h3v1h-3zM7 7h3v1h-3zM11 7h1v1h-1zM0 8h1v1h-1zM11 8h1v1h-1zM1 9h1v1h-1zM3 9h1v1h-1zM5 9h2v1h-2zM8 "
               "9h1v1h-1zM10 9h1v1h-1zM1 10h1v1h-1zM3 10h1v1h-1zM5 10h2v1h-2zM8 10h1v1h-1zM10 10h1v1h-1zM2 11h8v1h-8z";
    // Names from the other sets end here too: "bell" and "pixel-dots" both give nullopt.
    return std::nullopt;
}

// The same path notation on a smaller grid. Nothing in the result tells the grid, so the caller
// has to pair it with a 7 by 7 view box; in a 12 by 12 one the drawing would fill only the upper
// left part.
std::optional<std::string_view> web::page::pixel_icon_7(std::string_view name)
{
    // Three cells wide, columns 2 to 4. Row 4 is left empty to part the stroke from the dot.
    if (name == "exclamation")
        return "M2 0h3v1h-3zM2 1h3v1h-3zM2 2h3v1h-3zM2 3h3v1h-3zM2 5h3v1h-3zM2 6h3v1h-3z";
    // Single cells at columns 0, 3 and 6 of the middle row, with two empty cells between
    // neighbours.
    if (name == "pixel-dots")
        return "M0 3h1v1h-1zM3 3h1v1h-1zM6 3h1v1h-1z";
    // Seven cells that touch only at their corners: down from column 0, row 3 to column 2, row 5,
    // then up to column 6, row 1.
    if (name == "pixel-check")
        return "M0 3h1v1h-1zM1 4h1v1h-1zM2 5h1v1h-1zM3 4h1v1h-1zM4 3h1v1h-1zM5 2h1v1h-1zM6 1h1v1h-1z";
    // A thinner mark than "exclamation": column 3 alone, with rows 4 and 6 empty.
    if (name == "pixel-alert")
        return "M3 0h1v1h-1zM3 1h1v1h-1zM3 2h1v1h-1zM3 3h1v1h-1zM3 5h1v1h-1z";
    return std::nullopt;
}
