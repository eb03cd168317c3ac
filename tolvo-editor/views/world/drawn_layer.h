#pragma once
// A layer of the view's overlay kept as the painter drew it: drawn anew only where what it is drawn from moved, and
// otherwise handed to the frame's painter as it was (to the GUI renderer as itself, which keeps it on the
// GPU; or copied where no renderer takes it so), so that a frame with nothing changed costs neither the work of every
// object in it nor a copy of its triangles.
#include "tolvo-editor/gui/kept_layer.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace editor::view {

struct LayerPart;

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
        // The run's number of the drawing its triangles are (gui::new_drawing): a piece a lay-out kept as it was keeps
        // its number, so that the renderer holding it need not take it again.
        std::uint64_t drawing = 0;
    };
    std::vector<Piece> pieces;
    // How many times the layer was drawn anew, and how many vertices its lay-outs wrote in all (those of the parts
    // they laid out again or wrote over, not those they kept).
    std::uint64_t drawn = 0;
    std::uint64_t vertices_laid_out = 0;
    // The run's number of its last drawing (gui::new_drawing), which the frame's fingerprint takes for its copies.
    std::uint64_t drawing = 0;
    // The pieces as the renderer is handed them, pointing into `pieces`: set again each time the layer is added;
    // lay_out sets what it patched.
    gui::KeptLayer handed;
    // Where the last lay-out put each of its parts' pieces, for the next lay-out of the same parts to write over
    // those drawn since, where they are, while they keep their sizes. A part's spots begin at its `first_spot`, one
    // for each of its pieces.
    struct Placed {
        const LayerPart* part = nullptr;
        std::uint64_t drawing = 0;
        std::size_t first_spot = 0;
    };
    struct Spot {
        std::size_t piece = 0; // in `pieces`
        std::size_t first_vertex = 0;
        std::size_t vertices = 0;
        std::size_t first_index = 0;
        std::size_t indices = 0;
    };
    std::vector<Placed> placed;
    std::vector<Spot> spots;
    // The last lay-out's stretches of parts laid out together (parts_laid_out_together each, the last one fewer), in
    // order: each holds the `pieces` from `first_piece` on, which no other stretch's triangles join.
    struct Stretch {
        std::size_t parts = 0;
        std::size_t first_piece = 0;
        std::size_t pieces = 0;
    };
    std::vector<Stretch> stretches;
};

// A stretch of a layer drawn on its own and kept as drawn: a layer of thousands of objects of which a few changed
// draws those few again and lays out the rest as they were (see lay_out).
struct LayerPart {
    std::vector<DrawnLayer::Piece> pieces;
    // The run's number of its last drawing that changed its pieces (gui::new_drawing), 0 before the first: a lay-out
    // tells the parts drawn otherwise since the last one by it.
    std::uint64_t drawing = 0;
};

// How many parts of a lay-out (in their order) make one stretch of the layer laid out together: a lay-out writes
// again only the stretches holding a part drawn since, and keeps the others' pieces as they were, so that a frame
// drawing some bots of thousands lays out about what it drew.
inline constexpr std::size_t parts_laid_out_together = 256;

// Draws `draw` into `scratch` (emptied first, then under `under`'s clip rectangle and texture) and keeps what it drew
// as `part`, under a new number where it differs from what the part held. One scratch painter serves many parts.
void draw_part(LayerPart& part, ImDrawList& scratch, const ImDrawList& under,
               const std::function<void(ImDrawList&)>& draw);
// Makes the layer's pieces of `parts`, in their order, each piece as many of them as fit under one vertex offset
// within a stretch of parts laid out together; the layer counts each lay-out as a drawing. Where `parts` are
// those of the last lay-out and each drawn since kept the sizes of its pieces (an edit of one bot), only those are
// written over, and the layer handed to the renderer says which stretches they were. Otherwise a stretch whose parts
// are those it held, none drawn since, keeps its pieces (and their numbers) as they were.
void lay_out(DrawnLayer& layer, const std::vector<const LayerPart*>& parts);
// Adds the layer as it was last drawn or laid out to `into`: as one command for the renderer to draw the layer's
// pieces itself where one does (gui::kept_layers_drawn), the layer then staying as it is until the frame is drawn;
// otherwise as a copy of its triangles.
void add_layer(DrawnLayer& layer, ImDrawList& into);

} // namespace editor::view
