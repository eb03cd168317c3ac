// The window's input queue in front of the toolkit's own text box: the frames it hands out, applied as the window
// system's handlers apply them, leave in the box what the typist typed, however fast the keys came.
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/gui/window_input.h"
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using editor::gui::InputQueue;
using editor::gui::WindowEvent;
namespace keys = editor::keys;

class WindowInputText : public editor::testing::HeadlessGui {
protected:
    void SetUp() override
    {
        HeadlessGui::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        // The toolkit's keys as the window system numbers them.
        io.KeyMap[ImGuiKey_LeftArrow] = keys::left;
        io.KeyMap[ImGuiKey_RightArrow] = keys::right;
        io.KeyMap[ImGuiKey_Home] = keys::home;
        io.KeyMap[ImGuiKey_End] = keys::end;
        io.KeyMap[ImGuiKey_Backspace] = keys::backspace;
        io.KeyMap[ImGuiKey_Enter] = keys::enter;
        io.KeyMap[ImGuiKey_A] = 'A';
        box.fill('\0');
        text_frame(true);
        text_frame(false);
    }

    // One frame of a window holding the box, which takes the keyboard in the first one.
    void text_frame(bool focus)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("box");
        if (focus)
            ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##seed", box.data(), box.size());
        ImGui::End();
        ImGui::Render();
    }

    // The events as the window system's handlers give them to the toolkit.
    static void apply(const WindowEvent& event)
    {
        ImGuiIO& io = ImGui::GetIO();
        if (event.kind == WindowEvent::Kind::character) {
            io.AddInputCharacter(static_cast<unsigned int>(event.code));
            return;
        }
        if (event.kind != WindowEvent::Kind::key || event.code < 0 || event.code >= IM_ARRAYSIZE(io.KeysDown))
            return;
        if (event.action == WindowEvent::Action::press)
            io.KeysDown[event.code] = true;
        if (event.action == WindowEvent::Action::release)
            io.KeysDown[event.code] = false;
        io.KeyCtrl = io.KeysDown[keys::left_control] || io.KeysDown[keys::right_control];
        io.KeyShift = io.KeysDown[keys::left_shift] || io.KeysDown[keys::right_shift];
        io.KeyAlt = io.KeysDown[keys::left_alt] || io.KeysDown[keys::right_alt];
    }

    std::string type(const std::vector<WindowEvent>& events)
    {
        InputQueue queue;
        for (const WindowEvent& event : events)
            queue.push(event);
        for (int frame = 0; !queue.empty() && frame < 100; ++frame) {
            for (const WindowEvent& event : queue.take_frame())
                apply(event);
            text_frame(false);
        }
        text_frame(false);
        return box.data();
    }

    std::array<char, 64> box{};
};

WindowEvent press(int key, int mods = 0) { return {WindowEvent::Kind::key, key, 0, WindowEvent::Action::press, mods}; }
WindowEvent release(int key, int mods = 0)
{
    return {WindowEvent::Kind::key, key, 0, WindowEvent::Action::release, mods};
}
WindowEvent letter(char c) { return {WindowEvent::Kind::character, c, 0, WindowEvent::Action::press, 0}; }

TEST_F(WindowInputText, TheBoxHoldsWhatWasTypedWhateverTheModifiersDidMeanwhile)
{
    const int ctrl = editor::gui::mod_control;
    // "12" typed, then Ctrl goes down for a shortcut while the 2 is still held: the 2 stays typed.
    EXPECT_EQ(type({press('1'), letter('1'), release('1'), press('2'), letter('2'), press(keys::left_control),
                    release('2', ctrl), release(keys::left_control, ctrl)}),
              "12");
    // Ctrl held since an earlier frame, A tapped and Ctrl let go before it: all of it selected, the 7 replaces it.
    type({press(keys::left_control)});
    EXPECT_EQ(type({press('A', ctrl), release(keys::left_control, ctrl), release('A'), press('7'), letter('7'),
                    release('7')}),
              "7");
}

// A held BackSpace: the window system's repeats change nothing the toolkit keeps, the key stays down from frame to
// frame, and the toolkit's own repeat deletes until it is let go.
TEST_F(WindowInputText, AHeldKeyRepeatsAsTheToolkitRepeatsIt)
{
    type({press('1'), letter('1'), release('1'), press('2'), letter('2'), release('2'), press('3'), letter('3'),
          release('3'), press('4'), letter('4'), release('4')});
    ASSERT_EQ(std::string(box.data()), "1234");
    InputQueue queue;
    queue.push(press(keys::backspace));
    // Half a second of frames, a repeat of the window system's in each.
    for (int frame = 0; frame < 30; ++frame) {
        for (const WindowEvent& event : queue.take_frame())
            apply(event);
        text_frame(false);
        queue.push({WindowEvent::Kind::key, keys::backspace, 0, WindowEvent::Action::repeat, 0});
    }
    EXPECT_EQ(std::string(box.data()), "");
    EXPECT_EQ(type({release(keys::backspace), press('5'), letter('5'), release('5')}), "5");
}

// A double click whose four events all came between two frames is the toolkit's double click, once, on the
// frame of its second press, and the button is up after it.
TEST_F(WindowInputText, ADoubleClickWithinOneFrameIsTheToolkitsDoubleClick)
{
    auto button = [](bool down) {
        return WindowEvent{WindowEvent::Kind::button, 0, 0,
                           down ? WindowEvent::Action::press : WindowEvent::Action::release, 0};
    };
    InputQueue queue;
    for (const bool down : {true, false, true, false})
        queue.push(button(down));
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(100, 100);
    std::vector<bool> double_clicked;
    for (int frame = 0; frame < 5; ++frame) {
        queue.take_frame();
        io.MouseDown[0] = queue.button_down(0);
        text_frame(false);
        double_clicked.push_back(ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left));
    }
    EXPECT_EQ(double_clicked, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(io.MouseDown[0]);
}

} // namespace
