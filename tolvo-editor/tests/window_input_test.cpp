// The window's input queue: what arrives between two frames is handed to the toolkit a frame at a time, so that a
// key tapped within one frame is seen down in one and up in the next, a letter typed after a key that moves the
// cursor goes in after it, and a modifier is held while its key is pressed.
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/gui/window_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace editor::gui {

// Failures name the events rather than their bytes.
void PrintTo(const WindowEvent& event, std::ostream* out)
{
    static constexpr const char* kinds[] = {"key", "character", "button"};
    static constexpr const char* actions[] = {"release", "press", "repeat"};
    *out << kinds[static_cast<int>(event.kind)] << ' ' << event.code << ' ' << actions[static_cast<int>(event.action)]
         << " mods " << event.mods;
}

} // namespace editor::gui

namespace {

using editor::gui::InputQueue;
using editor::gui::WindowEvent;
namespace keys = editor::keys;

WindowEvent press(int key, int mods = 0) { return {WindowEvent::Kind::key, key, 0, WindowEvent::Action::press, mods}; }
WindowEvent release(int key, int mods = 0)
{
    return {WindowEvent::Kind::key, key, 0, WindowEvent::Action::release, mods};
}
WindowEvent repeat(int key) { return {WindowEvent::Kind::key, key, 0, WindowEvent::Action::repeat, 0}; }
WindowEvent letter(char c) { return {WindowEvent::Kind::character, c, 0, WindowEvent::Action::press, 0}; }
WindowEvent button(int b, bool down)
{
    return {WindowEvent::Kind::button, b, 0, down ? WindowEvent::Action::press : WindowEvent::Action::release, 0};
}

struct Case {
    std::string what;
    std::vector<WindowEvent> arrived;            // all between two frames
    std::vector<std::vector<WindowEvent>> frames; // what each of the following frames takes
};

TEST(WindowInput, EventsOfOneFrameAreSpreadOverTheFramesThatShowEachChange)
{
    const int ctrl = editor::gui::mod_control;
    const int shift = editor::gui::mod_shift;
    const std::vector<Case> cases = {
        {"a tap of End, then a letter",
         {press(keys::end), release(keys::end), letter('5')},
         {{press(keys::end)}, {release(keys::end), letter('5')}}},
        {"a tap of BackSpace, then a letter",
         {press(keys::backspace), release(keys::backspace), press('1'), letter('1'), release('1')},
         {{press(keys::backspace)}, {release(keys::backspace), press('1'), letter('1')}, {release('1')}}},
        {"Ctrl+A tapped, Ctrl let go last, then a letter",
         {press(keys::left_control), press('A', ctrl), release('A', ctrl), release(keys::left_control, ctrl),
          press('9'), letter('9'), release('9')},
         {{press(keys::left_control), press('A', ctrl)},
          {release('A', ctrl), release(keys::left_control, ctrl), press('9'), letter('9')},
          {release('9')}}},
        {"Ctrl let go before its letter",
         {press(keys::left_control), press('A', ctrl), release(keys::left_control, ctrl), release('A')},
         {{press(keys::left_control), press('A', ctrl)}, {release(keys::left_control, ctrl), release('A')}}},
        {"a letter typed before Return, then Return",
         {press('3'), letter('3'), release('3'), press(keys::enter), release(keys::enter)},
         {{press('3'), letter('3')}, {release('3'), press(keys::enter)}, {release(keys::enter)}}},
        {"plain letters typed fast keep their characters with their keys",
         {press('A'), letter('a'), release('A'), press('B'), letter('b'), release('B')},
         {{press('A'), letter('a')}, {release('A'), press('B'), letter('b')}, {release('B')}}},
        {"a held key's repeats come with it and end no frame",
         {press(keys::backspace), repeat(keys::backspace), repeat(keys::backspace), release(keys::backspace)},
         {{press(keys::backspace), repeat(keys::backspace), repeat(keys::backspace)}, {release(keys::backspace)}}},
        // The toolkit reads the modifiers once a frame, as they stand at its end, for every key, character and
        // click of the frame: one that changes after them starts the next frame.
        {"Ctrl held since an earlier frame, let go before its letter",
         {press('A', ctrl), release(keys::left_control, ctrl), release('A')},
         {{press('A', ctrl)}, {release(keys::left_control, ctrl), release('A')}}},
        {"a letter still held as Ctrl goes down for Ctrl+A",
         {press('5'), letter('5'), press(keys::left_control), press('A', ctrl), release('5', ctrl)},
         {{press('5'), letter('5')}, {press(keys::left_control), press('A', ctrl), release('5', ctrl)}}},
        {"Shift going down while an arrow key is held",
         {press(keys::left), press(keys::right_shift), release(keys::left, shift)},
         {{press(keys::left)}, {press(keys::right_shift), release(keys::left, shift)}}},
        {"Ctrl held since an earlier frame, let go just after a click",
         {button(0, true), release(keys::right_control, ctrl), button(0, false)},
         {{button(0, true)}, {release(keys::right_control, ctrl), button(0, false)}}},
        {"a double click within one frame",
         {button(0, true), button(0, false), button(0, true), button(0, false)},
         {{button(0, true)}, {button(0, false)}, {button(0, true)}, {button(0, false)}}},
    };
    for (const Case& c : cases) {
        InputQueue queue;
        for (const WindowEvent& event : c.arrived)
            queue.push(event);
        std::vector<std::vector<WindowEvent>> frames;
        while (!queue.empty() && frames.size() <= c.arrived.size())
            frames.push_back(queue.take_frame());
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_TRUE(queue.take_frame().empty()) << c.what;
    }
}

TEST(WindowInput, ButtonsAreDownFromTheFrameOfTheirPressToTheFrameOfTheirRelease)
{
    InputQueue queue;
    for (const WindowEvent& event : {button(1, true), button(1, false), button(1, true)})
        queue.push(event);
    std::vector<bool> down;
    for (int frame = 0; frame < 4; ++frame) {
        queue.take_frame();
        down.push_back(queue.button_down(1));
    }
    EXPECT_EQ(down, (std::vector<bool>{true, false, true, true}));
    EXPECT_FALSE(queue.button_down(0));
    EXPECT_FALSE(queue.button_down(-1));
    EXPECT_FALSE(queue.button_down(99));
}

// A flood past what hands make (a frame stuck while keys repeat, a program typing) is handed over whole, in order,
// rather than trailing behind a frame at a time; however many come between two frames, the queue holds no more than
// the limit: the oldest go on to the toolkit at once, ahead of what waits.
TEST(WindowInput, AFloodPastTheLimitIsHandedOverInOneFrame)
{
    const std::size_t limit = editor::gui::most_waiting_window_events;
    InputQueue queue;
    std::vector<WindowEvent> arrived;
    while (arrived.size() < 3 * limit) {
        arrived.push_back(press(keys::end));
        arrived.push_back(release(keys::end));
    }
    std::vector<WindowEvent> handed;
    for (const WindowEvent& event : arrived) {
        if (std::optional<WindowEvent> out = queue.push(event))
            handed.push_back(*out);
        EXPECT_LE(queue.size(), limit);
    }
    const std::vector<WindowEvent> frame = queue.take_frame();
    handed.insert(handed.end(), frame.begin(), frame.end());
    EXPECT_EQ(handed, arrived);
    EXPECT_TRUE(queue.empty());

    // A button pressed among the oldest is down from then on, until its let-go.
    queue.push(button(0, true));
    for (std::size_t i = 0; i < limit; ++i)
        queue.push(repeat(keys::backspace));
    EXPECT_TRUE(queue.button_down(0));
    queue.take_frame();
    EXPECT_TRUE(queue.button_down(0));
    queue.push(button(0, false));
    queue.take_frame();
    EXPECT_FALSE(queue.button_down(0));

    // Below the limit the taps are still spread, one change a frame.
    for (std::size_t i = 0; i + 1 < limit; ++i)
        queue.push(i % 2 == 0 ? press(keys::end) : release(keys::end));
    EXPECT_EQ(queue.take_frame(), std::vector<WindowEvent>{press(keys::end)});
}

} // namespace
