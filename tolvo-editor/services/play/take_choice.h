#pragma once
// The take of a recording in game that waits to be used: which take the capture box has chosen, what the view shows
// of it, and which take "Use take" writes. Using it, which writes it into the open arena and ends the recording on
// the server, is the shell's (app/play_frame.h).
#include "tolvo-editor/services/play/game_link.h"

#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace editor::play {

// A take's "takeNo" when it is a whole number in the signed 64-bit range; none otherwise.
std::optional<std::int64_t> take_number(const base::json::Value& take);

// The recording's kind word: the capture report's own, else what this editor asked to record.
std::string capture_kind(GameLink& link, const base::json::Value& report);
// The take of the capture's takes that is chosen (the first without a number when none is chosen); null when no
// take matches or no recording is known.
const base::json::Value* chosen_take_of(const GameLink& link);
// The take "Use take" writes: the chosen one; with none chosen the one the view shows, else the newest, so that
// "Use take 0" still uses a take. Null when no recording is known or it has no such take.
const base::json::Value* take_to_use(const GameLink& link);
// Shows the chosen take with its result (nothing shows when no take matches).
void show_chosen_take(GameLink& link);
// Forgets the take chosen and shown, so that a take recorded for the arena that was open is not used on another.
void forget_take(GameLink& link);

} // namespace editor::play
