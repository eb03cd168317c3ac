#pragma once
// A primary click into the view while the run preview is open fires instead of editing: a shot from the stand-in's
// eye when it may fire, and a kill (a hurt with Shift) of the nearest bot the shot or the click ray meets first.
#include "sim/run/run.h"

#include <array>
#include <optional>

namespace sim::bvh {
class Bvh;
}
namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

using Ray3 = std::array<float, 3>;

struct PreviewClick {
    std::optional<sim::run::ShotInput> shot;
    // BotDied or BotHurt with the bot's id.
    std::optional<sim::run::RunInput> hit;
};

// What a click along (origin, direction) gives the run: `map` is the hierarchy the click and the shot are cast
// against (none: nothing is hit on the map); `hurt` turns the kill into a hurt. In the player view the shot follows
// the click ray from the eye; outside it the shot aims from the eye at what the click ray meets first (a bot, else
// the map). Without a shot (the stand-in may not fire, or has no eye or aim) the click ray itself picks the bot,
// with 4 units of allowance behind the first map surface.
PreviewClick click_in_preview(const sim::run::Run& run, bool player_view, bool hurt, const sim::bvh::Bvh* map,
                              const Ray3& origin, const Ray3& direction);

// The click of the world view while a preview is open: its inputs go into the run at the playhead and the view is
// drawn again. False without a preview (the click then edits as usual).
bool fire_into_preview(view::WorldInputs& in, const Ray3& origin, const Ray3& direction);

} // namespace editor::view
