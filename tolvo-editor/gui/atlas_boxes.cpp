#include "tolvo-editor/gui/atlas_boxes.h"

#include "tolvo-editor/gui/atlas_places.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace editor::gui {

namespace {

constexpr std::size_t shape_count = std::size(atlas_box_shapes);
// Each box is painted with its left edge at this many places across a pixel and its top at as many down: a box set
// on whole pixels at the nearest is at most a thirty-second of a pixel from where it was asked for.
constexpr int phases = 16;
// A clear texel round each painted box, which the filter may touch where a texel does not fall exactly on its pixel.
constexpr int margin = 1;
// How far a box's height may be from its shape's: a box given by a centre and half its height comes out a rounding
// error off, far below what would show.
constexpr float height_slack = 1.0f / 64;

// The atlas the places were made in and the places, by shape and then by the box's place within a pixel (across,
// then down): a context whose atlas was made otherwise (a test's default fonts) has none.
struct Reserved {
    const ImFontAtlas* atlas = nullptr;
    int rects[shape_count][phases * phases] = {};
};
Reserved reserved;

// The columns of a box's ends that its corners may reach into, wherever within its pixel its edge lies.
int end_columns(float radius) { return static_cast<int>(std::ceil(radius)); }
// The columns each end is drawn with: those, the one its edge falls in and one of the straight profile.
int end_width(float radius) { return end_columns(radius) + 2; }
// The width of the painted box: both ends, and between them the three columns the middle is stretched over (the
// filter blends in the columns either side of the one it samples), all of the profile of the straight top and
// bottom edges.
int painted_width(float radius) { return 2 * end_columns(radius) + 5; }
// The sides of a box's place: the box, the pixel its far edge may reach into and the clear ring.
int place_width(float radius) { return painted_width(radius) + 1 + 2 * margin; }
int place_height(int height) { return height + 1 + 2 * margin; }

// The outline ImGui fills for a box of `shape` from the origin, `width` wide: its own path, so that the corners
// have the points its arcs give them, at the tessellation the style asks for.
std::vector<ImVec2> outline(AtlasBoxShape shape, int width)
{
    ImDrawListSharedData data;
    data.SetCircleTessellationMaxError(ImGui::GetCurrentContext() ? ImGui::GetStyle().CircleTessellationMaxError
                                                                   : 0.30f);
    ImDrawList painter(&data);
    painter.PathRect(ImVec2(0, 0), ImVec2(static_cast<float>(width), static_cast<float>(shape.height)), shape.radius);
    return std::vector<ImVec2>(painter._Path.begin(), painter._Path.end());
}

// How much of the pixel centred at (x, y) ImGui's anti-aliased fill of the convex `polygon` covers: solid to half a
// pixel inside each edge and fading to nothing half a pixel outside it, the fringe's corners mitred.
float coverage(const std::vector<ImVec2>& polygon, double x, double y)
{
    double middle_x = 0, middle_y = 0;
    for (const ImVec2 p : polygon) {
        middle_x += p.x;
        middle_y += p.y;
    }
    middle_x /= static_cast<double>(polygon.size());
    middle_y /= static_cast<double>(polygon.size());
    double beyond = -1e9;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ImVec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length == 0)
            continue;
        double nx = dy / length, ny = -dx / length;
        // Outwards: away from the middle, whichever way the path turns.
        if (nx * (middle_x - a.x) + ny * (middle_y - a.y) > 0) {
            nx = -nx;
            ny = -ny;
        }
        beyond = std::max(beyond, nx * (x - a.x) + ny * (y - a.y));
    }
    return static_cast<float>(std::clamp(0.5 - beyond, 0.0, 1.0));
}

std::optional<std::size_t> index_of(float radius, float height)
{
    for (std::size_t i = 0; i < shape_count; ++i)
        if (atlas_box_shapes[i].radius == radius &&
            std::abs(height - static_cast<float>(atlas_box_shapes[i].height)) <= height_slack)
            return i;
    return std::nullopt;
}

// The packed place of shape `i` painted at `phase`, or null where the atlas has none of the size it was made.
const ImFontAtlasCustomRect* place_of(const ImFontAtlas& atlas, std::size_t i, int phase)
{
    const AtlasBoxShape shape = atlas_box_shapes[i];
    return packed_place(atlas, reserved.rects[i][phase], place_width(shape.radius), place_height(shape.height));
}

} // namespace

void reserve_atlas_boxes(ImFontAtlas& atlas)
{
    reserved.atlas = &atlas;
    for (std::size_t i = 0; i < shape_count; ++i)
        for (int& rect : reserved.rects[i])
            rect = atlas.AddCustomRectRegular(place_width(atlas_box_shapes[i].radius),
                                              place_height(atlas_box_shapes[i].height));
}

void paint_atlas_boxes(const ImFontAtlas& atlas, unsigned char* pixels, int width)
{
    if (reserved.atlas != &atlas || !pixels)
        return;
    for (std::size_t i = 0; i < shape_count; ++i) {
        const std::vector<ImVec2> polygon = outline(atlas_box_shapes[i], painted_width(atlas_box_shapes[i].radius));
        for (int phase = 0; phase < phases * phases; ++phase) {
            const ImFontAtlasCustomRect* rect = place_of(atlas, i, phase);
            if (!rect)
                continue;
            // The box's top left corner: the clear ring's inner corner, moved by the phase.
            const double left = margin + double(phase % phases) / phases;
            const double top = margin + double(phase / phases) / phases;
            paint_place(*rect, pixels, width,
                        [&](double x, double y) { return coverage(polygon, x - left, y - top); });
        }
    }
}

std::optional<AtlasBox> atlas_box(ImVec2 min, ImVec2 max, float radius)
{
    const std::optional<std::size_t> i = index_of(radius, max.y - min.y);
    const ImFontAtlas* atlas = i ? atlas_serving(reserved.atlas) : nullptr;
    const auto at_left = pixel_and_phase(min.x, phases), at_right = pixel_and_phase(max.x, phases),
               at_top = pixel_and_phase(min.y, phases);
    if (!atlas || !at_left || !at_right || !at_top)
        return std::nullopt;
    const AtlasBoxShape shape = atlas_box_shapes[*i];
    const auto [left, left_phase] = *at_left;
    const auto [right, right_phase] = *at_right;
    const auto [top, top_phase] = *at_top;
    const int ends = end_width(shape.radius);
    const auto end = static_cast<float>(ends);
    // Narrower, the ends would overlap (and ImGui would round the corners less).
    if (right + 1 - left < 2 * end)
        return std::nullopt;
    const ImFontAtlasCustomRect* left_place = place_of(*atlas, *i, top_phase * phases + left_phase);
    const ImFontAtlasCustomRect* right_place = place_of(*atlas, *i, top_phase * phases + right_phase);
    if (!left_place || !right_place)
        return std::nullopt;
    // The ends run from the pixels the box's edges lie in, the middle between them; every texel drawn falls on a
    // pixel but the middle's, which are stretched over columns that all hold the straight edges' profile.
    AtlasBox box;
    box.x[0] = left;
    box.x[1] = left + end;
    box.x[2] = right + 1 - end;
    box.x[3] = right + 1;
    box.y[0] = top;
    box.y[1] = top + static_cast<float>(shape.height + 1);
    const ImVec2 scale = atlas->TexUvScale;
    const auto u = [&](const ImFontAtlasCustomRect& place, int column) {
        return static_cast<float>(place.X + margin + column) * scale.x;
    };
    const auto v = [&](const ImFontAtlasCustomRect& place, int row) {
        return static_cast<float>(place.Y + margin + row) * scale.y;
    };
    box.left_u[0] = u(*left_place, 0);
    box.left_u[1] = u(*left_place, ends);
    box.left_u[2] = u(*left_place, ends + 1);
    box.left_v[0] = v(*left_place, 0);
    box.left_v[1] = v(*left_place, shape.height + 1);
    const int painted = painted_width(shape.radius);
    box.right_u[0] = u(*right_place, painted + 1 - ends);
    box.right_u[1] = u(*right_place, painted + 1);
    box.right_v[0] = v(*right_place, 0);
    box.right_v[1] = v(*right_place, shape.height + 1);
    return box;
}

void add_rounded_box(ImDrawList& painter, ImVec2 min, ImVec2 max, float radius, ImU32 colour)
{
    if ((colour & IM_COL32_A_MASK) == 0)
        return;
    const std::optional<AtlasBox> box = atlas_box(min, max, radius);
    // The painted edge is the anti-aliased fill's, one pixel wide: a painter without that fringe fills hard edges.
    if (!box || painter._CmdHeader.TextureId != ImGui::GetIO().Fonts->TexID ||
        !(painter.Flags & ImDrawListFlags_AntiAliasedFill) || painter._FringeScale != 1.0f) {
        painter.AddRectFilled(min, max, colour, radius);
        return;
    }
    // The left end and the middle share their seam's vertices; the right end is drawn from another place.
    painter.PrimReserve(18, 10);
    const auto first = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
    ImDrawVert* vertex = painter._VtxWritePtr;
    const auto put = [&](float x, float y, float u, float v) {
        vertex->pos = ImVec2(x, y);
        vertex->uv = ImVec2(u, v);
        vertex->col = colour;
        ++vertex;
    };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            put(box->x[column], box->y[row], box->left_u[column], box->left_v[row]);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            put(box->x[2 + column], box->y[row], box->right_u[column], box->right_v[row]);
    // Each quad's two triangles, from its top left corner's vertex and the number of vertices in its rows.
    ImDrawIdx* index = painter._IdxWritePtr;
    const auto quad = [&](int corner, int row) {
        const auto at = [&](int k) { return static_cast<ImDrawIdx>(first + corner + k); };
        for (const int k : {0, 1, row + 1, 0, row + 1, row})
            *index++ = at(k);
    };
    quad(0, 3);
    quad(1, 3);
    quad(6, 2);
    painter._VtxWritePtr = vertex;
    painter._IdxWritePtr = index;
    painter._VtxCurrentIdx += 10;
}

} // namespace editor::gui
