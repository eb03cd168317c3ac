#pragma once
// What the marks painted once into the font atlas (atlas_discs, atlas_boxes) share: whether the atlas can serve a
// mark at all, and the whole pixel and the painted place within it that a coordinate is drawn at.
#include <imgui.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace editor::gui {

// The current context's atlas where it is the one the marks were painted into (`painted`) and built, and a point
// is one pixel of the display: the painted texels fall one to a pixel only there, and on a denser display they would
// be magnified and the mark's edge blurred, where ImGui's fill stays sharp. None otherwise.
inline const ImFontAtlas* atlas_serving(const ImFontAtlas* painted)
{
    if (!ImGui::GetCurrentContext())
        return nullptr;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.DisplayFramebufferScale.x != 1.0f || io.DisplayFramebufferScale.y != 1.0f)
        return nullptr;
    return io.Fonts == painted && io.Fonts->IsBuilt() ? io.Fonts : nullptr;
}

// The whole pixel a coordinate lies in and the nearest of `phases` places across it (the next pixel's first when
// that is nearer); none for a coordinate that is no finite number, which lies in no pixel.
inline std::optional<std::pair<float, int>> pixel_and_phase(float at, int phases)
{
    if (!std::isfinite(at))
        return std::nullopt;
    float pixel = std::floor(at);
    int phase = static_cast<int>(std::lround((at - pixel) * static_cast<float>(phases)));
    if (phase == phases) {
        pixel += 1;
        phase = 0;
    }
    return std::pair{pixel, phase};
}

// The place `index` of `atlas` when it was packed at `width` x `height`, the size it was asked for; null otherwise.
inline const ImFontAtlasCustomRect* packed_place(const ImFontAtlas& atlas, int index, int width, int height)
{
    if (index < 0 || index >= atlas.CustomRects.Size)
        return nullptr;
    const ImFontAtlasCustomRect& rect = atlas.CustomRects[index];
    return rect.IsPacked() && rect.Width == width && rect.Height == height ? &rect : nullptr;
}

// Paints `rect` of the atlas's RGBA pixels (`width` texels a row) white, each texel as opaque as `coverage` gives for
// its centre, (x + 0.5, y + 0.5) from the place's top left corner.
template <typename Coverage>
void paint_place(const ImFontAtlasCustomRect& rect, unsigned char* pixels, int width, Coverage&& coverage)
{
    for (int y = 0; y < rect.Height; ++y)
        for (int x = 0; x < rect.Width; ++x) {
            const float alpha = coverage(x + 0.5, y + 0.5);
            unsigned char* pixel = pixels + (static_cast<std::size_t>(rect.Y + y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(rect.X + x)) * 4;
            pixel[0] = pixel[1] = pixel[2] = 0xff;
            pixel[3] = static_cast<unsigned char>(alpha * 255 + 0.5f);
        }
}

} // namespace editor::gui
