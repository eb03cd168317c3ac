#pragma once
// The button row at the end of the capture panel, which shows a recording made in the game: try the recording
// again once it ended, or, while it is under way, use the chosen take or cancel. The row only writes an action word;
// the central view carries it out after the frame's layout (`carry_out_take_action`).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace editor::app {
struct App;
}

namespace editor::record {

struct TakeChoice {
    bool in_progress = false;
    std::size_t takes = 0;
    std::optional<std::int64_t> chosen;
    // "retry", "apply" or "cancel"; untouched when nothing was clicked.
    std::string* action = nullptr;
};

// Ended or failed: "Try again". Under way: "Use take {n}" (the chosen take, 0 without one) when there are takes, then
// "Cancel".
void take_buttons(const TakeChoice& choice);

// The capture panel's word after the frame: "retry" sends the recording again with the same target, "apply" writes
// the chosen take (the last one when none is chosen) into the arena as one undo step and ends the recording, and
// "cancel" cancels it. Nothing without a capture.
void carry_out_take_action(app::App& app, const std::string& action);

} // namespace editor::record
