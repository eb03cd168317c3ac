#pragma once
// The keys of the timeline and the bot, once the shell's guards (a dialog, a focused text field, held keys) let a
// key through: ←/→ step the playhead by frames of the selected bot's grid (Shift: ten) while the timeline is open,
// Delete and Backspace remove the selected key, X mirrors the selected bot's shown variant.
#include "tolvo-editor/gui/key_events.h"

namespace editor::timeline_ui {

struct TimelineInputs;

// Carries out `event` when it is one of these keys; false, and nothing changed, when the key is another's (Delete
// and Backspace without an open timeline and a selected key go on to the selection).
bool timeline_key(TimelineInputs& in, const keys::KeyEvent& event);

} // namespace editor::timeline_ui
