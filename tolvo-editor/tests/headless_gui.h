#pragma once
// A GUI context without a window for panel tests: the editor's fonts in a built atlas, a 1440 x 900 display, input
// set directly, and one frame of the per-frame update at a time.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/fake_host.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace editor::testing {

class HeadlessGui : public ::testing::Test {
protected:
    static constexpr int escape_key = 256;

    void SetUp() override
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1440, 900);
        io.KeyMap[ImGuiKey_Escape] = escape_key;
        gui::load_fonts();
        gui::apply_theme(ImGui::GetStyle());
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame of the update; gives what the frame asked of the window.
    FakeHost frame(app::App& app)
    {
        FakeHost host;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        app::update(app, host);
        ImGui::Render();
        return host;
    }

    // The text a drawing function draws inside one window of one frame (ImGui's text log, which every window's
    // end stops).
    template <typename Draw>
    std::string drawn_text(Draw&& draw)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("drawn text");
        ImGui::LogToBuffer();
        draw();
        std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return text;
    }

    // A key held down for the next frame only.
    void press_for_one_frame(app::App& app, int key)
    {
        ImGui::GetIO().KeysDown[key] = true;
        frame(app);
        ImGui::GetIO().KeysDown[key] = false;
    }

    // A click (press and release over two frames) at a point of the window.
    void click(app::App& app, ImVec2 at)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame(app);
        io.MouseDown[0] = true;
        frame(app);
        io.MouseDown[0] = false;
        frame(app);
    }

    static bool popup_open() { return ImGui::GetCurrentContext()->OpenPopupStack.Size > 0; }

    // Whether a window of that name was drawn in the last frame.
    static bool shown(const char* window)
    {
        ImGuiWindow* found = ImGui::FindWindowByName(window);
        return found && found->Active;
    }
};

// Clicks the last widget that `row` draws: four frames of a window of `size`, the pointer moved onto the widget,
// pressed and released. The row acts on the click in the frame of the release. Something taller than the default
// window (a dialog) is given the display's size.
template <typename Row> void click_last_widget(Row row, ImVec2 size = ImVec2(800, 400))
{
    ImGuiIO& io = ImGui::GetIO();
    ImVec2 centre(-100, -100);
    for (int frame = 0; frame < 4; ++frame) {
        io.MousePos = frame == 0 ? ImVec2(-100, -100) : centre;
        io.MouseDown[0] = frame == 2;
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(size);
        ImGui::Begin("rows");
        row();
        const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
        centre = ImVec2((low.x + high.x) / 2, (low.y + high.y) / 2);
        ImGui::End();
        ImGui::Render();
    }
}

} // namespace editor::testing
