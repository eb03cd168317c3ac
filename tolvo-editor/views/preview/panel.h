#pragma once
// The run preview's panel over the central view: the control bar, the timeline strip with its scrubbing, the status
// line with the fight-kills switch and the recent events. It changes nothing itself: what a click asks for goes into
// a `PreviewRequests` that the central view carries out after the panel was drawn.
#include "sim/run/run.h"

#include <optional>
#include <string>
#include <utility>

namespace editor::preview {

struct Preview;

struct PreviewRequests {
    // "restart", "play", "dice", "view" or "close"; empty for none.
    std::string action;
    std::optional<std::string> seed;
    // (difficulty, Elo)
    std::optional<std::pair<std::uint8_t, double>> difficulty;
    std::optional<bool> fight_kills;
    std::optional<sim::run::RunInput> input;
};

// The whole panel, `width` wide; the playhead may move (scrubbing pauses), everything else is requested.
// `damage_text` is the Fire event menu's Damage field, which the editor keeps from one preview to the next.
void show_panel(Preview& preview, PreviewRequests& requests, float width, std::string& damage_text);
// The control bar, in one row.
void show_bar(Preview& preview, PreviewRequests& requests);
// The bar's last control: the close icon; a click writes "close" into `action`.
void leave_button(std::string& action);
void show_status(const sim::run::Run& run, bool& fight_kills);

} // namespace editor::preview
