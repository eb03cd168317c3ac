/*
 * Draws the arena's target sets into the world view and supplies the points and spheres that stand
 * for them elsewhere. A set with a grid is laid out from the grid's origin; without one, draw_sets
 * outlines the zone the set names, and a set with neither is not drawn. Both the drawn rings and
 * cell_spheres take their centres from cell_centres, so what is shown and what is clicked stay in
 * the same place. Angles are read in degrees and turned into radians here.
 */
#include "tolvo-editor/views/world/target_sets.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/document/objects/target_set.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/shapes.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace editor::targets_panel {

namespace {

using base::json::Value;
using arena::TargetSetRef;

constexpr double degrees = 0.017453292519943295;

std::array<float, 3> f3(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Centres the text on the projected point and puts its lower edge there, so the label sits above
// the point. A point that does not project gets no label.
void draw_label(const overlay::ViewPainter& view, std::array<float, 3> point, TargetSetRef set, std::uint32_t colour)
{
    auto at = view.project(point);
    if (!at || !view.painter())
        return;
    const std::string text = gui::shown_text("◎ " + std::string(set.has_name() ? set.name() : set.id()));
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, text.c_str());
    view.painter()->AddText(font, 11, ImVec2((*at)[0] - size.x / 2, (*at)[1] - size.y), colour, text.c_str());
}

} // namespace

// An unselected set is fainter when disabled, with 76 against 153. A selected set is opaque and
// wider either way, so its style does not tell whether it is enabled.
SetStyle set_style(const Value& set_value, bool selected)
{
    const TargetSetRef set(set_value);
    const std::uint32_t rgb = overlay::hex_colour(set.color_text()).value_or(0xFF8C00);
    if (selected)
        return {overlay::opaque(rgb), 2};
    return {overlay::straight(overlay::premultiply(rgb, set.enabled() ? 153 : 76)), 1};
}

// Lists the cells row by row from the bottom. The origin is the middle of the lowest row, not a
// corner: 4 columns at spacing 32 lie at -48, -16, 16 and 48 along the row. A grid without an
// origin is laid out from zero, and a missing row or column count gives no cells.
std::vector<std::array<float, 3>> cell_centres(const Value& set)
{
    const auto grid = TargetSetRef(set).grid();
    if (!grid)
        return {};
    const auto origin = grid->origin().value_or(::arena::V3{});
    const double s = grid->spacing();
    const double yaw = grid->yaw() * degrees;
    const auto rows = static_cast<std::int64_t>(std::max(0.0, grid->row_number().value_or(0)));
    const auto cols = static_cast<std::int64_t>(std::max(0.0, grid->col_number().value_or(0)));
    const std::int64_t c_count = cols >= 2 ? cols : 1;
    // The cap cuts the list off at its upper end: a grid of 40 by 40 keeps 25 full rows and 24
    // cells of the next.
    const std::int64_t count = std::min<std::int64_t>(rows * cols, 1024);
    std::vector<std::array<float, 3>> out;
    for (std::int64_t k = 0; k < count; ++k) {
        // The row runs at right angles to the yaw: at yaw 0 the columns spread along y, at yaw 90
        // along negative x.
        const double u = (static_cast<double>(k % c_count) - static_cast<double>(c_count - 1) / 2) * s;
        const double w = static_cast<double>(k / c_count);
        out.push_back(f3(origin.x - std::sin(yaw) * u, origin.y + std::cos(yaw) * u, origin.z + w * s));
    }
    return out;
}

// Each entry is x, y, z and radius. The radius can exceed the drawn one: a set of size 3 is drawn
// with 3 but gets 8 here.
std::vector<std::array<float, 4>> cell_spheres(const Value& set)
{
    // A target is never smaller to the click than the default size.
    const float radius = static_cast<float>(std::max(TargetSetRef(set).size(), 8.0));
    std::vector<std::array<float, 4>> out;
    for (const auto& c : cell_centres(set))
        out.push_back({c[0], c[1], c[2], radius});
    return out;
}

// A grid's origin goes before the zone, whose anchor is the middle of its top face. A grid without
// an origin falls through to the zone here, while cell_centres and draw_sets place it at zero.
std::optional<std::array<double, 3>> anchor_point(const Value& arena, const Value& set_value)
{
    const TargetSetRef set(set_value);
    if (const auto grid = set.grid())
        if (auto origin = grid->origin())
            return std::array<double, 3>{origin->x, origin->y, origin->z};
    if (const auto zone = arena::zone_with_id(arena, set.zone())) {
        const arena::Box box = zone->box();
        return std::array<double, 3>{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.max.z};
    }
    return std::nullopt;
}

void draw_sets(const view::WorldInputs& in, const overlay::ViewPainter& view)
{
    if (in.run_preview.preview_open)
        return;
    const auto sets = arena::target_sets_of(in.document.arena);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const TargetSetRef set = sets[i];
        // Entries that are not objects are passed over without renumbering, so i still matches the
        // selection's index.
        if (!set.value().is<base::json::Object>())
            continue;
        const bool selected = in.document.selection.kind == ObjectKind::Target && in.document.selection.index == i;
        const SetStyle style = set_style(set.value(), selected);
        const double r = set.size();
        const auto [low, high] = set.height();
        if (const auto grid = set.grid()) {
            const auto origin = grid->origin().value_or(::arena::V3{});
            const double s = grid->spacing();
            const double yaw = grid->yaw() * degrees;
            const double wx = -std::sin(yaw), wy = std::cos(yaw);
            for (const auto& c : cell_centres(set.value()))
                view.polyline(editor::arena::ring_points(c, f3(wx, wy, 0), static_cast<float>(r), 0, 16), style.colour,
                              style.width);
            view.segment(f3(origin.x, origin.y, origin.z),
                         f3(origin.x + 48 * std::cos(yaw), origin.y + 48 * std::sin(yaw), origin.z), style.colour,
                         style.width);
            if (const auto move = set.move()) {
                // Without an axis of its own the movement runs along the rows, since yaw + 90 is
                // their direction. The dashed line reaches half the span to each side, so a span
                // of 200 gives 100 either way, and lies 4 units under the lowest row's rings.
                const double axis = move->axis().value_or(grid->yaw() + 90) * degrees;
                const double half = move->span().value_or(0) / 2;
                const double dx = std::cos(axis) * half, dy = std::sin(axis) * half, z = origin.z - (r + 4);
                view.dashed_segment(f3(origin.x - dx, origin.y - dy, z), f3(origin.x + dx, origin.y + dy, z), style.colour, 1);
            }
            // Counting at least one row keeps the label above the origin even for a grid without
            // rows. With 3 rows, spacing 32 and size 8 it stands 64 + 8 + 12 = 84 units over the
            // origin.
            const double rows = std::max(grid->row_number().value_or(1), 1.0);
            draw_label(view, f3(origin.x, origin.y, origin.z + (rows - 1) * s + r + 12), set, style.colour);
            continue;
        }
        const auto zone = arena::zone_with_id(in.document.arena, set.zone());
        if (!zone)
            continue;
        if (zone->is_cylinder()) {
            auto centre = zone->center();
            auto radius = zone->radius();
            if (!centre || !radius)
                continue;
            // The set's height range is measured from the zone's centre here, and from the lower
            // corner's z for a box below.
            for (double h : {low, high})
                view.ring(f3(centre->x, centre->y, centre->z + h), static_cast<float>(*radius), 32, style.colour,
                          style.width);
            draw_label(view, f3(centre->x, centre->y, centre->z + high + 16), set, style.colour);
            continue;
        }
        auto lo = zone->min(), hi = zone->max();
        if (!lo || !hi)
            continue;
        const double yaw = zone->yaw() * degrees;
        const double cx = (lo->x + hi->x) / 2, cy = (lo->y + hi->y) / 2;
        // The corners go round the rectangle, so corner i and corner i + 1 share an edge.
        const double xs[4] = {lo->x, hi->x, hi->x, lo->x}, ys[4] = {lo->y, lo->y, hi->y, hi->y};
        // Turns a corner about the middle of the box, not about the world's origin. For a box from
        // (0, 0) to (100, 40) at yaw 90, corner 0 lies (-50, -20) from the middle (50, 20) and
        // lands at (70, -30).
        auto corner = [&](int i, double z) {
            const double dx = xs[i] - cx, dy = ys[i] - cy;
            return f3(cx + dx * std::cos(yaw) - dy * std::sin(yaw), cy + dx * std::sin(yaw) + dy * std::cos(yaw), z);
        };
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            for (double h : {low, high})
                view.dashed_segment(corner(i, lo->z + h), corner(j, lo->z + h), style.colour, style.width);
            view.segment(corner(i, lo->z + low), corner(i, lo->z + high), style.colour, style.width);
        }
        draw_label(view, f3(cx, cy, lo->z + high + 16), set, style.colour);
    }
}

} // namespace editor::targets_panel
