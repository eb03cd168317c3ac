#pragma once
// What a frame's picture is made of, as one number: the GUI's triangles, their clipping and textures, and how often
// the images it shows were drawn anew. Two frames alike need not be drawn twice.
// With thousands of objects a frame's triangles are megabytes, most of them a kept layer of the view copied in as it
// was last drawn: such a stretch is noted as it is copied, and the fingerprint mixes what it is a copy of instead of
// hashing its bytes again; a layer handed to the renderer as itself (gui::add_kept_layer) is mixed by its drawing.
#include <imgui.h>

#include <cstdint>
#include <span>
#include <vector>

namespace editor::gui {

// A stretch of one draw list's vertices and indices copied from a kept layer. `copy_of` names the bytes exactly:
// two stretches of one number hold the same vertices, and indices counted from the same first vertex.
struct KeptStretch {
    const ImDrawList* list = nullptr;
    int first_vertex = 0; // in the list's vertex buffer
    int vertices = 0;
    int first_index = 0; // in the list's index buffer
    int indices = 0;
    std::uint64_t copy_of = 0;
};

// A number never given before in this run, for a layer drawn anew (its copies until the next drawing share it).
std::uint64_t new_drawing();

// The stretches the frame being built copied in, noted as they are (the GUI thread's; started afresh by
// start_frame_notes at each frame).
void note_kept_stretch(const KeptStretch& stretch);
void start_frame_notes();
std::span<const KeptStretch> kept_stretches();

// The stretches must lie within their lists and not overlap one another; one outside is hashed as bytes.
std::uint64_t frame_fingerprint(const ImDrawData& data, std::uint64_t image_changes,
                                std::span<const KeptStretch> kept = {});

} // namespace editor::gui
