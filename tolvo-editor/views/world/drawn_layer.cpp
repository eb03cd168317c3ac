#include "tolvo-editor/views/world/drawn_layer.h"

#include "tolvo-editor/gui/frame_fingerprint.h"

#include "base/stamp.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace editor::view {

namespace {

// Whether `piece` holds the triangles of `command` already, the vertices `first` on and the indices `indices` less
// `base`.
bool holds(const DrawnLayer::Piece& piece, const ImDrawCmd& command, const ImDrawVert* first, std::size_t vertices,
           const ImDrawIdx* indices, ImDrawIdx base)
{
    if (std::memcmp(&piece.clip, &command.ClipRect, sizeof piece.clip) != 0 || piece.texture != command.TextureId ||
        piece.vertices.size() != vertices || piece.indices.size() != command.ElemCount)
        return false;
    if (std::memcmp(piece.vertices.data(), first, vertices * sizeof(ImDrawVert)) != 0)
        return false;
    for (unsigned i = 0; i < command.ElemCount; ++i)
        if (piece.indices[i] != static_cast<ImDrawIdx>(indices[i] - base))
            return false;
    return true;
}

// The pieces of the last drawing are written over rather than made anew: a layer of thousands of objects drawn
// again keeps its buffers. Returns whether the drawing differs from what they held: a piece drawn again as it was
// keeps its number (and what a copy made of it), so that what holds it need not take it again.
bool keep(std::vector<DrawnLayer::Piece>& pieces, const ImDrawList& drawn)
{
    std::size_t kept = 0;
    bool changed = false;
    for (const ImDrawCmd& command : drawn.CmdBuffer) {
        if (command.ElemCount == 0 || command.UserCallback)
            continue;
        const ImDrawIdx* indices = drawn.IdxBuffer.Data + command.IdxOffset;
        const auto [low, high] = std::minmax_element(indices, indices + command.ElemCount);
        if (kept == pieces.size())
            pieces.emplace_back();
        DrawnLayer::Piece& piece = pieces[kept++];
        const ImDrawVert* first = drawn.VtxBuffer.Data + command.VtxOffset + *low;
        const auto vertices = static_cast<std::size_t>(*high - *low) + 1;
        const ImDrawIdx base = *low;
        if (holds(piece, command, first, vertices, indices, base))
            continue;
        changed = true;
        piece.clip = command.ClipRect;
        piece.texture = command.TextureId;
        piece.vertices.assign(first, first + vertices);
        piece.indices.resize(command.ElemCount);
        for (unsigned i = 0; i < command.ElemCount; ++i)
            piece.indices[i] = static_cast<ImDrawIdx>(indices[i] - base);
        piece.added.clear();
        piece.based_at.reset();
        piece.drawing = gui::new_drawing();
    }
    changed |= kept != pieces.size();
    pieces.resize(kept);
    return changed;
}

// The most vertices one piece holds: its indices are 16 bits counted from its first vertex.
constexpr std::size_t most_piece_vertices = 65535;

// What the last drawing held in all: a drawing like it reserves that much at once instead of growing to it.
std::pair<int, int> kept_size(const DrawnLayer& layer)
{
    std::size_t vertices = 0, indices = 0;
    for (const DrawnLayer::Piece& piece : layer.pieces) {
        vertices += piece.vertices.size();
        indices += piece.indices.size();
    }
    return {static_cast<int>(vertices), static_cast<int>(indices)};
}

// Makes room in `list` for `more` at once, with half as much again for what the frame draws after it. ImGui grows a
// list by half of what it holds each time a reservation does not fit: a layer of megabytes added piece by piece would
// be copied into fresh memory a few times over in a frame that draws more than the last.
template <class T>
void make_room(ImVector<T>& list, int more)
{
    const int needed = list.Size + more;
    if (needed > list.Capacity)
        list.reserve(needed + needed / 2);
}

} // namespace

void draw_part(LayerPart& part, ImDrawList& scratch, const ImDrawList& under,
               const std::function<void(ImDrawList&)>& draw)
{
    scratch._ResetForNewFrame();
    scratch.PushClipRect(under.GetClipRectMin(), under.GetClipRectMax());
    scratch.PushTextureID(under._CmdHeader.TextureId);
    draw(scratch);
    if (keep(part.pieces, scratch))
        part.drawing = gui::new_drawing();
}

namespace {

// The parts drawn since the last lay-out, when `parts` are those it laid out and each of them drawn since has the
// pieces it had there, of the same sizes, clip rectangles and textures; none otherwise.
std::optional<std::vector<std::size_t>> patchable(const DrawnLayer& layer, const std::vector<const LayerPart*>& parts)
{
    if (layer.placed.size() != parts.size())
        return std::nullopt;
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DrawnLayer::Placed& placed = layer.placed[i];
        // A part emptied without being drawn (a bot left for a later frame) is told apart by its pieces' count.
        const std::size_t end = i + 1 < parts.size() ? layer.placed[i + 1].first_spot : layer.spots.size();
        if (placed.part != parts[i] || parts[i]->pieces.size() != end - placed.first_spot)
            return std::nullopt;
        if (parts[i]->drawing == placed.drawing)
            continue;
        for (std::size_t j = 0; j < parts[i]->pieces.size(); ++j) {
            const DrawnLayer::Piece& piece = parts[i]->pieces[j];
            const DrawnLayer::Spot& spot = layer.spots[placed.first_spot + j];
            const DrawnLayer::Piece& into = layer.pieces[spot.piece];
            if (piece.vertices.size() != spot.vertices || piece.indices.size() != spot.indices ||
                std::memcmp(&piece.clip, &into.clip, sizeof piece.clip) != 0 || piece.texture != into.texture)
                return std::nullopt;
        }
        moved.push_back(i);
    }
    return moved;
}

// Writes the parts `moved` over where they were laid out, as a new drawing of the layer that names what it patched.
void patch(DrawnLayer& layer, const std::vector<const LayerPart*>& parts, const std::vector<std::size_t>& moved)
{
    layer.handed.patches.clear();
    for (const std::size_t i : moved) {
        DrawnLayer::Placed& placed = layer.placed[i];
        for (std::size_t j = 0; j < parts[i]->pieces.size(); ++j) {
            const DrawnLayer::Piece& piece = parts[i]->pieces[j];
            const DrawnLayer::Spot& spot = layer.spots[placed.first_spot + j];
            DrawnLayer::Piece& into = layer.pieces[spot.piece];
            std::copy(piece.vertices.begin(), piece.vertices.end(),
                      into.vertices.begin() + static_cast<std::ptrdiff_t>(spot.first_vertex));
            const auto base = static_cast<ImDrawIdx>(spot.first_vertex);
            for (std::size_t k = 0; k < piece.indices.size(); ++k)
                into.indices[spot.first_index + k] = static_cast<ImDrawIdx>(base + piece.indices[k]);
            // The indices a copy into a frame's painter made from the piece's are those of its old triangles.
            into.based_at.reset();
            into.drawing = gui::new_drawing();
            layer.vertices_laid_out += piece.vertices.size();
            layer.handed.patches.push_back(
                {spot.piece, spot.first_vertex, spot.vertices, spot.first_index, spot.indices});
        }
        placed.drawing = parts[i]->drawing;
    }
    layer.handed.patched_from = layer.drawing;
    ++layer.drawn;
    layer.drawing = gui::new_drawing();
}

} // namespace

namespace {

// Whether the parts [begin, end) of `parts`, the layer's stretch `stretch`, are those the last lay-out put there,
// none drawn since nor emptied without a drawing (which keeps a part's number but not its pieces).
bool stretch_kept(const DrawnLayer& layer, const std::vector<const LayerPart*>& parts, std::size_t stretch,
                  std::size_t begin, std::size_t end)
{
    if (stretch >= layer.stretches.size() || layer.stretches[stretch].parts != end - begin)
        return false;
    for (std::size_t i = begin; i < end; ++i) {
        const DrawnLayer::Placed& placed = layer.placed[i];
        const std::size_t spots_end = i + 1 < layer.placed.size() ? layer.placed[i + 1].first_spot : layer.spots.size();
        if (placed.part != parts[i] || placed.drawing != parts[i]->drawing ||
            parts[i]->pieces.size() != spots_end - placed.first_spot)
            return false;
    }
    return true;
}

// A lay-out in the making: the layer's new pieces, where each part went in them, and how many vertices it wrote.
struct Laying {
    std::vector<DrawnLayer::Piece> pieces;
    std::vector<DrawnLayer::Placed> placed;
    std::vector<DrawnLayer::Spot> spots;
    std::uint64_t vertices = 0;
};

// Takes the stretch the last lay-out made of the same parts as it was: its pieces moved, not copied.
void keep_stretch(DrawnLayer& layer, const DrawnLayer::Stretch& was, std::size_t begin, std::size_t end, Laying& into)
{
    const std::size_t first_piece = into.pieces.size();
    for (std::size_t k = 0; k < was.pieces; ++k)
        into.pieces.push_back(std::move(layer.pieces[was.first_piece + k]));
    const std::size_t from = layer.placed[begin].first_spot;
    const std::size_t to = end < layer.placed.size() ? layer.placed[end].first_spot : layer.spots.size();
    for (std::size_t i = begin; i < end; ++i) {
        DrawnLayer::Placed placed = layer.placed[i];
        placed.first_spot = into.spots.size() + (placed.first_spot - from);
        into.placed.push_back(placed);
    }
    for (std::size_t j = from; j < to; ++j) {
        DrawnLayer::Spot spot = layer.spots[j];
        spot.piece = spot.piece - was.first_piece + first_piece;
        into.spots.push_back(spot);
    }
}

// Lays the parts [begin, end) out as new pieces, the first of them in the buffers of `recycled` (the pieces the
// stretch had, of about the sizes it needs): the parts' pieces join the one before them while they share its clip
// rectangle and texture and its vertices stay countable.
void lay_out_stretch(const std::vector<const LayerPart*>& parts, std::size_t begin, std::size_t end,
                     std::vector<DrawnLayer::Piece> recycled, Laying& into)
{
    const auto joins = [](const DrawnLayer::Piece& head, std::size_t vertices, const DrawnLayer::Piece& piece) {
        return std::memcmp(&head.clip, &piece.clip, sizeof piece.clip) == 0 && head.texture == piece.texture &&
               vertices + piece.vertices.size() <= most_piece_vertices;
    };
    // What each piece holds in all, counted first so that each is given its room at once: grown as the parts are
    // added, a layer of megabytes was copied into fresh memory a few times over.
    struct Size {
        std::size_t vertices = 0;
        std::size_t indices = 0;
    };
    std::vector<Size> sizes;
    const DrawnLayer::Piece* head = nullptr;
    for (std::size_t i = begin; i < end; ++i)
        for (const DrawnLayer::Piece& piece : parts[i]->pieces) {
            if (!head || !joins(*head, sizes.back().vertices, piece)) {
                head = &piece;
                sizes.emplace_back();
            }
            sizes.back().vertices += piece.vertices.size();
            sizes.back().indices += piece.indices.size();
        }
    const std::size_t first_piece = into.pieces.size();
    DrawnLayer::Piece* piece_into = nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        const LayerPart* part = parts[i];
        into.placed.push_back({part, part->drawing, into.spots.size()});
        for (const DrawnLayer::Piece& piece : part->pieces) {
            if (!piece_into || !joins(*piece_into, piece_into->vertices.size(), piece)) {
                const std::size_t made = into.pieces.size() - first_piece;
                if (made < recycled.size())
                    into.pieces.push_back(std::move(recycled[made]));
                else
                    into.pieces.emplace_back();
                piece_into = &into.pieces.back();
                piece_into->clip = piece.clip;
                piece_into->texture = piece.texture;
                piece_into->vertices.clear();
                piece_into->indices.clear();
                piece_into->added.clear();
                piece_into->based_at.reset();
                piece_into->drawing = gui::new_drawing();
                piece_into->vertices.reserve(sizes[made].vertices);
                piece_into->indices.reserve(sizes[made].indices);
            }
            const auto base = static_cast<ImDrawIdx>(piece_into->vertices.size());
            piece_into->vertices.insert(piece_into->vertices.end(), piece.vertices.begin(), piece.vertices.end());
            const std::size_t at = piece_into->indices.size();
            piece_into->indices.resize(at + piece.indices.size());
            ImDrawIdx* to = piece_into->indices.data() + at;
            for (std::size_t k = 0; k < piece.indices.size(); ++k)
                to[k] = static_cast<ImDrawIdx>(base + piece.indices[k]);
            into.spots.push_back({into.pieces.size() - 1, base, piece.vertices.size(), at, piece.indices.size()});
            into.vertices += piece.vertices.size();
        }
    }
}

} // namespace

void lay_out(DrawnLayer& layer, const std::vector<const LayerPart*>& parts)
{
    if (const std::optional<std::vector<std::size_t>> moved = patchable(layer, parts)) {
        patch(layer, parts, *moved);
        return;
    }
    Laying laying;
    laying.pieces.reserve(layer.pieces.size());
    laying.placed.reserve(parts.size());
    laying.spots.reserve(layer.spots.size());
    std::vector<DrawnLayer::Stretch> stretches;
    stretches.reserve(parts.size() / parts_laid_out_together + 1);
    for (std::size_t begin = 0; begin < parts.size(); begin += parts_laid_out_together) {
        const std::size_t end = std::min(begin + parts_laid_out_together, parts.size());
        const std::size_t s = stretches.size();
        DrawnLayer::Stretch stretch{end - begin, laying.pieces.size(), 0};
        if (stretch_kept(layer, parts, s, begin, end)) {
            keep_stretch(layer, layer.stretches[s], begin, end, laying);
        } else {
            std::vector<DrawnLayer::Piece> recycled;
            if (s < layer.stretches.size()) {
                const DrawnLayer::Stretch& was = layer.stretches[s];
                for (std::size_t k = 0; k < was.pieces; ++k)
                    recycled.push_back(std::move(layer.pieces[was.first_piece + k]));
            }
            lay_out_stretch(parts, begin, end, std::move(recycled), laying);
        }
        stretch.pieces = laying.pieces.size() - stretch.first_piece;
        stretches.push_back(stretch);
    }
    layer.pieces = std::move(laying.pieces);
    layer.placed = std::move(laying.placed);
    layer.spots = std::move(laying.spots);
    layer.stretches = std::move(stretches);
    layer.vertices_laid_out += laying.vertices;
    ++layer.drawn;
    layer.drawing = gui::new_drawing();
    layer.handed.patched_from = 0;
    layer.handed.patches.clear();
}

void add_layer(DrawnLayer& layer, ImDrawList& into)
{
    if (gui::kept_layers_drawn()) {
        layer.handed.drawing = layer.drawing;
        layer.handed.pieces.clear();
        // Every piece, empty or not: the patches name them by their place.
        for (const DrawnLayer::Piece& piece : layer.pieces)
            layer.handed.pieces.push_back({piece.clip, piece.texture, piece.vertices, piece.indices, piece.drawing});
        gui::add_kept_layer(into, layer.handed);
        return;
    }
    const auto [all_vertices, all_indices] = kept_size(layer);
    make_room(into.VtxBuffer, all_vertices);
    make_room(into.IdxBuffer, all_indices);
    // The writing places follow the lists where the room moved them; each reservation below sets them again anyway.
    into._VtxWritePtr = into.VtxBuffer.Data + into.VtxBuffer.Size;
    into._IdxWritePtr = into.IdxBuffer.Data + into.IdxBuffer.Size;
    for (std::size_t k = 0; k < layer.pieces.size(); ++k) {
        DrawnLayer::Piece& piece = layer.pieces[k];
        into.PushClipRect(ImVec2(piece.clip.x, piece.clip.y), ImVec2(piece.clip.z, piece.clip.w));
        into.PushTextureID(piece.texture);
        const int vertices = static_cast<int>(piece.vertices.size());
        const int indices = static_cast<int>(piece.indices.size());
        into.PrimReserve(indices, vertices);
        // After the reservation, which may have begun a command at a new vertex offset: the piece's indices are
        // counted from where its vertices now start, and that start is part of what the copy is.
        gui::KeptStretch stretch;
        stretch.list = &into;
        stretch.first_vertex = static_cast<int>(into._VtxWritePtr - into.VtxBuffer.Data);
        stretch.vertices = vertices;
        stretch.first_index = static_cast<int>(into._IdxWritePtr - into.IdxBuffer.Data);
        stretch.indices = indices;
        base::Stamp copy_of;
        copy_of.mix(layer.drawing);
        copy_of.mix(k);
        copy_of.mix(into._VtxCurrentIdx);
        stretch.copy_of = copy_of.value();
        gui::note_kept_stretch(stretch);
        std::memcpy(into._VtxWritePtr, piece.vertices.data(), piece.vertices.size() * sizeof(ImDrawVert));
        into._VtxWritePtr += vertices;
        if (piece.based_at != into._VtxCurrentIdx) {
            const auto base = static_cast<ImDrawIdx>(into._VtxCurrentIdx);
            piece.added.resize(piece.indices.size());
            const ImDrawIdx* from = piece.indices.data();
            ImDrawIdx* to = piece.added.data();
            for (int i = 0; i < indices; ++i)
                to[i] = static_cast<ImDrawIdx>(base + from[i]);
            piece.based_at = into._VtxCurrentIdx;
        }
        std::memcpy(into._IdxWritePtr, piece.added.data(), piece.added.size() * sizeof(ImDrawIdx));
        into._IdxWritePtr += indices;
        into._VtxCurrentIdx += static_cast<unsigned>(vertices);
        into.PopTextureID();
        into.PopClipRect();
    }
}

} // namespace editor::view
