#pragma once
// The bots over the world view: each bot's stand marker and the paths of its variants, where each stands at the
// timeline's playhead while the timeline is open, the selected bot's start randomness, timeline keys and view cone,
// and what every bot does at the playhead: its grenades, its name with a health bar and, just after a shot, a tracer.
#include "arena-format/timeline.h"
#include "base/json/value.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace editor::view {
struct WorldInputs;
}

namespace editor::history {
struct SnapshotItem;
}

namespace editor::overlay {

class ViewPainter;

// The health bar's colour at `health`: green above 50, yellow above 20, red at 20 and below.
std::uint32_t health_colour(double health);
// The fade of a tracer `since` seconds after the shot: 1 at the shot, down to 0.2 at 0.07 s; none after.
float tracer_fade(double since);

// Where a thrown grenade is at `t` along its flight path (held at its ends); none without a path.
std::optional<std::array<double, 3>> throw_position(const std::vector<std::array<double, 4>>& path, double t);
// The moment a throw pops: its Det when above 0, else its path's last time, else its throw time.
double pop_time(const ::arena::ThrowKey& key);

// A bot whose every variant plays a recording (its Frames, or a Timeline timed as written): it has no place of its
// own to show until it is picked, so the view draws it only while selected.
bool recorded_only(const base::json::Value& bot);

// The bots as the last rebuild of the motions told them apart, each by its snapshot item, while that rebuild is of
// the document as it stands: a bot whose item is the one it was drawn from is bit for bit the bot it was. None
// otherwise (a drag between its rebuilds), when any edit draws every bot again.
const std::vector<std::shared_ptr<const history::SnapshotItem>>* bot_items(const view::WorldInputs& in,
                                                                           std::size_t count);
// Everything of the bot layer, in its order; the caller leaves it out while the layer is hidden.
void draw_bots(const view::WorldInputs& in, const ViewPainter& view);
// The same into `into` through the view's kept layer (ViewState::bots_layer): added as it was while nothing it shows
// moved, and otherwise drawn again only for the bots whose compiled motions came in, when nothing else moved. An
// arena's first drawing of its bots draws as many of those in view a frame as the frame's budget affords
// (BotParts::first_budget), at least bots_first_drawn_per_frame, and asks for the next frame until all are: opening
// thousands of bots shows them over as few frames as the frame's own work allows instead of holding one.
inline constexpr std::size_t bots_first_drawn_per_frame = 1024;
void paint_bots(const view::WorldInputs& in, float origin_x, float origin_y, ImDrawList& into);
// The selected bot's view cone: a 120° arc of radius 140 about its place 3 units up, at its pose at the playhead
// while the timeline is open, else at its Pos and Yaw; nothing for a bot without either.
void draw_view_cone(const view::WorldInputs& in, const ViewPainter& view);

} // namespace editor::overlay
