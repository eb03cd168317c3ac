#pragma once
// The core's side of the map pictures: the desktop's map art reader, the answers it gave during this run (kept in
// memory, negative ones too), and the folder where they are kept between runs ("game-cache" in the launcher's data
// folder; without a data folder pictures are kept in memory only). Everything kept is keyed by the game's package
// stamp, so a new CS2 build never shows an old picture.
#include "core/ports/map_art.h"

#include "base/locked.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace game_art {

// PNG bytes shared by the cache and the answers that send them.
using Picture = std::shared_ptr<const std::string>;
using Radar = std::shared_ptr<const ports::MapRadar>;

// (stamp as the port gave it, map name).
using MapKey = std::tuple<std::string, std::string>;
// (stamp, map name, level name).
using LevelKey = std::tuple<std::string, std::string, std::string>;

class GameArtCache {
public:
    // `folder` is the cache folder itself; it is created by the first write, not here.
    GameArtCache(std::shared_ptr<ports::MapArt> port, std::optional<std::filesystem::path> folder);

    ports::MapArt& port() const { return *port_; }
    const std::shared_ptr<ports::MapArt>& port_handle() const { return port_; }
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

    // The answers of this run; a stored nothing is a negative answer that is not asked again.
    base::Locked<std::map<MapKey, std::optional<Picture>>> pictures{"game art"};
    base::Locked<std::map<MapKey, std::optional<Radar>>> radars{"game art"};
    base::Locked<std::map<LevelKey, std::optional<Picture>>> radar_levels{"game art"};
    // Held by whoever runs a slow read (the port's decoding and the disk cache), so that one runs at a time and
    // callers waiting for the same key find the first one's answer.
    std::mutex read_gate;

private:
    std::shared_ptr<ports::MapArt> port_;
    std::optional<std::filesystem::path> folder_;
};

// The cache over `port`, keeping its files in `data_folder`/"game-cache" (none without a data folder). Does not fail.
std::shared_ptr<GameArtCache> cache_dir(std::shared_ptr<ports::MapArt> port,
                                        const std::optional<std::filesystem::path>& data_folder);

// The text with every character other than A-Z, a-z, 0-9, "-", "." and "_" replaced by one "_" (a character outside
// ASCII, whatever its length in UTF-8, counts as one).
std::string safe_file_name(std::string_view text);

// The safe form of the port's current package stamp: the name of the stamp's cache folder and the value that
// changes the pictures' addresses with each build. Nothing when the port knows no stamp.
std::optional<std::string> cache_stamp(const GameArtCache& cache);

// The addresses the pages fetch a radar from, with the safe stamp as "b"; nothing when the port knows no stamp.
// The names are put in as they are. The level "default" is the radar's own picture.
std::optional<std::string> radar_json_url(const GameArtCache& cache, std::string_view map);
std::optional<std::string> radar_png_url(const GameArtCache& cache, std::string_view map);
std::optional<std::string> radar_level_url(const GameArtCache& cache, std::string_view map, std::string_view level);

// The picture map's entry for the key: (found, the stored answer).
std::pair<bool, std::optional<Picture>> lookup_cached(GameArtCache& cache, const MapKey& key);

} // namespace game_art
