#pragma once
// The pointer over the editor: a button held or an object or handle dragged, a pointer button down (drags of the
// view join this), the modifiers, the clicks of the path being drawn, and the wake-up zone or point the view picks
// bots for.
#include <cstdint>
#include <optional>
#include <string>

namespace editor::views {

struct Modifiers {
    bool alt = false;
    bool shift = false;
    bool command = false; // Ctrl
};

struct Pointer {
    bool busy = false;
    bool interacting = false;
    Modifiers modifiers;
    std::uint32_t path_in_progress = 0;
    std::optional<std::string> picking_wake_bots;
};

} // namespace editor::views
