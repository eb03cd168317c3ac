#pragma once
// The close button of the bot timeline: a small cross that clears its owner's open flags.

namespace editor::timeline_ui {

// A 22 by 22 area with icon 24 in a 12 by 12 square at its centre, grey (lighter while hovered), tooltip "Close the
// timeline"; a click sets both flags to false.
void close_button(bool& open, bool& shown);

} // namespace editor::timeline_ui
