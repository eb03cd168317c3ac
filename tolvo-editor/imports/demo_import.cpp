/*
 * Turns a parsed demo into arena documents: a whole round with its players as bots on timelines,
 * or a single grenade throw. For a round, round_window picks the ticks, import_round samples each
 * player 32 times a second within them, and player_timeline reduces the samples to keys with times
 * in seconds from the window's start. import_grenade works from the thrower's samples around the
 * throw and from the grenade's recorded path. Both fill a built-in template and reconcile ids
 * last, once every object is in place. The lookups rely on each player's samples being in
 * ascending tick order.
 */
#include "tolvo-editor/imports/demo_import.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/ids.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/imports/builtin.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/imports/map_names.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"
#include "sim/compile/compile_motion.h"
#include "sim/flight/from_track.h"
#include "sim/timeline/bot_timeline.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>

namespace editor::demo_import {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using cs2_demo::Demo;
using cs2_demo::PlayerSample;

// The largest 32-bit tick, held as a double so that it can be compared before the conversion.
constexpr double tick_limit = 4294967295.0;

// Half away from zero to a multiple of `step`.
double round_to(double value, double step)
{
    return std::round(value / step) * step;
}

// Clamps before converting, since a double outside the integer's range has no defined conversion.
// The negated test also sends NaN to 0.
std::uint32_t clamp_tick(double ticks)
{
    if (!(ticks > 0))
        return 0;
    return static_cast<std::uint32_t>(std::min(ticks, tick_limit));
}

double distance(const cs2_demo::Vec3& a, const cs2_demo::Vec3& b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

arena::Vec3 vec(const cs2_demo::Vec3& v)
{
    return {v.x, v.y, v.z};
}

// The player's latest sample at or before `tick`.
std::optional<PlayerSample> sample_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick)
{
    // upper_bound finds the first sample after `tick`, and the one before it is the answer. With
    // samples at 10, 14 and 18, tick 15 gives 14, tick 18 gives 18, and tick 9 gives none.
    auto after = std::upper_bound(player.samples.begin(), player.samples.end(), tick,
                                  [](std::uint32_t t, const PlayerSample& s) { return t < s.tick; });
    if (after == player.samples.begin())
        return std::nullopt;
    return *(after - 1);
}

struct Times {
    std::uint32_t start;
    double rate;
    // Seconds from the window's start, rounded to 0.0001; `floor` keeps times before the start at 0.
    double of(std::uint32_t tick, bool floor = true) const
    {
        // Both ticks become doubles before the subtraction, since unsigned ticks would wrap for a
        // tick before the start. With start 1000 and rate 64, tick 1100 gives 1.5625, and tick 936
        // gives -1, or 0 with `floor`.
        double seconds = (double(tick) - double(start)) / rate;
        if (floor)
            seconds = std::max(seconds, 0.0);
        return round_to(seconds, 0.0001);
    }
};

std::string team_text(std::uint8_t team)
{
    return team == 3 ? "CT" : "T";
}

// Brings an angle into [-180, 180): 190 becomes -170, -190 becomes 170, and 180 itself becomes
// -180. fmod keeps the sign of its first argument, hence the added turn for negative results.
double wrap_degrees(double value)
{
    double wrapped = std::fmod(value + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

// The timeline keys of one player's samples in the window (steps 6 to 12).
sim::timeline::BotTimeline player_timeline(const Demo& demo, std::size_t p, const std::vector<PlayerSample>& samples,
                                           const cs2_demo::Vec3& spawn, const Times& times, const RoundWindow& window)
{
    sim::timeline::BotTimeline timeline = sim::timeline::new_timeline();
    const std::size_t n = samples.size();

    // Position keys over the alive segments of the path.
    std::optional<cs2_demo::Vec3> last_key_pos;
    // The time of the last position key written, shared by all segments. It keeps key times
    // strictly rising.
    std::optional<double> last_key_time;
    std::size_t i = 0;
    while (i < n) {
        if (!samples[i].alive) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // A segment also ends where two neighbouring samples lie 48 units or more apart, so that a
        // jump isn't simplified into a straight run between its two ends.
        while (end < n && samples[end].alive && distance(samples[end - 1].position, samples[end].position) < 48.0)
            ++end;
        const std::size_t count = end - i;
        // The callback measures how far sample k lies from the straight line between samples a and
        // b, at the point its number gives: k = 3 between a = 2 and b = 6 is compared with the
        // point a quarter of the way along. Indices count from the segment's start, hence the `i
        // +` on each access.
        const std::vector<bool> kept = simplify(count, 1.5, [&](std::size_t k, std::size_t a, std::size_t b) {
            const double f = double(k - a) / double(b - a);
            const auto& pa = samples[i + a].position;
            const auto& pb = samples[i + b].position;
            const double lx = (1 - f) * pa.x + f * pb.x, ly = (1 - f) * pa.y + f * pb.y, lz = (1 - f) * pa.z + f * pb.z;
            const auto& q = samples[i + k].position;
            return std::sqrt((q.x - lx) * (q.x - lx) + (q.y - ly) * (q.y - ly) + (q.z - lz) * (q.z - lz));
        });
        bool first = true;
        for (std::size_t k = 0; k < count; ++k) {
            if (!kept[k])
                continue;
            const PlayerSample& s = samples[i + k];
            // True only for the segment's first kept sample, the one place where the path can have
            // jumped. It is cleared before the skips below, so a skipped first sample doesn't pass
            // the test on to the next.
            const bool tested = first;
            first = false;
            const double t = times.of(s.tick);
            // The spawn already puts the player here at time 0, so a key would add nothing.
            if (t == 0 && distance(s.position, spawn) < 0.5)
                continue;
            // A segment that begins more than a unit from the last key, or from the spawn when
            // there is no key yet, is marked as a cut. With the last key at x = 100 and a new
            // segment starting at x = 400, the 300 units are a jump and not a walk.
            const bool cut = tested && distance(s.position, last_key_pos.value_or(spawn)) > 1.0;
            // Where the demo has a gap, sample_at returns the same sample for several targets, and
            // samples from before the window all floor to 0. Such repeats of a time give no second
            // key.
            if (last_key_time && *last_key_time >= t)
                continue;
            ::arena::PosKey key;
            // A player who is away from the spawn at time 0 gets the key one time step later, so
            // no position key stands at 0 itself.
            key.t = std::max(t, 0.0001);
            key.v = {round_to(s.position.x, 0.01), round_to(s.position.y, 0.01), round_to(s.position.z, 0.01)};
            if (cut)
                key.cut = true;
            timeline.pos.push_back(std::move(key));
            last_key_pos = s.position;
            last_key_time = t;
        }
        i = end;
    }

    // Look keys: yaw unwrapped so that the simplification sees no jump at ±180.
    std::vector<double> yaw(n), pitch(n);
    for (std::size_t k = 0; k < n; ++k) {
        pitch[k] = samples[k].pitch;
        if (k == 0) {
            yaw[k] = samples[k].yaw;
            continue;
        }
        // Takes the shortest turn from the previous yaw and adds it up without wrapping. After
        // 179, a sample of -179 gives a step of 182, so the series goes on to 181 and not back by
        // 358.
        double step = std::fmod(double(samples[k].yaw) - yaw[k - 1] + 180.0, 360.0);
        if (step < 0)
            step += 360.0;
        yaw[k] = yaw[k - 1] + step - 180.0;
    }
    // Yaw and pitch are simplified apart, each within 1.5 degrees, so a key in one track needs no
    // partner in the other.
    auto keep_1d = [&](const std::vector<double>& series) {
        return simplify(n, 1.5, [&](std::size_t k, std::size_t a, std::size_t b) {
            const double f = double(k - a) / double(b - a);
            return std::abs(series[k] - ((1 - f) * series[a] + f * series[b]));
        });
    };
    const std::vector<bool> yaw_kept = keep_1d(yaw), pitch_kept = keep_1d(pitch);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = times.of(samples[k].tick);
        // No look key is written at time 0; the spawn's own yaw stands there.
        if (!(t > 0))
            continue;
        // The unwrapped series served the simplification alone; the key goes back into range, 181
        // becoming -179.
        if (yaw_kept[k])
            timeline.yaw.push_back({t, round_to(wrap_degrees(yaw[k]), 0.1), std::nullopt, {}});
        if (pitch_kept[k])
            timeline.pitch.push_back({t, round_to(pitch[k], 0.1), {}});
    }

    // State keys whenever a value changes.
    auto bool_track = [&](std::vector<::arena::BoolKey>& track, bool previous, auto value) {
        for (const PlayerSample& s : samples) {
            const bool v = value(s);
            if (v != previous) {
                track.push_back({times.of(s.tick), v, {}});
                previous = v;
            }
        }
    };
    bool_track(timeline.crouch, false, [](const PlayerSample& s) { return s.duck_amount > 0.5f; });
    bool_track(timeline.walk, false, [](const PlayerSample& s) { return s.alive && s.walking; });
    bool_track(timeline.air, false, [](const PlayerSample& s) { return s.airborne; });
    bool_track(timeline.alive, true, [](const PlayerSample& s) { return s.alive; });
    // Full health is the assumed start, so a player who is never hurt gets no health key.
    double health = 100;
    for (const PlayerSample& s : samples)
        if (double(s.health) != health) {
            health = s.health;
            timeline.health.push_back({times.of(s.tick), health, {}});
        }
    std::string weapon;
    for (const PlayerSample& s : samples) {
        // A dead player's weapon, an index past the demo's table and an empty name are all passed
        // over, leaving the last weapon in place.
        if (!s.alive || s.weapon >= demo.weapons.size() || demo.weapons[s.weapon].empty())
            continue;
        if (demo.weapons[s.weapon] != weapon) {
            weapon = demo.weapons[s.weapon];
            timeline.weapon.push_back({times.of(s.tick), weapon, {}});
        }
    }

    // Shots come from the demo's own list and not from the samples, so one between two samples
    // isn't lost. Both ends of the window count.
    for (const cs2_demo::DemoShot& shot : demo.players[p].weapon_fires)
        if (shot.tick >= window.start && shot.tick <= window.end)
            timeline.fire.push_back({times.of(shot.tick), {}});

    for (const cs2_demo::DemoGrenade& grenade : demo.grenades) {
        // `thrower` may be empty, which compares unequal to every player, so a grenade without a
        // known thrower goes to nobody.
        if (grenade.thrower != p || grenade.throw_tick < window.start || grenade.throw_tick > window.end)
            continue;
        ::arena::ThrowKey key;
        key.t = times.of(grenade.throw_tick);
        key.item = std::string(grenade_weapon(grenade.kind));
        std::vector<std::array<double, 4>> path;
        const auto& points = grenade.trajectory;
        for (std::size_t k = 0; k < points.size(); ++k) {
            // Keeps every second point and the last one, so the path still ends where the
            // recording does: of six points, 0, 2, 4 and 5 stay.
            if (k % 2 != 0 && k + 1 != points.size())
                continue;
            const auto& point = points[k];
            // Path times aren't floored at 0, so points from before the window keep their spacing
            // and don't pile up on its first moment.
            path.push_back({times.of(point.tick, false), round_to(point.position.x, 0.1),
                            round_to(point.position.y, 0.1), round_to(point.position.z, 0.1)});
        }
        key.path = std::move(path);
        // A detonation or end that the demo doesn't give is written as 0. A known end is held to
        // the window's last tick.
        key.det = grenade.detonation ? times.of(grenade.detonation->tick) : 0.0;
        key.end = grenade.end_tick ? times.of(std::min(*grenade.end_tick, window.end)) : 0.0;
        timeline.throws.push_back(std::move(key));
    }

    // The same rate as import_round's sampling step of 0.03125 seconds.
    timeline.fps = 32;
    timeline.timed = true;
    sim::timeline::sort_tracks(timeline);
    double last = 0;
    auto latest = [&last](const auto& track) {
        for (const auto& key : track)
            last = std::max(last, key.t);
    };
    latest(timeline.pos), latest(timeline.yaw), latest(timeline.pitch), latest(timeline.walk);
    latest(timeline.crouch), latest(timeline.on_sight), latest(timeline.air), latest(timeline.alive);
    latest(timeline.health), latest(timeline.weapon), latest(timeline.fire), latest(timeline.throws);
    // The rest of the window after the last key of any track, so that the timeline lasts as long
    // as the window. From tick 1000 to 7400 at rate 64 is 100 seconds; with the last key at 92.5,
    // the hold is 7.5.
    timeline.hold = round_to(std::max((double(window.end) - double(window.start)) / times.rate - last, 0.0), 0.001);
    return timeline;
}

// The weapon of the table (not the knife) held in most alive samples; on a tie the one first seen later.
std::optional<std::string> main_weapon(const Demo& demo, const std::vector<PlayerSample>& samples)
{
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts; // name -> (count, first seen)
    std::size_t order = 0;
    for (const PlayerSample& s : samples) {
        if (!s.alive || s.weapon >= demo.weapons.size())
            continue;
        const std::string& name = demo.weapons[s.weapon];
        const weapons::WeaponEntry* entry = nullptr;
        for (const weapons::WeaponEntry& w : weapons::choosable())
            if (w.id == name)
                entry = &w;
        if (!entry || name == "weapon_knife")
            continue;
        // `order` goes up on each call, added or not, so the first-seen numbers have gaps but
        // still rise in the order the weapons appeared. try_emplace leaves an existing entry's
        // number alone.
        auto [at, added] = counts.try_emplace(name, 0, order++);
        ++at->second.first;
    }
    std::optional<std::string> best;
    std::pair<std::size_t, std::size_t> best_rank{0, 0};
    for (const auto& [name, rank] : counts)
        if (!best || rank.first > best_rank.first || (rank.first == best_rank.first && rank.second > best_rank.second)) {
            best = name;
            best_rank = rank;
        }
    return best;
}

// The weapon must be in the primary slot and also among the choosable ones; being known to
// find_weapon isn't enough.
bool is_primary(std::string_view name)
{
    const weapons::WeaponEntry* entry = weapons::find_weapon(name);
    return entry && entry->slot == weapons::WeaponSlot::Primary &&
           std::any_of(weapons::choosable().begin(), weapons::choosable().end(),
                       [&](const weapons::WeaponEntry& w) { return w.id == name; });
}

Value written(const ::arena::WriterValue& value)
{
    return ::arena::to_general_json(value);
}

} // namespace

// The rate is a divisor wherever ticks become seconds, so anything below 1, and NaN, which fails
// the comparison, counts as 1.
double tick_rate(const Demo& demo)
{
    const double rate = demo.tick_rate;
    return rate >= 1.0 ? rate : 1.0;
}

// Without freeze time the window opens one second before the freeze ends, though not before the
// round starts: at rate 64, a freeze ending at tick 1960 in a round from 1000 gives 1896. A freeze
// end of 0 counts as none, and the round's own start is used.
RoundWindow round_window(const cs2_demo::DemoRound& round, double rate, const DemoImportOptions& options)
{
    RoundWindow window;
    if (options.include_freeze_time || round.freeze_end_tick == 0) {
        window.start = round.start_tick;
    } else {
        const std::uint32_t second = clamp_tick(std::trunc(rate));
        const std::uint32_t before = round.freeze_end_tick > second ? round.freeze_end_tick - second : 0;
        window.start = std::max(round.start_tick, before);
    }
    // The window closes `keep_after` seconds past the round's end, but no later than the official
    // end. With rate 64, end 9000, official end 9448 and 3 seconds kept, it closes at 9192. An
    // official end earlier than the end is ignored.
    const double decided = std::max(round.official_end_tick, round.end_tick);
    const double kept = double(round.end_tick) + rate * options.keep_after;
    const std::uint32_t end = clamp_tick(std::trunc(std::min(decided, kept)));
    // An end at or before the start becomes start + 1. The test adds in 64 bits because a start at
    // the largest tick would wrap to 0; there the end stays at the limit.
    window.end = std::max<std::uint64_t>(std::uint64_t(window.start) + 1, end) > tick_limit
                     ? std::uint32_t(tick_limit)
                     : std::max<std::uint32_t>(window.start + 1, end);
    return window;
}

std::string_view grenade_weapon(cs2_demo::GrenadeKind kind)
{
    switch (kind) {
    case cs2_demo::GrenadeKind::smoke: return "weapon_smokegrenade";
    case cs2_demo::GrenadeKind::flashbang: return "weapon_flashbang";
    case cs2_demo::GrenadeKind::he: return "weapon_hegrenade";
    case cs2_demo::GrenadeKind::molotov: return "weapon_molotov";
    case cs2_demo::GrenadeKind::incendiary: return "weapon_incgrenade";
    case cs2_demo::GrenadeKind::decoy: return "weapon_decoy";
    }
    // Reached only by a value outside the enumerators, which then passes for a smoke;
    // grenade_display makes the same choice, so name and weapon agree.
    return "weapon_smokegrenade";
}

std::string_view grenade_display(cs2_demo::GrenadeKind kind)
{
    switch (kind) {
    case cs2_demo::GrenadeKind::smoke: return "smoke";
    case cs2_demo::GrenadeKind::flashbang: return "flash";
    case cs2_demo::GrenadeKind::he: return "HE";
    case cs2_demo::GrenadeKind::molotov: return "molotov";
    case cs2_demo::GrenadeKind::incendiary: return "incendiary";
    case cs2_demo::GrenadeKind::decoy: return "decoy";
    }
    return "smoke";
}

// Gives none for a round number out of range and for a round that leaves no bots, even if the
// user's own player was found.
std::optional<Value> import_round(const Demo& demo, std::size_t round_index, const DemoImportOptions& options)
{
    if (round_index >= demo.rounds.size())
        return std::nullopt;
    const cs2_demo::DemoRound& round = demo.rounds[round_index];
    const double rate = tick_rate(demo);
    const RoundWindow window = round_window(round, rate, options);
    const Times times{window.start, rate};

    std::string suffix;
    if (round.winner_decided && round.winner == 2)
        suffix = " \u00b7 T win";
    else if (round.winner_decided && round.winner == 3)
        suffix = " \u00b7 CT win";
    const std::string name = fmt::format("{} round {} ({}\u2013{}{})", map_display_name(demo.map), round.number,
                                         round.ct_score, round.t_score, suffix);
    const templates::ArenaTemplate& from = imports::builtin_template("execute-vs-you");
    Value arena = templates::instantiate(from, demo.map, name);

    const double step = rate * 0.03125;
    // One more than the whole steps that fit, so that the window's first tick is counted too:
    // ticks 1000 to 1100 at rate 64 make steps of 2 and 51 samples.
    const std::uint64_t count = std::uint64_t(std::floor((double(window.end) - double(window.start)) / step)) + 1;
    std::uint32_t numbers[2] = {0, 0};
    std::optional<std::pair<arena::Vec3, double>> player_spawn, fallback_spawn;
    Array bots;

    for (std::size_t p = 0; p < demo.players.size(); ++p) {
        const cs2_demo::DemoPlayer& player = demo.players[p];
        std::vector<PlayerSample> samples;
        for (std::uint64_t i = 0; i < count; ++i) {
            // Each target is worked out from the start and not from the one before, so rounding
            // doesn't build up at rates that 32 doesn't divide.
            const std::uint32_t target = clamp_tick(double(window.start) + std::round(double(i) * step));
            if (const auto s = sample_at(player, target))
                samples.push_back(*s);
        }
        if (samples.size() < 2)
            continue;
        // The spawn is the first alive sample, which may come after the window's start. A player
        // who isn't alive in any sample is left out.
        auto spawn_sample = std::find_if(samples.begin(), samples.end(), [](const PlayerSample& s) { return s.alive; });
        if (spawn_sample == samples.end())
            continue;
        const cs2_demo::Vec3 spawn = spawn_sample->position;
        const double spawn_yaw = std::round(double(spawn_sample->yaw) * 10.0) / 10.0;
        const std::uint8_t team = spawn_sample->team == 3 ? 3 : 2;
        // Counted before the user's player is set apart, so that player uses up a number too: if
        // the user is the second CT, the bots are CT 1, CT 3 and so on.
        const std::uint32_t number = ++numbers[team == 3 ? 1 : 0];
        const std::optional<std::string> weapon = main_weapon(demo, samples);
        // The first usable player's spawn, used only when `options.you` is unset or that player
        // was left out.
        if (!fallback_spawn)
            fallback_spawn = std::pair{vec(spawn), spawn_yaw};

        if (options.you && *options.you == p) {
            arena::set_member_at_path(arena, "Player", "Team", Value(team_text(team)));
            // The main weapon may be a pistol, which can't fill the primary slot; the team's
            // default rifle goes there instead.
            const std::string primary = weapon && is_primary(*weapon)
                                            ? *weapon
                                            : (team == 3 ? "weapon_m4a1_silencer" : "weapon_ak47");
            arena::set_member_at_path(arena, "Player.Loadout", "Primary", Value(primary));
            arena::set_member_at_path(arena, "Player.Loadout", "Secondary",
                                      Value(std::string(team == 3 ? "weapon_usp_silencer" : "weapon_glock")));
            player_spawn = std::pair{vec(spawn), spawn_yaw};
            continue;
        }

        const sim::timeline::BotTimeline timeline = player_timeline(demo, p, samples, spawn, times, window);
        Value bot = arena::pose_value(vec(spawn), spawn_yaw);
        // The template's defaults go in before the fields taken from the demo, so that name,
        // weapon and team are set over them.
        templates::apply_bot_defaults(from, bot);
        arena::set_field(bot, "Name", Value(fmt::format("{} {}", team_text(team), number)));
        Object variant;
        variant.insert_or_assign("Id", Value(std::string("v1")));
        variant.insert_or_assign("Name", Value(fmt::format("Round {}", round.number)));
        variant.insert_or_assign("Weight", Value(1));
        variant.insert_or_assign("Timeline", sim::timeline::timeline_to_json(timeline));
        arena::set_field(bot, "Variants", Value(Array{Value(std::move(variant))}));
        if (weapon)
            arena::set_field(bot, "Weapon", Value(*weapon));
        if (team == 3)
            arena::set_field(bot, "Team", Value(std::string("CT")));
        // Points into `bot`, so it must not be used once the bot is moved into the list. The
        // motion is compiled only now, when weapon, team and timeline are set; if that fails, the
        // variant stays without a Motion.
        Value& variant_value = (*arena::array_at_path_mut(bot, "Variants"))[0];
        auto compiled = sim::compile::compile_bot_motion(bot, variant_value, nullptr);
        if (compiled)
            arena::set_field(variant_value, "Motion",
                             written(::arena::raw::Codec<::arena::Motion>::write(compiled->motion)));
        bots.push_back(std::move(bot));
    }

    if (bots.empty())
        return std::nullopt;
    // Every bot in the list passed the fallback assignment above, so with at least one bot, one of
    // the two spawns is set.
    const auto& [spawn_pos, spawn_yaw] = player_spawn ? *player_spawn : *fallback_spawn;
    arena::add_object(arena, "Player.Spawns").push_back(arena::pose_value(spawn_pos, spawn_yaw));
    arena::set_field(arena, "Bots", Value(std::move(bots)));
    arena::reconcile_ids(arena);
    return arena;
}

// A round that gives no arena is skipped, so the result can be shorter than `rounds` and its
// positions needn't match.
std::vector<Value> import_rounds(const Demo& demo, std::span<const std::size_t> rounds, const DemoImportOptions& options)
{
    std::vector<Value> arenas;
    for (const std::size_t round : rounds)
        if (auto arena = import_round(demo, round, options))
            arenas.push_back(std::move(*arena));
    return arenas;
}

base::Result<Value, std::string> import_grenade(const Demo& demo, std::size_t index)
{
    if (index >= demo.grenades.size())
        return base::unexpected(fmt::format("the demo has no grenade {} (it has {})", index, demo.grenades.size()));
    const cs2_demo::DemoGrenade& grenade = demo.grenades[index];
    if (!grenade.thrower || *grenade.thrower >= demo.players.size())
        return base::unexpected(std::string("the demo doesn't say who threw that grenade"));
    const cs2_demo::DemoPlayer& thrower = demo.players[*grenade.thrower];
    const auto at_throw = sample_at(thrower, grenade.throw_tick);
    // sample_at never returns a later tick, so the subtraction can't wrap. For a throw at 5000, a
    // sample at 4998 is accepted and one at 4997 is too old.
    if (!at_throw || grenade.throw_tick - at_throw->tick >= 3)
        return base::unexpected(std::string("the thrower isn't in the demo at the moment of that throw"));
    if (!at_throw->alive)
        return base::unexpected(std::string("it fell from the hand of a player who had just died"));
    // From here on there is a detonation or at least one path point, which the choice of target
    // below relies on.
    if (!grenade.detonation && grenade.trajectory.empty())
        return base::unexpected(std::string("the demo doesn't say where that grenade went"));

    const double rate = tick_rate(demo);
    double speed = 0;
    // Speed is horizontal only, measured against a sample at least 4 ticks older where there is
    // one: 15 units in 4 ticks at rate 64 is 240 units a second. Without an earlier sample it
    // stays 0, which also avoids dividing by no time.
    const auto before = sample_at(thrower, at_throw->tick >= 4 ? at_throw->tick - 4 : 0);
    if (before && before->tick < at_throw->tick) {
        const double dx = double(at_throw->position.x) - before->position.x;
        const double dy = double(at_throw->position.y) - before->position.y;
        speed = std::sqrt(dx * dx + dy * dy) / (double(at_throw->tick - before->tick) / rate);
    }
    PlayerSample stand = *at_throw;
    // A throw in the air has to be started from the ground, so the last alive sample on the ground
    // within 1.5 seconds, 96 ticks at rate 64, becomes the standing place. If there is none, the
    // position in the air stays.
    if (at_throw->airborne) {
        const std::uint32_t back = clamp_tick(std::trunc(1.5 * rate));
        const std::uint32_t earliest = grenade.throw_tick > back ? grenade.throw_tick - back : 0;
        for (const PlayerSample s : thrower.samples) {
            if (s.tick > at_throw->tick)
                break;
            if (s.tick >= earliest && s.alive && !s.airborne)
                stand = s;
        }
    }
    const cs2_demo::Vec3 target = grenade.detonation ? grenade.detonation->position : grenade.trajectory.back().position;
    const cs2_demo::DemoRound* round = nullptr;
    for (const cs2_demo::DemoRound& r : demo.rounds)
        if (r.start_tick <= grenade.throw_tick && r.official_end_tick > grenade.throw_tick) {
            round = &r;
            break;
        }

    const std::string display(grenade_display(grenade.kind));
    const std::string weapon(grenade_weapon(grenade.kind));
    std::string technique;
    // The limits are exclusive: 240 units a second is Run on the ground and RunJump in the air,
    // while exactly 130 on the ground is still Walk.
    if (at_throw->airborne)
        technique = speed > 100 ? "RunJump" : "Jump";
    else
        technique = speed > 130 ? "Run" : speed > 20 ? "Walk" : "Stand";

    Object zeduva;
    zeduva.insert_or_assign("Name", Value(round ? fmt::format("Round {} {}", round->number, display) : display));
    zeduva.insert_or_assign("Grenade", Value(weapon));
    // Position and eye height come from the standing place, pitch and yaw from the moment of the
    // throw; after a jump these are two different samples.
    zeduva.insert_or_assign("StandPos", arena::xyz_value(vec(stand.position)));
    zeduva.insert_or_assign("ThrowPitch", arena::number_value(at_throw->pitch));
    const double yaw = round_to(wrap_degrees(at_throw->yaw), 0.001);
    zeduva.insert_or_assign("ThrowYaw", arena::number_value(yaw));
    zeduva.insert_or_assign("EyeHeight", Value(stand.duck_amount > 0.5f ? 46 : 64));
    zeduva.insert_or_assign("Technique", Value(technique));
    zeduva.insert_or_assign("Target", arena::xyz_value(vec(target)));
    const auto& points = grenade.trajectory;
    if (!points.empty())
        zeduva.insert_or_assign("ReleasePos", arena::xyz_value(vec(points[0].position)));
    // The release velocity is the first stretch of the path over its time, so it needs two points
    // with rising ticks: 25 units in 2 ticks at rate 64 is 800 units a second.
    if (points.size() >= 2 && points[1].tick > points[0].tick) {
        const double seconds = double(points[1].tick - points[0].tick) / rate;
        zeduva.insert_or_assign("ReleaseVelocity",
                                arena::xyz_value({(double(points[1].position.x) - points[0].position.x) / seconds,
                                                  (double(points[1].position.y) - points[0].position.y) / seconds,
                                                  (double(points[1].position.z) - points[0].position.z) / seconds}));
    }
    // The flight is built from every recorded point plus the detonation. Without a detonation, or
    // when from_track gives nothing, the entry has no Flight.
    if (grenade.detonation) {
        std::vector<sim::flight::TrackSample> track;
        for (const auto& point : points)
            track.push_back({point.tick, point.position.x, point.position.y, point.position.z});
        const auto& det = *grenade.detonation;
        if (auto flight = sim::flight::from_track(track, {det.tick, det.position.x, det.position.y, det.position.z},
                                                     rate))
            zeduva.insert_or_assign("Flight", written(::arena::raw::Codec<::arena::Flight>::write(*flight)));
    }

    const std::string name = round ? fmt::format("{} round {} \u00b7 {}", map_display_name(demo.map), round->number, display)
                                   : fmt::format("{} \u00b7 {}", map_display_name(demo.map), display);
    Value arena = templates::instantiate(imports::builtin_template("zeduvas"), demo.map, name);
    arena::set_member_at_path(arena, "Player", "Team", Value(team_text(at_throw->team)));
    arena::set_member_at_path(arena, "Player.Loadout", "Utility", Value(Array{Value(weapon)}));
    // The player spawns where the throw begins and faces the same rounded yaw as ThrowYaw.
    arena::add_object(arena, "Player.Spawns").push_back(arena::pose_value(vec(stand.position), yaw));
    arena::set_field(arena, "Zeduvas", Value(Array{Value(std::move(zeduva))}));
    arena::reconcile_ids(arena);
    return arena;
}

} // namespace editor::demo_import
