#pragma once
// Small discs drawn once into the font atlas for the marks the overlay draws by the thousand. One of them is a
// textured square of two triangles where ImGui's anti-aliased fill of a small circle takes over thirty (most of them
// its soft edge), each of which costs a software rasterizer about as much as a big one. Each disc is drawn at a few
// places within a pixel and its square set on whole pixels, so that every texel falls on one pixel: the square
// shows what the fill would, its centre within an eighth of a pixel of the fill's.
#include <imgui.h>

#include <optional>

namespace editor::gui {

// The radii, in points, of the discs the atlas holds: the problem dots' dark ring and coloured middle.
inline constexpr float atlas_disc_radii[] = {6.25f, 4.75f};

// The square that draws a disc about one centre: its corners on the screen and in the atlas.
struct AtlasDisc {
    ImVec2 min, max;
    ImVec2 uv_min, uv_max;
};

// Makes places in `atlas` for the discs; call before the atlas is built.
void reserve_atlas_discs(ImFontAtlas& atlas);
// Draws the discs into the built atlas's RGBA pixels (`width` a row): white, with each texel's share of the disc
// in the alpha, as ImGui's fill of the disc covers it.
void paint_atlas_discs(const ImFontAtlas& atlas, unsigned char* pixels, int width);
// The square of the current context's atlas that draws the disc of `radius` about `centre`; none where the atlas
// holds no disc of that radius (its fonts were not loaded through load_fonts, or were loaded again after it was
// built) or where a point is not one pixel of the display.
std::optional<AtlasDisc> atlas_disc(float radius, ImVec2 centre);
// A filled disc of `radius` about `centre` in `colour`: the atlas's square where `painter` draws from the atlas
// holding that disc, otherwise ImGui's anti-aliased fill.
void add_disc(ImDrawList& painter, ImVec2 centre, float radius, ImU32 colour);

} // namespace editor::gui
