#pragma once
// Key combinations written as text ("Control+Shift+CapsLock"): modifiers first, one key last, joined by "+".
#include "platform/shell/shell_error.h"

#include "base/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::shell {

enum ShortcutModifier : unsigned {
    modifier_control = 1,
    modifier_shift = 2,
    modifier_alt = 4,
    modifier_super = 8,
};

struct Shortcut {
    unsigned modifiers = 0; // ShortcutModifier bits
    // The key as an X keysym (GDK's key values are the same numbers).
    std::uint32_t keysym = 0;
    // The canonical text: "Control+Shift+CapsLock", modifiers in the order Control, Shift, Alt, Super.
    std::string text;

    friend bool operator==(const Shortcut& a, const Shortcut& b)
    {
        return a.modifiers == b.modifiers && a.keysym == b.keysym;
    }
};

// Reads a combination. Names are matched without regard to letter case: modifiers Control (Ctrl), Shift, Alt,
// Super; keys A-Z, 0-9, F1-F24, CapsLock, Space, Tab, Enter, Escape, Backspace, Delete, Insert, Home, End, PageUp,
// PageDown, Up, Down, Left, Right. Fails with invalid for an unknown name, a repeated modifier, or anything but
// exactly one key at the end.
base::Result<Shortcut, ShellError> parse_shortcut(std::string_view text);

} // namespace platform::shell
