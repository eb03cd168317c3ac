#pragma once
// The poster of one row of a list page as the showcase knows it, and as the showcase script tracks it in the page.
#include <optional>
#include <string>

namespace showcase {

struct PosterSlot {
    std::string slot;   // the key of the poster's place on the page
    std::string ask;    // the showcase ask as JSON, exactly as the script posts it back
    std::string status; // "preparing", "rendering", "paused", "ready", "unavailable" or "off"
    std::optional<std::string> picture; // the poster's address without ".thumb.jpg", once it exists
    std::string tile;   // shown while there is no picture
    // The message id of what the slot says while it has no picture: that one is coming, or why none will; none
    // when nothing is on its way (the work is off, or done without a poster).
    std::optional<std::string> line;
};

} // namespace showcase
