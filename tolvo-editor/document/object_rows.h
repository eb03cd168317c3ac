#pragma once
// The arena's collections as typed rows for the validation: each object's id, the label problems name it by, and
// the few facts the checks rely on without reading the document again; and the bots that event actions name.
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor::validate {

using Float3 = std::array<float, 3>;

struct ObjectRow {
    std::string id;
    std::string label;
    bool operator==(const ObjectRow&) const = default;
};
struct PathRow {
    std::string id;
    std::string label;
    std::size_t point_count = 0;
    bool operator==(const PathRow&) const = default;
};
struct ZeduvaRow {
    std::string id;
    std::string label;
    std::optional<Float3> stand;
    bool has_target = false;
    bool note_only = false; // no target, only a note
    bool operator==(const ZeduvaRow&) const = default;
};
struct RouteRow {
    std::string id;
    std::string label;
    bool recorded = false;
    bool operator==(const RouteRow&) const = default;
};
struct PoseSample {
    Float3 pos {};
    float yaw = 0;
    std::uint8_t flags = 0;
    bool operator==(const PoseSample&) const = default;
};
struct VariantRow {
    std::string id;
    std::string name;
    std::vector<PoseSample> samples;
    std::optional<Float3> recipe_to;
    std::optional<Float3> sidestep_end;
    bool operator==(const VariantRow&) const = default;
};

using Elements = std::span<const base::json::Value>;
std::vector<ObjectRow> bot_rows(Elements bots);
std::vector<ObjectRow> zone_rows(Elements zones);
std::vector<ObjectRow> point_rows(Elements points);
std::vector<PathRow> path_rows(Elements paths);
std::vector<ZeduvaRow> zeduva_rows(Elements zeduvas);
std::vector<RouteRow> route_rows(Elements routes);

// The poses along variant `variant` of bot `bot`, by their positions in the arena.
using Sampler = std::function<std::vector<PoseSample>(std::size_t bot, std::size_t variant)>;
std::vector<VariantRow> variant_rows(const base::json::Value& bot, std::size_t bot_index, Elements variants,
                                     const Sampler& sampler);

// The sampler of the validation while no variant has a compiled plan: one sample at the bot's "Pos" with its "Yaw",
// none for a bot index out of range (or a bot without a readable "Pos").
std::vector<PoseSample> variant_samples(const base::json::Value& arena, std::size_t bot, std::size_t variant);

// The texts event actions name: for each action of each event's "Do", the first string of "Release", "PlayVariant",
// "Rush", when not empty; neither de-duplicated nor checked against the bots.
std::vector<std::string> event_woken_bots(Elements events);

} // namespace editor::validate
