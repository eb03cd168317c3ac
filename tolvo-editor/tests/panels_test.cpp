// The frame's layout, the modal host and the toast on a headless GUI context: fonts built, input set directly, no
// window.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/fake_host.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

using editor::testing::FakeHost;
using editor::testing::make_app;
using namespace std::chrono_literals;

constexpr int escape_key = 256;

class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1440, 900);
        io.KeyMap[ImGuiKey_Escape] = escape_key;
        editor::gui::load_fonts();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame of the update; gives what the frame asked of the window.
    FakeHost frame(editor::app::App& app)
    {
        FakeHost host;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        editor::app::update(app, host);
        ImGui::Render();
        return host;
    }

    static bool popup_open() { return ImGui::GetCurrentContext()->OpenPopupStack.Size > 0; }

    static bool shown(const char* window)
    {
        ImGuiWindow* found = ImGui::FindWindowByName(window);
        return found && found->Active; // drawn in the last frame
    }
};

TEST_F(Panels, TheCs2PromptStandsInForTheWindow)
{
    auto app = make_app();
    frame(app);
    EXPECT_TRUE(shown("setup"));
    EXPECT_FALSE(shown("menubar"));

    app.cs2_notice.reset();
    frame(app);
    EXPECT_TRUE(shown("menubar"));
    EXPECT_TRUE(shown("status"));
    EXPECT_TRUE(shown("tools"));
    EXPECT_FALSE(shown("setup"));
    // The central view is what the four bars leave.
    EXPECT_EQ(app.camera.width, 1440 - 44);
    EXPECT_EQ(app.camera.height, 900 - 34 - 32 - 24);
}

TEST_F(Panels, AToastIsDrawnAndAsksForARepaint)
{
    auto app = make_app();
    editor::app::show_toast(app, "Saved.", 4, editor::ToastKind::Success);
    auto host = frame(app);
    EXPECT_TRUE(shown("toast"));
    EXPECT_EQ(host.repaint, 250ms);
    app.toast->expires_at = std::chrono::steady_clock::now() - 1ms;
    host = frame(app);
    EXPECT_FALSE(app.toast);
    EXPECT_FALSE(shown("toast"));
    EXPECT_EQ(host.repaint, 300ms); // idle
}

TEST_F(Panels, TheModalStaysOpenUntilEscape)
{
    auto app = make_app();
    app.cs2_notice.reset();
    app.modal = editor::app::AboutModal{};
    frame(app);
    frame(app);
    ASSERT_TRUE(app.modal);
    EXPECT_TRUE(std::holds_alternative<editor::app::AboutModal>(*app.modal));
    EXPECT_TRUE(popup_open());

    ImGui::GetIO().KeysDown[escape_key] = true;
    frame(app);
    ImGui::GetIO().KeysDown[escape_key] = false;
    EXPECT_FALSE(app.modal);
    frame(app);
    EXPECT_FALSE(popup_open());
}

TEST_F(Panels, ADialogOpenedMeanwhileReplacesTheOpenOne)
{
    auto app = make_app();
    app.cs2_notice.reset();
    app.modal = editor::app::MessageModal{"Sign in", "http://127.0.0.1:1/login"};
    frame(app);
    ASSERT_TRUE(app.modal);
    EXPECT_EQ(std::get<editor::app::MessageModal>(*app.modal).body, "http://127.0.0.1:1/login");
    app.modal = editor::app::ShortcutsModal{};
    frame(app);
    EXPECT_TRUE(std::holds_alternative<editor::app::ShortcutsModal>(*app.modal));
}

TEST_F(Panels, TheUnattendedScreenshotComesTwentyFramesAfterTheMapSettled)
{
    auto app = make_app({{"TOLVO_EDITOR_SHOT", "/tmp/unattended.png"}});
    app.map_status = editor::app::MapLoading{"Opening the game files", 0};
    app.cs2_notice.reset();
    auto host = frame(app);
    EXPECT_EQ(host.repaint, 50ms);
    app.map_status = editor::app::MapFailed{"broken"};
    for (int i = 1; i < 20; ++i) {
        host = frame(app);
        EXPECT_FALSE(host.shot) << i;
    }
    host = frame(app);
    EXPECT_EQ(host.shot, std::filesystem::path("/tmp/unattended.png"));
    EXPECT_TRUE(host.shot_closes);
}

} // namespace
