#pragma once
// The map overview text of the game's packages (resource/overviews/<map>.txt): the radar's placement numbers and its
// vertical sections, which become the radar's levels.
#include "core/game_art/radar_info.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop::game_art {

// A number as the overview writes it: the whole trimmed text an optional sign and a decimal number (digits with an
// optional point and exponent) or one of inf, infinity and nan in any letter case; nothing for anything else.
std::optional<double> parse_overview_float(std::string_view text);

// The value of the first line whose first quoted string is exactly `key` and whose second quoted string reads as a
// number (comments from "//" on do not count); nothing when no line does.
std::optional<double> overview_number(std::string_view text, std::string_view key);

// The most levels a radar takes from its overview. The game's maps have one floor under another at most (two
// levels); a community map with a level for every storey of a tower stays far below. The overview is outside text,
// and each level kept is a picture looked up in the packages and a row of the radar's description.
inline constexpr std::size_t max_radar_levels = 16;

struct VerticalSections {
    std::vector<::game_art::RadarLevel> levels;
    bool cut = false; // more levels followed the first max_radar_levels, and were not read
};

// The levels of the first "verticalsections" block, in their order, at most max_radar_levels of them: names
// lowered, each with finite AltitudeMin and AltitudeMax, the maximum above the minimum; invalid and repeated names
// are dropped. Empty without a block.
VerticalSections vertical_sections(std::string_view text);

} // namespace desktop::game_art
