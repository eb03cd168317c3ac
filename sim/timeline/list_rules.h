#pragma once
// Which rows the timeline panel lists for a bot variant, and which bones of a pose receive a named weight.
#include "sim/timeline/bot_timeline.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::timeline {

// Rows 0 to 5 always; a later row only when the timeline has keys of it, or when every row is asked for.
std::vector<std::uint8_t> shown_rows(std::span<const std::uint8_t> kinds, const BotTimeline& timeline, bool every_row);

struct NamedWeight {
    std::string bone;
    float weight = 0;
};

struct WeightedBone {
    // The entry's position in the pose's bone list.
    std::size_t slot = 0;
    float weight = 0;
    bool operator==(const WeightedBone&) const = default;
};

// Each weight goes to the first pose entry that refers to the first model bone of its name; a weight whose bone the
// model lacks or the pose does not use is dropped. A pose entry refers to a bone by its index in `bone_names`, or to
// none.
std::vector<WeightedBone> weighted_bones(std::span<const NamedWeight> weights, std::span<const std::string> bone_names,
                                         std::span<const std::optional<std::size_t>> pose_bones);

} // namespace sim::timeline
