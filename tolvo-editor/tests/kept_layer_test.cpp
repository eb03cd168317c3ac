// The view's kept bot layer handed to the GUI renderer as itself, on the software GPU: each picture is the one a
// drawing of every bot into the frame gives, and the layer's triangles go up to the GPU only in a frame that drew
// them anew, and then only those of the bots drawn again where they kept their sizes.
#include "tolvo-editor/gui/frame_fingerprint.h"
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/kept_layer.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/playhead_overlay.h"
#include "tolvo-editor/views/world/view_state.h"

#include "tolvo-editor/tests/world_fixture.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {
namespace {

class KeptLayers : public gfx::testing::LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        gui::load_fonts();
        renderer_.emplace(device_);
        testing::look_down(app_.camera);
    }
    void TearDown() override
    {
        renderer_.reset();
        ImGui::DestroyContext();
        LavapipeTest::TearDown();
    }

    struct Frame {
        std::vector<std::uint8_t> pixels;
        std::uint64_t uploaded = 0; // bytes
        std::uint64_t fingerprint = 0;
    };

    // One frame of the GUI whose foreground holds what `paint` draws, drawn by the renderer as the window does.
    Frame frame(const std::function<void(ImDrawList&)>& paint)
    {
        ImGui::NewFrame();
        gui::start_frame_notes();
        paint(*ImGui::GetForegroundDrawList());
        ImGui::Render();
        Frame out;
        out.fingerprint =
            gui::frame_fingerprint(*ImGui::GetDrawData(), renderer_->image_changes(), gui::kept_stretches());
        auto target = device_->create_texture({"target", {800, 600, 1}, 1, 1, gfx::TextureDimension::D2,
                                               gfx::TextureFormat::Rgba8Unorm,
                                               gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src});
        const std::uint64_t before = renderer_->uploaded_bytes();
        const auto submission = renderer_->render(*ImGui::GetDrawData(), target, {0, 0, 0, 1});
        EXPECT_TRUE(device_->wait(submission).has_value());
        out.uploaded = renderer_->uploaded_bytes() - before;
        out.pixels = gfx::testing::read_rgba8(*device_, target);
        return out;
    }

    // What the overlay shows of the bots under and over two rectangles of the GUI's own, through the kept layer or
    // as every bot drawn into the frame.
    void around(ImDrawList& list, const std::function<void(ImDrawList&)>& bots)
    {
        list.AddRectFilled(ImVec2(0, 0), ImVec2(800, 600), IM_COL32(40, 60, 80, 255));
        bots(list);
        list.AddRectFilled(ImVec2(380, 280), ImVec2(420, 320), IM_COL32(250, 250, 250, 200));
    }
    Frame kept()
    {
        return frame([&](ImDrawList& list) {
            around(list, [&](ImDrawList& into) { overlay::paint_bots(app_.in(), 0, 0, into); });
        });
    }
    Frame fresh()
    {
        return frame([&](ImDrawList& list) {
            around(list, [&](ImDrawList& into) {
                overlay::draw_bots(app_.in(), overlay::ViewPainter(app_.camera, 0, 0, &into));
            });
        });
    }

    // The bytes of the layer's vertices as last drawn.
    std::uint64_t layer_bytes() const
    {
        std::uint64_t bytes = 0;
        for (const view::DrawnLayer::Piece& piece : app_.view_state->bots_layer.pieces)
            bytes += piece.vertices.size() * sizeof(ImDrawVert);
        return bytes;
    }

    static std::size_t differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
    {
        if (a.size() != b.size())
            return std::max(a.size(), b.size());
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            count += a[i] != b[i];
        return count;
    }

    // The bots' motions compiled from the document as it stands, as a frame of the editor does.
    void compile()
    {
        commit_edits(app_.document);
        arena::rebuild_document_motions(*app_.run_preview.derived_motions, botview::compiled_motions(app_.bot_view),
                                        app_.document, app_.loaded_map.world_key, nullptr, 0, false, 0);
    }

    std::optional<gui::GuiRenderer> renderer_;
    testing::WorldParts app_;
};

TEST_F(KeptLayers, TheBotsLayerShowsAsEveryBotDrawnAndGoesUpOnlyWhereDrawnAgain)
{
    const auto bot = [](int k) {
        const std::string x = std::to_string(k * 150 - 150);
        return R"({"Id":"b)" + std::to_string(k) + R"(","Name":"Bot","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[)" +
               R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":100,"Z":0}}]}}]})";
    };
    app_.open(R"({"Name":"n","Bots":[)" + bot(0) + "," + bot(1) + "," + bot(2) + "]}");
    app_.settings.timeline_open = true;
    app_.timeline.playhead = 0.5;
    app_.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
    const view::DrawnLayer& layer = app_.view_state->bots_layer;
    const Frame empty = frame([&](ImDrawList& list) { around(list, [](ImDrawList&) {}); });

    // What goes up in the frames of a step that draw the layer anew: the whole layer each time, or at last only
    // the bot drawn again (its triangles the same sizes as before), or either.
    enum class Up { whole, last_alone, either };
    struct Step {
        const char* name;
        std::function<void()> change;
        Up up;
    };
    const auto middle = [&](const std::function<void(base::json::Object&)>& change) {
        auto edit = begin_edit(app_.document, "Change");
        change(*(*edit.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[1]
                    .get_if<base::json::Object>());
    };
    const std::vector<Step> steps = {
        {"as opened", [] {}, Up::whole},
        // Shown as every bot drawn, however much of the layer goes up.
        {"a bot renamed",
         [&] { middle([](base::json::Object& bot) { bot.insert_or_assign("Name", base::json::Value(std::string("Tob"))); }); },
         Up::either},
        // Drawn on its new path as its motion comes back compiled, its triangles of other sizes; the motion written
        // back and recorded in the frame after draws nothing again.
        {"a bot moved with its path",
         [&] {
             middle([](base::json::Object& bot) {
                 bot.insert_or_assign("Pos", testing::arena_value(R"({"X":40,"Y":-20,"Z":0})"));
                 bot.insert_or_assign("Variants", testing::arena_value(
                                                      R"([{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":40,"Y":80,"Z":0}}]}}])"));
             });
         },
         Up::either},
        // One bot's compile come back twice (the same motion), a frame apart: drawn again the second time, its
        // triangles the same sizes as the first time, it is written over where it was and goes up alone. (The first
        // frame after one without the layer, which the renderer then let go, sends the layer whole.)
        {"a bot's compile came back twice",
         [&] {
             arena::CompiledMotions& cache = botview::compiled_motions(app_.bot_view);
             const auto entry = cache.find({"b1", "v1"});
             ASSERT_NE(entry, cache.end());
             ASSERT_TRUE(entry->second.track);
             for (int time = 0; time < 2; ++time) {
                 if (time > 0)
                     (void)kept();
                 entry->second.track = std::make_shared<const sim::timeline::Recording>(*entry->second.track);
                 entry->second.made = ++cache.generation;
             }
         },
         Up::last_alone},
        {"the camera moved", [&] { app_.camera.eye.x += 60; }, Up::whole},
    };
    std::optional<std::uint64_t> last_fingerprint;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Frames until the layer stays as it is: a motion compiled again after an edit is taken in the frame after.
        Frame shown;
        std::vector<std::uint64_t> uploads; // of the frames that drew the layer anew
        for (int k = 0; k < 4; ++k) {
            compile();
            const std::uint64_t drawn = layer.drawn;
            shown = kept();
            if (layer.drawn == drawn)
                break;
            uploads.push_back(shown.uploaded);
            EXPECT_NE(shown.fingerprint, last_fingerprint) << "a layer drawn anew makes another picture";
            last_fingerprint = shown.fingerprint;
        }
        ASSERT_FALSE(uploads.empty());
        if (step.up == Up::whole) {
            for (const std::uint64_t bytes : uploads) {
                EXPECT_GE(bytes, layer_bytes()) << "the layer drawn anew goes up";
            }
        }
        if (step.up == Up::last_alone) {
            EXPECT_LT(uploads.back(), layer_bytes() / 2) << "the bot drawn again goes up alone";
        }
        const std::uint64_t drawn = layer.drawn;
        compile();
        const Frame again = kept();
        ASSERT_EQ(layer.drawn, drawn) << "nothing changed";
        EXPECT_LT(again.uploaded, layer_bytes()) << "the layer is not uploaded again";
        EXPECT_EQ(again.fingerprint, shown.fingerprint);

        const Frame every = fresh();
        EXPECT_GT(differing(every.pixels, empty.pixels), 0u) << "bots in the view";
        EXPECT_EQ(differing(shown.pixels, every.pixels), 0u);
        EXPECT_EQ(differing(again.pixels, every.pixels), 0u);
    }
}

} // namespace
} // namespace editor
