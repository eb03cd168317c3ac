#pragma once
// Whether a round holds what it says: the page walks `n` samples of every present track and looks each track's
// player up in the header, so a round whose counts disagree with its arrays is refused before anyone draws from it.
#include "replay/match_header.h"
#include "replay/round_data.h"

#include <cstddef>
#include <optional>
#include <string>

namespace replay {

// The first disagreement of the round at `position` with its own sample count or with its header, as
// "round 0 says 62401 samples, but player 3 has 30 in x" or "round 0 has tracks of 12 players, but the header lists
// 10"; none when every present track holds `n` samples in each column and no track stands for an unlisted player.
std::optional<std::string> round_mismatch(const MatchHeader& header, const RoundData& round, std::size_t position);

} // namespace replay
