// The 3D view's GPU state on the software GPU: the view's image is handed to the GUI once per texture the renderer
// makes, and the start-up pieces it reads.
#include "tolvo-editor/views/shared/point_names.h"
#include "tolvo-editor/views/shared/view_renderer.h"
#include "tolvo-editor/gui/theme.h"

#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

TEST(ViewStart, ThePointNames)
{
    const auto& names = editor::mapload::point_names();
    EXPECT_EQ(names.size(), 256u);
    EXPECT_EQ(names[0], "p0");
    EXPECT_EQ(names[255], "p255");
    EXPECT_EQ(&names, &editor::mapload::point_names());
}

class ViewImage : public gfx::testing::LavapipeTest {};

TEST_F(ViewImage, TheImageIsRegisteredOncePerTexture)
{
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    editor::gui::load_fonts();
    {
        editor::gui::GuiRenderer gui(device_);
        const auto start = std::chrono::steady_clock::now();
        editor::views::ViewRenderer view(device_, 3, start);
        EXPECT_EQ(view.renderer().lightmap_debug, 3u);
        editor::views::RenderRequest request;
        request.width = 32;
        request.height = 24;
        request.camera.width = 32;
        request.camera.height = 24;
        const auto first = view.paint(request, gui, start);
        const auto again = view.paint(request, gui, start + std::chrono::milliseconds(16));
        EXPECT_EQ(first, again);
        EXPECT_EQ(view.registrations(), 1u);
        request.width = 40; // a new size makes a new output texture
        request.camera.width = 40;
        EXPECT_EQ(view.paint(request, gui, start), first);
        EXPECT_EQ(view.registrations(), 2u);
        ASSERT_TRUE(device_->wait_idle().has_value());
    }
    ImGui::DestroyContext();
}

} // namespace
