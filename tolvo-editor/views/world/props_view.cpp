/*
 * Draws the arena's props over the 3D view, one after another: the wire box, the tinted top face,
 * a launcher's push line and the label. Everything hangs on eight corners kept in one order, the
 * bottom ring first and the top ring after it, so the face, the line and the label all start from
 * corners 4 to 7. Colour comes from the prop's kind, while opacity and line width come from its
 * selected and enabled state.
 */
#include "tolvo-editor/views/world/props_view.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/overlay.h"

#include "tolvo-editor/document/objects/prop.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::props_panel {

namespace {

using base::json::Value;
using arena::PropRef;

constexpr double degrees = 0.017453292519943295;
// Corner pairs of a box: four edges round the bottom, four round the top, then four uprights
// joining corner k to k + 4. They fit only corners in that order.
constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

} // namespace

std::uint32_t kind_colour(const Value& prop)
{
    // 255 matches no case, so a prop without a readable kind falls through to the grey below.
    switch (PropRef(prop).kind().value_or(static_cast<::arena::PropKind>(255))) {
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

std::string prop_label(const Value& value)
{
    const PropRef prop(value);
    if (!prop.name().empty())
        return std::string(prop.name());
    // A prop without a name is called by its kind's own word.
    const auto kind = prop.kind();
    const std::string_view word = kind ? ::arena::enum_name(*kind) : std::string_view("?");
    return std::string(word) + " " + std::string(prop.id());
}

std::uint8_t opacity_alpha(float opacity)
{
    return static_cast<std::uint8_t>(std::clamp(opacity * 255.0f, 0.0f, 255.0f));
}

void draw_props(const view::WorldInputs& in, const overlay::ViewPainter& view)
{
    const auto props = arena::props_of(in.document.arena);
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropRef prop = props[i];
        // Without a position there is nowhere to draw, so the prop gets neither box nor label.
        const auto pos = prop.position();
        if (!pos)
            continue;
        const bool selected = in.document.props_panel == i;
        const bool enabled = prop.enabled();
        const float width = selected ? 2.0f : 1.0f;
        // Selection outranks the disabled fade, but the dashes depend on `enabled` alone: a
        // selected disabled prop is dashed at full opacity.
        const float opacity = selected ? 1.0f : enabled ? 0.75f : 0.3f;
        const std::uint32_t rgb = kind_colour(prop.value());
        const std::uint32_t edge = overlay::straight(overlay::premultiply(rgb, opacity_alpha(opacity)));
        std::array<std::array<float, 3>, 8> corners{};
        if (auto box = prop.world_box()) {
            corners = *box;
        } else {
            // A prop without a box of its own gets a 16-unit cube about its position, in the same
            // corner order: at z 100 the bottom ring is at 92 and the top at 108.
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

        // A tint that is no colour ("", or not a text at all) draws the kind's colour.
        const std::uint32_t tint_rgb = overlay::hex_colour(prop.color_text()).value_or(rgb);
        // One corner that can't be projected drops the whole face, since its slot in `top` would
        // still hold the default point and pull the polygon out of shape.
        std::array<ImVec2, 4> top{};
        bool in_front = true;
        for (int k = 0; k < 4 && in_front; ++k) {
            auto p = view.project(corners[4 + k]);
            in_front = p.has_value();
            if (p)
                top[k] = ImVec2((*p)[0], (*p)[1]);
        }
        // The face has 0.3 of the outline's opacity: alpha 76 when selected, 57 when enabled, 22
        // when disabled.
        if (in_front && view.painter())
            view.painter()->AddConvexPolyFilled(top.data(), 4,
                                                overlay::straight(overlay::premultiply(tint_rgb, opacity_alpha(opacity * 0.3f))));
        // The middle of the top face, as the mean of its four corners; it stays right for a turned
        // box.
        std::array<float, 3> centre{};
        for (int k = 4; k < 8; ++k)
            for (int c = 0; c < 3; ++c)
                centre[c] += corners[k][c] / 4;
        if (prop.kind() == ::arena::PropKind::Launch) {
            const double h = prop.push_along();
            const double v = prop.push_up();
            const double yaw = prop.yaw() * degrees;
            // Drawn at a tenth of the push: 500 along at yaw 90 and 300 up ends 50 units along +y
            // and 30 above the centre.
            view.segment(centre,
                         {static_cast<float>(centre[0] + h * std::cos(yaw) / 10),
                          static_cast<float>(centre[1] + h * std::sin(yaw) / 10), static_cast<float>(centre[2] + v / 10)},
                         edge, 2.0f);
        }
        // The text is centred on a point 6 units above the face, with its lower edge there, so it
        // grows upwards, away from the box.
        if (auto at = view.project({centre[0], centre[1], centre[2] + 6}); at && view.painter()) {
            const std::string label = gui::shown_text(prop_label(prop.value()));
            ImFont* font = ImGui::GetFont();
            const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, label.c_str());
            view.painter()->AddText(font, 11, ImVec2((*at)[0] - size.x / 2, (*at)[1] - size.y), edge, label.c_str());
        }
    }
}

} // namespace editor::props_panel
