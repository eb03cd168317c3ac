#pragma once
// Markers: moments of the owner's own play worth a second look (a death nobody traded, a death with grenades still
// in hand, a teammate blinded by the owner's flash, a round lost with more players alive), found in a converted
// match.
#include "replay/match_header.h"
#include "replay/round_data.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace replay::markers {

// The owner's markers, by round number then tick; empty when the header has no owner or the owner has no roster.
std::vector<Marker> match_markers(const MatchHeader& header, const std::vector<RoundData>& rounds);

// The round at `position` lost by `my_roster` although at some sample it had at least two players more alive; the
// marker is at the kill that made the difference, else at that sample.
std::optional<Marker> lost_advantage(const MatchHeader& header, std::size_t position, const RoundData& round,
    std::uint64_t owner, std::uint64_t my_roster);

} // namespace replay::markers
