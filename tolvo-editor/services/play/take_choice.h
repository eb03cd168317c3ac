#pragma once
// The take of a recording in game that waits to be used: which take the capture box has chosen, what the view shows
// of it, and using it, which writes it into the open arena and ends the recording on the server.
#include "base/json/value.h"

#include <cstdint>
#include <optional>

namespace editor::app {
struct App;
}

namespace editor::play {

// A take's "takeNo" when it is a whole number in the signed 64-bit range; none otherwise.
std::optional<std::int64_t> take_number(const base::json::Value& take);

// Shows the chosen take of the capture's takes (the first without a number when none is chosen); nothing shows when
// no take matches.
void show_take(app::App& app);
// Forgets the take chosen and shown, so that a take recorded for the arena that was open is not used on another.
void forget_take(app::App& app);
// Forgets the capture box's recording and the take it showed.
void clear_report(app::App& app);
// Chooses the newest take once a new one has arrived, so that it shows while the recording goes on.
void choose_newest_take(app::App& app, std::optional<std::int64_t> newest);
// "Use take {n}": writes the chosen take (with none chosen the one shown, else the newest) into the open arena as one
// undo step, tells the server the take was used and forgets the recording. A take that hasn't arrived, or one
// recorded for another arena, is refused with a toast and everything stays as it was; so does a take that can't be
// written.
void use_chosen_take(app::App& app);
// "Try again": the same recording asked for again.
void record_again(app::App& app);

} // namespace editor::play
