#pragma once
// Who played for which team: the two rosters (roster 0 began the first round as counter-terrorists) and the side
// each roster played in every round, worked out from where the players were seen alive.
#include "replay/convert/context.h"

#include <vector>

namespace replay::convert::rosters {

struct RosterAssignment {
    RosterMapping mapping; // one entry per demo player
    std::vector<RosterPair<Side>> sides; // one pair per span
};

// Per demo player: whether its first alive sample in some round shows it on T or CT.
std::vector<bool> takes_part(const std::vector<cs2_demo::DemoPlayer>& players, const std::vector<RoundSpan>& spans);

// Rosters from the players seen at the first round's live tick, then round by round the sides by where each roster's
// players stand, and players who join later put on the roster that plays their side.
RosterAssignment assign_rosters(const cs2_demo::Demo& demo, const std::vector<RoundSpan>& spans,
    std::uint32_t stale_limit);

} // namespace replay::convert::rosters
