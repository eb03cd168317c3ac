#pragma once
// The preview's questions about a run's targets and releases: which standing target a click's ray hits, and which
// zones or points release the arena's bots (offered as inputs).
#include "sim/run/run.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim::run {

struct TargetBall {
    std::size_t set_index = 0;
    std::array<float, 3> centre{};
    float radius = 8;
    bool operator==(const TargetBall&) const = default;
};

// Every standing target at the run's drill tick, set by set; empty before the drill has targets.
std::vector<TargetBall> target_balls(const Run& run);
// The centre of the nearest target whose sphere, grown by 4 units, the ray (unit direction) meets; an earlier ball
// wins a tie.
std::optional<std::array<float, 3>> pick_target(const Run& run, const std::array<float, 3>& origin,
                                                const std::array<float, 3>& direction);
// The zone or point names that release the arena's bots, sorted by bytes, without repeats.
std::vector<std::string> release_names(const Run& run, arena::ReleaseWhen when);

} // namespace sim::run
