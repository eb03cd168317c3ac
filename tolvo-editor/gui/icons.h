#pragma once
// The editor's pictograms: forty vector icons on a 16 by 16 grid, painted into any rectangle in any colour, and the
// square icon button built on them. Tool buttons, object kinds, row buttons, transport and status marks use them
// by number.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

struct ImDrawList;
struct ImVec2;

namespace editor::icons {

using Icon = std::uint8_t;
inline constexpr Icon icon_count = 40;

struct GridPoint {
    float x = 0;
    float y = 0;
    bool operator==(const GridPoint&) const = default;
};

// The drawing elements of an icon, in grid units (x right, y down).
struct Line {
    std::vector<GridPoint> points; // open, stroked
};
struct Polygon {
    std::vector<GridPoint> points; // closed, filled
};
struct Ring {
    GridPoint centre;
    float radius = 0;
};
struct Dot {
    GridPoint centre;
    float radius = 0;
};
struct Frame {
    GridPoint corner;
    float width = 0;
    float height = 0;
    bool dashed = false;
};
struct Arc {
    GridPoint centre;
    float radius = 0;
    float start = 0; // radians from +x towards +y
    float end = 0;
};
struct Block {
    GridPoint corner;
    float width = 0;
    float height = 0;
};
using IconPart = std::variant<Line, Polygon, Ring, Dot, Frame, Arc, Block>;

// The elements of an icon in painting order; empty past 39.
std::span<const IconPart> icon_parts(Icon icon);

// How a rectangle maps the grid: the unit (the smaller side over 16), the grid's origin (centred), and the stroke
// width (the larger of 1.3 units and 1, 0 for a fully transparent colour).
struct Placement {
    float unit = 0;
    float origin_x = 0;
    float origin_y = 0;
    float stroke = 0;
};
Placement place(float min_x, float min_y, float max_x, float max_y, std::uint32_t rgba);

// The 17 screen points of an arc element.
std::vector<GridPoint> arc_points(const Arc& arc, GridPoint origin, float unit);

// Paints the icon into the rectangle; `colour` is the toolkit's packed colour (IM_COL32).
void paint_icon(ImDrawList& painter, const ImVec2& min, const ImVec2& max, Icon icon, std::uint32_t colour);

struct ButtonResponse {
    bool clicked = false;
    bool hovered = false;
};

// A square button of `size` points with the icon: grey, lighter with a faint backdrop while hovered, dark and
// unclickable when disabled. An empty tooltip shows none.
ButtonResponse icon_button(Icon icon, std::string_view tooltip, float size, bool enabled = true);

} // namespace editor::icons
