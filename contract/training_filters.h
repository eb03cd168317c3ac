/*
 * Plain value types for the filter choices, with one read_json overload for each that reads it
 * from a JSON value. TrainingFilters gathers the other two: maps with their counts, four lists of
 * key and label pairs, and a list of plain strings.
 */
#pragma once
// The choices the training pages' filters offer.
#include "contract/json_reading.h"
#include <cstdint>
#include <string>
#include <vector>

namespace contract {

struct MapFilter {
    std::string id;
    std::string label;
    std::uint32_t official_sets = 0;
    std::uint32_t community_sets = 0;
    std::uint32_t zeduvas = 0;
    friend bool operator==(const MapFilter&, const MapFilter&) = default;
};

struct DictionaryLabel {
    std::string key;
    std::string label;
    friend bool operator==(const DictionaryLabel&, const DictionaryLabel&) = default;
};

struct TrainingFilters {
    std::vector<MapFilter> maps;
    std::vector<DictionaryLabel> categories;
    std::vector<DictionaryLabel> tags;
    std::vector<DictionaryLabel> grenades;
    std::vector<DictionaryLabel> techniques;
    std::vector<std::string> blocked;
    friend bool operator==(const TrainingFilters&, const TrainingFilters&) = default;
};

// The overloads differ only in the empty tag argument, because C++ cannot choose an overload by
// its return type.
ReadResult<MapFilter> read_json(const JsonValue& value, std::type_identity<MapFilter>);
ReadResult<DictionaryLabel> read_json(const JsonValue& value, std::type_identity<DictionaryLabel>);
ReadResult<TrainingFilters> read_json(const JsonValue& value, std::type_identity<TrainingFilters>);

} // namespace contract
