#pragma once
// The Workshop training maps on this computer: the scan of the Steam libraries' Workshop folders with its cache
// file (training-maps.json, training_map_cache.h, so that unchanged packages are not read again), the importable maps (choices) of the
// packages found or picked by hand, and the read of one map for the import.
#include "tolvo-editor/services/files/training_map_cache.h"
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

// What reading a package gave: its summary, or the error text.
using Found = Outcome;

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
