/*
 * Turns the port's radar into the one the pages draw on and names its level pictures, with both
 * functions giving none as long as no build stamp is known.
 */
#include "core/training/map_radar.h"

#include "core/training/list_query.h"

#include <algorithm>

std::optional<game_art::RadarInfo> training::radar::map_radar(const game_art::GameArtCache& art,
                                                              std::string_view map)
{
    if (!routes::training::is_map_id(map))
        return std::nullopt;
    // The stamp is only tested here, not kept: level_picture reads it for itself when it builds an
    // address.
    if (!art.port().package_stamp())
        return std::nullopt;
    auto read = art.port().radar(map);
    if (!read)
        return std::nullopt;
    const ports::RadarInfo& info = read->info;
    game_art::RadarInfo radar;
    radar.width = info.width;
    radar.height = info.height;
    radar.origin = {info.origin_x, info.origin_y};
    radar.scale = info.scale;
    for (const auto& level : info.levels) {
        // Level names end up in picture addresses and file names.
        if (routes::training::is_map_id(level.name))
            radar.levels.push_back({level.name, level.min_z, level.max_z});
    }
    // Reached when the port lists no levels and also when the name check dropped each of them.
    // "default" is the one name level_picture leaves out of the address.
    if (radar.levels.empty())
        radar.levels.push_back({"default", -16384.0, 16384.0});
    return radar;
}

std::optional<std::string> training::radar::level_picture(const game_art::GameArtCache& art, std::string_view map,
                                                          std::string_view level)
{
    auto stamp = game_art::cache_stamp(art);
    if (!stamp)
        return std::nullopt;
    // The names go in without escaping, which those that pass is_map_id do not need.
    std::string address = "/game/maps/" + std::string(map) + "/radar.png?";
    if (level != "default")
        address += "level=" + std::string(level) + "&";
    return address + "b=" + *stamp;
}
