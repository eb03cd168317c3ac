#pragma once
// One run: an attempt of the player at an arena, with its outcome and measurements.
#include "contract/json_reading.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

struct RunSummary {
    base::Uuid id;
    std::string steam_id;
    std::string arena_id;
    std::int32_t revision = 0;
    std::string rules_revision;
    std::optional<std::string> ranked;
    std::string difficulty;
    bool cleared = false;
    double time = 0;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::optional<double> reaction;
    std::optional<double> time_to_damage;
    std::optional<double> time_to_kill;
    std::optional<double> accuracy;
    std::optional<double> headshots;
    std::string score_kind;
    std::optional<double> score;
    bool is_ranked = false;
    bool trusted = false;
    bool public_ = false; // the JSON member "public"
    std::optional<double> elo_before;
    std::optional<double> elo_after;
    base::Timestamp created_at;
    friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

ReadResult<RunSummary> read_json(const JsonValue& value, std::type_identity<RunSummary>);
// The answer of GET "v1/me/runs": an array of runs, one page of rows at most.
ReadResult<std::vector<RunSummary>> read_json(const JsonValue& value, std::type_identity<std::vector<RunSummary>>);

} // namespace contract
