// The camera's fly keys in the editor's frame: a letter pressed with Ctrl is a shortcut, not a flight, also in the
// frames after Ctrl is let go first.
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using editor::testing::make_app;
using namespace std::chrono_literals;

class KeyChords : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = make_app();

    void SetUp() override
    {
        HeadlessGui::SetUp();
        app.game_files.cs2_notice.reset();
        frame(app);
    }

    // A few frames a little apart, so that a flight would move the camera.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(5ms);
            frame(app);
        }
    }
};

TEST_F(KeyChords, CtrlADoesNotFlyTheCameraEvenWhenCtrlIsLetGoFirst)
{
    ImGuiIO& io = ImGui::GetIO();
    const render::Vec3 start = app.camera.eye;
    io.KeyCtrl = true;
    io.KeysDown['A'] = true;
    frames(3);
    EXPECT_EQ(app.camera.eye.x, start.x);
    EXPECT_EQ(app.camera.eye.y, start.y);
    // Ctrl goes up before A.
    io.KeyCtrl = false;
    frames(3);
    EXPECT_EQ(app.camera.eye.x, start.x);
    EXPECT_EQ(app.camera.eye.y, start.y);

    // A pressed again on its own flies.
    io.KeysDown['A'] = false;
    frames(1);
    io.KeysDown['A'] = true;
    frames(3);
    io.KeysDown['A'] = false;
    EXPECT_TRUE(app.camera.eye.x != start.x || app.camera.eye.y != start.y);
}

} // namespace
