#pragma once
// The game art kept on disk between runs, below the cache folder in one folder per safe stamp:
// <S>/maps/<map>.png (artwork), <S>/radar/<map>.png and .json (a radar and its placement),
// <S>/radar/<map>.<level>.png (a level), and an empty ".none" file in place of a picture the game does not have.
// Each read answers from the files when they can be read, else asks the port and keeps its answer. All of it blocks;
// nothing here fails: a file that cannot be written is logged and the answer stands.
#include "core/game_art/game_art_cache.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game_art {

// The most read of a kept picture: the largest the launcher makes is a radar level of 4096 x 4096, 64 MiB of pixels,
// which its PNG exceeds by well under 1% even stored without compression. The artwork is the PNG the game stores,
// which may carry more; a picture longer than this is shown but not kept, as a longer file is no picture it kept.
inline constexpr std::uintmax_t picture_file_limit = std::uintmax_t{72} << 20;
// The most read of a radar's kept description: its position, scale and levels, some hundred bytes each. A radar
// whose description is longer is shown but neither it nor its picture is kept.
inline constexpr std::uintmax_t radar_info_limit = 64 * 1024;

// The levels whose names are 1 to 64 of a-z, 0-9 and "_", in their order; the single level "default" from -16384
// to 16384 when none is left.
std::vector<RadarLevel> filter_levels(std::vector<RadarLevel> levels);

// A map's artwork.
std::optional<Picture> read_picture_cached(ports::MapArt& port, const std::optional<std::filesystem::path>& folder,
                                           std::string_view stamp, std::string_view map);
// A map's radar, its levels filtered.
std::optional<Radar> read_radar_cached(ports::MapArt& port, const std::optional<std::filesystem::path>& folder,
                                       std::string_view stamp, std::string_view map);
// One level's radar picture.
std::optional<Picture> read_radar_level_cached(ports::MapArt& port, const std::optional<std::filesystem::path>& folder,
                                               std::string_view stamp, std::string_view map, std::string_view level);

// Removes every entry of `folder` other than `kept` (links as links); an entry that cannot be removed is logged and
// left. A folder that cannot be listed is left silently.
void remove_old_cache_folders(const std::filesystem::path& folder, std::string_view kept);

} // namespace game_art
