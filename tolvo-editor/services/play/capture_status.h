#pragma once
// What the game server's capture status says while the player records in game: the one line the Record tab shows,
// whether the recording is still going, and whether it runs on this computer's server.
#include "base/json/value.h"

#include <string>

namespace editor::play {

struct CaptureLine {
    std::string text;
    bool highlight = false; // a failure, or the recording itself
};

// The status line for a capture status object; an empty text for one without a status.
CaptureLine capture_status_line(const base::json::Value& status);

// The capture is sent, being prepared, waiting for the player, ready, recording, or its takes are in review.
bool is_in_progress(const base::json::Value& status);

// The capture's "local" flag; false when it is missing or not a bool.
bool capture_is_local(const base::json::Value& status);

} // namespace editor::play
