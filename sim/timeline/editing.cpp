/*
 * Reads and changes single keys of a timeline and works out what the bot does at a given time.
 * Track indexes are resolved to a key list in one place, which the generic operations share for
 * reading and for changing. Questions about position and gait first build a path and its schedule,
 * then read arrivals, departures and distances from it. Pos is treated apart when a key moves,
 * because the order of its keys is the route.
 */
#include "sim/timeline/editing.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace sim::timeline;

Track track_of(std::uint8_t index)
{
    // The cast needs the enumerators to stay in index order with Throws at 11.
    return index > 11 ? Track::Pos : static_cast<Track>(index);
}

// Calls `f` with the key list of the track.
template <typename Timeline, typename F>
decltype(auto) with_track(Timeline& t, std::uint8_t index, F&& f)
{
    // The timeline type is deduced, so one switch serves const and changeable timelines. The
    // callback has to return the same type for every key list, because the function has a single
    // deduced return type.
    switch (track_of(index)) {
    case Track::Pos:
        return f(t.pos);
    case Track::Yaw:
        return f(t.yaw);
    case Track::Pitch:
        return f(t.pitch);
    case Track::Walk:
        return f(t.walk);
    case Track::Crouch:
        return f(t.crouch);
    case Track::OnSight:
        return f(t.on_sight);
    case Track::Air:
        return f(t.air);
    case Track::Alive:
        return f(t.alive);
    case Track::Health:
        return f(t.health);
    case Track::Weapon:
        return f(t.weapon);
    case Track::Fire:
        return f(t.fire);
    case Track::Throws:
        return f(t.throws);
    }
    return f(t.pos);
}

double frames_per_second(const BotTimeline& timeline)
{
    // A rate of 0 counts as 1, which keeps the divisions by it finite.
    return timeline.fps == 0 ? 1.0 : static_cast<double>(timeline.fps);
}

double movement_tick()
{
    return default_profile().tick;
}

// The last key at or before `time` (none before the first).
template <typename Key>
const Key* last_at(const std::vector<Key>& keys, double time)
{
    // The scan does not stop at the first later key. Among matching keys the last in the list
    // wins, also when times are equal. The pointer goes into the caller's vector and is valid only
    // until that changes.
    const Key* found = nullptr;
    for (const auto& key : keys) {
        if (key.t <= time)
            found = &key;
    }
    return found;
}

} // namespace

bool sim::timeline::switch_on(const std::vector<arena::BoolKey>& keys, double time)
{
    const auto* key = last_at(keys, time);
    return key && key->v;
}

std::vector<double> sim::timeline::key_times(const BotTimeline& timeline, std::uint8_t track)
{
    return with_track(timeline, track, [](const auto& keys) {
        std::vector<double> out;
        for (const auto& key : keys)
            out.push_back(key.t);
        return out;
    });
}

std::optional<std::size_t> sim::timeline::key_at(const BotTimeline& timeline, std::uint8_t track, double time)
{
    // At 30 frames per second a key is found up to 1/60 of a second away. When two keys are that
    // close, the earlier in the list is given, not the nearer one.
    double tolerance = track_of(track) == Track::Pos && !timeline.timed ? movement_tick() / 2
                                                                        : 0.5 / frames_per_second(timeline);
    return with_track(timeline, track, [&](const auto& keys) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (std::abs(keys[i].t - time) <= tolerance)
                return i;
        }
        return std::nullopt;
    });
}

std::size_t sim::timeline::move_key(BotTimeline& timeline, std::uint8_t track, std::size_t index, double time)
{
    double fps = frames_per_second(timeline);
    double step = 1 / fps;
    // Rounds to the nearest frame: at 30 frames per second, 0.06 is 1.8 frames, becomes 2 and
    // gives about 0.0667.
    double snapped = std::round(time * fps) / fps;
    if (snapped < 0)
        snapped = 0;
    // No key is moved to time 0; the earliest place is one frame in, about 0.0333 at 30 frames per
    // second.
    if (snapped < step)
        snapped = step;
    if (track_of(track) == Track::Pos) {
        // Changing the order of Pos keys would change the route, so a key here is held back by its
        // neighbours and keeps its index.
        auto& keys = timeline.pos;
        if (index >= keys.size())
            return index;
        if (timeline.timed) {
            double lower = index == 0 ? step : keys[index - 1].t + step;
            double t = snapped;
            if (index + 1 < keys.size())
                t = std::min(t, keys[index + 1].t - step);
            // The lower bound is applied last and wins when the neighbours leave too little room.
            // With neighbours at frames 30 and 31, the upper bound is 30 and the lower 31, so the
            // key lands on 31.
            keys[index].t = std::max(t, lower);
        } else {
            // An untimed path snaps the raw time to movement ticks, not frames. Only the previous
            // key holds it back, and sharing that key's time is allowed.
            double tick = movement_tick();
            double t = std::round(time / tick) * tick;
            if (t < tick)
                t = tick;
            double previous = index == 0 ? 0.0 : keys[index - 1].t;
            if (t < previous)
                t = previous;
            keys[index].t = t;
        }
        return index;
    }
    return with_track(timeline, track, [&](auto& keys) -> std::size_t {
        if (index >= keys.size())
            return index;
        auto key = keys[index];
        // Taken before the key's time is overwritten, because the times inside a throw have to
        // shift by the same amount.
        double change = snapped - key.t;
        key.t = snapped;
        // A throw carries more times than its own: the first number of each path point, and the
        // two optional ones. Moving it from 2.0 to 2.5 turns a path time of 3.0 into 3.5. Optional
        // times of 0 or less stay as they are.
        if constexpr (std::is_same_v<std::decay_t<decltype(key)>, arena::ThrowKey>) {
            if (key.path) {
                for (auto& point : *key.path)
                    point[0] += change;
            }
            if (key.det && *key.det > 0)
                *key.det += change;
            if (key.end && *key.end > 0)
                *key.end += change;
        }
        // The key is removed before its new place is searched, so the index found counts the other
        // keys only. With times 1, 2, 3 and the first moved to 2, the rest is 2, 3 and the key
        // goes in at index 1, behind its equal.
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
        std::size_t at = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].t <= snapped)
                at = i + 1;
        }
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
        return at;
    });
}

void sim::timeline::remove_key(BotTimeline& timeline, std::uint8_t track, std::size_t index)
{
    with_track(timeline, track, [&](auto& keys) {
        if (index < keys.size())
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

bool sim::timeline::is_empty(const BotTimeline& timeline)
{
    // The bound has to follow the last track index: a higher one would only look at Pos again, a
    // lower one would miss a track.
    for (std::uint8_t track = 0; track <= 11; ++track) {
        if (with_track(timeline, track, [](const auto& keys) { return !keys.empty(); }))
            return false;
    }
    return true;
}

std::size_t sim::timeline::keys_reached(const BotTimeline& timeline, double time)
{
    const auto& keys = timeline.pos;
    // The binary search needs the Pos keys in ascending time. A key exactly at the given time
    // counts as reached.
    return static_cast<std::size_t>(std::upper_bound(keys.begin(), keys.end(), time,
                                        [](double t, const arena::PosKey& key) { return t < key.t; })
        - keys.begin());
}

double sim::timeline::pitch_at(const BotTimeline& timeline, double t)
{
    const auto& keys = timeline.pitch;
    if (keys.empty())
        return 0;
    if (t < keys.front().t) {
        double t0 = keys.front().t;
        // A first key at or before 0 leaves no time for a ramp, so its value holds at once; this
        // also avoids dividing by 0.
        if (!(t0 > 0))
            return keys.front().v;
        // With a first key of 10 degrees at 2 seconds, the pitch at 1 second is 5.
        return keys.front().v * std::clamp(t / t0, 0.0, 1.0);
    }
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        // The interval is open at its end, so at a key's own time the stretch that starts there is
        // used. Of two keys sharing a time, the later one takes over.
        if (keys[k].t <= t && t < keys[k + 1].t) {
            double span = keys[k + 1].t - keys[k].t;
            if (span == 0)
                return keys[k + 1].v;
            return keys[k].v + (keys[k + 1].v - keys[k].v) * std::clamp((t - keys[k].t) / span, 0.0, 1.0);
        }
    }
    return keys.back().v;
}

std::optional<std::string> sim::timeline::weapon_at(const BotTimeline& timeline, double t)
{
    // The small allowance lets a time that rounding left just short of a key still pick that key.
    const auto* key = last_at(timeline.weapon, t + 1e-9);
    if (!key || timeline.weapon.front().t > t + 1e-9)
        return std::nullopt;
    return key->v;
}

BotPath sim::timeline::default_motion(const BotTimeline& timeline, const Point3& start)
{
    // The schedule is computed from the finished path and then stored in it, so the order of these
    // two steps is fixed.
    BotPath path = build_path(timeline, start);
    path.schedule = schedule(timeline, path, start, default_context());
    return path;
}

Point3 sim::timeline::position_at(const BotPath& path, double t)
{
    // Time becomes a distance through the schedule's profile, and the distance a point on the
    // path. The path therefore needs its schedule filled in, as default_motion leaves it.
    return path.point_at_distance(profile_distance(path.schedule.profile, t));
}

bool sim::timeline::travels_to_key(const BotPath& path, std::size_t k)
{
    const auto& s = path.schedule;
    // Point 0 has no leg leading to it. The test for 0 comes first because k - 1 would wrap around
    // for it.
    if (k == 0 || k >= s.arrivals.size() || k - 1 >= s.departures.size())
        return false;
    return s.arrivals[k] - s.departures[k - 1] > 1e-6;
}

std::vector<GaitSpan> sim::timeline::gait_spans(const BotTimeline& timeline, const Point3& start)
{
    BotPath path = default_motion(timeline, start);
    const auto& s = path.schedule;
    std::vector<double> changes;
    for (const auto& key : timeline.walk)
        changes.push_back(key.t);
    for (const auto& key : timeline.crouch)
        changes.push_back(key.t);
    std::sort(changes.begin(), changes.end());
    // Crouch is asked first, so it wins where both switches are on.
    auto gait_at = [&](double t) {
        if (switch_on(timeline.crouch, t))
            return SpanGait::Crouch;
        if (switch_on(timeline.walk, t))
            return SpanGait::Walk;
        return SpanGait::Run;
    };
    std::vector<GaitSpan> out;
    for (std::size_t k = 0; k < s.departures.size(); ++k) {
        // Legs of 0.001 or less count as standing and give no span. The indexing relies on the
        // schedule having one more arrival and key distance than departures.
        if (!(s.key_distances[k + 1] - s.key_distances[k] > 0.001))
            continue;
        double from = s.departures[k];
        double to = s.arrivals[k + 1];
        std::vector<double> cuts { from };
        // Switches at the very ends of a leg are left out, since they do not divide it.
        for (double c : changes) {
            if (c > from && c < to)
                cuts.push_back(c);
        }
        cuts.push_back(to);
        // No switch lies inside a piece, so its middle stands for all of it. A leg from 1 to 4
        // with walk turned on at 2 gives a run from 1 to 2 and a walk from 2 to 4. Walk and crouch
        // switched at the same time cut twice, and the empty piece between is dropped.
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            if (cuts[i + 1] > cuts[i])
                out.push_back(GaitSpan { cuts[i], cuts[i + 1], gait_at((cuts[i] + cuts[i + 1]) / 2 + 1e-9) });
        }
    }
    return out;
}
