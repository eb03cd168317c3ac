/*
 * Picks the kills and gun shots of one round out of the whole demo's lists and turns them into
 * rows that name players by their match index. Both functions keep ticks from `from` to `to`, both
 * included, and leave out rows whose main player has no place in the table. Kills stay in the
 * order of the demo, while shots are collected player by player and need a sort at the end.
 */
#include "replay/convert/event_rows.h"

#include <algorithm>
#include <array>

namespace convert = replay::convert;

std::vector<replay::KillRow> convert::kill_rows(const std::vector<cs2_demo::DemoKill>& kills,
    const PlayerTable& table, const RoundSpan& span)
{
    std::vector<KillRow> rows;
    for (const auto& kill : kills) {
        if (kill.tick < span.from || kill.tick > span.to)
            continue;
        // A kill needs a victim with a place in the match. An attacker or assister without one
        // only leaves its field empty, and the row stays.
        auto victim = player_index(table, kill.victim);
        if (!victim)
            continue;
        rows.push_back({
            .tick = kill.tick,
            .victim = *victim,
            .attacker = player_index(table, kill.attacker),
            .assister = player_index(table, kill.assister),
            .weapon = std::string(strip_weapon_prefix(kill.weapon)),
            .headshot = kill.headshot,
            .wallbang = kill.penetrated,
            .through_smoke = kill.through_smoke,
            .noscope = kill.no_scope,
            .flash_assist = kill.assisted_by_flash,
            .attacker_blind = kill.attacker_blind,
        });
    }
    return rows;
}

namespace {

// Knives and grenades fire "shots" too; the replay shows only those of guns.
bool is_firearm(const std::vector<std::string>& weapons, std::uint16_t weapon)
{
    static constexpr std::array<std::string_view, 7> not_guns
        = { "knife", "decoy", "molotov", "hegrenade", "flashbang", "incgrenade", "smokegrenade" };
    // `weapon` is a position in the demo's weapon list. One beyond the list gives an empty name,
    // which the check below treats as no gun.
    std::string_view name = weapon < weapons.size() ? std::string_view(weapons[weapon]) : std::string_view();
    name = convert::strip_weapon_prefix(name);
    return !name.empty() && std::find(not_guns.begin(), not_guns.end(), name) == not_guns.end();
}

} // namespace

std::vector<replay::ShotRow> convert::shot_rows(const std::vector<cs2_demo::DemoPlayer>& players,
    const PlayerTable& table, const std::vector<std::string>& weapons, const RoundSpan& span)
{
    std::vector<ShotRow> rows;
    const std::size_t reach = std::min(players.size(), table.size());
    for (std::size_t i = 0; i < reach; ++i) {
        if (!table[i])
            continue;
        const auto& shots = players[i].weapon_fires;
        // The bisection needs each player's shots in tick order. For a span from 1000 to 1200,
        // shots at 990, 1000, 1200 and 1201 leave those at 1000 and 1200.
        auto it = std::lower_bound(shots.begin(), shots.end(), span.from,
            [](const cs2_demo::DemoShot& shot, std::uint32_t tick) { return shot.tick < tick; });
        for (; it != shots.end() && it->tick <= span.to; ++it) {
            if (is_firearm(weapons, it->weapon))
                rows.push_back({ it->tick, *table[i] });
        }
    }
    // Merges the per-player runs into one list by tick, with the lower player index first on equal
    // ticks.
    std::stable_sort(rows.begin(), rows.end(), [](const ShotRow& a, const ShotRow& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.player < b.player;
    });
    return rows;
}
