#pragma once
// What a drawing function leaves in the window's draw list, and whether one text's glyphs are among it: the way a
// panel test tells at which size and in which colour a text was drawn.
#include <imgui.h>

#include <cmath>
#include <vector>

namespace editor::testing {

// The vertices that a drawing function adds to the current window's draw list.
template <typename Draw> std::vector<ImDrawVert> drawn_vertices(Draw&& draw)
{
    const ImDrawList& list = *ImGui::GetWindowDrawList();
    const int from = list.VtxBuffer.Size;
    draw();
    return std::vector<ImDrawVert>(list.VtxBuffer.begin() + from, list.VtxBuffer.end());
}

// Whether `text` (the vertices of one text, drawn alone) was drawn among `all` in that colour: the same run of
// glyph corners and atlas places, moved as a whole.
inline bool drawn_among(const std::vector<ImDrawVert>& all, const std::vector<ImDrawVert>& text, ImU32 colour)
{
    if (text.empty())
        return false;
    for (std::size_t start = 0; start + text.size() <= all.size(); ++start) {
        const ImVec2 shift(all[start].pos.x - text[0].pos.x, all[start].pos.y - text[0].pos.y);
        bool same = true;
        for (std::size_t i = 0; same && i < text.size(); ++i) {
            const ImDrawVert& v = all[start + i];
            same = v.col == colour && std::abs(v.pos.x - text[i].pos.x - shift.x) < 0.01f &&
                   std::abs(v.pos.y - text[i].pos.y - shift.y) < 0.01f && v.uv.x == text[i].uv.x &&
                   v.uv.y == text[i].uv.y;
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace editor::testing
