#pragma once
// What the toolkit's style has no place for: a soft shadow under each window and pop-up, a border colour of its own
// for a hovered or pressed widget and its white text, the white stroke of a selected entry, the fill, border and
// text of a combo box or menu whose list is open, and the whole grey colours of a widget that takes no input. All
// are drawn into the frame's draw data once the toolkit has finished it.
#include <imgui.h>

namespace editor::gui {

// A box's shadow: the box moved by (`offset_x`, `offset_y`), grown by `spread`, its edge faded out over `blur`
// (half inside the edge, half outside), in `colour` where it is whole.
struct Shadow {
    float offset_x = 0;
    float offset_y = 0;
    float blur = 0;
    float spread = 0;
    ImU32 colour = 0;
};

inline constexpr Shadow window_shadow{0, 10, 30, 0, IM_COL32(0, 0, 0, 0xb4)};
inline constexpr Shadow popup_shadow{0, 8, 24, 0, IM_COL32(0, 0, 0, 0xa0)};

// The borders of frames (buttons, check boxes, sliders, combo boxes) under the pointer and held down, and their text.
inline constexpr ImU32 hovered_border = IM_COL32(0x55, 0x55, 0x55, 0xff);
inline constexpr ImU32 pressed_border = IM_COL32(0x37, 0x8e, 0xf0, 0xff);
inline constexpr ImU32 state_text = IM_COL32(0xff, 0xff, 0xff, 0xff);

// The fills the style gives hovered and pressed frames: the theme's 44 44 44 and 4a 4a 4a with the blue channel one
// step up, so that the finished draw lists tell a state's frame from any other (the idle border is 4a 4a 4a too).
// The drawing puts the theme's own fill back; nothing is ever shown in these.
inline constexpr ImU32 hovered_fill_mark = IM_COL32(0x44, 0x44, 0x45, 0xff);
inline constexpr ImU32 pressed_fill_mark = IM_COL32(0x4a, 0x4a, 0x4b, 0xff);
// The fill the style gives a selected entry: the accent 37 8e f0 with the blue one step down; the drawing puts the
// accent back and strokes the entry's edge in white.
inline constexpr ImU32 selection_fill_mark = IM_COL32(0x37, 0x8e, 0xef, 0xff);

// Makes every later render of the current context draw the shadows and state borders (once per context; the hook
// ends with the context).
void install_theme_drawing();

} // namespace editor::gui
