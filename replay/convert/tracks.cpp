/*
 * Builds the replay data of each round: player tracks sampled at a fixed step, and rows for events
 * in the round's window. The round loop at the end drives it, taking the window from the span and
 * passing it to one helper per kind of data. Those helpers only read the shared context, so no row
 * list depends on another. Most binary searches and forward cursors here rest on the demo's lists
 * being sorted by tick.
 */
#include "replay/convert/tracks.h"

#include "replay/convert/event_rows.h"
#include "replay/convert/thin.h"
#include "replay/convert/totals.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracks = replay::convert::tracks;
using replay::StateRow;

namespace {

StateRow state_row(const cs2_demo::PlayerState& state, std::uint32_t tick)
{
    return { tick, state.money, state.armor, state.helmet, state.defuser, state.has_bomb, state.grenades[0],
        state.grenades[1], state.grenades[2], state.grenades[3], state.grenades[4], state.equipment_value };
}

// The rows from `t0` to `to`: the state in force at `t0` first (as of `t0`), then each entry that changes anything
// a row holds; entries that change only whether the player is spotted give no row.
std::vector<StateRow> state_rows(const std::vector<cs2_demo::PlayerState>& states, std::uint32_t t0, std::uint32_t to)
{
    std::vector<StateRow> rows;
    // Finds the first state after `t0`, so the one before it, if there is one, is in force at
    // `t0`, even when its tick equals `t0`.
    auto upto = std::upper_bound(states.begin(), states.end(), t0,
        [](std::uint32_t tick, const cs2_demo::PlayerState& state) { return tick < state.tick; });
    auto it = upto;
    if (upto != states.begin()) {
        // Stamped with `t0` instead of its own, possibly much earlier, tick, so the list starts
        // with the window.
        rows.push_back(state_row(*std::prev(upto), t0));
    } else if (it != states.end() && it->tick <= to) {
        // With nothing known at `t0`, the first state inside the window opens the list at its own
        // tick; the time before it has no row.
        rows.push_back(state_row(*it, it->tick));
        ++it;
    }
    for (; it != states.end() && it->tick <= to; ++it) {
        StateRow row = state_row(*it, it->tick);
        // `rows` cannot be empty here: the loop runs only when a state lies in the window, and
        // then one of the branches above has added a row.
        StateRow same_tick = rows.back();
        // The ticks are made equal so that the comparison sees only the other fields. Each entry
        // is compared with the last row written, not with the last state read, so skipped entries
        // leave the reference alone.
        same_tick.tick = row.tick;
        if (!(row == same_tick))
            rows.push_back(row);
    }
    return rows;
}

} // namespace

std::optional<replay::PlayerTrack> tracks::player_track(const cs2_demo::PlayerSamples& samples,
    const std::vector<cs2_demo::PlayerState>& states, std::uint32_t t0, std::uint32_t to, std::uint32_t step,
    std::uint32_t n, std::uint32_t stale_limit)
{
    auto first_in = std::lower_bound(samples.begin(), samples.end(), t0,
        [](const cs2_demo::PlayerSample& sample, std::uint32_t tick) { return sample.tick < tick; });
    // A player without a sample in the window gets no track at all, even if earlier samples are
    // still fresh at `t0`.
    if (first_in == samples.end() || first_in->tick > to)
        return std::nullopt;

    PlayerTrack track;
    track.x.reserve(n);
    track.y.reserve(n);
    track.z.reserve(n);
    track.yaw.reserve(n);
    track.hp.reserve(n);
    track.w.reserve(n);
    track.f.reserve(n);
    track.state = state_rows(states, t0, to);

    auto sample_cursor = first_in;
    // The sample before the cursor, read by an iterator of its own that moves on with it: an iterator reads the
    // poses on from its last one, where a new one would read them from their block's start.
    auto seen_at = samples.begin();
    // May stop on a state at `t0` itself; the loop below steps past it at the first sample.
    // Afterwards the state in force is the one just before the cursor.
    auto state_cursor = std::lower_bound(states.begin(), states.end(), t0,
        [](const cs2_demo::PlayerState& state, std::uint32_t tick) { return state.tick < tick; });
    for (std::uint32_t i = 0; i < n; ++i) {
        // The product is taken in 64 bits so that it cannot wrap. With t0 1000 and step 8, entry 3
        // is for tick 1024.
        const auto s = static_cast<std::uint32_t>(t0 + static_cast<std::uint64_t>(i) * step);
        // The cursor is used as one past the latest sample at or before `s`. Ticks only grow, so
        // each search goes on from the last one's place and the track takes one pass over the
        // samples.
        sample_cursor = samples.skip_through(s, sample_cursor);
        while (state_cursor != states.end() && state_cursor->tick <= s)
            ++state_cursor;
        const bool seen = sample_cursor != samples.begin();
        if (seen)
            seen_at += (sample_cursor - 1) - seen_at;
        // Before the player's first sample there is no earlier one to take, so the first sample
        // lends its position; `seen` keeps that entry from counting as current.
        const auto sample = seen ? *seen_at : samples.front();
        // `seen` has to be tested first: the first sample may lie after `s`, and the unsigned
        // difference would then wrap.
        const bool current = seen && s - sample.tick <= stale_limit && sample.alive;

        // The position is written even when it is stale or the player is dead, so that each column
        // has exactly `n` entries and index i means the same tick in all of them.
        track.x.push_back(round_i32(sample.position.x));
        track.y.push_back(round_i32(sample.position.y));
        track.z.push_back(round_i32(sample.position.z));
        track.yaw.push_back(round_angle(sample.yaw));
        // Zero flags mark the entry as not current, which tells it apart from a live entry: those
        // have at least `flag_current` set.
        if (!current) {
            track.hp.push_back(0);
            track.w.push_back(0);
            track.f.push_back(0);
            continue;
        }
        // Taken from the states rather than the samples, since that is where it is recorded.
        // Before the first state it counts as not spotted.
        const bool spotted = state_cursor != states.begin() && std::prev(state_cursor)->spotted;
        std::uint8_t flags = flag_current;
        // Ducking is a gradual amount in the sample; from halfway down, 0.5 included, it counts as
        // crouched.
        flags |= sample.duck_amount >= 0.5f ? flag_crouched : 0;
        flags |= sample.scoped ? flag_scoped : 0;
        flags |= sample.airborne ? flag_airborne : 0;
        flags |= spotted ? flag_spotted : 0;
        flags |= sample.walking ? flag_walking : 0;
        track.hp.push_back(sample.health);
        track.w.push_back(sample.weapon);
        track.f.push_back(flags);
    }
    return track;
}

namespace {

using replay::convert::ConversionContext;
using replay::convert::player_index;
using replay::convert::RoundSpan;

// The caller passes only finite durations. One too large to scale by a hundred in 32-bit floats is a whole number
// already, so it is its own rounding: the row never holds an infinity that the writer could not write.
float blind_seconds(float duration)
{
    // Rounds to hundredths: 1.234 becomes 123.4, then 123, then 1.23.
    float seconds = std::round(duration * 100.0f) / 100.0f;
    if (!std::isfinite(seconds))
        seconds = duration;
    // A negative duration becomes 0.
    return std::isnan(seconds) || seconds < 0 ? 0.0f : seconds;
}

std::vector<replay::BlindRow> blind_rows(const ConversionContext& context, std::uint32_t t0, std::uint32_t to)
{
    std::vector<replay::BlindRow> rows;
    for (const auto& blind : context.demo->blinds) {
        // Both ends of the window count, and a duration that is not finite drops the row.
        if (blind.tick < t0 || blind.tick > to || !std::isfinite(blind.duration))
            continue;
        auto victim = player_index(context.player_table, blind.victim);
        if (!victim)
            continue;
        // The victim must be in the match, but the attacker need not be: an unknown one leaves its
        // field empty and the row stays.
        rows.push_back({ blind.tick, *victim, player_index(context.player_table, blind.attacker),
            blind_seconds(blind.duration) });
    }
    return rows;
}

// The grenade's last moment: the end of its effect, else its detonation, else its flight's last point, else its throw.
std::uint32_t last_moment(const cs2_demo::DemoGrenade& grenade)
{
    if (grenade.end_tick)
        return *grenade.end_tick;
    if (grenade.detonation)
        return grenade.detonation->tick;
    if (!grenade.trajectory.empty())
        return grenade.trajectory.back().tick;
    return grenade.throw_tick;
}

// Where the thrower stood and looked at the throw, from their latest sample within the stale limit.
std::optional<replay::ThrowFrom> throw_pose(const ConversionContext& context, const cs2_demo::DemoGrenade& grenade)
{
    const auto& players = context.demo->players;
    // The thrower is a position in the demo's player list, so it is checked against that list, not
    // against the player table.
    if (!grenade.thrower || *grenade.thrower >= players.size())
        return std::nullopt;
    const auto sample = replay::convert::fresh_sample_at(players[*grenade.thrower], grenade.throw_tick,
        context.stale_limit);
    if (!sample)
        return std::nullopt;
    using replay::convert::round_angle;
    using replay::convert::round_i32;
    return replay::ThrowFrom { round_i32(sample->position.x), round_i32(sample->position.y),
        round_i32(sample->position.z), round_angle(sample->yaw), round_angle(sample->pitch) };
}

std::vector<replay::GrenadeRow> grenade_rows(const ConversionContext& context, const RoundSpan& span)
{
    using replay::convert::round_i32;
    std::vector<replay::GrenadeRow> rows;
    const auto& grenades = context.demo->grenades;
    for (std::size_t i = 0; i < grenades.size(); ++i) {
        const auto& grenade = grenades[i];
        // Reaches back to the round's start rather than the window's, so that grenades thrown
        // early can be judged by the next check.
        if (grenade.throw_tick < span.start || grenade.throw_tick > span.to)
            continue;
        // A smoke or fire thrown before the window opens belongs to the round while it still lasts into it.
        if (grenade.throw_tick < span.from && last_moment(grenade) < span.from)
            continue;
        replay::GrenadeRow row;
        // The grenade's place in the whole demo's list, not in this round, so it stays the same
        // whichever round the row is in.
        row.index = static_cast<std::uint32_t>(std::min<std::size_t>(i, std::numeric_limits<std::uint32_t>::max()));
        row.kind = replay::convert::totals::grenade_kind(grenade.kind);
        row.thrower = player_index(context.player_table, grenade.thrower);
        row.thrown = grenade.throw_tick;
        // Stays empty when the thrower is unknown or has no fresh sample; the row is still
        // written.
        row.from = throw_pose(context, grenade);
        row.path = replay::convert::thin::thin_flight(grenade.trajectory);
        if (grenade.detonation) {
            const auto& at = grenade.detonation->position;
            row.detonated = replay::PathPoint { grenade.detonation->tick, round_i32(at.x), round_i32(at.y),
                round_i32(at.z) };
        }
        // Copied as it is, so a grenade without a recorded end has none here, although
        // `last_moment` falls back to other ticks.
        row.end = grenade.end_tick;
        for (const auto& flame : grenade.fire_positions)
            row.burn.push_back({ round_i32(flame.x), round_i32(flame.y) });
        rows.push_back(std::move(row));
    }
    return rows;
}

replay::BombEventKind bomb_kind(cs2_demo::BombEventKind kind)
{
    using In = cs2_demo::BombEventKind;
    using Out = replay::BombEventKind;
    switch (kind) {
    case In::picked_up:
        return Out::pickup;
    case In::dropped:
        return Out::drop;
    case In::plant_begun:
        return Out::plant_start;
    case In::planted:
        return Out::planted;
    case In::defuse_begun:
        return Out::defuse_start;
    case In::defused:
        return Out::defused;
    case In::exploded:
        return Out::exploded;
    }
    // Reached only by a value that names none of the enumerators.
    return Out::pickup;
}

replay::BombRow bomb_row(const ConversionContext& context, const cs2_demo::DemoBombEvent& event, std::uint32_t tick)
{
    using replay::convert::round_i32;
    return { tick, bomb_kind(event.kind), player_index(context.player_table, event.player),
        round_i32(event.position.x), round_i32(event.position.y), round_i32(event.position.z) };
}

// A bomb dropped in this round before the window opens and still lying there opens the list at `t0`.
std::vector<replay::BombRow> bomb_rows(const ConversionContext& context, const RoundSpan& span)
{
    std::vector<replay::BombRow> rows;
    const auto& events = context.demo->bomb_events;
    // Needs the events sorted by tick; the loop below then reads on from here to the window's end.
    auto in_window = std::lower_bound(events.begin(), events.end(), span.from,
        [](const cs2_demo::DemoBombEvent& event, std::uint32_t tick) { return event.tick < tick; });
    if (in_window != events.begin()) {
        // Only the latest event before the window matters. If the bomb was dropped at 1200 and
        // picked up at 1300, the pickup is found here and no row is added.
        const auto& before = *std::prev(in_window);
        // A drop from before the round's start belongs to an earlier round and must not carry
        // over.
        if (before.tick >= span.start && before.kind == cs2_demo::BombEventKind::dropped)
            rows.push_back(bomb_row(context, before, span.from));
    }
    // An event at exactly `span.to` still belongs to the window.
    for (auto it = in_window; it != events.end() && it->tick <= span.to; ++it)
        rows.push_back(bomb_row(context, *it, it->tick));
    return rows;
}

} // namespace

void tracks::round_data(const std::vector<RoundSpan>& spans, const ConversionContext& context, std::uint32_t step,
    std::vector<RoundData>& out)
{
    const auto& demo = *context.demo;
    for (const auto& span : spans) {
        RoundData round;
        round.t0 = span.from;
        // Both ends count, hence the 1: from 1640 to 8999 with step 8 gives 7359 / 8 + 1 = 920
        // entries, the last at tick 8992. Needs a `step` above 0 and `to` not before `from`, which
        // `round_spans` ensures, as the unsigned difference would wrap otherwise.
        round.n = (span.to - span.from) / step + 1;
        const std::size_t reach = std::min(demo.players.size(), context.player_table.size());
        for (std::size_t i = 0; i < reach; ++i) {
            // Each player in the table gets an entry, an empty one when there is no track, so a
            // player's place in the list is the same in every round.
            if (context.player_table[i])
                round.players.push_back(player_track(demo.players[i].samples, demo.players[i].states, span.from,
                    span.to, step, round.n, context.stale_limit));
        }
        round.kills = kill_rows(demo.kills, context.player_table, span);
        round.blinds = blind_rows(context, span.from, span.to);
        round.shots = shot_rows(demo.players, context.player_table, demo.weapons, span);
        round.grenades = grenade_rows(context, span);
        round.bomb = bomb_rows(context, span);
        // Appended behind whatever `out` already holds, one entry per span in the spans' order.
        out.push_back(std::move(round));
    }
}
