#pragma once
// The pictures of one map out of its file set: radar pictures (at most 4096 pixels a side), artwork (at most 512),
// and the radar's placement and levels from the map's overview. A texture that stores a PNG gives it unchanged once
// its header shows a picture the pages may show; any other is decoded and written as PNG. Failures, pictures too
// large to show among them, are logged and give nothing.
#include "core/ports/map_art.h"

#include "cs2-assets/game_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desktop::game_art {

struct RadarPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string png;
};

// "panorama/images/overheadmaps/<map>_radar_psd.vtex_c", or for a level other than "default"
// "panorama/images/overheadmaps/<map>_<level>_radar_psd.vtex_c".
std::string radar_picture_name(std::string_view map, std::string_view level);

// The radar texture `name` as a picture; `map` names the map in the log.
std::optional<RadarPicture> read_radar_picture(
    const assets::GameFiles& files, std::string_view name, std::string_view map);

// True for "default"; otherwise whether the level's picture is in the file set.
bool level_picture_exists(const assets::GameFiles& files, std::string_view map, std::string_view level);

// The map's artwork from the 360p, 720p or 1080p screenshots, the first found.
std::optional<std::string> read_artwork_in(const assets::GameFiles& files, std::string_view map);

// The map's default radar picture with its placement and levels (those whose pictures exist, "default" first).
std::optional<ports::MapRadar> read_radar_in(const assets::GameFiles& files, std::string_view map);

} // namespace desktop::game_art
