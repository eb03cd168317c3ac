#pragma once
// Player tracks and round records: each player's samples on the round's fixed grid of ticks, with the moments their
// money or equipment changed, and each round's record with its tracks, kills, blinds, shots, grenades and bomb.
#include "replay/convert/context.h"
#include "replay/round_data.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace replay::convert::tracks {

// Flag bits of PlayerTrack::f.
inline constexpr std::uint8_t flag_current = 1; // alive, with a sample no older than the stale limit
inline constexpr std::uint8_t flag_crouched = 2;
inline constexpr std::uint8_t flag_scoped = 4;
inline constexpr std::uint8_t flag_airborne = 8;
inline constexpr std::uint8_t flag_spotted = 16;
inline constexpr std::uint8_t flag_walking = 32;

// `n` samples from `t0`, `step` ticks apart; none when the player has no sample from `t0` to `to`. Position and yaw
// follow the sample in force (the first sample before the player is seen); health, weapon and flags are 0 while the
// player is not current.
std::optional<PlayerTrack> player_track(const cs2_demo::PlayerSamples& samples,
    const std::vector<cs2_demo::PlayerState>& states, std::uint32_t t0, std::uint32_t to, std::uint32_t step,
    std::uint32_t n, std::uint32_t stale_limit);

// Appends one record per span, in order. `step` is at least 1.
void round_data(const std::vector<RoundSpan>& spans, const ConversionContext& context, std::uint32_t step,
    std::vector<RoundData>& out);

} // namespace replay::convert::tracks
