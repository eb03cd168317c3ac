#pragma once
// The header's lists that come straight from the demo: the match's players, the rosters' names, the weapon table
// and the bot takeovers.
#include "replay/convert/context.h"
#include "replay/match_header.h"

#include <string>
#include <vector>

namespace replay::convert {

// The demo players that have a roster, in the demo's order, with their away spans after the match's start.
std::vector<Player> match_players(const std::vector<cs2_demo::DemoPlayer>& players, const RosterMapping& mapping,
    std::uint32_t match_start_tick);

// The team names in force at the first round that has any, given to the rosters by the sides they played then;
// empty names when no round has any.
RosterPair<Roster> roster_names(const std::vector<RoundSpan>& spans, const std::vector<RosterPair<Side>>& sides,
    const std::vector<cs2_demo::DemoTeamNames>& team_names);

// The demo's weapon names without their leading "weapon_"; entry 0 stays the empty name.
std::vector<std::string> weapon_names(const std::vector<std::string>& weapons);

// The takeovers after the match's start whose bot and steering player are both in the match.
std::vector<TakeoverRow> takeover_rows(const std::vector<cs2_demo::DemoBotTakeover>& takeovers,
    const PlayerTable& table, std::uint32_t match_start_tick);

} // namespace replay::convert
