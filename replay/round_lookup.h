#pragma once
// Lookups over a header's rounds: a round's place by its number, and the match's final score.
#include "replay/match_header.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace replay {

// The place in `rounds` of the first round with this number (the place by which a match file stores the round);
// none when no round has it.
std::optional<std::size_t> round_index(const MatchHeader& header, std::uint32_t number);

// The score of the last round in `rounds`, whatever its number; [0, 0] for a match without rounds.
RosterPair<std::uint32_t> final_score(const MatchHeader& header);

} // namespace replay
