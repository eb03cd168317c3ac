#include "tolvo-editor/views/world/props_view.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/overlay.h"

#include "arena-format/json/access.h"
#include "arena-format/json/props.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::props_panel {

namespace {

using base::json::Value;
namespace json = ::arena::json;

constexpr double degrees = 0.017453292519943295;
constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

} // namespace

std::uint32_t kind_colour(const Value& prop)
{
    switch (json::kind_of(prop).value_or(static_cast<::arena::PropKind>(255))) {
    case ::arena::PropKind::Normal:
        return 0xB8A79A;
    case ::arena::PropKind::Bhop:
        return 0xF59C4B;
    case ::arena::PropKind::Launch:
        return 0x3891E6;
    case ::arena::PropKind::Break:
        return 0x625BEC;
    }
    return 0x8A8A8A;
}

std::string prop_label(const Value& prop)
{
    const std::string_view name = json::str_field(prop, "Name");
    if (!name.empty())
        return std::string(name);
    const auto kind = json::kind_of(prop);
    const char* word = !kind ? "?"
                       : *kind == ::arena::PropKind::Normal ? "Normal"
                       : *kind == ::arena::PropKind::Bhop   ? "Bhop"
                       : *kind == ::arena::PropKind::Launch ? "Launch"
                       : *kind == ::arena::PropKind::Break  ? "Break"
                                                            : "?";
    return std::string(word) + " " + std::string(json::id_of(prop));
}

std::uint8_t opacity_alpha(float opacity)
{
    return static_cast<std::uint8_t>(std::clamp(opacity * 255.0f, 0.0f, 255.0f));
}

void draw_props(const view::WorldInputs& in, const overlay::ViewPainter& view)
{
    const auto props = json::array_field(in.document.arena, "Props");
    for (std::size_t i = 0; i < props.size(); ++i) {
        const Value& prop = props[i];
        const auto pos = json::xyz_field(prop, "Pos");
        if (!pos)
            continue;
        const bool selected = in.document.props_panel == i;
        const bool enabled = json::enabled_of(prop);
        const float width = selected ? 2.0f : 1.0f;
        const float opacity = selected ? 1.0f : enabled ? 0.75f : 0.3f;
        const std::uint32_t rgb = kind_colour(prop);
        const std::uint32_t edge = overlay::straight(overlay::premultiply(rgb, opacity_alpha(opacity)));
        std::array<std::array<float, 3>, 8> corners{};
        if (auto box = json::prop_world_box(prop)) {
            corners = *box;
        } else {
            const float x = static_cast<float>(pos->x), y = static_cast<float>(pos->y), z = static_cast<float>(pos->z);
            const float xs[4] = {x - 8, x + 8, x + 8, x - 8}, ys[4] = {y - 8, y - 8, y + 8, y + 8};
            for (int k = 0; k < 4; ++k) {
                corners[k] = {xs[k], ys[k], z - 8};
                corners[4 + k] = {xs[k], ys[k], z + 8};
            }
        }
        if (enabled)
            view.box_edges(corners, edge, width + 0.5f);
        else
            for (const auto& e : edges)
                view.dashed_segment(corners[e[0]], corners[e[1]], edge, width);

        const Value* colour = json::field(prop, "Color");
        const std::string* colour_text = colour ? colour->get_if<std::string>() : nullptr;
        const std::uint32_t tint_rgb = (colour_text ? overlay::hex_colour(*colour_text) : std::nullopt).value_or(rgb);
        std::array<ImVec2, 4> top{};
        bool in_front = true;
        for (int k = 0; k < 4 && in_front; ++k) {
            auto p = view.project(corners[4 + k]);
            in_front = p.has_value();
            if (p)
                top[k] = ImVec2((*p)[0], (*p)[1]);
        }
        if (in_front && view.painter())
            view.painter()->AddConvexPolyFilled(top.data(), 4,
                                                overlay::straight(overlay::premultiply(tint_rgb, opacity_alpha(opacity * 0.3f))));
        std::array<float, 3> centre{};
        for (int k = 4; k < 8; ++k)
            for (int c = 0; c < 3; ++c)
                centre[c] += corners[k][c] / 4;
        if (json::kind_of(prop) == ::arena::PropKind::Launch) {
            const Value* force = json::field(prop, "Force");
            const double h = force ? json::number_field(*force, "H").value_or(0) : 0;
            const double v = force ? json::number_field(*force, "V").value_or(0) : 0;
            const double yaw = json::yaw_of(prop) * degrees;
            view.segment(centre,
                         {static_cast<float>(centre[0] + h * std::cos(yaw) / 10),
                          static_cast<float>(centre[1] + h * std::sin(yaw) / 10), static_cast<float>(centre[2] + v / 10)},
                         edge, 2.0f);
        }
        if (auto at = view.project({centre[0], centre[1], centre[2] + 6}); at && view.painter()) {
            const std::string label = prop_label(prop);
            ImFont* font = ImGui::GetFont();
            const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, label.c_str());
            view.painter()->AddText(font, 11, ImVec2((*at)[0] - size.x / 2, (*at)[1] - size.y), edge, label.c_str());
        }
    }
}

} // namespace editor::props_panel
