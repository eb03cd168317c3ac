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

// A stretch of a layer drawn on its own and kept as drawn: a layer of thousands of objects of which a few changed
// draws those few again and lays out the rest as they were (see lay_out).
struct LayerPart {
    std::vector<DrawnLayer::Piece> pieces;
};

// Draws `draw` into `scratch` (emptied first, then under `under`'s clip rectangle and texture) and keeps what it drew
// as `part`. One scratch painter serves many parts.
void draw_part(LayerPart& part, ImDrawList& scratch, const ImDrawList& under,
               const std::function<void(ImDrawList&)>& draw);
// Makes the layer's pieces of `parts`, in their order, each piece as many of them as fit under one vertex offset;
// the layer counts a drawing as paint_layer's does.
void lay_out(DrawnLayer& layer, const std::vector<const LayerPart*>& parts);
// Adds the layer as it was last drawn or laid out to `into`.
void add_layer(DrawnLayer& layer, ImDrawList& into);

// Draws the layer with `draw` (into a painter of its own, under `into`'s clip rectangle and texture) when `stamp`
// gives another number than the one it was last drawn under, or none, then adds the layer to `into`. The layer is
// kept under the stamp read after the drawing, which may have filled caches the stamp counts (what they hold was
// drawn). Each piece copied is noted for the frame's fingerprint (gui::note_kept_stretch).
void paint_layer(DrawnLayer& layer, const std::function<std::optional<std::uint64_t>()>& stamp, ImDrawList& into,
                 const std::function<void(ImDrawList&)>& draw);

} // namespace editor::view
