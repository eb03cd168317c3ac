#pragma once
// Loading one CS2 map from the game's installed files into a `LoadedMap`, in named progress stages, with the
// archive cache shared by every load of the process and the registry of each map's entities; and the worker that
// runs a load for the editor and sends its progress and result over a channel.
#include "cs2-render/load/map_types.h"

#include "cs2-assets/game_files.h"

#include "base/mailbox.h"
#include "base/result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace render::load {

// The install's base archives, opened once per install root and shared by map and character loads.
class ArchiveCache {
public:
    // The cached archives of `root`, or the ones opened for it now (replacing the cached ones). Fails when they
    // cannot be opened; the cache is then left as it was.
    base::Result<std::vector<assets::PackageHandle>, std::string> game_archives(const std::filesystem::path& root);

private:
    std::mutex mutex_; // guards both members
    std::vector<assets::PackageHandle> archives_;
    std::optional<std::filesystem::path> root_;
};

// Registers `entities` under the map's name, replacing every entry of that name (ASCII case ignored).
std::shared_ptr<const MapEntities> register_map_entities(const std::string& map, MapEntities entities);
// The entities registered under `map` (ASCII case ignored), or none.
std::shared_ptr<const MapEntities> map_entities(std::string_view map);

// Loads the map on the calling thread (texture loading and the hierarchies use the data-parallel pool). Fails with
// the error's chain of causes joined by ": " when the base archives, the map's package, the game's file sets or
// the world cannot be read; everything after that only adds warnings.
base::Result<LoadedMap, std::string> load_map(const MapLoadRequest& request, ArchiveCache& cache,
                                              const ProgressSink& progress);

// The worker's messages, polled by the editor's frame.
class MapLoadChannel : public base::Mailbox<MapLoadMessage> {
public:
};

// Starts a worker thread that loads the map and sends its progress and one finished message tagged `sequence`,
// calling `repaint` after each. An internal fault reaches the editor as "the map's reader failed (<message>)".
std::thread start_map_load(std::uint64_t sequence, MapLoadRequest request, std::shared_ptr<ArchiveCache> cache,
                           std::shared_ptr<MapLoadChannel> channel, std::function<void()> repaint);

} // namespace render::load
