#pragma once
// The Workshop training maps on this computer: the scan of the Steam libraries' Workshop folders with its cache
// file (training-maps.json, so that unchanged packages are not read again), the importable maps (choices) of the
// packages found or picked by hand, and the read of one map for the import.
#include "tolvo-editor/imports/maplogic.h"

#include "cs2-assets/workshop/workshop.h"

#include "base/result.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace editor::training_maps {

inline constexpr std::string_view editor_version = "0.1.0";

struct MapSummary {
    std::string map;
    std::optional<std::string> guess;
    std::uint64_t zeduvas = 0;
    std::uint64_t spawns = 0;
    bool operator==(const MapSummary&) const = default;
};

struct Summary {
    std::vector<MapSummary> maps;
    bool operator==(const Summary&) const = default;
};

// What reading a package gave: its summary, or the error text.
using Found = std::variant<Summary, std::string>;

struct FoundTrainingMap {
    Found found;
    assets::workshop::WorkshopMap map;
};

struct ScanFound {
    FoundTrainingMap found;
};
struct ScanFailed {
    std::string text;
};
struct ScanDone {};
using TrainingScanEvent = std::variant<ScanFound, ScanFailed, ScanDone>;

struct CacheEntry {
    std::filesystem::path pack;
    std::uint64_t size = 0;
    std::uint64_t modified = 0; // nanoseconds since 1970
    Found found;
};

struct Cache {
    std::uint32_t version = 1;
    std::string editor{editor_version};
    std::vector<CacheEntry> entries;
};

// The cache file's JSON text, and the cache a text holds (none for anything that is not a valid cache).
base::Result<std::string, std::string> cache_text(const Cache& cache);
std::optional<Cache> parse_cache(std::string_view text);
// Writes the cache through "<name>.json.tmp" next to it and a rename over the file.
base::Result<void, std::string> save_cache(const std::filesystem::path& path, const Cache& cache);

struct ScanInputs {
    std::optional<std::filesystem::path> cs2_folder;
    bool search_steam = true; // false when TOLVO_EDITOR_NO_DETECT is set
    std::vector<std::string> known_maps;
    std::filesystem::path cache_file;
    std::shared_ptr<std::atomic<bool>> cancel;
};

// One whole scan on the calling thread; everything it says goes out as events, Done always last.
void scan(const std::function<void(TrainingScanEvent)>& send, const std::function<void()>& repaint,
          const ScanInputs& inputs);

// Reads one package into its summary: per map, the guessed official map and the counts of zeduvas and spawns.
Found read_summary(const std::filesystem::path& package, std::string_view title, const std::vector<std::string>& known);

struct TrainingMapChoice {
    std::string id;
    std::string title;
    std::filesystem::path path;
    std::string map;
    std::optional<std::string> guess;
    std::uint64_t zeduvas = 0;
    std::uint64_t spawns = 0;
};

std::vector<TrainingMapChoice> package_choices(const FoundTrainingMap& package);
std::vector<TrainingMapChoice> import_choices(const std::vector<FoundTrainingMap>& picked,
                                              const std::vector<FoundTrainingMap>& found);
assets::workshop::WorkshopMap workshop_map_for_file(const std::filesystem::path& picked,
                                                    const std::vector<FoundTrainingMap>& found);
// The reading of one map of a package for the import, or the sentence that says why not.
base::Result<maplogic::TrainingMapReading, std::string> read_for_import(const std::filesystem::path& package,
                                                                         std::string_view map, std::string_view title,
                                                                         const std::vector<std::string>& known);

// The Workshop item id in a pasted link or id; none when there is none.
std::optional<std::string> parse_workshop_id(std::string_view text);
// The leading ASCII digits of a text, at most 20; none without any or with more.
std::optional<std::string> leading_digits(std::string_view text);

} // namespace editor::training_maps
