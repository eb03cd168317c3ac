#pragma once
// The pick-target mode of the 3D view: a panel's target button makes the next click in the view answer the panel
// instead of the tool. The view answers its own modes (the bots a wake-up zone or point releases, a bot's release
// target, the bomb's planter spot); a panel's own mode brings its answer along.
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/views/shared/pointer.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// What a pick click found: the floor and surface points under the ray, and the object under the pointer (kind None
// when nothing was hit).
struct WorldHit {
    std::optional<Double3> floor;
    std::optional<Double3> surface;
    ObjectKind kind = ObjectKind::None;
    std::size_t index = 0;
};

// A bot's release target: the bot and the target word ("Zone", "Point", or another word for a bot).
struct BotTargetPick {
    std::size_t bot = 0;
    std::string word;
};
// The spot the bomb lies at.
struct BombPlanterPick {};
// A panel's own pick (events, props, targets): its answer, handed the view's inputs, says whether picking goes on.
struct PanelPick {
    std::string panel;
    std::function<bool(WorldInputs&, const WorldHit&)> answer;
};
using PickMode = std::variant<BotTargetPick, BombPlanterPick, PanelPick>;

struct ViewState;

// Starts a mode, replacing the one before.
void start_pick(ViewState& view, PickMode mode);
// Ends any mode (the scene's marker boxes are made again); true when one was active.
bool end_pick(ViewState& view, bool& scene_dirty);
// Whether a mode (or the picking of `pointer`'s bots that come out) waits for a click; none without a view state.
bool picking(const views::Pointer& pointer, const ViewState* view);

// Step 4 of a click: a waiting pick takes it. True when it did.
bool answer_pick(view::WorldInputs& in, Float3 origin, Float3 direction, float x, float y);

} // namespace editor::view
