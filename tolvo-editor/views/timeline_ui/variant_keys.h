#pragma once
// "Make editable" and "Turn into keys": a recipe or recorded variant rewritten as the keys of the motion the bot
// view plays for it, and then shown.
#include "tolvo-editor/views/botview/bot_view.h"

#include <cstddef>

namespace editor::timeline_ui {

// Converts variant `variant` of bot `bot` in place and shows it; a variant that does not move gets a toast and stays
// as it was, a bot or variant that has gone is left alone.
void variant_to_keys(const botview::MotionEdit& edit, std::size_t bot, std::size_t variant);

} // namespace editor::timeline_ui
