#include "replay/demo/player_samples.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace cs2_demo {

void PlayerSamples::start_run(std::uint32_t tick, std::uint64_t key)
{
    if (count_ > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a player has more samples than a run can count");
    Run run { static_cast<std::uint32_t>(count_), tick };
    // The key covers the run's last four fields, not the duck amount alone: written from the run's own bytes.
    std::memcpy(reinterpret_cast<unsigned char*>(&run) + offsetof(Run, duck_amount), &key, sizeof key);
    runs_.push_back(run);
    next_tick_ = tick;
    last_key_ = key;
}

std::size_t PlayerSamples::count_flagged(std::uint8_t mask, std::uint8_t flags) const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : count_;
        if ((runs_[i].team_flags & mask) == flags)
            count += end - runs_[i].first;
    }
    return count;
}

void PlayerSamples::reserve(std::size_t samples)
{
    if (samples > (std::size_t(-1) / 2 - column_slack) / most_pose_bytes)
        throw std::length_error("a player has more samples than the pose column can hold");
    // Whole blocks: the last block's room is looked at only where it starts.
    const std::size_t blocks = samples / pose_block + (samples % pose_block != 0);
    if (room_bytes(blocks * pose_block) > column_.size())
        column_.resize(room_bytes(blocks * pose_block));
    blocks_.reserve(samples / pose_block + 1);
}

void PlayerSamples::start_block()
{
    if (used_ > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a player's poses take more than the column's blocks can count");
    blocks_.push_back(static_cast<std::uint32_t>(used_));
    if (column_.size() - used_ < block_room)
        grow_column();
    last_ = {};
    steps_ = {};
}

void PlayerSamples::grow_column()
{
    // Twice the room, as a vector grows; its bytes beyond the poses are never read before they are written.
    column_.resize(std::max(used_ + block_room, 2 * column_.size()));
}

std::size_t PlayerSamples::run_of(std::size_t index) const
{
    auto after = std::upper_bound(
        runs_.begin(), runs_.end(), index, [](std::size_t i, const Run& run) { return i < run.first; });
    return after == runs_.begin() ? 0 : static_cast<std::size_t>(after - runs_.begin()) - 1;
}

} // namespace cs2_demo
