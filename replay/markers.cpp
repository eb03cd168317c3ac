/*
 * Searches a match round by round for the owner's markers and returns them sorted. match_markers
 * checks the owner, the roster and the owner's presence in the round first; the helpers rely on
 * that and index with those values unchecked. A player is the same index in the header, the round
 * and its kill and blind rows. Kills and blinds carry ticks, while being alive is known per
 * sample, where sample i stands at t0 + i * step.
 */
#include "replay/markers.h"

#include <algorithm>
#include <limits>

namespace markers = replay::markers;
using replay::Marker;
using replay::MarkerKind;

namespace {

constexpr std::uint8_t alive_bit = 1;

// A player with no entry in the round, or whose samples end before this one, counts as not alive.
bool alive_at(const replay::RoundData& round, std::uint64_t player, std::size_t sample)
{
    if (player >= round.players.size() || !round.players[player])
        return false;
    const auto& f = round.players[player]->f;
    return sample < f.size() && (f[sample] & alive_bit) != 0;
}

// No player, as in a kill without an attacker, and an index past the list are on no roster, so
// such a kill can never be a trade.
bool on_roster(const replay::MatchHeader& header, std::optional<std::uint64_t> player, std::uint64_t roster)
{
    return player && *player < header.players.size() && header.players[*player].roster == roster;
}

// Takes the first matching row in list order. The pointer leads into round.kills and holds as long
// as the round is left unchanged.
const replay::KillRow* first_death(const replay::RoundData& round, std::uint64_t owner)
{
    auto it = std::find_if(round.kills.begin(), round.kills.end(),
        [&](const replay::KillRow& kill) { return kill.victim == owner; });
    return it == round.kills.end() ? nullptr : &*it;
}

// The owner's death, when the killer was an enemy whom no teammate killed within five seconds.
std::optional<std::uint32_t> untraded_death(const replay::MatchHeader& header, const replay::RoundData& round,
    std::uint64_t owner, std::uint64_t my_roster)
{
    const auto* death = first_death(round, owner);
    // A death by the owner's own hand or a teammate's ends here too, since that attacker is on the
    // owner's roster.
    if (!death || !death->attacker || *death->attacker >= header.players.size()
        || on_roster(header, death->attacker, my_roster))
        return std::nullopt;
    // Summed in 64 bits and then capped, so a late tick cannot wrap. At 64 ticks a second a death
    // at tick 1000 can be traded up to and including tick 1320.
    const std::uint64_t window = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(death->tick) + 5ull * header.tick_rate, std::numeric_limits<std::uint32_t>::max());
    const bool traded = std::any_of(round.kills.begin(), round.kills.end(), [&](const replay::KillRow& kill) {
        return kill.victim == *death->attacker && kill.tick >= death->tick && kill.tick <= window
            && on_roster(header, kill.attacker, my_roster);
    });
    return traded ? std::nullopt : std::optional<std::uint32_t>(death->tick);
}

// The owner's death with two or more grenades in the last state before it.
std::optional<std::uint32_t> died_with_grenades(const replay::RoundData& round, std::uint64_t owner)
{
    const auto* death = first_death(round, owner);
    if (!death)
        return std::nullopt;
    const replay::StateRow* before = nullptr;
    // The last row strictly before the death wins; a row at the death's own tick is not used. The
    // owner's entry must exist, which match_markers has checked.
    for (const auto& row : round.players[owner]->state) {
        if (row.tick < death->tick)
            before = &row;
    }
    if (!before)
        return std::nullopt;
    int carried = before->smoke + before->flash + before->he + before->fire + before->decoy;
    return carried >= 2 ? std::optional<std::uint32_t>(death->tick) : std::nullopt;
}

// Ticks at which the owner's flash blinded an alive teammate for a second or more; one per tick.
std::vector<std::uint32_t> team_flashes(const replay::MatchHeader& header, const replay::RoundData& round,
    std::uint64_t owner, std::uint64_t my_roster, std::uint32_t step)
{
    std::vector<std::uint32_t> ticks;
    for (const auto& blind : round.blinds) {
        // Written as a negated comparison so that a NaN duration is skipped as well.
        if (blind.attacker != owner || blind.victim == owner || !on_roster(header, blind.victim, my_roster)
            || !(blind.seconds >= 1.0f))
            continue;
        // Rounds down to the sample at or before the blind: with t0 1000 and step 8, tick 1020
        // gives sample 2, at tick 1016. A blind before t0 uses sample 0. The step must not be
        // zero; the caller raises it to at least 1.
        std::uint32_t sample = (blind.tick >= round.t0 ? blind.tick - round.t0 : 0) / step;
        if (sample >= round.n || !alive_at(round, blind.victim, sample))
            continue;
        // One flash that blinds two teammates gives one marker, provided their rows follow each
        // other, as only the last kept tick is compared.
        if (ticks.empty() || ticks.back() != blind.tick)
            ticks.push_back(blind.tick);
    }
    return ticks;
}

} // namespace

// my_roster must be 0 or 1, because it indexes the two counts and 1 - my_roster names the
// opponents.
std::optional<Marker> markers::lost_advantage(const MatchHeader& header, std::size_t position, const RoundData& round,
    std::uint64_t owner, std::uint64_t my_roster)
{
    const auto& round_header = header.rounds[position];
    if (!round_header.winner || *round_header.winner == my_roster)
        return std::nullopt;
    const std::uint32_t step = std::max<std::uint32_t>(header.step, 1);
    const std::uint32_t live = round_header.live;
    // Rounds up to the first sample not before the round goes live: t0 1000, step 8 and live 1003
    // give sample 1, at tick 1008.
    std::uint64_t i = live > round.t0 ? (live - round.t0 + step - 1) / step : 0;
    const std::size_t reach = std::min(round.players.size(), header.players.size());
    for (; i < round.n; ++i) {
        const std::uint64_t tick = round.t0 + i * step;
        if (tick > round_header.decided)
            break;
        int alive[2] = { 0, 0 };
        for (std::size_t p = 0; p < reach; ++p) {
            auto roster = header.players[p].roster;
            if (roster <= 1 && alive_at(round, p, static_cast<std::size_t>(i)))
                ++alive[roster];
        }
        // Four against two passes, four against three does not. The margin is added to the enemy's
        // count rather than subtracted from the owner's.
        if (alive[my_roster] < alive[1 - my_roster] + 2)
            continue;
        const auto sample_tick = static_cast<std::uint32_t>(tick);
        // Covers the ticks after the previous sample up to this one: sample tick 1016 with step 8
        // starts at 1009, but not before live. The latest enemy death in that span made the
        // difference visible here.
        const std::uint32_t low = std::max<std::uint32_t>(live, sample_tick >= step ? sample_tick - step + 1 : 0);
        std::optional<std::uint32_t> at;
        for (const auto& kill : round.kills) {
            if (kill.tick >= low && kill.tick <= sample_tick && kill.victim < header.players.size()
                && header.players[kill.victim].roster != my_roster && (!at || kill.tick > *at))
                at = kill.tick;
        }
        // The first sample with the lead ends the search, so a round gives at most one such
        // marker.
        return Marker { MarkerKind::lost_advantage, round_header.number, at.value_or(sample_tick), owner };
    }
    return std::nullopt;
}

std::vector<Marker> markers::match_markers(const MatchHeader& header, const std::vector<RoundData>& rounds)
{
    std::vector<Marker> found;
    if (!header.me || *header.me >= header.players.size() || header.players[*header.me].roster > 1)
        return found;
    const std::uint64_t owner = *header.me;
    const std::uint64_t my_roster = header.players[owner].roster;
    const std::uint32_t step = std::max<std::uint32_t>(header.step, 1);
    // Header rounds and round data are paired by position; what one list has beyond the other is
    // ignored.
    const std::size_t count = std::min(header.rounds.size(), rounds.size());
    for (std::size_t k = 0; k < count; ++k) {
        const auto& round = rounds[k];
        if (owner >= round.players.size() || !round.players[owner])
            continue;
        const std::uint32_t number = header.rounds[k].number;
        auto add = [&](MarkerKind kind, std::uint32_t tick) { found.push_back({ kind, number, tick, owner }); };
        if (auto tick = untraded_death(header, round, owner, my_roster))
            add(MarkerKind::untraded_death, *tick);
        if (auto tick = died_with_grenades(round, owner))
            add(MarkerKind::died_with_grenades, *tick);
        for (auto tick : team_flashes(header, round, owner, my_roster, step))
            add(MarkerKind::team_flash, tick);
        if (auto marker = lost_advantage(header, k, round, owner, my_roster))
            found.push_back(*marker);
    }
    // A stable sort keeps the order of adding for equal ticks, so an untraded death stays ahead of
    // the grenades marker for that same death.
    std::stable_sort(found.begin(), found.end(),
        [](const Marker& a, const Marker& b) { return a.round != b.round ? a.round < b.round : a.tick < b.tick; });
    return found;
}
