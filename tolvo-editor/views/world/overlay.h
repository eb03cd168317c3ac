#pragma once
// The overlay of the 3D view: the arena's objects drawn over the map each frame with the GUI toolkit's painter,
// through a projection that cuts lines at the near limit (clip w = 2). Colours are given as 0xRRGGBB or as the
// premultiplied bytes of the overlay's colour table; the painter blends straight alpha, so each premultiplied
// colour is turned back before it is drawn.
#include "cs2-render/gpu/math.h"
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

struct ImDrawList;

namespace render {
struct Camera;
}

namespace editor::view {
struct WorldInputs;
}

namespace editor::overlay {

using Float3 = std::array<float, 3>;

// A premultiplied colour of the table: its four bytes.
struct Premultiplied {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Premultiplied&) const = default;
};

// c × a / 255 to the nearest whole number, in integers.
std::uint8_t premultiply_channel(std::uint8_t c, std::uint8_t a);
// An RGB colour at alpha a as the table writes it.
Premultiplied premultiply(std::uint32_t rgb, std::uint8_t alpha);
// The painter's straight-alpha colour (ImGui's packed 0xAABBGGRR) of a premultiplied colour: each channel divided
// by the alpha again; a transparent colour stays transparent.
std::uint32_t straight(Premultiplied colour);
// "#RRGGBB" (exactly six hexadecimal digits after "#") as 0xRRGGBB; none for any other text.
std::optional<std::uint32_t> hex_colour(std::string_view text);
// An opaque RGB colour as the painter takes it.
std::uint32_t opaque(std::uint32_t rgb);

// The projection and painter of one frame of the view.
class ViewPainter {
public:
    ViewPainter(const render::Camera& camera, float origin_x, float origin_y, ImDrawList* painter);

    // The screen point of a world point in front of the near limit (clip w above 2).
    std::optional<std::array<float, 2>> project(Float3 point) const;
    // Whether a world point lies in front of the near limit and at most `depth` units ahead of the eye.
    bool within(Float3 point, float depth) const;
    // One world segment, its near end moved to where clip w = 2 when only one end lies in front.
    void segment(Float3 a, Float3 b, std::uint32_t colour, float width) const;
    // The world segments between consecutive points, each cut as `segment` is. A stretch of them that runs straight
    // on the screen (every point within an eighth of a point of one line, in order along it) is drawn as that one
    // line: a far path of a sample a frame is hundreds of lines under a pixel long, each costing a software
    // rasterizer as much as a long one, where one line covers the same pixels.
    void polyline(std::span<const Float3> points, std::uint32_t colour, float width) const;
    // The same with a colour for each segment (one fewer than the points; the last stands for any beyond): only
    // segments of one colour join.
    void polyline(std::span<const Float3> points, std::span<const std::uint32_t> colours, float width) const;
    // A world segment, cut as `segment` is, drawn in dashes of 7 screen points with gaps of 5.
    void dashed_segment(Float3 a, Float3 b, std::uint32_t colour, float width) const;
    // A horizontal circle of `segments` segments.
    void ring(Float3 centre, float radius, int segments, std::uint32_t colour, float width) const;
    // The twelve edges of an eight-corner box: the four bottom corners, then the four top corners.
    void box_edges(const std::array<Float3, 8>& corners, std::uint32_t colour, float width) const;
    // Whether the screen box from `low` to `high` lies wholly outside the painter's clip rectangle (or there is no
    // painter), so that nothing drawn inside it could show.
    bool unseen(std::array<float, 2> low, std::array<float, 2> high) const;
    ImDrawList* painter() const { return painter_; }
    // What the screen place of every world point depends on: the projection, the view's rectangle and the painter's
    // clip rectangle.
    std::uint64_t fingerprint() const;

private:
    // The two screen ends of a world segment, its near end cut where clip w = 2; none with both ends behind.
    std::optional<std::pair<std::array<float, 2>, std::array<float, 2>>> screen_segment(Float3 a, Float3 b) const;
    // One screen line, unless it is wholly off the clip rectangle or of no length.
    void screen_line(std::array<float, 2> from, std::array<float, 2> to, std::uint32_t colour, float width) const;

    render::Mat4 matrix_;
    float origin_x_, origin_y_, width_, height_;
    ImDrawList* painter_;
};

// Box x ± 16, y ± 16 from z to z + 72 at alpha 204, and the facing arrow at z + 64 in the opaque colour.
void draw_stand_marker(const ViewPainter& view, std::array<double, 3> position, double yaw, std::uint32_t rgb);
void draw_wall(const ViewPainter& view, const base::json::Value& wall, std::uint32_t rgb);
void draw_zone(const ViewPainter& view, const base::json::Value& zone, std::uint32_t rgb, bool fail);

// The ground grid shown while no map is loaded: z = 0, every 128 units from -4096 to 4096.
void draw_grid(const ViewPainter& view);

// A dot over each object the problem list marks, drawn whole.
void draw_problem_dots(const ViewPainter& view, const view::WorldInputs& in);
// The same as the view keeps it between frames (ViewState::problem_dots): drawn again for the objects whose dots
// may have moved, the rest laid out as they were drawn.
void paint_problem_dots(const view::WorldInputs& in, float origin_x, float origin_y, ImDrawList& into);

// Everything over the view this frame: the grid without a map, the arena's kinds in their order, the pending
// first corner and the selection rings.
void draw_overlay(const view::WorldInputs& in, float origin_x, float origin_y, ImDrawList* painter);

} // namespace editor::overlay
