#pragma once
// The pointer over the editor: a button held or an object or handle dragged, a pointer button down (drags of the
// view join this), the modifiers, the clicks of the path being drawn and the path they add to, and the wake-up zone
// or point the view picks bots for.
#include <cstddef>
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
    // The path ("Add points") whose end the Path tool's floor clicks add to; none: a click starts a new path.
    std::optional<std::size_t> extending_path;
    std::optional<std::string> picking_wake_bots;
};

// The path being drawn ends, and so does the adding of points to a chosen path: the next Path click starts anew.
inline void end_path_drawing(Pointer& pointer)
{
    pointer.path_in_progress = 0;
    pointer.extending_path.reset();
}

} // namespace editor::views
