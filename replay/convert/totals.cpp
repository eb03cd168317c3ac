/*
 * Sums the demo's events over the match: one pass over kills and one over hurts fill the
 * scoreboard, and one over kills and one over grenades collect the owner's map points. Events
 * outside the round spans are ignored. Enemy checks compare rosters rather than sides, so they
 * hold across side changes. Demo player positions and match player indexes are different numbers
 * here: the player table leads from the first to the second.
 */
#include "replay/convert/totals.h"

#include <limits>

namespace totals = replay::convert::totals;

std::vector<replay::ScoreRow> totals::scoreboard(const ConversionContext& context)
{
    // Player indexes are used directly as row positions, so the table must number its players from
    // 0 without gaps.
    std::size_t count = 0;
    for (const auto& entry : context.player_table)
        count += entry.has_value();
    std::vector<ScoreRow> rows(count);
    for (std::size_t i = 0; i < count; ++i)
        rows[i].player = i;

    const auto& mapping = context.roster_mapping;
    const auto& table = context.player_table;
    for (const auto& kill : context.demo->kills) {
        if (!round_of(context.spans, kill.tick))
            continue;
        auto victim = player_index(table, kill.victim);
        if (!victim)
            continue;
        // A death counts whoever caused it, including a teammate or the victim; the roster checks
        // below apply only to the kill and the assist.
        ++rows[*victim].deaths;
        auto victim_roster = roster_of(mapping, kill.victim);
        if (auto attacker = player_index(table, kill.attacker);
            attacker && roster_of(mapping, kill.attacker) != victim_roster) {
            ++rows[*attacker].kills;
            rows[*attacker].headshots += kill.headshot;
        }
        // Checked apart from the attacker, so an assist can count even when no kill is credited.
        if (auto assister = player_index(table, kill.assister);
            assister && roster_of(mapping, kill.assister) != victim_roster)
            ++rows[*assister].assists;
    }
    for (const auto& hurt : context.demo->hurts) {
        if (!round_of(context.spans, hurt.tick))
            continue;
        auto victim_roster = roster_of(mapping, hurt.victim);
        auto attacker_roster = roster_of(mapping, hurt.attacker);
        auto attacker = player_index(table, hurt.attacker);
        if (!victim_roster || !attacker_roster || *victim_roster == *attacker_roster || !attacker)
            continue;
        auto& damage = rows[*attacker].damage;
        // The room left is tested before adding, because the unsigned sum would wrap; damage stops
        // at the maximum instead.
        damage = damage > std::numeric_limits<std::uint32_t>::max() - hurt.damage
            ? std::numeric_limits<std::uint32_t>::max()
            : damage + hurt.damage;
    }
    return rows;
}

replay::GrenadeKind totals::grenade_kind(cs2_demo::GrenadeKind kind)
{
    switch (kind) {
    case cs2_demo::GrenadeKind::smoke:
        return GrenadeKind::smoke;
    case cs2_demo::GrenadeKind::flashbang:
        return GrenadeKind::flash;
    case cs2_demo::GrenadeKind::he:
        return GrenadeKind::he;
    case cs2_demo::GrenadeKind::molotov:
    // Both land on one kind, so the rows no longer tell them apart.
    case cs2_demo::GrenadeKind::incendiary:
        return GrenadeKind::fire;
    case cs2_demo::GrenadeKind::decoy:
        return GrenadeKind::decoy;
    }
    return GrenadeKind::smoke;
}

replay::Points totals::points(const ConversionContext& context, bool owner_found, std::optional<std::size_t> owner)
{
    Points points;
    if (!owner_found || !owner)
        return points;
    const auto& mapping = context.roster_mapping;
    const auto my_roster = roster_of(mapping, static_cast<std::uint32_t>(*owner));
    // The roster indexes a pair of sides below, so only 0 and 1 may pass.
    if (!my_roster || *my_roster > 1)
        return points;
    const auto& demo = *context.demo;

    for (const auto& kill : demo.kills) {
        // The round index found in the spans also indexes `context.sides` and `demo.rounds`, so
        // the three lists must match entry for entry.
        auto round = round_of(context.spans, kill.tick);
        if (!round || !kill.victim || *kill.victim >= demo.players.size())
            continue;
        const bool death = *kill.victim == *owner;
        auto victim_roster = roster_of(mapping, kill.victim);
        // `death` and `killed` are never both true: when the victim is the owner, the rosters are
        // equal. Kills of teammates are therefore left out too.
        const bool killed = kill.attacker == cs2_demo::PlayerRef(static_cast<std::uint32_t>(*owner)) && victim_roster
            && *victim_roster != *my_roster;
        if (!death && !killed)
            continue;
        // The victim's position is used for both lists, so a kill point marks where the enemy
        // stood, not where the owner shot from. Without a fresh sample the point is left out.
        const auto sample = fresh_sample_at(demo.players[*kill.victim], kill.tick, context.stale_limit);
        if (!sample)
            continue;
        PointRow row { round_i32(sample->position.x), round_i32(sample->position.y), round_i32(sample->position.z),
            context.sides[*round][*my_roster], demo.rounds[*round].number, kill.tick };
        (death ? points.deaths : points.kills).push_back(row);
    }
    for (const auto& grenade : demo.grenades) {
        // A grenade without a recorded detonation has no place to mark.
        if (grenade.thrower != cs2_demo::PlayerRef(static_cast<std::uint32_t>(*owner)) || !grenade.detonation)
            continue;
        // The throw decides the round and the side, while the row holds the tick and place of the
        // detonation. A grenade thrown at tick 8400 that goes off at 8520 counts for the round
        // that holds 8400.
        auto round = round_of(context.spans, grenade.throw_tick);
        if (!round)
            continue;
        const auto& at = grenade.detonation->position;
        points.grenades.push_back({ grenade_kind(grenade.kind), round_i32(at.x), round_i32(at.y), round_i32(at.z),
            context.sides[*round][*my_roster], demo.rounds[*round].number, grenade.detonation->tick });
    }
    return points;
}
