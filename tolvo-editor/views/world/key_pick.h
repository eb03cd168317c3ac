#pragma once
// The selected bot's position keys as the 3D view shows them, taken and dragged with the Select and Move tools while
// the timeline is open: a press on a key's marker selects it (before any handle or object under the pointer) and the
// drag that follows puts the key where the pointer meets the floor.
#include "tolvo-editor/views/world/map_world.h"

#include <cstddef>
#include <optional>

namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// A position key of a bot's shown timeline: the bot's place in "Bots" and the key's place in its position track.
struct ViewKey {
    std::size_t bot = 0;
    std::size_t key = 0;
    bool operator==(const ViewKey&) const = default;
};

// The selected bot's position key whose marker lies within 10 px of the pointer (view coordinates), the nearest one
// winning and the first of equally near ones; none without a selected bot, a timeline to show or a key that near.
std::optional<ViewKey> timeline_key_under_pointer(const view::WorldInputs& in, float x, float y);

// A press at (x, y) with the timeline open: the key under it becomes the selected timeline key and the one the drag
// moves, and the playhead goes to its time. False, and nothing changes, when the timeline is closed or no key is there.
bool pick_timeline_key(view::WorldInputs& in, float x, float y);

// While a key taken in the view is held: it moves to the floor point under the ray (to 0.01), committed as the bot's
// edited timeline. False when no key is held, so the press's other drags go on.
bool drag_timeline_key(view::WorldInputs& in, Float3 origin, Float3 direction);

} // namespace editor::view
