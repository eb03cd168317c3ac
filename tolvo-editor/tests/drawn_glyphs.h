#pragma once
// What a drawing function leaves in the window's draw list, and whether one text's glyphs are among it: the way a
// panel test tells at which size and in which colour a text was drawn.
#include <imgui.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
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

// The letters of `font` among `vertices`, in the order they were drawn (left to right within a line): each glyph is
// a quad whose first corner has the glyph's top-left place in the atlas and whose third its bottom-right. Glyphs
// that draw nothing (the space) are not among them.
inline std::u32string drawn_letters(const std::vector<ImDrawVert>& vertices, const ImFont& font)
{
    std::map<std::pair<float, float>, const ImFontGlyph*> by_corner;
    for (const ImFontGlyph& glyph : font.Glyphs)
        if (glyph.Visible)
            by_corner.emplace(std::pair{glyph.U0, glyph.V0}, &glyph);
    std::u32string letters;
    for (std::size_t i = 0; i + 3 < vertices.size(); ++i) {
        const auto found = by_corner.find({vertices[i].uv.x, vertices[i].uv.y});
        if (found == by_corner.end() || vertices[i + 2].uv.x != found->second->U1 ||
            vertices[i + 2].uv.y != found->second->V1)
            continue;
        letters += static_cast<char32_t>(found->second->Codepoint);
        i += 3;
    }
    return letters;
}

} // namespace editor::testing
