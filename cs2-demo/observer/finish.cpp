// The work after the run: open rounds, pauses, takeovers and disconnects closed, players never seen alive dropped
// and every reference renumbered, grenade ends the demo never states computed, grenades without a throw dropped.
#include "cs2-demo/observer/observer.h"

#include <algorithm>
#include <cmath>

namespace cs2_demo {

namespace {

// Turns a computed duration into whole ticks within 32 bits: NaN, zero and negative values give 0,
// values from 4294967295 up give 4294967295. The tests come before the cast because converting a
// double outside the target's range is undefined.
std::uint32_t saturated_ticks(double value)
{
    if (std::isnan(value) || value <= 0)
        return 0;
    return value >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(value);
}

} // namespace

// The order of the steps matters. Rounds are settled first because they bound the grenade ends,
// disconnects are filed while the old player numbers still hold, and grenades are erased last
// because fire_lifetimes_ is keyed by their index. The Demo is moved out, so a read is finished
// once.
Demo DemoObserver::finish(float tick_rate)
{
    auto last = demo.last_tick;
    demo.tick_rate = tick_rate;

    // Rounds.
    if (round_.open) {
        auto round = round_.round;
        // A decided round keeps its end; one never decided ends with the demo.
        if (!round_.decided || round.end_tick == 0)
            round.end_tick = last;
        round.official_end_tick = last;
        round.winner_decided = round_.decided;
        if (!round_.warmup)
            demo.rounds.push_back(round);
        round_.open = false;
    }
    // A round stays only if its freeze time ended before its official end: with an official end of
    // 5000, a freeze end of 0 or 5000 drops it and 4999 keeps it.
    std::erase_if(demo.rounds, [](const DemoRound& r) {
        return r.freeze_end_tick == 0 || r.freeze_end_tick >= r.official_end_tick;
    });
    // Numbered after the erasing, so the numbers run from 1 without gaps.
    for (std::size_t i = 0; i < demo.rounds.size(); ++i)
        demo.rounds[i].number = static_cast<std::uint32_t>(i + 1);

    // Pauses, takeovers, disconnects.
    for (const auto& open : open_pauses_)
        closed_pauses_.push_back({open.start, std::max(last, open.start), open.kind, open.team});
    std::stable_sort(closed_pauses_.begin(), closed_pauses_.end(),
        [](const DemoPause& a, const DemoPause& b) { return a.start_tick < b.start_tick; });
    demo.pauses = std::move(closed_pauses_);
    for (const auto& open : open_takeovers_)
        closed_takeovers_.push_back({open.controller, open.bot, open.start, std::max(last, open.start)});
    std::stable_sort(closed_takeovers_.begin(), closed_takeovers_.end(),
        [](const DemoBotTakeover& a, const DemoBotTakeover& b) { return a.start_tick < b.start_tick; });
    for (const auto& [player, start] : open_disconnects_)
        closed_disconnects_.push_back({player, Disconnect {start, std::max(last, start)}});
    // Sorted before they are handed out, so the intervals appended to each player are in order of
    // start.
    std::stable_sort(closed_disconnects_.begin(), closed_disconnects_.end(),
        [](const auto& a, const auto& b) { return a.second.start < b.second.start; });
    for (const auto& [player, interval] : closed_disconnects_)
        demo.players[player].disconnects.push_back(interval);

    // Players.
    std::vector<PlayerRef> renumber(demo.players.size());
    std::vector<DemoPlayer> kept;
    for (std::uint32_t i = 0; i < demo.players.size(); ++i) {
        auto& player = demo.players[i];
        // The side of most of the player's samples (by the team's low bit: 3 is odd), and whether any was alive,
        // from the runs: a sample's team and life are among its run's flags.
        const auto& samples = player.samples;
        const std::size_t odd = samples.count_flagged(1, 1);
        // A tie gives 2, as does a player without samples: 50 odd of 100 gives 2, 51 gives 3.
        player.side = odd > samples.size() - odd ? 3 : 2;
        constexpr auto alive = PlayerSamples::team_flags(0, false, false, true, false);
        if (samples.count_flagged(alive, alive) == 0)
            continue;
        // The new number is the place in kept, read before the push. With players 0, 1 and 2, of
        // whom 1 was never alive, renumber becomes 0, none, 1.
        renumber[i] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(std::move(player));
    }
    demo.players = std::move(kept);
    // A reference to a dropped player, or to a number out of range, becomes empty; the kill or
    // grenade that held it stays.
    auto map = [&](PlayerRef& ref) {
        if (ref)
            ref = *ref < renumber.size() ? renumber[*ref] : std::nullopt;
    };
    for (auto& g : demo.grenades)
        map(g.thrower);
    for (auto& k : demo.kills) {
        map(k.victim);
        map(k.attacker);
        map(k.assister);
    }
    for (auto& p : demo.plants)
        map(p.planter);
    for (auto& h : demo.hurts) {
        map(h.victim);
        map(h.attacker);
    }
    for (auto& b : demo.blinds) {
        map(b.victim);
        map(b.attacker);
    }
    for (auto& e : demo.bomb_events)
        map(e.player);
    // A takeover needs both its players, so it is dropped when either is gone.
    for (const auto& takeover : closed_takeovers_) {
        auto controller = renumber[takeover.controller];
        auto bot = renumber[takeover.bot];
        if (controller && bot)
            demo.bot_takeovers.push_back({*controller, *bot, takeover.start_tick, takeover.end_tick});
    }

    // Grenade ends.
    for (std::uint32_t i = 0; i < demo.grenades.size(); ++i) {
        auto& g = demo.grenades[i];
        if (!g.detonation || g.end_tick)
            continue;
        double seconds = 0;
        switch (g.kind) {
        case GrenadeKind::smoke:
            seconds = 22.0625;
            break;
        case GrenadeKind::decoy:
            seconds = 15.0;
            break;
        case GrenadeKind::molotov:
        case GrenadeKind::incendiary: {
            auto lifetime = fire_lifetimes_.find(i);
            seconds = lifetime != fire_lifetimes_.end() ? lifetime->second : 7.0;
            break;
        }
        case GrenadeKind::flashbang:
        case GrenadeKind::he:
            continue;
        }
        auto detonated = g.detonation->tick;
        std::optional<std::uint32_t> limit;
        for (const auto& round : demo.rounds) {
            if (round.start_tick <= detonated && detonated < round.official_end_tick) {
                limit = round.official_end_tick;
                break;
            }
        }
        // Detonated outside every stored round: the next round's start is the limit. Taking the
        // first match relies on the rounds being in order of time.
        if (!limit) {
            for (const auto& round : demo.rounds) {
                if (round.start_tick > detonated) {
                    limit = round.start_tick;
                    break;
                }
            }
        }
        auto bound = std::max(limit.value_or(last), detonated);
        auto duration = saturated_ticks(std::round(seconds * static_cast<double>(tick_rate)));
        // Added in 64 bits so that a saturated duration cannot wrap. At 64 ticks a second a smoke
        // lasts 22.0625 * 64 = 1412 ticks: detonated at 10000 it would end at 11412, but a round
        // officially over at 11000 cuts it to 11000.
        auto natural = static_cast<std::uint64_t>(detonated) + duration;
        g.end_tick = static_cast<std::uint32_t>(std::min<std::uint64_t>(bound, natural));
    }

    // Grenades already in flight when the recording began.
    auto first = demo.first_tick;
    std::erase_if(demo.grenades, [&](const DemoGrenade& g) { return g.trajectory.empty() || g.throw_tick <= first; });

    // Entry 0 is what a sample without a weapon refers to, so the table must have one.
    if (demo.weapons.empty())
        demo.weapons.emplace_back();
    return std::move(demo);
}

} // namespace cs2_demo
