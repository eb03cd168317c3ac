#include "replay/demo/player_samples.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace cs2_demo {

void PlayerSamples::start_run(std::uint32_t tick, float duck_amount, std::uint16_t weapon, std::uint8_t health,
    std::uint8_t flags)
{
    if (poses_.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a player has more samples than a run can count");
    runs_.push_back({ static_cast<std::uint32_t>(poses_.size()), tick, duck_amount, weapon, health, flags });
}

std::size_t PlayerSamples::run_of(std::size_t index) const
{
    auto after = std::upper_bound(
        runs_.begin(), runs_.end(), index, [](std::size_t i, const Run& run) { return i < run.first; });
    return after == runs_.begin() ? 0 : static_cast<std::size_t>(after - runs_.begin()) - 1;
}

} // namespace cs2_demo
