#pragma once
// Handing the keyboard back to the CS2 game client when the in-game overlay closes.
#include "platform/shell/application.h"

namespace desktop::game::focus {

// Puts the game client's window in front: the first visible, titled top-level window of a game client process,
// un-minimised first when needed. Never fails: every obstacle is logged at debug level and ends the attempt.
// GUI thread only (it talks to the display).
void return_to_cs2(const platform::shell::Application& app);

} // namespace desktop::game::focus
