#include "tolvo-editor/views/world/target_sets.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/document/shapes.h"

#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace editor::targets_panel {

namespace {

using base::json::Value;
namespace json = ::arena::json;

constexpr double degrees = 0.017453292519943295;

std::pair<double, double> heights(const Value& set)
{
    const auto list = json::array_field(set, "Height");
    // Any JSON number counts: a whole height is held as an unsigned integer.
    auto at = [&](std::size_t i) { return i < list.size() ? json::number_of(list[i]).value_or(64.0) : 64.0; };
    return {at(0), at(1)};
}

std::array<float, 3> f3(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void draw_label(const overlay::ViewPainter& view, std::array<float, 3> point, const Value& set, std::uint32_t colour)
{
    auto at = view.project(point);
    if (!at || !view.painter())
        return;
    const Value* name = json::field(set, "Name");
    const std::string text = "◎ " + std::string(name && name->get_if<std::string>() ? json::str_field(set, "Name")
                                                                                        : json::id_of(set));
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, text.c_str());
    view.painter()->AddText(font, 11, ImVec2((*at)[0] - size.x / 2, (*at)[1] - size.y), colour, text.c_str());
}

} // namespace

SetStyle set_style(const Value& set, bool selected)
{
    const std::uint32_t rgb = overlay::hex_colour(json::str_field(set, "Color")).value_or(0xFF8C00);
    if (selected)
        return {overlay::opaque(rgb), 2};
    const Value* enabled = json::field(set, "Enabled");
    const bool off = enabled && enabled->get_if<bool>() && !*enabled->get_if<bool>();
    return {overlay::straight(overlay::premultiply(rgb, off ? 76 : 153)), 1};
}

std::vector<std::array<float, 3>> cell_centres(const Value& set)
{
    const Value* grid = json::field(set, "Grid");
    if (!grid || !grid->get_if<base::json::Object>())
        return {};
    const auto origin = json::xyz_field(*grid, "Origin").value_or(::arena::V3{});
    const double s = json::number_field(*grid, "Spacing").value_or(32);
    const double yaw = json::number_field(*grid, "Yaw").value_or(0) * degrees;
    const auto rows = static_cast<std::int64_t>(std::max(0.0, json::number_field(*grid, "Rows").value_or(0)));
    const auto cols = static_cast<std::int64_t>(std::max(0.0, json::number_field(*grid, "Cols").value_or(0)));
    const std::int64_t c_count = cols >= 2 ? cols : 1;
    const std::int64_t count = std::min<std::int64_t>(rows * cols, 1024);
    std::vector<std::array<float, 3>> out;
    for (std::int64_t k = 0; k < count; ++k) {
        const double u = (static_cast<double>(k % c_count) - static_cast<double>(c_count - 1) / 2) * s;
        const double w = static_cast<double>(k / c_count);
        out.push_back(f3(origin.x - std::sin(yaw) * u, origin.y + std::cos(yaw) * u, origin.z + w * s));
    }
    return out;
}

std::vector<std::array<float, 4>> cell_spheres(const Value& set)
{
    auto size = json::number_field(set, "Size");
    const float radius = static_cast<float>(size ? std::max(*size, 8.0) : 8.0);
    std::vector<std::array<float, 4>> out;
    for (const auto& c : cell_centres(set))
        out.push_back({c[0], c[1], c[2], radius});
    return out;
}

std::optional<std::array<double, 3>> anchor_point(const Value& arena, const Value& set)
{
    if (const Value* grid = json::field(set, "Grid"))
        if (auto origin = json::xyz_field(*grid, "Origin"))
            return std::array<double, 3>{origin->x, origin->y, origin->z};
    const std::string_view zone_id = json::str_field(set, "Zone");
    for (const Value& zone : json::array_field(arena, "Zones"))
        if (!zone_id.empty() && json::id_of(zone) == zone_id) {
            const arena::Box box = arena::zone_shape(zone);
            return std::array<double, 3>{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.max.z};
        }
    return std::nullopt;
}

void draw_sets(const view::WorldInputs& in, const overlay::ViewPainter& view)
{
    if (in.run_preview.preview_open)
        return;
    const auto sets = json::array_field(in.document.arena, "Targets");
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const Value& set = sets[i];
        if (!set.get_if<base::json::Object>())
            continue;
        const bool selected = in.document.selection.kind == ObjectKind::Target && in.document.selection.index == i;
        const SetStyle style = set_style(set, selected);
        auto size = json::number_field(set, "Size");
        const double r = size.value_or(8);
        const auto [low, high] = heights(set);
        if (const Value* grid = json::field(set, "Grid"); grid && grid->get_if<base::json::Object>()) {
            const auto origin = json::xyz_field(*grid, "Origin").value_or(::arena::V3{});
            const double s = json::number_field(*grid, "Spacing").value_or(32);
            const auto grid_yaw = json::number_field(*grid, "Yaw");
            const double yaw = grid_yaw.value_or(0) * degrees;
            const double wx = -std::sin(yaw), wy = std::cos(yaw);
            for (const auto& c : cell_centres(set))
                view.polyline(editor::arena::ring_points(c, f3(wx, wy, 0), static_cast<float>(r), 0, 16), style.colour,
                              style.width);
            view.segment(f3(origin.x, origin.y, origin.z),
                         f3(origin.x + 48 * std::cos(yaw), origin.y + 48 * std::sin(yaw), origin.z), style.colour,
                         style.width);
            if (const Value* move = json::field(set, "Move"); move && move->get_if<base::json::Object>()) {
                const double axis = json::number_field(*move, "Yaw").value_or(grid_yaw.value_or(0) + 90) * degrees;
                const double half = json::number_field(*move, "Span").value_or(0) / 2;
                const double dx = std::cos(axis) * half, dy = std::sin(axis) * half, z = origin.z - (r + 4);
                view.dashed_segment(f3(origin.x - dx, origin.y - dy, z), f3(origin.x + dx, origin.y + dy, z), style.colour, 1);
            }
            const double rows = std::max(json::number_field(*grid, "Rows").value_or(1), 1.0);
            draw_label(view, f3(origin.x, origin.y, origin.z + (rows - 1) * s + r + 12), set, style.colour);
            continue;
        }
        const std::string_view zone_id = json::str_field(set, "Zone");
        const Value* zone = nullptr;
        for (const Value& z : json::array_field(in.document.arena, "Zones"))
            if (!zone_id.empty() && json::id_of(z) == zone_id) {
                zone = &z;
                break;
            }
        if (!zone)
            continue;
        if (json::str_field(*zone, "Shape") == "Cylinder") {
            auto centre = json::xyz_field(*zone, "Center");
            auto radius = json::number_field(*zone, "Radius");
            if (!centre || !radius)
                continue;
            for (double h : {low, high})
                view.ring(f3(centre->x, centre->y, centre->z + h), static_cast<float>(*radius), 32, style.colour,
                          style.width);
            draw_label(view, f3(centre->x, centre->y, centre->z + high + 16), set, style.colour);
            continue;
        }
        auto lo = json::xyz_field(*zone, "Min"), hi = json::xyz_field(*zone, "Max");
        if (!lo || !hi)
            continue;
        const double yaw = json::number_field(*zone, "Yaw").value_or(0) * degrees;
        const double cx = (lo->x + hi->x) / 2, cy = (lo->y + hi->y) / 2;
        const double xs[4] = {lo->x, hi->x, hi->x, lo->x}, ys[4] = {lo->y, lo->y, hi->y, hi->y};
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
