#include "tolvo-editor/gui/atlas_discs.h"

#include "tolvo-editor/gui/atlas_places.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>

namespace editor::gui {

namespace {

constexpr std::size_t disc_count = std::size(atlas_disc_radii);
// Each disc is drawn with its centre at this many places across a pixel, and as many down.
constexpr int phases = 4;

// The atlas the places were made in and the places, by radius and then by the centre's place within a pixel
// (across, then down): a context whose atlas was made otherwise (a test's default fonts) has none.
struct Reserved {
    const ImFontAtlas* atlas = nullptr;
    int rects[disc_count][phases * phases] = {};
};
Reserved reserved;

// How far a disc's square reaches from the pixel its centre lies in: the disc with its soft edge (half a pixel
// beyond the radius) from anywhere in that pixel, and a clear texel round it, which the filter may touch where a
// texel does not fall exactly on its pixel.
int reach_of(float radius) { return static_cast<int>(std::ceil(radius + 0.5f)) + 1; }
// The side of the square drawn and of its place: the place has another clear texel all round.
int side_of(float radius) { return 2 * reach_of(radius) + 1; }

// The sides of the polygon ImGui fills for a disc of `radius`: the segments its tessellation error asks for, as
// whole steps of its 48 fixed samples of the circle.
int polygon_sides(float radius)
{
    const float error = ImGui::GetCurrentContext() ? ImGui::GetStyle().CircleTessellationMaxError : 0.3f;
    const int segments = IM_DRAWLIST_CIRCLE_AUTO_SEGMENT_CALC(radius, error);
    return IM_DRAWLIST_ARCFAST_SAMPLE_MAX / std::max(1, IM_DRAWLIST_ARCFAST_SAMPLE_MAX / segments);
}

// How much of the pixel at (dx, dy) from the centre ImGui's anti-aliased fill of the disc covers: its polygon
// (a corner at angle 0) is solid to half a pixel inside each edge and fades to nothing half a pixel outside.
float coverage(double dx, double dy, float radius, int sides)
{
    const double step = 2 * std::numbers::pi / sides;
    const double apothem = radius * std::cos(step / 2);
    double beyond = -1e9;
    for (int k = 0; k < sides; ++k) {
        const double normal = (k + 0.5) * step;
        beyond = std::max(beyond, dx * std::cos(normal) + dy * std::sin(normal) - apothem);
    }
    return static_cast<float>(std::clamp(0.5 - beyond, 0.0, 1.0));
}

// The side of a disc's place: the square drawn and the clear ring round it.
int place_side(float radius) { return side_of(radius) + 2; }

// The packed place of disc `i` painted at `phase`, or null where the atlas has none of the size it was made.
const ImFontAtlasCustomRect* place_of(const ImFontAtlas& atlas, std::size_t i, int phase)
{
    const int side = place_side(atlas_disc_radii[i]);
    return packed_place(atlas, reserved.rects[i][phase], side, side);
}

std::optional<std::size_t> index_of(float radius)
{
    for (std::size_t i = 0; i < disc_count; ++i)
        if (atlas_disc_radii[i] == radius)
            return i;
    return std::nullopt;
}

} // namespace

void reserve_atlas_discs(ImFontAtlas& atlas)
{
    reserved.atlas = &atlas;
    for (std::size_t i = 0; i < disc_count; ++i) {
        const int side = place_side(atlas_disc_radii[i]);
        for (int& rect : reserved.rects[i])
            rect = atlas.AddCustomRectRegular(side, side);
    }
}

void paint_atlas_discs(const ImFontAtlas& atlas, unsigned char* pixels, int width)
{
    if (reserved.atlas != &atlas || !pixels)
        return;
    for (std::size_t i = 0; i < disc_count; ++i) {
        const float radius = atlas_disc_radii[i];
        const int sides = polygon_sides(radius);
        for (int phase = 0; phase < phases * phases; ++phase) {
            const ImFontAtlasCustomRect* rect = place_of(atlas, i, phase);
            if (!rect)
                continue;
            // The centre: the middle of the square drawn's middle texel's top left corner, moved by the phase.
            const double centre_x = 1 + reach_of(radius) + double(phase % phases) / phases;
            const double centre_y = 1 + reach_of(radius) + double(phase / phases) / phases;
            paint_place(*rect, pixels, width,
                        [&](double x, double y) { return coverage(x - centre_x, y - centre_y, radius, sides); });
        }
    }
}

std::optional<AtlasDisc> atlas_disc(float radius, ImVec2 centre)
{
    const std::optional<std::size_t> i = index_of(radius);
    const ImFontAtlas* atlas = i ? atlas_serving(reserved.atlas) : nullptr;
    const auto at_x = pixel_and_phase(centre.x, phases), at_y = pixel_and_phase(centre.y, phases);
    if (!atlas || !at_x || !at_y)
        return std::nullopt;
    const auto [pixel_x, phase_x] = *at_x;
    const auto [pixel_y, phase_y] = *at_y;
    const ImFontAtlasCustomRect* rect = place_of(*atlas, *i, phase_y * phases + phase_x);
    if (!rect)
        return std::nullopt;
    const int side = side_of(radius);
    // The square drawn is the place less its outer ring of texels, set on whole pixels.
    ImFontAtlasCustomRect inner = *rect;
    inner.X = static_cast<unsigned short>(rect->X + 1);
    inner.Y = static_cast<unsigned short>(rect->Y + 1);
    inner.Width = inner.Height = static_cast<unsigned short>(side);
    AtlasDisc disc;
    atlas->CalcCustomRectUV(&inner, &disc.uv_min, &disc.uv_max);
    const float reach = static_cast<float>(reach_of(radius));
    disc.min = ImVec2(pixel_x - reach, pixel_y - reach);
    disc.max = ImVec2(disc.min.x + static_cast<float>(side), disc.min.y + static_cast<float>(side));
    return disc;
}

void add_disc(ImDrawList& painter, ImVec2 centre, float radius, ImU32 colour)
{
    const std::optional<AtlasDisc> disc = atlas_disc(radius, centre);
    if (!disc || painter._CmdHeader.TextureId != ImGui::GetIO().Fonts->TexID) {
        painter.AddCircleFilled(centre, radius, colour);
        return;
    }
    if ((colour & IM_COL32_A_MASK) == 0)
        return;
    painter.PrimReserve(6, 4);
    painter.PrimRectUV(disc->min, disc->max, disc->uv_min, disc->uv_max, colour);
}

} // namespace editor::gui
