/*
 * Turns demo lists into lists for the match header, using the roster mapping, round spans and
 * player table worked out earlier. Players and takeovers that do not belong to the match are
 * skipped without an error, while the weapon list keeps its length and order. The functions share
 * no state, so none depends on another having run.
 */
#include "replay/convert/header_lists.h"

#include <algorithm>

namespace convert = replay::convert;

std::vector<replay::Player> convert::match_players(const std::vector<cs2_demo::DemoPlayer>& players,
    const RosterMapping& mapping, std::uint32_t match_start_tick)
{
    std::vector<Player> listed;
    const std::size_t reach = std::min(players.size(), mapping.size());
    for (std::size_t i = 0; i < reach; ++i) {
        if (!mapping[i])
            continue;
        Player player { players[i].name, std::to_string(players[i].steam_id), *mapping[i], {} };
        for (const auto& away : players[i].disconnects) {
            // A span that straddles the match's start is kept whole, not cut: with a start of
            // 1000, 900 to 1100 stays as it is, while 900 to 1000 is dropped. Empty and reversed
            // spans are dropped too.
            if (away.end > match_start_tick && away.start < away.end)
                player.away.push_back({ away.start, away.end });
        }
        listed.push_back(std::move(player));
    }
    return listed;
}

replay::RosterPair<replay::Roster> convert::roster_names(const std::vector<RoundSpan>& spans,
    const std::vector<RosterPair<Side>>& sides, const std::vector<cs2_demo::DemoTeamNames>& team_names)
{
    const std::size_t reach = std::min(spans.size(), sides.size());
    for (std::size_t k = 0; k < reach; ++k) {
        const cs2_demo::DemoTeamNames* in_force = nullptr;
        // The last entry that passes wins, so the names must be sorted by tick for it to be the
        // one in force.
        for (const auto& names : team_names) {
            if (names.tick <= spans[k].live)
                in_force = &names;
        }
        // One known name is enough to settle on this round; the other roster's name then stays
        // empty.
        if (!in_force || (in_force->t_name.empty() && in_force->ct_name.empty()))
            continue;
        auto name_for = [&](Side side) { return side == Side::t ? in_force->t_name : in_force->ct_name; };
        return { Roster { name_for(sides[k][0]) }, Roster { name_for(sides[k][1]) } };
    }
    return {};
}

std::vector<std::string> convert::weapon_names(const std::vector<std::string>& weapons)
{
    std::vector<std::string> names;
    names.reserve(weapons.size());
    for (const auto& weapon : weapons)
        names.emplace_back(strip_weapon_prefix(weapon));
    return names;
}

std::vector<replay::TakeoverRow> convert::takeover_rows(const std::vector<cs2_demo::DemoBotTakeover>& takeovers,
    const PlayerTable& table, std::uint32_t match_start_tick)
{
    std::vector<TakeoverRow> rows;
    for (const auto& takeover : takeovers) {
        if (takeover.end_tick <= match_start_tick || takeover.start_tick >= takeover.end_tick)
            continue;
        auto bot = player_index(table, takeover.bot);
        auto by = player_index(table, takeover.controller);
        if (bot && by)
            rows.push_back({ takeover.start_tick, takeover.end_tick, *bot, *by });
    }
    return rows;
}
