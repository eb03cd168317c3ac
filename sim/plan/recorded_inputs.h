#pragma once
// Re-simulating a recorded run from its recorded keys: each game tick's buttons and view drive the movement model,
// in the world or on the recording's own heights, for as long as the result stays on the recording.
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"
#include "arena-format/recording.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim::plan {

// The button bits of a recorded input tick.
namespace buttons {
inline constexpr std::uint64_t jump = 2;
inline constexpr std::uint64_t duck = 4;
inline constexpr std::uint64_t forward = 8;
inline constexpr std::uint64_t back = 16;
inline constexpr std::uint64_t left = 512;
inline constexpr std::uint64_t right = 1024;
inline constexpr std::uint64_t walk = 65536;
} // namespace buttons

struct RecordedTick {
    std::uint64_t buttons = 0;
    double pitch = 0;
    double yaw = 0;
    arena::movement::PlayerState state;
    bool operator==(const RecordedTick&) const = default;
};

// The recorded position at frame position `u` (a fractional frame index), linear between the two frames around it;
// `frames` must not be empty.
arena::V3 recorded_position(std::span<const arena::Frame> frames, double u);

// The keys of one recorded input tick.
arena::movement::MoveInput recorded_input(const arena::InputTick& tick);

// The simulated ticks of `recording` from `start` (when none, from its first frame, with the speed its first three
// frames show), stepped in `world`, or on the recorded heights when `world` is null. The first tick is the start
// with the first input. Ends at the recording's end, the last input, 300 s, or the first tick that lies more than
// 16 units from the recorded position. Nothing without inputs, with fewer than two frames, or without positive
// rates.
std::optional<std::vector<RecordedTick>> simulate_recorded_inputs(const arena::FramesJson& recording,
    const arena::movement::MovementParameters& params, const arena::movement::World* world,
    const std::optional<arena::movement::PlayerState>& start);

} // namespace sim::plan
