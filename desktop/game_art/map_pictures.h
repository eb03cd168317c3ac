#pragma once
// The pictures of one map out of its file set: radar pictures (at most 4096 pixels a side), artwork (at most 512),
// and the radar's placement and levels from the map's overview. A texture that stores a PNG gives it unchanged once
// its header shows a picture the pages may show; any other is decoded and written as PNG. Failures, pictures too
// large to show among them, are logged and give nothing. Whether a picture is there, and how long its file is, is
// learnt from the packages' directories (and the loose files' sizes) before anything is read.
#include "core/ports/map_art.h"

#include "cs2-assets/game_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desktop::game_art {

// The longest texture file read as a map picture, known from the package's directory before it is read. An RGBA
// radar of 4096 pixels square with its mips, the largest picture shown, is 86 MiB; the game's own radars (1024
// square, a stored PNG) are under 2 MiB. A longer file is refused as too large to show, so no picture request reads
// hundreds of megabytes while the pictures of other maps wait behind it.
inline constexpr std::uint64_t max_picture_file_bytes = std::uint64_t { 128 } << 20;

// The longest overview text read: the game's are about a kilobyte. Its tokens take some 24 bytes a byte at most.
inline constexpr std::uint64_t max_overview_bytes = std::uint64_t { 64 } << 10;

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

// True for "default"; otherwise whether the level's picture is in the file set within max_picture_file_bytes, from
// the packages' directories and the loose files' sizes: nothing is read.
bool level_picture_exists(const assets::GameFiles& files, std::string_view map, std::string_view level);

// The map's artwork from the 360p, 720p or 1080p screenshots, the first found.
std::optional<std::string> read_artwork_in(const assets::GameFiles& files, std::string_view map);

// The map's default radar picture with its placement and levels (those whose pictures exist, "default" first).
std::optional<ports::MapRadar> read_radar_in(const assets::GameFiles& files, std::string_view map);

} // namespace desktop::game_art
