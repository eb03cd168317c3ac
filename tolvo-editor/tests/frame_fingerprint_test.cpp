// The frame's fingerprint decides whether a frame is drawn at all: two frames whose triangles differ must never
// share one, also where a kept layer's copy is counted by what it is a copy of instead of by its bytes.
#include "tolvo-editor/gui/frame_fingerprint.h"
#include "tolvo-editor/tests/overlay_frame.h"
#include "tolvo-editor/views/world/drawn_layer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace editor {
namespace {

// A layer of one part, drawn again when its stamp moved and otherwise added as it was kept, as a frame's painter
// meets the program's layers.
struct WholeLayer {
    view::DrawnLayer layer;
    view::LayerPart part;
    std::optional<std::uint64_t> stamp;
};

void paint_whole(WholeLayer& whole, std::uint64_t stamp, ImDrawList& into, const std::function<void(ImDrawList&)>& draw)
{
    if (whole.stamp != stamp) {
        ImDrawList scratch(ImGui::GetDrawListSharedData());
        view::draw_part(whole.part, scratch, into, draw);
        view::lay_out(whole.layer, {&whole.part});
        whole.stamp = stamp;
    }
    view::add_layer(whole.layer, into);
}

// What one frame draws: rectangles before the layer, the layer (drawn anew when its stamp moved), rectangles after.
struct Scene {
    int before = 1;
    float before_x = 0;
    std::uint64_t stamp = 1;
    float layer_x = 100;
    int layer_rects = 50;
    int after = 1;
};

struct Frame {
    std::uint64_t fingerprint = 0;
    std::vector<char> bytes; // the vertices and indices as drawn, to tell frames that differ
};

class FrameFingerprint : public ::testing::Test {
protected:
    Frame draw(const Scene& scene)
    {
        gui::start_frame_notes();
        list_._ResetForNewFrame();
        // As the window's lists: past 64K vertices a command starts at a new vertex offset.
        list_.Flags |= ImDrawListFlags_AllowVtxOffset;
        list_.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
        list_.PushTextureID(ImGui::GetIO().Fonts->TexID);
        for (int i = 0; i < scene.before; ++i)
            list_.AddRectFilled(ImVec2(scene.before_x + i, 0), ImVec2(scene.before_x + i + 5, 5), 0xFF00FF00);
        paint_whole(layer_, scene.stamp, list_, [&](ImDrawList& into) {
            for (int i = 0; i < scene.layer_rects; ++i)
                into.AddRectFilled(ImVec2(scene.layer_x + i, 10), ImVec2(scene.layer_x + i + 3, 13), 0xFF0000FF);
        });
        for (int i = 0; i < scene.after; ++i)
            list_.AddRectFilled(ImVec2(i, 50), ImVec2(i + 5, 55), 0xFFFF0000);
        Frame frame;
        frame.fingerprint = gui::frame_fingerprint(data(), 0, gui::kept_stretches());
        const auto* v = reinterpret_cast<const char*>(list_.VtxBuffer.Data);
        const auto* x = reinterpret_cast<const char*>(list_.IdxBuffer.Data);
        frame.bytes.assign(v, v + list_.VtxBuffer.Size * sizeof(ImDrawVert));
        frame.bytes.insert(frame.bytes.end(), x, x + list_.IdxBuffer.Size * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list_.CmdBuffer) {
            const auto* c = reinterpret_cast<const char*>(&cmd.ClipRect);
            frame.bytes.insert(frame.bytes.end(), c, c + sizeof cmd.ClipRect);
            frame.bytes.push_back(static_cast<char>(cmd.ElemCount));
        }
        return frame;
    }

    // The frame's data: the one list, as the window hands its lists over.
    const ImDrawData& data()
    {
        lists_[0] = &list_;
        data_.Valid = true;
        data_.CmdLists = lists_;
        data_.CmdListsCount = 1;
        data_.DisplaySize = ImVec2(800, 600);
        return data_;
    }

    testing::OneFrame context_;
    ImDrawList list_{ImGui::GetDrawListSharedData()};
    ImDrawList* lists_[1] = {};
    ImDrawData data_;
    WholeLayer layer_;
};

TEST_F(FrameFingerprint, FramesThatDifferNeverShareOneAndAKeptLayerUnchangedKeepsIt)
{
    struct Case {
        std::string what;
        Scene next;
        bool same_picture;
    };
    const Scene first;
    Scene moved_before = first;
    moved_before.before_x = 3;
    Scene more_before = first; // the layer's copy starts further on, its indices counted from elsewhere
    more_before.before = 4;
    Scene moved_after = first;
    moved_after.after = 2;
    Scene redrawn = first;
    redrawn.stamp = 2;
    redrawn.layer_x = 140;
    Scene redrawn_alike = first; // the same triangles drawn anew: another drawing, told apart to be safe
    redrawn_alike.stamp = 3;
    Scene smaller = first;
    smaller.stamp = 4;
    smaller.layer_rects = 49;
    // Past 64K vertices a 16-bit index starts a command at a new vertex offset.
    Scene past_offset = first;
    past_offset.before = 16400;
    const std::vector<Case> cases = {
        {"nothing changed", first, true},
        {"a rectangle before the layer moved", moved_before, false},
        {"more drawn before the layer", more_before, false},
        {"more drawn after the layer", moved_after, false},
        {"the layer drawn anew, elsewhere", redrawn, false},
        {"the layer drawn anew with fewer triangles", smaller, false},
        {"the layer past a new vertex offset", past_offset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer_ = {};
        const Frame a = draw(first);
        const Frame b = draw(first); // the layer copied as kept
        ASSERT_EQ(a.bytes, b.bytes);
        EXPECT_EQ(a.fingerprint, b.fingerprint) << "a kept layer copied again is the same frame";
        const Frame next = draw(c.next);
        EXPECT_EQ(next.bytes == b.bytes, c.same_picture);
        if (next.bytes != b.bytes) {
            EXPECT_NE(next.fingerprint, b.fingerprint);
        } else {
            EXPECT_EQ(next.fingerprint, b.fingerprint);
        }
        if (c.next.stamp != first.stamp) {
            const Frame again = draw(c.next);
            EXPECT_NE(again.fingerprint, draw(first).fingerprint) << "and back again";
        }
    }
    layer_ = {};
    draw(first);
    const Frame kept = draw(first);
    EXPECT_NE(draw(redrawn_alike).fingerprint, kept.fingerprint);
}

// The copy's bytes are counted by what they are a copy of: with thousands of bots most of a frame is that copy,
// hashed again every frame otherwise. Bytes changed under a noted stretch (which nothing but a kept copy may hold)
// leave the fingerprint as it was, which shows they were not read; the same change outside any stretch does not.
TEST_F(FrameFingerprint, TheBytesOfANotedCopyAreNotHashed)
{
    const Scene scene;
    draw(scene);
    draw(scene);
    ASSERT_EQ(gui::kept_stretches().size(), 1u);
    const gui::KeptStretch stretch = gui::kept_stretches()[0];
    EXPECT_EQ(stretch.vertices, scene.layer_rects * 4);
    EXPECT_EQ(stretch.indices, scene.layer_rects * 6);
    const std::uint64_t noted = gui::frame_fingerprint(data(), 0, gui::kept_stretches());
    const std::uint64_t plain = gui::frame_fingerprint(data(), 0, {});
    list_.VtxBuffer[stretch.first_vertex].pos.x += 1;
    EXPECT_EQ(gui::frame_fingerprint(data(), 0, gui::kept_stretches()), noted);
    EXPECT_NE(gui::frame_fingerprint(data(), 0, {}), plain);
    list_.VtxBuffer[0].pos.x += 1;
    EXPECT_NE(gui::frame_fingerprint(data(), 0, gui::kept_stretches()), noted);
}

// A layer drawn again over what it kept (fewer pieces, or as many triangles put together otherwise at the same
// place) is copied exactly as a layer drawing the same for the first time.
TEST_F(FrameFingerprint, ALayerDrawnAgainCopiesWhatAFreshLayerWould)
{
    using Draw = std::function<void(ImDrawList&)>;
    const auto frame = [&](WholeLayer& layer, std::uint64_t stamp, const Draw& draw) {
        gui::start_frame_notes();
        list_._ResetForNewFrame();
        list_.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
        list_.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list_.AddRectFilled(ImVec2(0, 0), ImVec2(5, 5), 0xFF00FF00);
        paint_whole(layer, stamp, list_, draw);
        const auto* v = reinterpret_cast<const char*>(list_.VtxBuffer.Data);
        const auto* x = reinterpret_cast<const char*>(list_.IdxBuffer.Data);
        std::vector<char> bytes(v, v + list_.VtxBuffer.Size * sizeof(ImDrawVert));
        bytes.insert(bytes.end(), x, x + list_.IdxBuffer.Size * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list_.CmdBuffer) {
            const auto* c = reinterpret_cast<const char*>(&cmd.ClipRect);
            bytes.insert(bytes.end(), c, c + sizeof cmd.ClipRect);
            bytes.push_back(static_cast<char>(cmd.ElemCount));
        }
        return bytes;
    };
    // Three pieces under clip rectangles of their own.
    const Draw three = [](ImDrawList& into) {
        for (int k = 0; k < 3; ++k) {
            into.PushClipRect(ImVec2(k * 100.0f, 0), ImVec2(k * 100.0f + 90, 90));
            for (int i = 0; i < 20; ++i)
                into.AddRectFilled(ImVec2(k * 100.0f + i, 10), ImVec2(k * 100.0f + i + 3, 13), 0xFF0000FF);
            into.PopClipRect();
        }
    };
    const Draw one = [](ImDrawList& into) { into.AddRectFilled(ImVec2(10, 10), ImVec2(20, 20), 0xFFFFFFFF); };
    // As many vertices and indices in both, in another order: the indices differ, their count and start do not.
    const Draw triangles_first = [](ImDrawList& into) {
        into.AddTriangleFilled(ImVec2(0, 0), ImVec2(9, 0), ImVec2(0, 9), 0xFF0000FF);
        into.AddTriangleFilled(ImVec2(20, 0), ImVec2(29, 0), ImVec2(20, 9), 0xFF0000FF);
        into.AddRectFilled(ImVec2(40, 0), ImVec2(49, 9), 0xFF0000FF);
    };
    const Draw rectangle_first = [](ImDrawList& into) {
        into.AddRectFilled(ImVec2(40, 0), ImVec2(49, 9), 0xFF0000FF);
        into.AddTriangleFilled(ImVec2(0, 0), ImVec2(9, 0), ImVec2(0, 9), 0xFF0000FF);
        into.AddTriangleFilled(ImVec2(20, 0), ImVec2(29, 0), ImVec2(20, 9), 0xFF0000FF);
    };
    const std::vector<std::pair<std::string, std::vector<Draw>>> sequences = {
        {"three pieces, then one", {three, one}},
        {"one piece, then three, then one", {one, three, one}},
        {"the same counts put together otherwise", {triangles_first, rectangle_first, triangles_first}},
    };
    for (const auto& [what, draws] : sequences) {
        SCOPED_TRACE(what);
        WholeLayer kept;
        std::uint64_t stamp = 0;
        for (const Draw& draw : draws) {
            ++stamp;
            frame(kept, stamp, draw);
            const std::vector<char> copied = frame(kept, stamp, draw); // copied from what was kept
            WholeLayer fresh;
            frame(fresh, 1, draw);
            EXPECT_EQ(copied, frame(fresh, 1, draw));
        }
    }
}

// Parts drawn one by one and laid out as one layer (past 64K vertices, one under a clip rectangle of its own) add the
// triangles one drawing of them all gives, each under its clip rectangle, each piece's room made once; laid out again
// over fewer parts, the layer holds those alone.
TEST_F(FrameFingerprint, PartsLaidOutAddWhatOneDrawingOfThemWould)
{
    using Draw = std::function<void(ImDrawList&)>;
    std::vector<Draw> draws;
    for (int k = 0; k < 40; ++k)
        draws.push_back([k](ImDrawList& into) {
            const bool clipped = k == 37;
            if (clipped)
                into.PushClipRect(ImVec2(0, 0), ImVec2(400, 300));
            for (int i = 0; i < 500; ++i)
                into.AddRectFilled(ImVec2(k * 10.0f + i, 10), ImVec2(k * 10.0f + i + 3, 13), IM_COL32(k, i % 256, 9, 255));
            if (clipped)
                into.PopClipRect();
        });
    // Each triangle corner with the clip rectangle it is drawn under.
    const auto corners = [](const ImDrawList& list) {
        std::vector<std::tuple<float, float, ImU32, float, float, float, float>> out;
        for (const ImDrawCmd& command : list.CmdBuffer)
            for (unsigned i = command.IdxOffset; i < command.IdxOffset + command.ElemCount; ++i) {
                const ImDrawVert& v = list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[static_cast<int>(i)])];
                out.emplace_back(v.pos.x, v.pos.y, v.col, command.ClipRect.x, command.ClipRect.y, command.ClipRect.z,
                                 command.ClipRect.w);
            }
        return out;
    };
    const auto start = [](ImDrawList& list) {
        list._ResetForNewFrame();
        list.Flags |= ImDrawListFlags_AllowVtxOffset;
        list.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    };
    std::vector<view::LayerPart> parts(draws.size());
    ImDrawList scratch(ImGui::GetDrawListSharedData());
    view::DrawnLayer layer;
    for (const std::size_t count : {draws.size(), std::size_t{3}}) {
        SCOPED_TRACE(count);
        start(list_);
        std::vector<const view::LayerPart*> order;
        for (std::size_t k = 0; k < count; ++k) {
            view::draw_part(parts[k], scratch, list_, draws[k]);
            order.push_back(&parts[k]);
        }
        view::lay_out(layer, order);
        if (count == draws.size())
            for (const view::DrawnLayer::Piece& piece : layer.pieces) {
                // A fresh layer's pieces were each given their room once, not grown part by part.
                EXPECT_EQ(piece.vertices.capacity(), piece.vertices.size());
                EXPECT_EQ(piece.indices.capacity(), piece.indices.size());
            }
        view::add_layer(layer, list_);
        ImDrawList whole(ImGui::GetDrawListSharedData());
        start(whole);
        for (std::size_t k = 0; k < count; ++k)
            draws[k](whole);
        ASSERT_EQ(corners(list_), corners(whole));
    }
    EXPECT_GT(list_.VtxBuffer.Size, 0);
}

// Parts drawn again at the sizes they had are written over where the layer holds them, and the layer then adds what a
// lay-out afresh gives (also where a part's triangles join its corners otherwise, and in a list the layer was added
// to before at the same place); the layer handed to the renderer names those stretches alone.
TEST_F(FrameFingerprint, PartsDrawnAgainAtTheirSizesArePatchedAsALayOutAfreshWouldBe)
{
    // Part k as 500 quads in its colour `shade`, each split along one diagonal or the other.
    const auto quads = [](int k, int shade, bool other_diagonal) {
        return [=](ImDrawList& into) {
            for (int i = 0; i < 500; ++i) {
                into.PrimReserve(6, 4);
                const auto at = static_cast<ImDrawIdx>(into._VtxCurrentIdx);
                const float x = static_cast<float>(k * 10 + i % 300);
                const float y = static_cast<float>(10 + i / 300 * 5 + shade % 7);
                const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
                const ImU32 colour = IM_COL32(k, shade, i % 256, 255);
                into.PrimWriteVtx(ImVec2(x, y), uv, colour);
                into.PrimWriteVtx(ImVec2(x + 3, y), uv, colour);
                into.PrimWriteVtx(ImVec2(x + 3, y + 3), uv, colour);
                into.PrimWriteVtx(ImVec2(x, y + 3), uv, colour);
                const int corners[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}};
                for (const int corner : corners[other_diagonal])
                    into.PrimWriteIdx(static_cast<ImDrawIdx>(at + corner));
            }
        };
    };
    const auto corners = [](const ImDrawList& list) {
        std::vector<std::tuple<float, float, ImU32>> out;
        for (const ImDrawCmd& command : list.CmdBuffer)
            for (unsigned i = command.IdxOffset; i < command.IdxOffset + command.ElemCount; ++i) {
                const ImDrawVert& v = list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[static_cast<int>(i)])];
                out.emplace_back(v.pos.x, v.pos.y, v.col);
            }
        return out;
    };
    const auto start = [](ImDrawList& list) {
        list._ResetForNewFrame();
        list.Flags |= ImDrawListFlags_AllowVtxOffset;
        list.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    };
    // 40 parts of 2,000 vertices: past one piece's 64K.
    constexpr int count = 40;
    std::vector<view::LayerPart> parts(count);
    std::vector<const view::LayerPart*> order;
    ImDrawList scratch(ImGui::GetDrawListSharedData());
    start(list_);
    for (int k = 0; k < count; ++k) {
        view::draw_part(parts[k], scratch, list_, quads(k, 0, false));
        order.push_back(&parts[k]);
    }
    view::DrawnLayer layer;
    view::lay_out(layer, order);
    ASSERT_GT(layer.pieces.size(), 1u);
    view::add_layer(layer, list_);
    const std::uint64_t first = layer.drawing;

    // Two parts, one in each piece, drawn again: elsewhere, in other colours, split along the other diagonal.
    const std::vector<int> again = {3, 36};
    for (const int k : again)
        view::draw_part(parts[k], scratch, list_, quads(k, 90, true));
    view::lay_out(layer, order);
    EXPECT_EQ(layer.handed.patched_from, first);
    std::size_t patched = 0;
    for (const gui::KeptLayer::Patch& stretch : layer.handed.patches)
        patched += stretch.vertices;
    EXPECT_EQ(patched, again.size() * 2000);

    start(list_);
    view::add_layer(layer, list_);
    ImDrawList whole(ImGui::GetDrawListSharedData());
    start(whole);
    for (int k = 0; k < count; ++k) {
        const bool drawn_again = std::find(again.begin(), again.end(), k) != again.end();
        quads(k, drawn_again ? 90 : 0, drawn_again)(whole);
    }
    EXPECT_EQ(corners(list_), corners(whole));
}

// A lay-out after some parts were drawn again writes only the stretches of parts laid out together that hold them, and
// hands the renderer new pieces for those alone; the layer still adds what a drawing of all its parts afresh gives.
TEST_F(FrameFingerprint, ALayOutWritesAgainOnlyTheStretchesOfPartsDrawnSince)
{
    // Part k as `quads` quads in its colour `shade`, under a clip rectangle of its own when `clipped`.
    struct Look {
        int quads = 3;
        int shade = 0;
        bool clipped = false;
        bool operator==(const Look&) const = default;
    };
    const auto draw = [](std::size_t k, Look look) {
        return [=](ImDrawList& into) {
            if (look.clipped)
                into.PushClipRect(ImVec2(0, 0), ImVec2(300, 200));
            for (int i = 0; i < look.quads; ++i) {
                const float x = static_cast<float>(k % 400 + i);
                const float y = static_cast<float>(k / 400 * 7 + look.shade % 5);
                into.AddRectFilled(ImVec2(x, y), ImVec2(x + 2, y + 2), IM_COL32(k % 256, look.shade, i, 255));
            }
            if (look.clipped)
                into.PopClipRect();
        };
    };
    const auto corners = [](const ImDrawList& list) {
        std::vector<std::tuple<float, float, ImU32, float, float, float, float>> out;
        for (const ImDrawCmd& command : list.CmdBuffer)
            for (unsigned i = command.IdxOffset; i < command.IdxOffset + command.ElemCount; ++i) {
                const ImDrawVert& v =
                    list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[static_cast<int>(i)])];
                out.emplace_back(v.pos.x, v.pos.y, v.col, command.ClipRect.x, command.ClipRect.y, command.ClipRect.z,
                                 command.ClipRect.w);
            }
        return out;
    };
    const auto start = [](ImDrawList& list) {
        list._ResetForNewFrame();
        list.Flags |= ImDrawListFlags_AllowVtxOffset;
        list.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    };
    constexpr std::size_t together = view::parts_laid_out_together;
    // Four stretches of parts and a part more: the last stretch holds one.
    constexpr std::size_t count = 4 * together + 1;
    struct Change {
        std::size_t part = 0;
        Look look;
        bool emptied = false; // its pieces dropped without a drawing, as a bot left for a later frame
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::size_t parts_after = count;
        std::vector<std::size_t> stretches; // those written again
    };
    const std::vector<Case> cases = {
        {"one part drawn bigger", {{together + 5, {5, 1, false}, false}}, count, {1}},
        {"one part under a clip rectangle of its own", {{2 * together, {3, 2, true}, false}}, count, {2}},
        {"one part emptied", {{3 * together + 7, {}, true}}, count, {3}},
        {"parts in two stretches", {{0, {1, 3, false}, false}, {4 * together, {9, 3, false}, false}}, count, {0, 4}},
        {"the last parts gone", {}, 2 * together + 3, {2}},
        {"parts drawn at their sizes", {{9, {3, 4, false}, false}}, count, {}},
        {"parts drawn again as they were", {{9, {}, false}, {3 * together, {}, false}}, count, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Look> looks(count);
        std::vector<view::LayerPart> parts(count);
        ImDrawList scratch(ImGui::GetDrawListSharedData());
        start(list_);
        for (std::size_t k = 0; k < count; ++k)
            view::draw_part(parts[k], scratch, list_, draw(k, looks[k]));
        std::vector<const view::LayerPart*> order;
        for (const view::LayerPart& part : parts)
            order.push_back(&part);
        view::DrawnLayer layer;
        view::lay_out(layer, order);
        view::add_layer(layer, list_);
        const std::uint64_t first = layer.drawing;
        std::vector<std::uint64_t> held;
        for (const view::DrawnLayer::Piece& piece : layer.pieces)
            held.push_back(piece.drawing);

        for (const Change& change : c.changes) {
            if (change.emptied) {
                parts[change.part].pieces.clear();
                looks[change.part].quads = 0;
                continue;
            }
            looks[change.part] = change.look;
            view::draw_part(parts[change.part], scratch, list_, draw(change.part, change.look));
        }
        order.resize(c.parts_after);
        const std::uint64_t before = layer.vertices_laid_out;
        view::lay_out(layer, order);

        // What the stretches written again hold: 4 vertices a quad.
        std::size_t expected = 0;
        for (const std::size_t stretch : c.stretches)
            for (std::size_t k = stretch * together; k < std::min((stretch + 1) * together, c.parts_after); ++k)
                expected += 4 * static_cast<std::size_t>(looks[k].quads);
        // Written over where it was: the parts drawn otherwise than before.
        if (c.stretches.empty())
            for (const Change& change : c.changes)
                if (change.look != Look{})
                    expected += 4 * static_cast<std::size_t>(looks[change.part].quads);
        EXPECT_EQ(layer.vertices_laid_out - before, expected);
        std::size_t handed_anew = 0;
        for (const view::DrawnLayer::Piece& piece : layer.pieces)
            if (std::find(held.begin(), held.end(), piece.drawing) == held.end())
                handed_anew += piece.vertices.size();
        if (c.stretches.empty())
            EXPECT_EQ(layer.handed.patched_from, first) << "written over where it was";
        else
            EXPECT_EQ(handed_anew, expected);

        start(list_);
        view::add_layer(layer, list_);
        ImDrawList whole(ImGui::GetDrawListSharedData());
        start(whole);
        for (std::size_t k = 0; k < c.parts_after; ++k)
            draw(k, looks[k])(whole);
        EXPECT_EQ(corners(list_), corners(whole));
    }
}

// ImGui's allocations of at least 64 KB while a hook is set: the draw list's buffers, not its small commands.
int big_allocations = 0;
void* counted_alloc(std::size_t size, void*)
{
    big_allocations += size >= 64 * 1024;
    return std::malloc(size);
}
void counted_free(void* block, void*) { std::free(block); }

// A layer of many pieces added to a list makes the list's room once, with room left for what the frame draws after it:
// grown a piece at a time, the layer's megabytes were copied into fresh memory again at each step.
TEST_F(FrameFingerprint, ALayerAddedGrowsTheListOnceWithRoomForWhatFollows)
{
    view::DrawnLayer layer;
    layer.pieces.resize(6);
    for (view::DrawnLayer::Piece& piece : layer.pieces) {
        piece.clip = ImVec4(0, 0, 800, 600);
        piece.texture = ImGui::GetIO().Fonts->TexID;
        piece.vertices.resize(60000);
        piece.indices.assign(90000, 0);
    }
    list_._ResetForNewFrame();
    list_.Flags |= ImDrawListFlags_AllowVtxOffset;
    list_.PushClipRect(ImVec2(0, 0), ImVec2(800, 600));
    list_.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list_.AddRectFilled(ImVec2(0, 0), ImVec2(5, 5), 0xFF00FF00);

    ImGuiMemAllocFunc alloc = nullptr;
    ImGuiMemFreeFunc release = nullptr;
    void* user = nullptr;
    ImGui::GetAllocatorFunctions(&alloc, &release, &user);
    big_allocations = 0;
    ImGui::SetAllocatorFunctions(counted_alloc, counted_free);
    view::add_layer(layer, list_);
    const int by_layer = big_allocations;
    for (int i = 0; i < 1000; ++i)
        list_.AddRectFilled(ImVec2(i % 100, 50), ImVec2(i % 100 + 5, 55), 0xFFFF0000);
    const int after = big_allocations - by_layer;
    ImGui::SetAllocatorFunctions(alloc, release, user);

    EXPECT_EQ(by_layer, 2) << "the vertices' room and the indices' room, each made once";
    EXPECT_EQ(after, 0) << "what the frame draws after the layer fits in the room left";
    EXPECT_EQ(list_.VtxBuffer.Size, 4 + 6 * 60000 + 1000 * 4);
    EXPECT_EQ(list_.IdxBuffer.Size, 6 + 6 * 90000 + 1000 * 6);
}

} // namespace
} // namespace editor
