/*
 * Works out rosters and sides together, because each depends on the other. Players seen at the
 * first round's live tick seed the two rosters; after that every round first derives the sides
 * from the players already placed, then uses those sides to place newcomers. The rounds must
 * therefore be walked in order, with the last known sides carried along for rounds that give no
 * clear answer.
 */
#include "replay/convert/rosters.h"

#include <algorithm>

namespace rosters = replay::convert::rosters;
using replay::Side;

namespace {

// The player's first alive sample with a tick from the span's start to its end.
std::optional<cs2_demo::PlayerSample> first_alive_in(const cs2_demo::DemoPlayer& player,
    const replay::convert::RoundSpan& span)
{
    // The binary search needs the samples sorted by tick.
    auto it = std::lower_bound(player.samples.begin(), player.samples.end(), span.start,
        [](const cs2_demo::PlayerSample& sample, std::uint32_t tick) { return sample.tick < tick; });
    for (; it != player.samples.end(); ++it) {
        const auto sample = *it;
        if (sample.tick > span.end)
            break;
        if (sample.alive)
            return sample;
    }
    return std::nullopt;
}

bool on_a_team(std::uint8_t team)
{
    return team == 2 || team == 3;
}

enum class Lean { ct, t, undecided };

// A tie, including 0 to 0 when nobody was seen, gives no lean.
Lean lean_of(int on_ct, int on_t)
{
    if (on_ct > on_t)
        return Lean::ct;
    if (on_t > on_ct)
        return Lean::t;
    return Lean::undecided;
}

Side as_side(Lean lean)
{
    return lean == Lean::ct ? Side::ct : Side::t;
}

Side other(Side side)
{
    return side == Side::ct ? Side::t : Side::ct;
}

// One decided roster is enough, since the other must be opposite. When both lean to the same side,
// or neither leans, the previous round's sides stand. The result is thus an opposite pair as long
// as `previous` is one.
replay::RosterPair<Side> sides_of(Lean first, Lean second, const replay::RosterPair<Side>& previous)
{
    if (first != Lean::undecided && second != Lean::undecided)
        return first != second ? replay::RosterPair<Side> { as_side(first), as_side(second) } : previous;
    if (first != Lean::undecided)
        return { as_side(first), other(as_side(first)) };
    if (second != Lean::undecided)
        return { other(as_side(second)), as_side(second) };
    return previous;
}

} // namespace

std::vector<bool> rosters::takes_part(const std::vector<cs2_demo::DemoPlayer>& players,
    const std::vector<RoundSpan>& spans)
{
    std::vector<bool> part(players.size(), false);
    for (std::size_t i = 0; i < players.size(); ++i) {
        for (const auto& span : spans) {
            // Only the first alive sample of each round is judged; one round that shows a team
            // settles the player.
            const auto sample = first_alive_in(players[i], span);
            if (sample && on_a_team(sample->team)) {
                part[i] = true;
                break;
            }
        }
    }
    return part;
}

rosters::RosterAssignment rosters::assign_rosters(const cs2_demo::Demo& demo, const std::vector<RoundSpan>& spans,
    std::uint32_t stale_limit)
{
    const auto& players = demo.players;
    const auto part = takes_part(players, spans);
    RosterAssignment assignment;
    assignment.mapping.assign(players.size(), std::nullopt);
    // Without rounds the mapping still has one empty entry per player, and `sides` stays empty.
    if (spans.empty())
        return assignment;

    for (std::size_t i = 0; i < players.size(); ++i) {
        if (!part[i])
            continue;
        // Being alive is not required here, unlike in the count below: a fresh sample with a team
        // number is enough to seed a roster.
        const auto sample = fresh_sample_at(players[i], spans.front().live, stale_limit);
        if (sample && sample->team == 3)
            assignment.mapping[i] = 0;
        else if (sample && sample->team == 2)
            assignment.mapping[i] = 1;
    }

    RosterPair<Side> previous { Side::ct, Side::t };
    for (const auto& span : spans) {
        // With roster 0 counted as 1 CT and 4 T, and roster 1 as 5 CT and 0 T, the leans are T and
        // CT, so the sides become { t, ct }.
        int counts[2][2] = { { 0, 0 }, { 0, 0 } }; // [roster][ct, t]
        for (std::size_t i = 0; i < players.size(); ++i) {
            auto roster = assignment.mapping[i];
            if (!roster)
                continue;
            const auto sample = fresh_sample_at(players[i], span.live, stale_limit);
            if (sample && sample->alive && on_a_team(sample->team))
                ++counts[*roster][sample->team == 3 ? 0 : 1];
        }
        auto sides = sides_of(lean_of(counts[0][0], counts[0][1]), lean_of(counts[1][0], counts[1][1]), previous);
        assignment.sides.push_back(sides);
        previous = sides;

        // Runs after the sides are known, as a newcomer is placed by them. A player placed here
        // was not counted for this round and first counts in the next one.
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (!part[i] || assignment.mapping[i])
                continue;
            const auto sample = first_alive_in(players[i], span);
            if (!sample || !on_a_team(sample->team))
                continue;
            Side side = sample->team == 3 ? Side::ct : Side::t;
            // The two sides are opposite, so a player who is not on roster 0's side must be on
            // roster 1's.
            assignment.mapping[i] = sides[0] == side ? 0 : 1;
        }
    }
    return assignment;
}
