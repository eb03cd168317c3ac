#pragma once
// Rounded boxes drawn once into the font atlas for the label backgrounds the overlay draws by the thousand. ImGui's
// anti-aliased fill of a small rounded box takes 34 triangles, most of them the soft edges of its corners, and each
// costs a software rasterizer about as much as a big one; the atlas's box is drawn as three quads (six triangles):
// its two ends, each holding two corners, and the middle stretched between them. Each box is painted at a few places
// within a pixel, across and down, and its ends set on whole pixels, so that every texel falls on one pixel: the
// quads show what the fill would, each edge within a thirty-second of a pixel of the fill's.
#include <imgui.h>

#include <optional>

namespace editor::gui {

// A rounded box the atlas holds: its corner radius and height, in points. The height is whole, so that the bottom
// edge lies as far within its pixel as the top edge and one painting serves both.
struct AtlasBoxShape {
    float radius = 0;
    int height = 0;
};

// The boxes the atlas holds: the bots' name labels.
inline constexpr AtlasBoxShape atlas_box_shapes[] = {{3.0f, 20}};

// The quads that draw a box: on the screen, its columns (the box's left, where its left end meets the middle, where
// the middle meets its right end, the box's right) and its top and bottom, all on whole pixels; in the atlas, the
// left end and the middle come from one painted box, the right end from another (its right edge may lie elsewhere
// within its pixel).
struct AtlasBox {
    float x[4] = {};
    float y[2] = {};
    // The left end's and the middle's columns, and their top and bottom.
    float left_u[3] = {};
    float left_v[2] = {};
    // The right end's columns, and its top and bottom.
    float right_u[2] = {};
    float right_v[2] = {};
};

// Makes places in `atlas` for the boxes; call before the atlas is built.
void reserve_atlas_boxes(ImFontAtlas& atlas);
// Draws the boxes into the built atlas's RGBA pixels (`width` a row): white, with each texel's share of the box in
// the alpha, as ImGui's anti-aliased fill of the box covers it.
void paint_atlas_boxes(const ImFontAtlas& atlas, unsigned char* pixels, int width);
// The quads of the current context's atlas that draw the box from `min` to `max` with corners of `radius`; none
// where the atlas holds no box of that radius and height, where the box is too narrow for its ends, where the atlas
// is not the one the boxes were painted in (its fonts not loaded through load_fonts, or loaded again after it was
// built) or where a point is not one pixel of the display.
std::optional<AtlasBox> atlas_box(ImVec2 min, ImVec2 max, float radius);
// A filled box from `min` to `max` with corners of `radius` in `colour`: the atlas's quads where `painter` draws
// from the atlas holding that box with anti-aliased fills, otherwise ImGui's own fill.
void add_rounded_box(ImDrawList& painter, ImVec2 min, ImVec2 max, float radius, ImU32 colour);

} // namespace editor::gui
