/*
 * Checks parse_shortcut from both sides: combinations it must accept, with their modifier bits,
 * X11 keysym and canonical text, and texts it must refuse as invalid.
 */
#include "platform/shell/shortcut.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using platform::shell::modifier_alt;
using platform::shell::modifier_control;
using platform::shell::modifier_shift;
using platform::shell::modifier_super;

TEST(Shortcut, ReadsCombinations)
{
    struct Case {
        const char* text;
        unsigned modifiers;
        std::uint32_t keysym;
        const char* canonical;
    };
    // The canonical text has a fixed order and spelling: "shift+ctrl+capslock" becomes
    // "Control+Shift+CapsLock". A letter is shown as a capital while its keysym stays the
    // lower-case one, so "Control+o" gives XK_o and "Control+O". XK_Next is X11's other name for
    // the Page Down key.
    const Case cases[] = {
        {"Control+Shift+CapsLock", modifier_control | modifier_shift, XK_Caps_Lock, "Control+Shift+CapsLock"},
        {"shift+ctrl+capslock", modifier_control | modifier_shift, XK_Caps_Lock, "Control+Shift+CapsLock"},
        {"Alt+Super+F12", modifier_alt | modifier_super, XK_F12, "Alt+Super+F12"},
        {"Control+o", modifier_control, XK_o, "Control+O"},
        {"F1", 0, XK_F1, "F1"},
        {"Ctrl+7", modifier_control, XK_7, "Control+7"},
        {"Shift+PageDown", modifier_shift, XK_Next, "Shift+PageDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto shortcut = platform::shell::parse_shortcut(c.text);
        ASSERT_TRUE(shortcut.has_value()) << shortcut.error().message;
        EXPECT_EQ(shortcut->modifiers, c.modifiers);
        EXPECT_EQ(shortcut->keysym, c.keysym);
        EXPECT_EQ(shortcut->text, c.canonical);
    }
}

TEST(Shortcut, RefusesWhatIsNotOneKeyAfterItsModifiers)
{
    // Covered are a text with no key, an empty part, a repeated or unknown modifier, two letters
    // as one key and spaces around the plus. For function keys, 0, 25 and a leading zero are
    // refused.
    for (const char* text : {"", "Control+", "+A", "Control+Shift", "Control+Control+A", "Hyper+A", "Control+AB",
                             "F0", "F25", "F01", "Control++A", "Control + A"}) {
        SCOPED_TRACE(text);
        auto shortcut = platform::shell::parse_shortcut(text);
        ASSERT_FALSE(shortcut.has_value());
        EXPECT_EQ(shortcut.error().kind, platform::shell::ShellError::Kind::invalid);
    }
}

} // namespace
