/*
 * Turns an icon number into shapes on a 16 by 16 grid and paints them through an ImGui draw list.
 * The shapes live in one table built on first use; paint_icon fits the grid to a rectangle with
 * place, then visits the icon's shapes in table order, so later ones lie over earlier ones.
 * icon_button reserves a square in the current ImGui window, asks ImGui about the mouse, and
 * paints the icon into the middle of that square. icon_parts, place and arc_points touch no ImGui
 * state and work without a context.
 */
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace editor::icons {

namespace {

using P = GridPoint;

Line line(std::initializer_list<P> points) { return Line{std::vector<P>(points)}; }
Polygon polygon(std::initializer_list<P> points) { return Polygon{std::vector<P>(points)}; }

// A Line is stroked open, so the outline repeats its first point at the end; without that the left
// corner would show a gap.
std::vector<IconPart> eye()
{
    return {line({{1.5f, 8}, {3.5f, 5.2f}, {6, 3.8f}, {8, 3.5f}, {10, 3.8f}, {12.5f, 5.2f}, {14.5f, 8},
                  {12.5f, 10.8f}, {10, 12.2f}, {8, 12.5f}, {6, 12.2f}, {3.5f, 10.8f}, {1.5f, 8}}),
            Ring{{8, 8}, 1.9f}};
}

std::vector<IconPart> target() { return {Ring{{8, 8}, 5.5f}, Ring{{8, 8}, 1.6f}}; }

std::vector<IconPart> chevron_down() { return {line({{4, 6}, {8, 10}, {12, 6}})}; }

std::vector<IconPart> skull()
{
    std::vector<IconPart> parts;
    // Both `from` and `to` are filled columns, hence the + 1: run(2, 4, 11) makes a block at x 4
    // that is 8 wide and ends at x 12.
    auto run = [&](float y, float from, float to) { parts.push_back(Block{{from, y}, to - from + 1, 1}); };
    run(2, 4, 11);
    run(3, 3, 3);
    run(3, 12, 12);
    // Small whole numbers are exact in a float, so counting in y and comparing it with == is
    // reliable here.
    for (float y = 4; y <= 10; ++y) {
        run(y, 2, 2);
        if (y == 5 || y == 6)
            run(y, 7, 8);
        if (y == 8 || y == 9) {
            run(y, 4, 6);
            run(y, 9, 11);
        }
        run(y, 13, 13);
    }
    for (float y = 11; y <= 12; ++y) {
        run(y, 3, 3);
        run(y, 5, 5);
        run(y, 7, 8);
        run(y, 10, 10);
        run(y, 12, 12);
    }
    run(13, 4, 11);
    return parts;
}

// An entry's position is the number callers pass as Icon, so moving or inserting one changes the
// picture of every icon after it. A new entry also needs icon_count raised, since that sizes the
// array.
std::array<std::vector<IconPart>, icon_count> build_table()
{
    std::array<std::vector<IconPart>, icon_count> t;
    t[0] = {polygon({{3, 2}, {12.5f, 7.2f}, {8.2f, 8.3f}, {6.4f, 12.5f}}), line({{8.5f, 9}, {11.2f, 13.3f}})};
    t[1] = {line({{8, 1.5f}, {8, 14.5f}}),           line({{1.5f, 8}, {14.5f, 8}}),
            line({{6, 3.5f}, {8, 1.5f}, {10, 3.5f}}), line({{6, 12.5f}, {8, 14.5f}, {10, 12.5f}}),
            line({{3.5f, 6}, {1.5f, 8}, {3.5f, 10}}), line({{12.5f, 6}, {14.5f, 8}, {12.5f, 10}})};
    t[2] = {Ring{{8, 4.2f}, 2},
            line({{4.5f, 14}, {4.5f, 10.8f}, {5.5f, 8.3f}, {8, 7.3f}, {10.5f, 8.3f}, {11.5f, 10.8f}, {11.5f, 14}}),
            line({{1.5f, 14}, {14.5f, 14}})};
    t[3] = {Frame{{3, 5}, 10, 8, false}, line({{8, 5}, {8, 2.5f}}), Dot{{6, 9}, 1}, Dot{{10, 9}, 1}};
    t[4] = eye();
    t[5] = {Frame{{2.5f, 2.5f}, 11, 11, false}, line({{2.5f, 8.5f}, {8.5f, 2.5f}}),
            line({{2.5f, 13.5f}, {13.5f, 2.5f}}), line({{7.5f, 13.5f}, {13.5f, 7.5f}})};
    t[6] = {Frame{{2.5f, 2.5f}, 11, 11, true}, line({{5.5f, 8.2f}, {7.3f, 10}, {10.6f, 6.4f}})};
    t[7] = {line({{2, 3.5f}, {2, 13.5f}}),  line({{6, 3.5f}, {6, 13.5f}}), line({{10, 3.5f}, {10, 13.5f}}),
            line({{14, 3.5f}, {14, 13.5f}}), line({{2, 6}, {14, 6}}),       line({{2, 11}, {14, 11}})};
    t[8] = target();
    t[9] = {line({{2.5f, 13}, {4.5f, 8}, {6.5f, 9.5f}, {8.5f, 8}, {10, 4.5f}, {13.5f, 2.5f}}), Ring{{2.5f, 13}, 1.2f},
            Ring{{13.5f, 2.5f}, 1.2f}};
    t[10] = {line({{2, 12}, {6, 6}, {10, 10}, {14, 3}})};
    t[11] = eye();
    t[12] = {line({{2, 2}, {14, 14}}),
             line({{6.3f, 4}, {8, 3.7f}, {10.5f, 4.2f}, {12.8f, 5.8f}, {14.5f, 8}, {12.8f, 10.2f}}),
             line({{10.4f, 11.9f}, {8, 12.5f}, {5.5f, 12}, {3.2f, 10.4f}, {1.5f, 8}, {3.8f, 5.2f}})};
    t[13] = {line({{6, 4}, {10, 8}, {6, 12}})};
    t[14] = chevron_down();
    t[15] = {line({{8, 3}, {8, 13}}), line({{3, 8}, {13, 8}})};
    t[16] = {line({{3, 4.5f}, {13, 4.5f}}), line({{6.5f, 4.5f}, {6.5f, 3}, {9.5f, 3}, {9.5f, 4.5f}}),
             line({{4.5f, 4.5f}, {5.1f, 13}, {10.9f, 13}, {11.5f, 4.5f}})};
    t[17] = {Ring{{7, 7}, 4.2f}, line({{10.2f, 10.2f}, {14, 14}})};
    t[18] = {line({{1.5f, 3.5f}, {5.5f, 2}, {10.5f, 4}, {14.5f, 2.5f}, {14.5f, 12.5f}, {10.5f, 14}, {5.5f, 12},
                   {1.5f, 13.5f}, {1.5f, 3.5f}}),
             line({{5.5f, 2}, {5.5f, 12}}), line({{10.5f, 4}, {10.5f, 14}})};
    t[19] = target();
    t[20] = {Dot{{8, 8}, 4}};
    t[21] = {line({{8, 2}, {14, 5}, {8, 8}, {2, 5}, {8, 2}}), line({{2, 8}, {8, 11}, {14, 8}}),
             line({{2, 11}, {8, 14}, {14, 11}})};
    // With y pointing down, angles between pi and two pi lie above the centre, so 3.3 to 6.12
    // radians arches upwards, from about y 13.6 at the ends to y 9 at the top.
    t[22] = {Ring{{8, 5.5f}, 2.7f}, Arc{{8, 14.5f}, 5.5f, 3.3f, 6.12f}};
    t[23] = {Frame{{5, 5}, 8.5f, 8.5f, false}, line({{3, 10.5f}, {3, 3}, {10.5f, 3}})};
    t[24] = {line({{4, 4}, {12, 12}}), line({{12, 4}, {4, 12}})};
    t[25] = {line({{8, 1.5f}, {13.6f, 4.7f}, {13.6f, 11.3f}, {8, 14.5f}, {2.4f, 11.3f}, {2.4f, 4.7f}, {8, 1.5f}}),
             line({{8, 8}, {8, 14.5f}}), line({{8, 8}, {13.6f, 4.7f}}), line({{8, 8}, {2.4f, 4.7f}})};
    t[26] = {line({{8, 11}, {8, 2.5f}}), line({{4.5f, 6}, {8, 2.5f}, {11.5f, 6}}),
             line({{2.5f, 11}, {2.5f, 13.5f}, {13.5f, 13.5f}, {13.5f, 11}})};
    t[27] = {line({{4, 10}, {8, 6}, {12, 10}})};
    t[28] = chevron_down();
    t[29] = {Frame{{1.5f, 4}, 13, 8, false}, Dot{{4, 7}, 0.6f},   Dot{{6.5f, 7}, 0.6f},
             Dot{{9, 7}, 0.6f},               Dot{{11.5f, 7}, 0.6f}, line({{5, 9.5f}, {11, 9.5f}})};
    t[30] = {line({{3, 8.5f}, {6, 11.5f}, {13, 4.5f}})};
    t[31] = {line({{1.5f, 4}, {6, 4}, {7.5f, 5.5f}, {14.5f, 5.5f}, {14.5f, 13}, {1.5f, 13}, {1.5f, 4}})};
    t[32] = {Ring{{8, 8}, 2.2f}, Ring{{8, 8}, 5.5f}};
    t[33] = {polygon({{4, 8}, {12, 3}, {12, 13}}), line({{3.5f, 3}, {3.5f, 13}})};
    t[34] = {polygon({{3.5f, 8}, {10, 3.5f}, {10, 12.5f}}), polygon({{12.5f, 5.5f}, {15, 8}, {12.5f, 10.5f}, {10, 8}})};
    t[35] = {polygon({{4.5f, 2.5f}, {13.5f, 8}, {4.5f, 13.5f}})};
    t[36] = {polygon({{4, 3}, {7, 3}, {7, 13}, {4, 13}}), polygon({{9, 3}, {12, 3}, {12, 13}, {9, 13}})};
    t[37] = {polygon({{12.5f, 8}, {6, 3.5f}, {6, 12.5f}}), polygon({{3.5f, 5.5f}, {6, 8}, {3.5f, 10.5f}, {1, 8}})};
    t[38] = {polygon({{12, 8}, {4, 3}, {4, 13}}), line({{12.5f, 3}, {12.5f, 13}})};
    t[39] = skull();
    return t;
}

// The local static is built once, on the first call, and is not changed afterwards, so the spans
// icon_parts hands out stay valid while the program runs.
const std::array<std::vector<IconPart>, icon_count>& table()
{
    static const auto built = build_table();
    return built;
}


} // namespace

std::span<const IconPart> icon_parts(Icon icon)
{
    // Icon can hold up to 255 while the table ends at 39; the empty span makes paint_icon draw
    // nothing for the rest.
    if (icon >= icon_count)
        return {};
    return table()[icon];
}

Placement place(float min_x, float min_y, float max_x, float max_y, std::uint32_t rgba)
{
    Placement out;
    // The smaller side sets the scale and the grid is centred along the longer one: a 32 by 48
    // rectangle at 0, 0 gives unit 2, origin 0, 8 and stroke 2.6.
    out.unit = std::min(max_x - min_x, max_y - min_y) / 16;
    out.origin_x = (min_x + max_x) / 2 - 8 * out.unit;
    out.origin_y = (min_y + max_y) / 2 - 8 * out.unit;
    // The floor of 1 keeps small icons visible: a side of 10 gives unit 0.625, whose 1.3 units
    // would be only 0.81.
    out.stroke = rgba == 0 ? 0 : std::max(1.3f * out.unit, 1.0f);
    return out;
}

std::vector<GridPoint> arc_points(const Arc& arc, GridPoint origin, float unit)
{
    std::vector<GridPoint> out;
    out.reserve(17);
    // Sixteen equal steps need seventeen points, so both the start and the end angle are included.
    for (int i = 0; i <= 16; ++i) {
        const float angle = arc.start + static_cast<float>(i) * (arc.end - arc.start) / 16;
        out.push_back({origin.x + (arc.centre.x + arc.radius * std::cos(angle)) * unit,
                       origin.y + (arc.centre.y + arc.radius * std::sin(angle)) * unit});
    }
    return out;
}

void paint_icon(ImDrawList& painter, const ImVec2& min, const ImVec2& max, Icon icon, std::uint32_t colour)
{
    const Placement at = place(min.x, min.y, max.x, max.y, colour);
    const float s = at.unit;
    // Grid point to screen point; lengths such as radii and widths are only multiplied by the
    // unit, without the origin.
    auto map = [&](GridPoint p) { return ImVec2(at.origin_x + p.x * s, at.origin_y + p.y * s); };
    // Adds to the draw list's current path, which PathStroke and PathFillConvex empty again. Each
    // shape that traces must finish with one of them, or its points would run into the next shape.
    auto path = [&](const std::vector<GridPoint>& points) {
        for (GridPoint p : points)
            painter.PathLineTo(map(p));
    };
    // One overload for each alternative of IconPart: std::visit does not compile if one is
    // missing, so a new kind of part has to be handled here. The references point at locals of
    // paint_icon, so a Paint must not outlive the call.
    struct Paint {
        ImDrawList& painter;
        const Placement& at;
        decltype(map)& to_screen;
        decltype(path)& trace;
        ImU32 colour;
        void operator()(const Line& l) const
        {
            trace(l.points);
            painter.PathStroke(colour, 0, at.stroke);
        }
        void operator()(const Polygon& p) const
        {
            trace(p.points);
            painter.PathFillConvex(colour);
        }
        void operator()(const Ring& r) const
        {
            // A segment count of 0 lets ImGui choose one from the radius.
            painter.AddCircle(to_screen(r.centre), r.radius * at.unit, colour, 0, at.stroke);
        }
        void operator()(const Dot& d) const { painter.AddCircleFilled(to_screen(d.centre), d.radius * at.unit, colour); }
        void operator()(const Frame& f) const
        {
            const ImVec2 a = to_screen(f.corner);
            const ImVec2 b(a.x + f.width * at.unit, a.y + f.height * at.unit);
            if (!f.dashed) {
                // The corner radius is rounded to a whole number: at unit 1.25, 1.875 becomes 2.
                const float radius = std::clamp(std::round(1.5f * at.unit), 0.0f, 255.0f);
                painter.AddRect(a, b, colour, radius, 0, at.stroke);
                return;
            }
            // Dashes 2 units long with 1.6-unit gaps, walked around the outline from the top-left corner.
            const std::array<ImVec2, 5> corners = {a, ImVec2(b.x, a.y), b, ImVec2(a.x, b.y), a};
            const float dash = 2 * at.unit;
            const float gap = 1.6f * at.unit;
            // It is kept across corners, so a dash cut off by a corner goes on along the next
            // side. At unit 1 a side of 11 takes three periods of 3.6 and 0.2 of a fourth dash;
            // the next side begins with the other 1.8.
            float carried = 0; // how far into the current dash-and-gap period the walk is
            for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
                const ImVec2 from = corners[i];
                const ImVec2 to = corners[i + 1];
                const float length = std::hypot(to.x - from.x, to.y - from.y);
                float t = 0;
                while (t < length && length > 0) {
                    const float period_left = carried < dash ? dash - carried : dash + gap - carried;
                    // A step ends at the change between dash and gap or at the corner, whichever
                    // comes first, so it is wholly drawn or wholly skipped.
                    const float step = std::min(period_left, length - t);
                    if (carried < dash) {
                        const ImVec2 p0(from.x + (to.x - from.x) * t / length, from.y + (to.y - from.y) * t / length);
                        const ImVec2 p1(from.x + (to.x - from.x) * (t + step) / length,
                                        from.y + (to.y - from.y) * (t + step) / length);
                        painter.AddLine(p0, p1, colour, at.stroke);
                    }
                    t += step;
                    carried += step;
                    // Float sums can end a hair short of the full period. The tolerance starts the
                    // next dash then, instead of leaving a remainder that may be too small to move
                    // t.
                    if (carried >= dash + gap - 1e-4f)
                        carried = 0;
                }
            }
        }
        void operator()(const Arc& a) const
        {
            // arc_points already returns screen positions, so they must not go through to_screen
            // again.
            for (GridPoint p : arc_points(a, {at.origin_x, at.origin_y}, at.unit))
                painter.PathLineTo(ImVec2(p.x, p.y));
            painter.PathStroke(colour, 0, at.stroke);
        }
        void operator()(const Block& b) const
        {
            const ImVec2 a = to_screen(b.corner);
            painter.AddRectFilled(a, ImVec2(a.x + b.width * at.unit, a.y + b.height * at.unit), colour);
        }
    };
    const Paint paint{painter, at, map, path, colour};
    for (const IconPart& part : icon_parts(icon))
        std::visit(paint, part);
}

ButtonResponse icon_button(Icon icon, std::string_view tooltip, float size, bool enabled)
{
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 min = window->DC.CursorPos;
    const ImRect box(min, ImVec2(min.x + size, min.y + size));
    // The icon number and the tooltip together make the id, so equal tooltips on different icons
    // do not clash. Two buttons with the same icon and tooltip need different ids pushed by the
    // caller.
    ImGui::PushID(static_cast<int>(icon));
    // The view may lack a terminating zero, so it is copied; the temporary string lives until
    // GetID has returned.
    const ImGuiID id = window->GetID(tooltip.empty() ? "icon_button" : std::string(tooltip).c_str());
    ImGui::PopID();
    // The space is taken before the visibility test, so a button scrolled out of view still keeps
    // the layout in place and returns neither clicked nor hovered.
    ImGui::ItemSize(box);
    ButtonResponse response;
    if (!ImGui::ItemAdd(box, id))
        return response;
    bool held = false;
    if (enabled) {
        // With its default flags ButtonBehavior reports the click when the mouse is released over
        // the button, not when it goes down.
        response.clicked = ImGui::ButtonBehavior(box, id, &response.hovered, &held);
    } else {
        // A disabled button still tells its tooltip, but takes no click.
        response.hovered = ImGui::ItemHoverable(box, id);
    }
    ImDrawList& painter = *window->DrawList;
    ImU32 colour = gui::palette::icon_disabled.u32();
    if (enabled) {
        colour = response.hovered ? gui::palette::icon_hot.u32() : gui::palette::icon_normal.u32();
        if (response.hovered)
            painter.AddRectFilled(box.Min, box.Max, gui::palette::hovered_button.u32(), 4);
    }
    // The margin is 17 % on each side: a button of 24 leaves 15.84 for the icon, a grid unit of
    // 0.99.
    const float inset = 0.17f * size;
    paint_icon(painter, ImVec2(box.Min.x + inset, box.Min.y + inset), ImVec2(box.Max.x - inset, box.Max.y - inset),
               icon, colour);
    // The length is passed along because the view may lack a terminating zero, and the fixed
    // format keeps a percent sign in the tooltip as plain text.
    if (response.hovered && !tooltip.empty())
        ImGui::SetTooltip("%.*s", static_cast<int>(tooltip.size()), tooltip.data());
    return response;
}

} // namespace editor::icons
