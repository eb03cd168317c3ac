#pragma once
// A map's radar: the size of its overview picture, the transform from world to picture coordinates and the map's
// height levels. The game art reads it from the game files, caches it as a file of its JSON form, and serves the same
// JSON to the pages that draw on the radar.
#include "base/json/parse_error.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game_art {

// One height band of a map: world heights from min_z up to, not including, max_z.
struct RadarLevel {
    std::string name;
    double min_z = 0;
    double max_z = 0;
    friend bool operator==(const RadarLevel&, const RadarLevel&) = default;
};

struct RadarInfo {
    std::uint32_t width = 0;  // picture width in pixels
    std::uint32_t height = 0; // picture height in pixels
    std::array<double, 2> origin{}; // world x and y of the picture's top-left corner
    double scale = 0;               // world units per picture pixel
    std::vector<RadarLevel> levels;
    friend bool operator==(const RadarInfo&, const RadarInfo&) = default;

    // A radar that knows nothing of levels: the one level "default", from -16384 up to 16384.
    static RadarInfo with_default_level(std::uint32_t width, std::uint32_t height, std::array<double, 2> origin,
                                        double scale);
};

// Writes the radar as an object: "width", "height", "origin" [x, y], "scale", "levels" (each "name", "min_z",
// "max_z"); whole numbers keep ".0", a number that is not finite is written null.
void write_json(base::json::Writer& writer, const RadarLevel& level);
void write_json(base::json::Writer& writer, const RadarInfo& radar);

// The radar as compact JSON text. Fails only when a level name is not UTF-8.
base::Result<std::string, base::json::WriteError> to_json(const RadarInfo& radar);

// A whole text holding one radar and nothing but white space around it, read from an object with the members
// above or from an array of them in that order (numbers must be finite; every member is required); the error names
// its line and column.
base::Result<RadarInfo, base::json::ParseError> parse_radar_info(std::string_view text);

} // namespace game_art
