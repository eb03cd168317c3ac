#pragma once
// The map overview text of the game's packages (resource/overviews/<map>.txt): the radar's placement numbers and its
// vertical sections, which become the radar's levels.
#include "core/game_art/radar_info.h"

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

// The levels of the first "verticalsections" block, in their order: names lowered, each with finite AltitudeMin
// and AltitudeMax, the maximum above the minimum; invalid and repeated names are dropped. Empty without a block.
std::vector<::game_art::RadarLevel> vertical_sections(std::string_view text);

} // namespace desktop::game_art
