#pragma once
// The editor's own key events: every key pressed in a frame, in order, with the modifiers held and whether it is a
// repeat of a held key. The window fills them from the window system's key events, in the frame the toolkit sees
// the same press (`window_input.h`); scripted runs add their own.
// Shortcuts, the dock's drag and the dialogs read these rather than the toolkit's key state.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace editor::keys {

// Key numbers: letters and digits are their upper-case ASCII codes, "/" is 47, space 32; the others follow.
using Key = std::uint16_t;
inline constexpr Key space = 32;
inline constexpr Key slash = 47;
inline constexpr Key escape = 256;
inline constexpr Key enter = 257;
inline constexpr Key tab = 258;
inline constexpr Key backspace = 259;
inline constexpr Key insert = 260;
inline constexpr Key del = 261;
inline constexpr Key right = 262;
inline constexpr Key left = 263;
inline constexpr Key down = 264;
inline constexpr Key up = 265;
inline constexpr Key page_up = 266;
inline constexpr Key page_down = 267;
inline constexpr Key home = 268;
inline constexpr Key end = 269;
inline constexpr Key f2 = 291;
inline constexpr Key f5 = 294;
inline constexpr Key f6 = 295;
inline constexpr Key keypad_enter = 335;
inline constexpr Key left_shift = 340;
inline constexpr Key left_control = 341;
inline constexpr Key left_alt = 342;
inline constexpr Key left_super = 343;
inline constexpr Key right_shift = 344;
inline constexpr Key right_control = 345;
inline constexpr Key right_alt = 346;
inline constexpr Key right_super = 347;

struct KeyEvent {
    Key key = 0;
    bool repeat = false;
    bool command = false; // Ctrl
    bool shift = false;
    bool alt = false;
    bool operator==(const KeyEvent&) const = default;
};

// Whether the list holds a press (not a repeat) of the key; keypad Enter counts as Enter.
bool pressed(std::span<const KeyEvent> events, Key key);

// A key as scripts name it: "ctrl+s", "shift+/", "?", "esc", "enter", "tab", "del", "backspace", "space", "left",
// "right", "home", "end", "f2", "f5", "f6", a letter or a digit (either case); modifiers "ctrl+", "shift+" and "alt+" in any order before
// the key. "?" is Shift and "/". Nothing for any other text.
std::optional<KeyEvent> parse_key(std::string_view text);

} // namespace editor::keys
