#pragma once
// A layer of triangles that stays the same over many frames (thousands of bots' markers), handed to the GUI renderer
// as itself instead of copied into the frame's draw list: the renderer keeps it on the GPU and uploads it again only
// when it is another drawing, so a frame with nothing changed neither copies its megabytes nor uploads them.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace editor::gui {

struct KeptLayer {
    // One stretch of triangles under one clip rectangle and texture, its indices counted from its first vertex (so
    // at most 65,536 vertices).
    struct Piece {
        ImVec4 clip;
        ImTextureID texture = nullptr;
        std::span<const ImDrawVert> vertices;
        std::span<const ImDrawIdx> indices;
        // Names this piece's triangles exactly, as `drawing` does the layer's (0 when unknown): a piece of a new
        // drawing of the layer with the number of one the renderer holds is the same, and need not be taken again.
        std::uint64_t drawing = 0;
    };
    // Names the pieces' triangles exactly (a number from new_drawing): two layers of one number hold the same ones.
    std::uint64_t drawing = 0;
    std::vector<Piece> pieces;
    // A stretch of one piece written over, the same size it was there: its vertices and indices, counted from the
    // piece's first ones.
    struct Patch {
        std::size_t piece = 0;
        std::size_t first_vertex = 0;
        std::size_t vertices = 0;
        std::size_t first_index = 0;
        std::size_t indices = 0;
    };
    // Where the layer is the drawing `patched_from` (not 0) with only `patches` written over, as after an edit of
    // one bot: a renderer holding that drawing writes those alone.
    std::uint64_t patched_from = 0;
    std::vector<Patch> patches;
};

// Whether this GUI context's draw lists go to a renderer that draws kept layers itself (GuiRenderer says so while it
// lives). Without one (a test that reads a frame's vertices back) a layer's triangles are copied into the list.
bool kept_layers_drawn();

// Adds `layer` to `into` as one command, drawn by the renderer where it stands among the list's own, each piece under
// its own clip rectangle and texture. `layer` and what its pieces point at must stay as they are until the frame is
// drawn. A layer of no pieces adds nothing.
void add_kept_layer(ImDrawList& into, const KeptLayer& layer);

// The layer a draw command stands for, or null for any other command.
const KeptLayer* kept_layer_of(const ImDrawCmd& command);

} // namespace editor::gui
