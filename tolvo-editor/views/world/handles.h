#pragma once
// The drag handles of the selection: a wall's ends and top, a path's points, a zone's corners, sides, top, centre and
// turn, a bot's recipe end. A press on one grabs it; the drag that follows moves that part of the object.
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/run_preview_state.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/document/document.h"

#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editor::view {
struct WorldInputs;
}
namespace editor::overlay {
class ViewPainter;
}

namespace editor::view {

struct Handle {
    std::string name; // "from", "to", "top", "p0"..."p255", "x0y0", "x1y0", "x1y1", "x0y1", "x0", "x1", "y0", "y1", "move", "rotate", "swing"
    Double3 anchor{};
    std::uint8_t look = 0;       // 0 corner, 1 edge, 2 top, 3 rotate or swing, 4 move
    std::uint8_t constraint = 0; // 0 horizontal plane, 1 floor, 2 upright plane facing the camera, 255 fixed
};

// The held handle: its name, anchor, the plane it moves in, where the press met that plane minus the anchor.
struct HandleDrag {
    std::string name;
    Double3 anchor{};
    Float3 normal{0, 0, 1};
    Double3 offset{};
    std::uint8_t constraint = 255;
};

// The variant the bot view shows for a bot: the one chosen for it, else its first; none without variants.
const base::json::Value* shown_variant(const views::BotView& bot_view, const base::json::Value& bot);

// A selected zone's guides: its centre at the floor, its top, how far its rotate handle stands from the centre and
// its yaw in degrees.
struct ZoneGuide {
    Double3 centre{};
    double top = 0;
    double reach = 0;
    double yaw = 0;
};
std::optional<ZoneGuide> zone_guide(const view::WorldInputs& in);

// The selection's handles (none while nothing is selected or its layer is hidden).
std::vector<Handle> selection_handles(const view::WorldInputs& in);
std::vector<Handle> selection_handles(const OpenDocument& document, const Settings& settings, const RunPreview& preview,
                                      const views::BotView& bot_view);
// The first handle within 9 px of the pointer, in list order.
std::optional<Handle> handle_under_pointer(const view::WorldInputs& in, float x, float y);
// Grabs the named handle for a drag: false when there is no such draggable handle.
bool grab_handle(view::WorldInputs& in, const std::string& name, Float3 origin, Float3 direction);
// Moves the held handle to where the ray meets its plane (or the floor); true when the arena changed.
bool drag_handle(view::WorldInputs& in, Float3 origin, Float3 direction);

// The handles drawn over the view, the held one highlighted.
void draw_handles(const view::WorldInputs& in, const overlay::ViewPainter& view);

} // namespace editor::view
