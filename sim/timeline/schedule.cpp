/*
 * Computes when the bot leaves and reaches each point of its path, and converts between clock
 * times and places on that path. Model schedules come from the path follower, with recent results
 * cached per thread; schedule() then bends them to the stored key times through a TimeWarp, or
 * reads a timed timeline's times directly. In a schedule, departure k leaves point k and arrival k
 * + 1 reaches the next one, with arrival 0 standing for the start.
 */
#include "sim/timeline/schedule.h"

#include "sim/timeline/path.h"
#include "sim/timeline/sampling.h"
#include "arena-format/movement/model.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <deque>

namespace {

using namespace sim::timeline;

// The order of two times in the IEEE total order.
bool total_less(double a, double b)
{
    // Unlike a plain comparison this also gives NaN a fixed place, so the sort that uses it keeps
    // a valid order.
    return std::strong_order(a, b) < 0;
}

// A result with the inputs it was computed from. The path is not among them, so callers must pass
// the path that belongs to the timeline and start.
struct CacheEntry {
    BotTimeline timeline;
    Point3 start;
    MovementProfile profile;
    MotionSchedule schedule;
};

constexpr std::size_t cache_size = 16;

// One cache and one counter per thread, so neither needs a lock.
thread_local std::deque<CacheEntry> cache;
thread_local std::size_t computed = 0;

// The order of the alternatives in PathAnchor decides here, so rearranging them changes how
// anchors sort.
int anchor_rank(const PathAnchor& a)
{
    return static_cast<int>(a.index());
}

} // namespace

const MovementProfile& sim::timeline::default_profile()
{
    // Built on a thread's first call from that thread's own model; the returned reference must not
    // outlive the thread.
    thread_local const MovementProfile profile
        = arena::movement::parameters(arena::movement::thread_model(), "weapon_ak47", false);
    return profile;
}

MovementContext sim::timeline::default_context()
{
    return MovementContext { nullptr, default_profile() };
}

// Orders by point or segment number first, then by kind, then by seconds or fraction. Waiting at
// point 2 and moving on segment 2 share the number 2, so the kind separates them.
bool sim::timeline::anchor_before(const PathAnchor& a, const PathAnchor& b)
{
    auto index_of = [](const PathAnchor& anchor) -> std::size_t {
        if (const auto* w = std::get_if<Waiting>(&anchor))
            return w->point;
        if (const auto* m = std::get_if<Moving>(&anchor))
            return m->segment;
        // Places after the end sort behind every point and segment.
        return SIZE_MAX;
    };
    auto value_of = [](const PathAnchor& anchor) {
        if (const auto* w = std::get_if<Waiting>(&anchor))
            return w->seconds;
        if (const auto* m = std::get_if<Moving>(&anchor))
            return m->fraction;
        return std::get<AfterEnd>(anchor).seconds;
    };
    std::size_t ia = index_of(a);
    std::size_t ib = index_of(b);
    if (ia != ib)
        return ia < ib;
    if (anchor_rank(a) != anchor_rank(b))
        return anchor_rank(a) < anchor_rank(b);
    return value_of(a) < value_of(b);
}

double sim::timeline::profile_distance(const std::vector<std::pair<double, double>>& profile, double t)
{
    if (profile.empty())
        return 0;
    // Finds the first entry later than t, so where several share a time the last one counts.
    // Between (1 s, 0) and (3 s, 100), 1.5 s gives 25; outside the profile the nearest end's
    // distance holds.
    auto it = std::upper_bound(
        profile.begin(), profile.end(), t, [](double time, const auto& pair) { return time < pair.first; });
    std::size_t j = static_cast<std::size_t>(it - profile.begin());
    if (j == 0)
        return profile.front().second;
    if (j == profile.size())
        return profile.back().second;
    auto [t0, d0] = profile[j - 1];
    auto [t1, d1] = profile[j];
    if (t0 < t1)
        return d0 + (t - t0) * (d1 - d0) / (t1 - t0);
    return d1;
}

// With a departure at 1 s and an arrival at 5 s, 0.4 s is 0.4 s into the wait, 3 s is on the
// segment, and 6 s is 1 s after the end if no segment follows. The tolerances make the moment of
// departure count as moving, and the moment of arrival as the end of that segment rather than the
// next wait.
PathAnchor sim::timeline::locate(const MotionSchedule& s, double t)
{
    for (std::size_t k = 0; k < s.departures.size(); ++k) {
        if (t < s.departures[k] - 1e-9)
            return Waiting { k, std::max(t - s.arrivals[k], 0.0) };
        if (t <= s.arrivals[k + 1] + 1e-9) {
            double span = s.key_distances[k + 1] - s.key_distances[k];
            // A segment without length counts as completed. Otherwise the fraction is one of
            // distance, not of time, so it keeps its meaning when speeds change.
            double f = 1;
            if (span > 1e-6)
                f = std::clamp((profile_distance(s.profile, t) - s.key_distances[k]) / span, 0.0, 1.0);
            return Moving { k, f };
        }
    }
    double last = s.arrivals.empty() ? 0.0 : s.arrivals.back();
    return AfterEnd { std::max(t - last, 0.0) };
}

TimeWarp sim::timeline::TimeWarp::to_key_times(const MotionSchedule& m, const std::vector<double>& key_times)
{
    TimeWarp warp;
    double g = 0;
    for (std::size_t k = 0; k < m.departures.size(); ++k) {
        double x = k < key_times.size() ? key_times[k] : m.arrivals[k + 1];
        // A key time earlier than the previous one is held there, so warped times do not run
        // backwards.
        double target = std::max(g, x);
        // The wait keeps its length and the run takes up the difference. With a departure at 1 s,
        // an arrival at 5 s and a key at 7 s, the bot still leaves at 1 s and runs for 6 s instead
        // of 4; a key at 0.5 s pulls the departure to 0.5 s as well.
        double leave = std::min(g + m.departures[k] - m.arrivals[k], target);
        warp.model.push_back(m.departures[k]);
        warp.warped.push_back(leave);
        warp.model.push_back(m.arrivals[k + 1]);
        warp.warped.push_back(target);
        g = target;
    }
    return warp;
}

// Linear between nodes: with 1 s mapped to 1 s and 5 s to 7 s, 3 s becomes 4 s. Times before the
// first node stay unchanged, and those after the last are shifted by its offset, so 6 s becomes 8
// s if 5 s is the last.
double sim::timeline::TimeWarp::apply(double t) const
{
    std::size_t i = static_cast<std::size_t>(std::upper_bound(model.begin(), model.end(), t) - model.begin());
    if (i == 0)
        return t;
    if (i == model.size())
        return t + (warped.back() - model.back());
    double m0 = model[i - 1];
    double m1 = model[i];
    if (m0 < m1)
        return warped[i - 1] + (t - m0) * (warped[i] - warped[i - 1]) / (m1 - m0);
    return warped[i];
}

double sim::timeline::round_micro(double seconds)
{
    return std::round(seconds * 1'000'000) / 1'000'000;
}

MotionSchedule sim::timeline::schedule_from_follow(const FollowOutcome& follow, const std::vector<double>& lengths)
{
    MotionSchedule s;
    // A fresh schedule already holds the start's entry, which the follower's own list replaces.
    // key_distances keeps its entry as the base of the running sum.
    s.arrivals.clear();
    for (double t : follow.arrivals)
        s.arrivals.push_back(round_micro(t));
    // Arrivals and profile must not stay empty, because callers take their last element unchecked.
    if (s.arrivals.empty())
        s.arrivals.push_back(0);
    for (double t : follow.departures)
        s.departures.push_back(round_micro(t));
    for (double length : lengths)
        s.key_distances.push_back(s.key_distances.back() + length);
    s.profile.clear();
    for (const auto& frame : follow.frames)
        s.profile.emplace_back(round_micro(frame.time), frame.distance);
    if (s.profile.empty())
        s.profile.emplace_back(0, 0);
    s.incidents = follow.incidents;
    return s;
}

MotionSchedule sim::timeline::stored_schedule(const BotTimeline& timeline, const BotPath& path)
{
    MotionSchedule s;
    std::vector<double> lengths = path.segment_lengths();
    for (std::size_t k = 0; k < lengths.size() && k < timeline.pos.size(); ++k) {
        const auto& key = timeline.pos[k];
        double length = lengths[k];
        double a = s.arrivals[k];
        double arrive = std::max(a, key.t);
        // A cut or a segment without length leaves only on arrival, so its two profile entries
        // share one time and the distance jumps. Otherwise a wait longer than the time available
        // is cut to it: from 2 s to a key at 5 s, a wait of 4 s ends at 5 s.
        double leave = length <= 1e-6 || key.cut.value_or(false)
            ? arrive
            : std::min(arrive, a + std::max(key.wait.value_or(0.0), 0.0));
        double d = s.key_distances[k];
        s.departures.push_back(leave);
        s.profile.emplace_back(leave, d);
        s.profile.emplace_back(arrive, d + length);
        s.arrivals.push_back(arrive);
        s.key_distances.push_back(d + length);
    }
    return s;
}

std::pair<MotionSchedule, std::vector<FollowFrame>> sim::timeline::compute_model_schedule_with_frames(
    const BotTimeline& timeline, const BotPath& path, const Point3& start, const MovementContext& context)
{
    ++computed;
    std::vector<double> waits;
    for (const auto& key : timeline.pos)
        waits.push_back(std::max(key.wait.value_or(0.0), 0.0));
    std::vector<GaitEvent> events;
    for (const auto& key : timeline.crouch)
        events.push_back(GaitEvent { GaitEvent::Place::time, key.t, 0, std::nullopt, key.v });
    for (const auto& key : timeline.walk)
        events.push_back(GaitEvent { GaitEvent::Place::time, key.t, 0, key.v, std::nullopt });
    // The stable sort keeps crouch events ahead of walk events at the same time, as they were
    // added above.
    std::stable_sort(
        events.begin(), events.end(), [](const GaitEvent& a, const GaitEvent& b) { return total_less(a.at, b.at); });
    FollowOutcome follow
        = follow_path(path, context, start, starts_on(timeline.crouch), starts_on(timeline.walk), events, waits);
    MotionSchedule s = schedule_from_follow(follow, path.segment_lengths());
    return { std::move(s), std::move(follow.frames) };
}

MotionSchedule sim::timeline::compute_model_schedule(
    const BotTimeline& timeline, const BotPath& path, const Point3& start, const MovementContext& context)
{
    return compute_model_schedule_with_frames(timeline, path, start, context).first;
}

MotionSchedule sim::timeline::model_schedule(
    const BotTimeline& timeline, const BotPath& path, const Point3& start, const MovementContext& context)
{
    // The cache does not compare the world, so results computed with one are neither stored nor
    // looked up.
    if (context.world)
        return compute_model_schedule(timeline, path, start, context);
    for (const auto& entry : cache) {
        if (entry.timeline == timeline && entry.start == start && entry.profile == context.profile)
            return entry.schedule;
    }
    MotionSchedule s = compute_model_schedule(timeline, path, start, context);
    // Drops the entry that was added first; a hit does not renew an entry's place.
    if (cache.size() >= cache_size)
        cache.pop_front();
    cache.push_back(CacheEntry { timeline, start, context.profile, s });
    return s;
}

std::size_t sim::timeline::model_schedules_computed()
{
    return computed;
}

MotionSchedule sim::timeline::schedule(
    const BotTimeline& timeline, const BotPath& path, const Point3& start, const MovementContext& context)
{
    if (timeline.timed)
        return stored_schedule(timeline, path);
    return warped_schedule(model_schedule(timeline, path, start, context), timeline);
}

MotionSchedule sim::timeline::warped_schedule(const MotionSchedule& m, const BotTimeline& timeline)
{
    std::vector<double> key_times;
    for (const auto& key : timeline.pos)
        key_times.push_back(key.t);
    TimeWarp warp = TimeWarp::to_key_times(m, key_times);
    MotionSchedule out;
    out.arrivals = { 0 };
    out.departures.clear();
    for (std::size_t k = 0; k < m.departures.size(); ++k) {
        // Entry 0 is the node a fresh warp starts with, so segment k's departure and arrival
        // follow at 2k + 1 and 2k + 2.
        out.departures.push_back(warp.warped[2 * k + 1]);
        out.arrivals.push_back(warp.warped[2 * k + 2]);
    }
    // Warping changes only when the bot is somewhere, not where, so distances carry over as they
    // are.
    out.key_distances = m.key_distances;
    out.profile = warp_pairs(m.profile, warp);
    out.incidents = m.incidents;
    return out;
}
