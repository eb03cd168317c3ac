#pragma once
// A map's radar as the zeduva pages draw on it, read through the game art's map-art port, and the addresses of its
// level pictures. The port blocks on the game files, so the page handlers (themselves on the blocking pool) call it.
#include "core/game_art/game_art_cache.h"
#include "core/game_art/radar_info.h"

#include <optional>
#include <string>
#include <string_view>

namespace training::radar {

// The radar of the map for the installed build: none when the name is not 1 to 64 of a-z, 0-9 and "_" (the port
// is then not asked), when no build stamp is known or when the port has no radar for the map. Levels whose names
// break the same rule are dropped; a radar left without levels gets the level "default" from -16384 to 16384.
std::optional<game_art::RadarInfo> map_radar(const game_art::GameArtCache& art, std::string_view map);

// "/game/maps/<map>/radar.png?b=<stamp>" for the level "default", else
// "/game/maps/<map>/radar.png?level=<level>&b=<stamp>", the stamp made safe for a file name; none without a stamp.
std::optional<std::string> level_picture(const game_art::GameArtCache& art, std::string_view map,
                                         std::string_view level);

} // namespace training::radar
