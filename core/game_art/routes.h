#pragma once
// The map pictures as the pages fetch them: a map's artwork, its radar picture (or one of its levels) and the
// radar's placement as JSON, answered from the game art cache for a signed-in player, and kept by the browser for
// a day (the addresses carry the build stamp, so a new build gives new addresses).
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> game_art_routes();

namespace game_art {

// GET /game/maps/{map}/art.png
web::Response map_art(const state::AppState& state, web::Request& request);
// GET /game/maps/{map}/radar.png[?level=<level>]
web::Response radar_png(const state::AppState& state, web::Request& request);
// GET /game/maps/{map}/radar.json
web::Response radar_json(const state::AppState& state, web::Request& request);

} // namespace game_art

} // namespace routes
