#pragma once
// What a drawing function leaves in the window's draw list, and whether one text's glyphs are among it: the way a
// panel test tells at which size and in which colour a text was drawn.
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace editor::testing {

// The letters of well-formed UTF-8 text, decoded here rather than by the text layer the tests look at, as a drawn
// word is compared with them.
inline std::u32string letters_of(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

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

// The middle of the glyphs of `word` where the last frame drew it last, in the window `window` or in any window when
// none is named; none when no such word was drawn. Glyphs are told apart by their place in the font atlas, which
// every font shares, so the word is found in whichever font it was drawn.
inline std::optional<ImVec2> drawn_word(std::u32string_view word, const char* window = nullptr)
{
    std::map<std::pair<float, float>, const ImFontGlyph*> by_corner;
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts)
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible)
                by_corner.emplace(std::pair{glyph.U0, glyph.V0}, &glyph);
    struct Letter {
        char32_t code;
        ImVec2 low, high;
    };
    std::optional<ImVec2> at;
    for (const ImGuiWindow* drawn : ImGui::GetCurrentContext()->Windows) {
        if (!drawn->Active || (window && std::string_view(drawn->Name) != window) || word.empty())
            continue;
        std::vector<Letter> letters;
        const ImVector<ImDrawVert>& v = drawn->DrawList->VtxBuffer;
        for (int i = 0; i + 3 < v.Size; ++i) {
            const auto found = by_corner.find({v[i].uv.x, v[i].uv.y});
            if (found == by_corner.end() || v[i + 2].uv.x != found->second->U1 || v[i + 2].uv.y != found->second->V1)
                continue;
            letters.push_back({static_cast<char32_t>(found->second->Codepoint), v[i].pos, v[i + 2].pos});
            i += 3;
        }
        // A space draws no glyph: the word's letters are compared without its spaces.
        std::u32string wanted(word);
        std::erase(wanted, U' ');
        for (std::size_t start = 0; start + wanted.size() <= letters.size(); ++start) {
            bool same = true;
            for (std::size_t k = 0; same && k < wanted.size(); ++k)
                same = letters[start + k].code == wanted[k];
            if (same)
                at = ImVec2((letters[start].low.x + letters[start + wanted.size() - 1].high.x) / 2,
                            (letters[start].low.y + letters[start].high.y) / 2);
        }
    }
    return at;
}

} // namespace editor::testing
