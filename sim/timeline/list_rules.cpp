/*
 * Two independent filters, one for the kinds of row to list and one that resolves named weights
 * through the model's bone names to slots of a pose. Both keep the order of their input.
 */
#include "sim/timeline/list_rules.h"

#include "sim/timeline/editing.h"

#include <algorithm>

namespace sim::timeline {

std::vector<std::uint8_t> shown_rows(std::span<const std::uint8_t> kinds, const BotTimeline& timeline, bool every_row)
{
    std::vector<std::uint8_t> shown;
    for (std::uint8_t kind : kinds)
        if (kind <= 5 || every_row || !key_times(timeline, kind).empty())
            shown.push_back(kind);
    return shown;
}

std::vector<WeightedBone> weighted_bones(std::span<const NamedWeight> weights, std::span<const std::string> bone_names,
                                         std::span<const std::optional<std::size_t>> pose_bones)
{
    std::vector<WeightedBone> out;
    for (const NamedWeight& weight : weights) {
        auto bone = std::find(bone_names.begin(), bone_names.end(), weight.bone);
        if (bone == bone_names.end())
            continue;
        // Held as an optional so that it compares directly with the pose entries; an empty entry
        // equals no index. With bone names a, b and pose entries none, 1, a weight for b gets slot
        // 1.
        const std::optional<std::size_t> index = static_cast<std::size_t>(bone - bone_names.begin());
        auto entry = std::find(pose_bones.begin(), pose_bones.end(), index);
        if (entry == pose_bones.end())
            continue;
        out.push_back({static_cast<std::size_t>(entry - pose_bones.begin()), weight.weight});
    }
    return out;
}

} // namespace sim::timeline
