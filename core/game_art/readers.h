#pragma once
// The readers in front of the map art port: they check the map name, key every answer by the install's package
// stamp, answer repeated questions from the cache's memory, and let one slow read (the disk cache and the port's
// decoding) run at a time behind the cache's read gate. Nothing here fails: a name that breaks the rule, a missing
// stamp or a picture the game does not have all give nothing.
#include "core/game_art/game_art_cache.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace base {
class Runtime;
}

namespace training::sets {
struct SetCard;
}

namespace game_art {

// 1 to 64 of a-z, 0-9 and "_".
bool is_map_name(std::string_view name);

std::optional<Picture> load_picture(GameArtCache& cache, std::string_view map);
std::optional<Radar> load_radar(GameArtCache& cache, std::string_view map);
// One level's picture of a radar whose level list holds it (the caller checks that).
std::optional<Picture> load_radar_level(GameArtCache& cache, std::string_view map, std::string_view level);

std::pair<bool, std::optional<Radar>> lookup_radar(const MapKey& key, GameArtCache& cache);
std::pair<bool, std::optional<Picture>> lookup_radar_level(const LevelKey& key, GameArtCache& cache);

// How many of a radar's levels below its first one start_reading_levels reads; the level list comes from the game's
// files, and any further levels are read when a page asks for them.
inline constexpr std::size_t radar_levels_read_ahead = 3;

// Starts reading the pictures of the radar's levels below its first one, at most radar_levels_read_ahead of them,
// one after the other on the runtime's blocking pool. A page whose script draws once every level is in asks for them
// only after the radar's description came back, and a level's first reading turns the game's texture into a PNG,
// which takes tens of milliseconds: started as the page is answered, it runs beside the page's own loading. Does
// nothing for no radar or a radar of one level.
void start_reading_levels(base::Runtime& runtime, std::shared_ptr<GameArtCache> cache, const Radar& radar,
                          std::string map);

// Sets each card's art to its map's artwork address ("/game/maps/<map>/art.png?b=<safe stamp>"), or clears it when
// the map has no artwork; cards without a map stay as they are.
void map_art_url(GameArtCache& cache, std::span<training::sets::SetCard> cards);

} // namespace game_art
