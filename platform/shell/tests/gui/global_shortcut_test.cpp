/*
 * Registers global shortcuts on the test's X display, presses keys through simulated input and
 * checks which events come back. The fixture's callback appends to `events` while the main loop is
 * pumped, so a test must pump before it looks at the list. Grabs belong to the whole display,
 * which is why a second connection to it can play the other program.
 */
#include "platform/shell/global_shortcut.h"

#include "platform/shell/tests/gui/gui_fixture.h"
#include "platform/shell/tests/gui/x_input.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::shell::GlobalShortcuts;
using platform::shell::ShellError;
using platform::shell::ShortcutState;

class GlobalShortcut : public platform::shell::testing::GuiTest {
protected:
    // Filled by the callback from make(), which captures the fixture; the text is the shortcut's
    // spelling as it was registered.
    std::vector<std::pair<std::string, ShortcutState>> events;

    GlobalShortcuts make()
    {
        auto shortcuts = GlobalShortcuts::create(app(), [this](const platform::shell::Shortcut& shortcut,
                                                               ShortcutState state) {
            events.emplace_back(shortcut.text, state);
        });
        if (!shortcuts)
            throw std::runtime_error(shortcuts.error().message);
        return std::move(shortcuts).value();
    }
};

TEST_F(GlobalShortcut, ReportsPressAndReleaseOfTheRegisteredCombinationOnly)
{
    using platform::shell::testing::press_keys;
    GlobalShortcuts shortcuts = make();
    ASSERT_TRUE(shortcuts.register_shortcut("Control+Shift+CapsLock").has_value());
    // The lookup ignores letter case and takes "ctrl" for "Control", so it compares combinations
    // and not text.
    EXPECT_TRUE(shortcuts.is_registered("ctrl+shift+capslock"));

    press_keys({XK_Control_L, XK_Shift_L, XK_Caps_Lock});
    ASSERT_TRUE(pump_until([&] { return events.size() == 2; }, 5s));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, ShortcutState>>{
                          {"Control+Shift+CapsLock", ShortcutState::pressed},
                          {"Control+Shift+CapsLock", ShortcutState::released}}));

    // CapsLock is on now; the combination still works. Other combinations are not ours.
    press_keys({XK_Control_L, XK_Caps_Lock});
    press_keys({XK_Shift_L, XK_Caps_Lock});
    press_keys({XK_Control_L, XK_Shift_L, XK_Caps_Lock});
    // Of the three combinations just pressed only the last is registered; it adds one press and
    // one release, which takes the list from 2 to 4.
    ASSERT_TRUE(pump_until([&] { return events.size() == 4; }, 5s));
    // The extra pumping gives a wrongly reported combination time to arrive, since the wait above
    // stops as soon as it sees four.
    pump_for(200ms);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], (std::pair<std::string, ShortcutState>{"Control+Shift+CapsLock", ShortcutState::pressed}));

    ASSERT_TRUE(shortcuts.unregister_shortcut("Control+Shift+CapsLock").has_value());
    EXPECT_FALSE(shortcuts.is_registered("Control+Shift+CapsLock"));
    press_keys({XK_Control_L, XK_Shift_L, XK_Caps_Lock});
    pump_for(300ms);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(GlobalShortcut, ACombinationHeldByAnotherProgramIsTaken)
{
    // Another client of the same display grabs the combination first.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // X grabs physical keys, so the key symbol is first turned into this display's key code.
    KeyCode f12 = XKeysymToKeycode(other, XK_F12);
    XGrabKey(other, f12, ControlMask | ShiftMask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    // Xlib buffers requests. Without this round trip the grab might reach the server after the
    // registration below, which would then succeed.
    XSync(other, False);

    GlobalShortcuts shortcuts = make();
    auto taken = shortcuts.register_shortcut("Control+Shift+F12");
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error().kind, ShellError::Kind::taken);
    EXPECT_FALSE(shortcuts.is_registered("Control+Shift+F12"));
    EXPECT_TRUE(shortcuts.register_shortcut("Control+Shift+F11").has_value()) << "other combinations stay free";

    // The X server drops a client's grabs when its connection closes, so F12 can be registered
    // now.
    XCloseDisplay(other);
    EXPECT_TRUE(shortcuts.register_shortcut("Control+Shift+F12").has_value()) << "free once the other program left";

    // A name that isn't a key is reported as invalid, a different kind from a valid combination
    // that somebody else holds.
    auto bad = shortcuts.register_shortcut("Control+Nothing");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().kind, ShellError::Kind::invalid);
}

} // namespace
