#pragma once
// The map pictures of the player's CS2 installation, as the desktop reads them out of the game's packages: the
// artwork of a map, its radar with the radar's placement, and the pictures of the radar's levels. The operations
// block on file access; map and level names that reach them are 1 to 64 of a-z, 0-9 and "_".
#include "core/game_art/radar_info.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ports {

// The radar records are the ones the core caches and serves as JSON.
using RadarLevel = game_art::RadarLevel;
using RadarInfo = game_art::RadarInfo;

struct MapRadar {
    std::string png; // the default radar picture
    RadarInfo info;
};

class MapArt {
public:
    virtual ~MapArt() = default;
    // A text that changes whenever the game's files change, or nothing when no installation is found.
    virtual std::optional<std::string> package_stamp() = 0;
    // The map's artwork as PNG bytes, or nothing.
    virtual std::optional<std::string> artwork(std::string_view map) = 0;
    virtual std::optional<MapRadar> radar(std::string_view map) = 0;
    // One level's radar picture as PNG bytes, or nothing.
    virtual std::optional<std::string> radar_level(std::string_view map, std::string_view level) = 0;
    // The installation the pictures come from, or nothing.
    virtual std::optional<std::filesystem::path> install_folder() = 0;
};

// Without a desktop: no installation, so nothing is found.
class NoMapArt : public MapArt {
public:
    std::optional<std::string> package_stamp() override { return std::nullopt; }
    std::optional<std::string> artwork(std::string_view) override { return std::nullopt; }
    std::optional<MapRadar> radar(std::string_view) override { return std::nullopt; }
    std::optional<std::string> radar_level(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<std::filesystem::path> install_folder() override { return std::nullopt; }
};

} // namespace ports
