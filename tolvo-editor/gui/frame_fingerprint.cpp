#include "tolvo-editor/gui/frame_fingerprint.h"

#include "tolvo-editor/gui/kept_layer.h"

#include "base/stamp.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace editor::gui {

namespace {

std::vector<KeptStretch>& notes()
{
    static std::vector<KeptStretch> kept;
    return kept;
}

// The triangles are hashed by the standard library's byte hash, a loop built for speed whatever this program is
// built as.
void mix_bytes(base::Stamp& h, const void* bytes, std::size_t size)
{
    h.mix(std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size)));
    h.mix(size);
}

// The list's `count` elements from `data` in order: the stretches' numbers where they lie, the bytes elsewhere.
template <typename T>
void mix_buffer(base::Stamp& h, const T* data, int count, std::vector<const KeptStretch*>& stretches,
                int KeptStretch::*first, int KeptStretch::*size)
{
    std::sort(stretches.begin(), stretches.end(),
              [&](const KeptStretch* a, const KeptStretch* b) { return a->*first < b->*first; });
    int at = 0;
    for (const KeptStretch* stretch : stretches) {
        const int begin = stretch->*first;
        const int end = begin + stretch->*size;
        if (begin < at || end > count || stretch->*size <= 0)
            continue; // hashed as bytes with the rest
        mix_bytes(h, data + at, static_cast<std::size_t>(begin - at) * sizeof(T));
        h.mix(stretch->copy_of);
        h.mix(static_cast<std::uint64_t>(stretch->*size));
        at = end;
    }
    mix_bytes(h, data + at, static_cast<std::size_t>(count - at) * sizeof(T));
}

} // namespace

std::uint64_t new_drawing()
{
    static std::uint64_t drawings = 0;
    return ++drawings;
}

void note_kept_stretch(const KeptStretch& stretch) { notes().push_back(stretch); }

void start_frame_notes() { notes().clear(); }

std::span<const KeptStretch> kept_stretches() { return notes(); }

std::uint64_t frame_fingerprint(const ImDrawData& data, std::uint64_t image_changes, std::span<const KeptStretch> kept)
{
    base::Stamp h;
    h.mix(image_changes);
    h.mix_float(data.DisplaySize.x);
    h.mix_float(data.DisplaySize.y);
    h.mix(static_cast<std::uint64_t>(data.CmdListsCount));
    std::vector<const KeptStretch*> of_list;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        of_list.clear();
        for (const KeptStretch& stretch : kept)
            if (stretch.list == &list)
                of_list.push_back(&stretch);
        mix_buffer(h, list.VtxBuffer.Data, list.VtxBuffer.Size, of_list, &KeptStretch::first_vertex,
                   &KeptStretch::vertices);
        mix_buffer(h, list.IdxBuffer.Data, list.IdxBuffer.Size, of_list, &KeptStretch::first_index,
                   &KeptStretch::indices);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            mix_bytes(h, &cmd.ClipRect, sizeof(cmd.ClipRect));
            h.mix(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
            h.mix(cmd.VtxOffset ^ (std::uint64_t{cmd.IdxOffset} << 32));
            h.mix(cmd.ElemCount ^ (cmd.UserCallback ? 1ULL << 40 : 0));
            // A layer handed to the renderer as itself is named by its drawing, as a copied one is.
            if (const KeptLayer* layer = kept_layer_of(cmd))
                h.mix(layer->drawing);
        }
    }
    return h.value();
}

} // namespace editor::gui
