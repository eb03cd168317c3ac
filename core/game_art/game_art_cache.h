#pragma once
// The core's side of the map pictures: the desktop's map art reader and the folder where decoded pictures are kept
// between runs ("game-cache" in the launcher's data folder; without a data folder pictures are kept in memory only).
// Everything kept is keyed by the game's package stamp, so a new CS2 build never shows an old picture.
#include "core/ports/map_art.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game_art {

class GameArtCache {
public:
    // `folder` is the cache folder itself; it is created by the first write, not here.
    GameArtCache(std::shared_ptr<ports::MapArt> port, std::optional<std::filesystem::path> folder);

    ports::MapArt& port() const { return *port_; }
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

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

} // namespace game_art
