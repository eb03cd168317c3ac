// The GUI renderer on the software GPU: draw lists become pixels, clip rectangles cut them, and registered images
// are sampled where the GUI shows them.
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/theme.h"

#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>

// The software driver and the validation layer keep a few allocations of their own until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvulkan_lvp.so\nleak:libVkLayer_khronos_validation.so\nleak:libLLVM\n";
}

namespace {

class GuiRendering : public gfx::testing::LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(64, 48);
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        editor::gui::load_fonts();
    }
    void TearDown() override
    {
        ImGui::DestroyContext();
        LavapipeTest::TearDown();
    }

    gfx::TexturePtr target()
    {
        return device_->create_texture({"target", {64, 48, 1}, 1, 1, gfx::TextureDimension::D2,
                                        gfx::TextureFormat::Rgba8Unorm,
                                        gfx::texture_usage::render_attachment | gfx::texture_usage::copy_src});
    }

    static std::array<std::uint8_t, 4> at(const std::vector<std::uint8_t>& pixels, int x, int y)
    {
        const std::size_t i = (static_cast<std::size_t>(y) * 64 + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

using Pixel = std::array<std::uint8_t, 4>;

TEST_F(GuiRendering, ShapesAreClippedAndImagesSampled)
{
    editor::gui::GuiRenderer renderer(device_);
    // A 2 x 2 green image the GUI shows at (40, 8) - (56, 24).
    auto green = device_->create_texture({"green", {2, 2, 1}, 1, 1, gfx::TextureDimension::D2,
                                          gfx::TextureFormat::Rgba8Unorm,
                                          gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
    const std::array<std::uint8_t, 16> texels = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    device_->write_texture(green, 0, {0, 0, 0}, std::as_bytes(std::span(texels)), 8, 2, {2, 2, 1});
    const std::uintptr_t image = renderer.register_texture(green->create_view());

    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // A red square whose right half lies outside the clip rectangle.
    list->PushClipRect(ImVec2(0, 0), ImVec2(20, 48));
    list->AddRectFilled(ImVec2(10, 10), ImVec2(30, 30), IM_COL32(255, 0, 0, 255));
    list->PopClipRect();
    // Half-transparent white over the clear colour: blended.
    list->AddRectFilled(ImVec2(0, 40), ImVec2(8, 48), IM_COL32(255, 255, 255, 128));
    list->AddImage(reinterpret_cast<ImTextureID>(image), ImVec2(40, 8), ImVec2(56, 24));
    ImGui::Render();

    auto texture = target();
    const auto submission = renderer.render(*ImGui::GetDrawData(), texture, {0, 0, 1, 1});
    ASSERT_TRUE(device_->wait(submission).has_value());
    const auto pixels = gfx::testing::read_rgba8(*device_, texture);

    EXPECT_EQ(at(pixels, 15, 20), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 25, 20), (Pixel{0, 0, 255, 255})); // clipped away
    EXPECT_EQ(at(pixels, 5, 5), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(pixels, 48, 16), (Pixel{0, 255, 0, 255}));
    const Pixel blended = at(pixels, 4, 44);
    EXPECT_NEAR(blended[0], 128, 2);
    EXPECT_NEAR(blended[2], 255, 2);
}

TEST_F(GuiRendering, TextIsDrawnFromTheFontAtlas)
{
    editor::gui::GuiRenderer renderer(device_);
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddText(ImVec2(2, 2), IM_COL32(255, 255, 255, 255), "MW");
    ImGui::Render();
    auto texture = target();
    ASSERT_TRUE(device_->wait(renderer.render(*ImGui::GetDrawData(), texture, {0, 0, 0, 1})).has_value());
    const auto pixels = gfx::testing::read_rgba8(*device_, texture);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            lit += at(pixels, x, y)[0] > 128;
    EXPECT_GT(lit, 20); // the glyphs' strokes
    EXPECT_EQ(at(pixels, 60, 40), (Pixel{0, 0, 0, 255}));
}

TEST_F(GuiRendering, AnImageCanBePointedAtAnotherTexture)
{
    editor::gui::GuiRenderer renderer(device_);
    auto make = [&](std::uint8_t red) {
        auto t = device_->create_texture({"image", {1, 1, 1}, 1, 1, gfx::TextureDimension::D2,
                                          gfx::TextureFormat::Rgba8Unorm,
                                          gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
        const std::array<std::uint8_t, 4> texel = {red, 0, 0, 255};
        device_->write_texture(t, 0, {0, 0, 0}, std::as_bytes(std::span(texel)), 4, 1, {1, 1, 1});
        return t;
    };
    const std::uintptr_t id = renderer.register_texture(make(50)->create_view());
    renderer.update_texture(id, make(200)->create_view());
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(id), ImVec2(0, 0), ImVec2(64, 48));
    ImGui::Render();
    auto texture = target();
    ASSERT_TRUE(device_->wait(renderer.render(*ImGui::GetDrawData(), texture, {0, 0, 0, 1})).has_value());
    EXPECT_EQ(at(gfx::testing::read_rgba8(*device_, texture), 32, 24), (Pixel{200, 0, 0, 255}));
}

// The frame's buffers outlive the frame: one frame after another, bigger and smaller, each shows its own triangles
// and nothing of the last, also when the next frame is drawn before the GPU has finished the one before.
TEST_F(GuiRendering, FramesInARowEachShowTheirOwnTriangles)
{
    editor::gui::GuiRenderer renderer(device_);
    const auto frame = [&](int rectangles, ImU32 colour, const gfx::TexturePtr& into) {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetForegroundDrawList();
        // Many small rectangles over the left half (past the buffers' first size), then one that shows the colour.
        for (int i = 0; i < rectangles; ++i)
            list->AddRectFilled(ImVec2(static_cast<float>(i % 32), 0), ImVec2(static_cast<float>(i % 32) + 1, 1), colour);
        list->AddRectFilled(ImVec2(0, 10), ImVec2(32, 48), colour);
        ImGui::Render();
        return renderer.render(*ImGui::GetDrawData(), into, {0, 0, 0, 1});
    };
    const struct {
        int rectangles;
        ImU32 colour;
        Pixel left;
    } frames[] = {{20000, IM_COL32(255, 0, 0, 255), {255, 0, 0, 255}},
                  {1, IM_COL32(0, 255, 0, 255), {0, 255, 0, 255}},
                  {40000, IM_COL32(0, 0, 255, 255), {0, 0, 255, 255}},
                  {0, IM_COL32(255, 255, 0, 255), {255, 255, 0, 255}}};
    std::vector<gfx::TexturePtr> targets;
    std::uint64_t last = 0;
    for (const auto& f : frames) {
        targets.push_back(target());
        last = frame(f.rectangles, f.colour, targets.back());
    }
    ASSERT_TRUE(device_->wait(last).has_value());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        const auto pixels = gfx::testing::read_rgba8(*device_, targets[i]);
        EXPECT_EQ(at(pixels, 16, 30), frames[i].left);
        EXPECT_EQ(at(pixels, 48, 30), (Pixel{0, 0, 0, 255}));
    }
}

// Each draw list's triangles go where the list's own start is, one list after the other in the frame's buffers:
// a list of an odd number of indices puts the next one's first index in the middle of a word, and each list's
// commands name their triangles from the list's own start.
TEST_F(GuiRendering, EveryListIsDrawnFromItsOwnStartAndInItsOrder)
{
    editor::gui::GuiRenderer renderer(device_);
    ImGui::NewFrame();
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    back->AddTriangleFilled(ImVec2(0, 0), ImVec2(40, 0), ImVec2(0, 40), IM_COL32(255, 0, 0, 255));
    back->AddRectFilled(ImVec2(0, 30), ImVec2(64, 48), IM_COL32(255, 255, 0, 255));
    ImDrawList* front = ImGui::GetForegroundDrawList();
    front->AddRectFilled(ImVec2(20, 20), ImVec2(64, 48), IM_COL32(0, 255, 0, 255));
    ImGui::Render();
    const ImDrawData& data = *ImGui::GetDrawData();
    ASSERT_EQ(data.CmdListsCount, 2);
    ASSERT_EQ(data.CmdLists[0]->IdxBuffer.Size % 2, 1) << "the second list starts mid-word";

    auto texture = target();
    ASSERT_TRUE(device_->wait(renderer.render(data, texture, {0, 0, 1, 1})).has_value());
    const auto pixels = gfx::testing::read_rgba8(*device_, texture);
    const struct {
        int x, y;
        Pixel shown;
    } spots[] = {{5, 5, {255, 0, 0, 255}},    // the first list's triangle
                 {10, 40, {255, 255, 0, 255}}, // the first list's band, under nothing
                 {40, 40, {0, 255, 0, 255}},   // the second list over the first
                 {50, 5, {0, 0, 255, 255}}};   // neither
    for (const auto& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot.x << "," << spot.y);
        EXPECT_EQ(at(pixels, spot.x, spot.y), spot.shown);
    }
}

} // namespace
