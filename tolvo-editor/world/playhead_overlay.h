#pragma once
// What the bots do at the timeline's playhead, over the world view: where each stands while the timeline is open,
// the selected bot's position keys, and for every bot its name with a health bar and, just after a shot, a tracer.
#include <cstdint>

namespace editor::app {
struct App;
}

namespace editor::overlay {

class ViewPainter;

// The health bar's colour at `health`: green above 50, yellow above 20, red at 20 and below.
std::uint32_t health_colour(double health);
// The fade of a tracer `since` seconds after the shot: 1 at the shot, down to 0.2 at 0.07 s; none after.
float tracer_fade(double since);

void draw_bots_at_playhead(const app::App& app, const ViewPainter& view);

} // namespace editor::overlay
