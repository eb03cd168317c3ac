#pragma once
// A layer of the view's overlay kept as the painter drew it: drawn anew only when what it is drawn from moved (its
// stamp), and otherwise copied into the frame's painter as it was, so that a frame with nothing changed costs a copy
// of the layer's triangles instead of the work of every object in it.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace editor::view {

struct DrawnLayer {
    // One stretch of the layer's triangles under one clip rectangle and texture, its indices counted from its first
    // vertex, and as they were last added (counted from `based_at`): a frame like the last one copies those whole.
    struct Piece {
        ImVec4 clip;
        ImTextureID texture = nullptr;
        std::vector<ImDrawVert> vertices;
        std::vector<ImDrawIdx> indices;
        std::vector<ImDrawIdx> added;
        std::optional<unsigned> based_at;
    };
    std::optional<std::uint64_t> stamp;
    std::vector<Piece> pieces;
    // How many times the layer was drawn anew.
    std::uint64_t drawn = 0;
    // The run's number of its last drawing (gui::new_drawing), which the frame's fingerprint takes for its copies.
    std::uint64_t drawing = 0;
};

// Draws the layer with `draw` (into a painter of its own, under `into`'s clip rectangle and texture) when `stamp`
// gives another number than the one it was last drawn under, or none, then adds the layer to `into`. The layer is
// kept under the stamp read after the drawing, which may have filled caches the stamp counts (what they hold was
// drawn). Each piece copied is noted for the frame's fingerprint (gui::note_kept_stretch).
void paint_layer(DrawnLayer& layer, const std::function<std::optional<std::uint64_t>()>& stamp, ImDrawList& into,
                 const std::function<void(ImDrawList&)>& draw);

} // namespace editor::view
