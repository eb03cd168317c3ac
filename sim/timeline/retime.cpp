/*
 * Rewrites the key times of an edited bot timeline by locating its look, gait and on-sight keys on
 * the reference's path, carrying those places over to the edited path and running the path
 * follower again. The two-timeline retime drives it: it picks a reference schedule, turns each key
 * into an anchor, then adjusts waits and anchors for a moved, added or removed Pos key.
 * schedule_with_anchors then yields the arrivals and anchor times that are written back. Keys are
 * addressed by their index within their track throughout, so the tracks may be sorted only after
 * the last time is written.
 */
#include "sim/timeline/retime.h"

#include "sim/timeline/sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <numeric>
#include <optional>

namespace sim::timeline {
namespace {

// Absorbs floating-point noise when keys of two timelines are compared by time; a larger
// difference counts as an edit.
constexpr double match_tolerance = 1e-9;
// Schedule times are rounded to a millionth, so two times this close stand for the same moment.
constexpr double exact_tolerance = 1e-6;
// 215 units a second for a thirtieth of a second: more slack than this means the stored times make the bot dawdle.
constexpr double slack_limit = 7.166666666666667;

// One wait per Pos key, served at the point before that key: entry 0 is spent at the start, entry
// k at Pos key k - 1. Missing and negative waits become 0.
std::vector<double> waits_of(const BotTimeline& timeline)
{
    std::vector<double> waits;
    waits.reserve(timeline.pos.size());
    for (const auto& key : timeline.pos)
        waits.push_back(std::max(key.wait.value_or(0.0), 0.0));
    return waits;
}

// Whether the stored Pos times already equal the model's. Arrival 0 belongs to the start, so Pos
// key k is compared with arrival k + 1.
bool is_exact(const BotTimeline& timeline, const MotionSchedule& model)
{
    for (std::size_t k = 0; k < timeline.pos.size() && k + 1 < model.arrivals.size(); ++k)
        if (std::abs(timeline.pos[k].t - model.arrivals[k + 1]) > exact_tolerance)
            return false;
    return true;
}

// The reference's own stored times as a schedule, when a bot could keep them: no key reached sooner than the bot
// can run there and no segment with more than a thirtieth of a second of slack.
std::optional<MotionSchedule> tested_stored_schedule(const BotTimeline& timeline, const BotPath& path)
{
    // Gait changes split a segment into pieces of one speed each, because interval_speeds gives a
    // single speed per interval. Walk and crouch changes at the same moment must count once, hence
    // the sort and unique.
    std::vector<double> gait_times;
    for (const auto& key : timeline.walk)
        gait_times.push_back(key.t);
    for (const auto& key : timeline.crouch)
        gait_times.push_back(key.t);
    std::sort(gait_times.begin(), gait_times.end());
    gait_times.erase(std::unique(gait_times.begin(), gait_times.end()), gait_times.end());

    // The loop reads entry k before appending entry k + 1, so it relies on a fresh MotionSchedule
    // already holding the start in arrivals and key_distances.
    MotionSchedule s;
    std::vector<double> lengths = path.segment_lengths();
    for (std::size_t k = 0; k < lengths.size() && k < timeline.pos.size(); ++k) {
        const auto& key = timeline.pos[k];
        double length = lengths[k];
        double g = s.arrivals[k];
        double d = s.key_distances[k];
        double h = std::max(g, key.t);
        // On a segment without length there is nothing to run, so the whole time up to the key
        // counts as waiting.
        double leave = length > 1e-6 ? std::min(h, g + std::max(key.wait.value_or(0.0), 0.0)) : h;
        std::vector<double> bounds { g };
        for (double x : gait_times)
            if (x > g && x < h)
                bounds.push_back(x);
        bounds.push_back(h);
        std::vector<double> speeds;
        // The distance the bot could run between leaving and arriving. With g = 0, a wait of 0.5
        // s, h = 2 and walking from t = 1, this is 0.5 * 215 + 1 * 112 = 219.5 units; a segment of
        // 215 units then passes with 4.5 units of slack.
        double coverable = 0;
        for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
            std::array<double, 2> piece { bounds[j], bounds[j + 1] };
            double speed = interval_speeds(piece, timeline).front();
            speeds.push_back(speed);
            if (piece[1] > leave)
                coverable += (piece[1] - std::max(piece[0], leave)) * speed;
        }
        // Every piece's speed is scaled by the same factor, so the slack is spread over the run
        // and the bot arrives just at the key's time.
        double fraction = coverable > 1e-9 ? length / coverable : 0.0;
        if ((length > 0.001 && fraction > 1.000001) || coverable > length + slack_limit + 1e-6)
            return std::nullopt;
        s.departures.push_back(leave);
        s.profile.emplace_back(leave, d);
        double grown = d;
        for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
            if (bounds[j + 1] <= leave)
                continue;
            // The cap keeps rounding in the sum from carrying the profile past the segment's end.
            grown = std::min(grown + fraction * (bounds[j + 1] - std::max(bounds[j], leave)) * speeds[j], d + length);
            s.profile.emplace_back(bounds[j + 1], grown);
        }
        // Closes the segment exactly on the key, also when no piece came after the departure.
        s.profile.emplace_back(h, d + length);
        s.arrivals.push_back(h);
        s.key_distances.push_back(d + length);
    }
    return s;
}

// The first time at or after `from` at which the profile reaches `distance`.
double time_at_distance(const std::vector<std::pair<double, double>>& profile, double distance, double from)
{
    for (std::size_t j = 0; j < profile.size(); ++j) {
        auto [t1, d1] = profile[j];
        if (d1 < distance || t1 < from)
            continue;
        if (j == 0)
            return std::max(t1, from);
        auto [t0, d0] = profile[j - 1];
        double t = d1 > d0 ? t0 + (distance - d0) * (t1 - t0) / (d1 - d0) : t1;
        return std::max(t, from);
    }
    return profile.empty() ? from : std::max(profile.back().first, from);
}

// Time and wait are left out on purpose: a key dragged in time is still the same key, while a
// moved one marks where the two timelines part.
bool same_place(const arena::PosKey& a, const arena::PosKey& b)
{
    return a.v == b.v && a.smooth == b.smooth;
}

} // namespace

// Each entry remembers its index in its own track, which is how retime finds the key again when it
// writes the new time.
std::vector<AnchoredKey> anchored_keys(const BotTimeline& timeline)
{
    std::vector<AnchoredKey> out;
    out.reserve(timeline.yaw.size() + timeline.pitch.size() + timeline.walk.size() + timeline.crouch.size()
        + timeline.on_sight.size());
    for (std::size_t i = 0; i < timeline.yaw.size(); ++i)
        out.push_back({ i, timeline.yaw[i].t, timeline.yaw[i].v, AnchorTrack::Yaw, GaitRole::None });
    for (std::size_t i = 0; i < timeline.pitch.size(); ++i)
        out.push_back({ i, timeline.pitch[i].t, timeline.pitch[i].v, AnchorTrack::Pitch, GaitRole::None });
    for (std::size_t i = 0; i < timeline.walk.size(); ++i)
        out.push_back({ i, timeline.walk[i].t, timeline.walk[i].v ? 1.0 : 0.0, AnchorTrack::Walk, GaitRole::Walk });
    for (std::size_t i = 0; i < timeline.crouch.size(); ++i)
        out.push_back(
            { i, timeline.crouch[i].t, timeline.crouch[i].v ? 1.0 : 0.0, AnchorTrack::Crouch, GaitRole::Crouch });
    for (std::size_t i = 0; i < timeline.on_sight.size(); ++i)
        out.push_back({ i, timeline.on_sight[i].t, static_cast<double>(timeline.on_sight[i].v), AnchorTrack::OnSight,
            GaitRole::None });
    return out;
}

// Each anchor on the path becomes an event for the follower. Walk and crouch anchors change the
// gait there; the others carry neither value and serve only to learn when the bot passes. Results
// are returned in the order of `anchors`, not in path order.
AnchoredSchedule schedule_with_anchors(const BotPath& path, const BotTimeline&, const Point3& start,
    const MovementContext& context, const std::vector<PlacedAnchor>& anchors, const std::vector<double>& waits)
{
    std::vector<double> lengths = path.segment_lengths();
    std::vector<double> key_distance { 0 };
    for (double length : lengths)
        key_distance.push_back(key_distance.back() + length);
    std::size_t last_point = lengths.size();

    // The follower needs its events in the order in which the bot reaches them along the path.
    std::vector<std::size_t> order(anchors.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // Only indexes are sorted, so event_of can still be looked up by the caller's order. Anchors
    // at the same place keep the order in which they were given.
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return anchor_before(anchors[a].anchor, anchors[b].anchor); });

    bool start_crouched = false;
    bool start_walking = false;
    std::vector<GaitEvent> events;
    std::vector<std::optional<std::size_t>> event_of(anchors.size());
    for (std::size_t i : order) {
        const PlacedAnchor& placed = anchors[i];
        std::optional<bool> walk;
        std::optional<bool> crouch;
        if (placed.track == AnchorTrack::Walk)
            walk = placed.value != 0;
        else if (placed.track == AnchorTrack::Crouch)
            crouch = placed.value != 0;
        GaitEvent event;
        if (const auto* w = std::get_if<Waiting>(&placed.anchor)) {
            // The last point has no segment after it and so no wait to stand in. Such an anchor
            // gets no event and falls back to the final arrival.
            if (w->point >= last_point)
                continue;
            // A gait change right at the start must also set the gait the follower begins with,
            // since that is passed separately from the events.
            if (w->point == 0 && w->seconds <= match_tolerance) {
                if (walk)
                    start_walking = *walk;
                if (crouch)
                    start_crouched = *crouch;
            }
            event = GaitEvent { GaitEvent::Place::after_arrival, std::max(w->seconds, 0.0), w->point, walk, crouch };
        } else if (const auto* m = std::get_if<Moving>(&placed.anchor)) {
            if (m->segment >= lengths.size())
                continue;
            // A moving anchor is handed over as a distance from the path's start. With segments of
            // 100 and 200 units, a fraction of 0.5 on segment 1 gives 100 + 0.5 * 200 = 200.
            double at = key_distance[m->segment] + std::clamp(m->fraction, 0.0, 1.0) * lengths[m->segment];
            event = GaitEvent { GaitEvent::Place::distance, at, 0, walk, crouch };
        } else {
            continue;
        }
        event_of[i] = events.size();
        events.push_back(event);
    }

    FollowOutcome follow = follow_path(path, context, start, start_crouched, start_walking, events, waits);
    AnchoredSchedule out;
    out.schedule = schedule_from_follow(follow, lengths);
    // An anchor with an event takes the time the follower reported for it; one after the end the final arrival plus
    // its seconds (a tag of 2); any other the final arrival.
    std::vector<KeyTimeSource> sources(anchors.size());
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        if (event_of[i]) {
            // Guards the lookup in key_times, which does not check the index: an event without a
            // reported time leaves the source empty and yields the final arrival.
            if (*event_of[i] < follow.event_times.size())
                sources[i].fixed = *event_of[i];
        } else if (const auto* after = std::get_if<AfterEnd>(&anchors[i].anchor)) {
            sources[i].tag = 2;
            sources[i].number = after->seconds;
        }
    }
    out.times = key_times(sources, follow.event_times, out.schedule.arrivals.back());
    return out;
}

// Without an earlier timeline the keys are compared with themselves, so no Pos key counts as moved
// and the waits stay as they are.
void retime(BotTimeline& timeline, const Point3& start, const MovementContext& context)
{
    retime(timeline, start, nullptr, start, context);
}

// Pos key k ends segment k, which runs from point k to point k + 1 with point 0 as the start; the
// index shifts below all follow from this. One added or one removed Pos key is handled with its
// anchors remapped, any other change in count by starting over without the reference.
void retime(BotTimeline& timeline, const Point3& start, const BotTimeline* given, const Point3& given_start,
    const MovementContext& context)
{
    if (timeline.timed) {
        sort_tracks(timeline);
        return;
    }
    if (timeline.pos.empty())
        return;
    const BotTimeline copy = given ? BotTimeline {} : timeline;
    const BotTimeline& reference = given ? *given : copy;
    const Point3 reference_start = given ? given_start : start;

    BotPath reference_path = build_path(reference, reference_start);
    MotionSchedule model = model_schedule(reference, reference_path, reference_start, context);
    std::optional<MotionSchedule> stored;
    // Stored times that match the model need no test. Those that differ are taken as they stand if
    // a bot could keep them; otherwise schedule() provides the reference, which for an untimed
    // timeline is the model stretched to the stored times.
    if (!is_exact(reference, model))
        stored = tested_stored_schedule(reference, reference_path);
    const bool stored_used = stored.has_value();
    const MotionSchedule reference_schedule
        = stored_used ? *stored : schedule(reference, reference_path, reference_start, context);

    // Keys that were there before keep their old place on the reference path.
    std::vector<AnchoredKey> edited = anchored_keys(timeline);
    std::vector<AnchoredKey> before = given ? anchored_keys(reference) : std::vector<AnchoredKey> {};
    std::vector<bool> taken(before.size(), false);
    std::vector<std::optional<PathAnchor>> anchors(edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i) {
        // A key is recognised by track, time and value together, so one whose value was edited
        // counts as new and is placed by its time. `taken` stops two identical keys from claiming
        // the same old one.
        for (std::size_t j = 0; j < before.size(); ++j) {
            if (taken[j] || before[j].track != edited[i].track || std::abs(before[j].t - edited[i].t) > match_tolerance
                || before[j].value != edited[i].value)
                continue;
            taken[j] = true;
            anchors[i] = locate(reference_schedule, before[j].t);
            break;
        }
    }

    // New or changed keys are placed where the bot is at their time, given the gait changes known so far.
    std::vector<std::size_t> unplaced;
    for (std::size_t i = 0; i < edited.size(); ++i)
        if (!anchors[i])
            unplaced.push_back(i);
    // Earlier keys go first because a walk or crouch change decides how far the bot has come by
    // the time of the later ones.
    std::stable_sort(unplaced.begin(), unplaced.end(),
        [&](std::size_t a, std::size_t b) { return std::strong_order(edited[a].t, edited[b].t) < 0; });
    const std::vector<double> reference_waits = waits_of(reference);
    // After this loop every anchor holds a value, which the unchecked dereferences further down
    // depend on.
    for (std::size_t i : unplaced) {
        // A stored schedule already has the gait changes at their stored times built in, so no new
        // run is needed to place a key on it.
        if (stored_used) {
            anchors[i] = locate(reference_schedule, edited[i].t);
            continue;
        }
        // Each key is located on a schedule that includes all anchors known so far, among them
        // those placed in earlier rounds. This costs one run of the follower per unplaced key.
        std::vector<PlacedAnchor> known;
        for (std::size_t j = 0; j < edited.size(); ++j)
            if (anchors[j])
                known.push_back({ *anchors[j], edited[j].track, edited[j].value });
        AnchoredSchedule fresh
            = schedule_with_anchors(reference_path, reference, reference_start, context, known, reference_waits);
        anchors[i] = locate(fresh.schedule, edited[i].t);
    }

    const std::size_t n = reference.pos.size();
    const std::size_t count = timeline.pos.size();
    // When a key was added or removed, the reference's waits are the starting point, and the
    // branches below insert or erase an entry to match the edited keys.
    std::vector<double> waits = count == n ? waits_of(timeline) : reference_waits;
    // The first Pos key at which the two timelines differ. If the shorter one matches throughout,
    // p stays at its length, meaning the key was added or removed at the end.
    std::size_t p = std::min(n, count);
    for (std::size_t k = 0; k < std::min(n, count); ++k) {
        if (!same_place(timeline.pos[k], reference.pos[k])) {
            p = k;
            break;
        }
    }
    auto arrival = [&](std::size_t point) {
        return point < reference_schedule.arrivals.size() ? reference_schedule.arrivals[point]
                                                          : reference_schedule.arrivals.back();
    };

    if (count == n) {
        // A dragged key lengthens or shortens the wait before its segment. With a wait of 1 s and
        // an arrival at 5 s, dragging to 6.5 s gives a wait of 2.5 s; dragging to 3 s would give
        // -1 and is held at 0.
        for (std::size_t k = 0; k < count; ++k)
            if (std::abs(timeline.pos[k].t - reference.pos[k].t) > match_tolerance)
                waits[k] = std::max(0.0, waits[k] + timeline.pos[k].t - arrival(k + 1));
        // A key inside a wait that became shorter moves to the wait's end, so that it does not lie
        // beyond the departure.
        for (auto& anchor : anchors)
            if (auto* w = std::get_if<Waiting>(&*anchor); w && w->point < waits.size())
                w->seconds = std::min(w->seconds, waits[w->point]);
    } else if (count == n + 1 && p < n) {
        // Where the bot was at the new key's time decides the case: already past the wait at point
        // p, the key cuts the run; still in that wait or before it, the key cuts the wait.
        PathAnchor at = locate(reference_schedule, timeline.pos[p].t);
        const auto* moving = std::get_if<Moving>(&at);
        const auto* waiting = std::get_if<Waiting>(&at);
        bool splits_segment = (moving && moving->segment >= p) || (waiting && waiting->point > p)
            || std::holds_alternative<AfterEnd>(at);
        if (splits_segment) {
            // The share of the old segment that lies before the new key. With o = 0.4, an anchor
            // at 0.2 moves to 0.5 of segment p, and one at 0.7 to (0.7 - 0.4) / 0.6 = 0.5 of
            // segment p + 1. A key timed after the segment takes all of it.
            double o = moving && moving->segment == p ? moving->fraction : 1.0;
            // The bot runs through the new key without stopping, so its point gets a wait of 0.
            waits.insert(waits.begin() + static_cast<std::ptrdiff_t>(p + 1), 0.0);
            for (auto& anchor : anchors) {
                if (auto* m = std::get_if<Moving>(&*anchor)) {
                    if (m->segment == p) {
                        if (m->fraction < o)
                            m->fraction = o > 0 ? m->fraction / o : 0.0;
                        else
                            *m = Moving { p + 1, o < 1 ? (m->fraction - o) / (1 - o) : 0.0 };
                    } else if (m->segment > p) {
                        ++m->segment;
                    }
                } else if (auto* w = std::get_if<Waiting>(&*anchor); w && w->point > p) {
                    ++w->point;
                }
            }
        } else {
            // The wait is shared out around the new key. If it comes 1 s into a wait of 3 s, the
            // waits become 1 s and 2 s, and an anchor at 2.5 s moves to 1.5 s at the next point.
            double s = waiting && waiting->point == p ? waiting->seconds : 0.0;
            waits.insert(waits.begin() + static_cast<std::ptrdiff_t>(p), s);
            waits[p + 1] = std::max(waits[p + 1] - s, 0.0);
            for (auto& anchor : anchors) {
                if (auto* m = std::get_if<Moving>(&*anchor)) {
                    if (m->segment >= p)
                        ++m->segment;
                } else if (auto* w = std::get_if<Waiting>(&*anchor)) {
                    if (w->point == p && w->seconds >= s)
                        *w = Waiting { p + 1, w->seconds - s };
                    else if (w->point > p)
                        ++w->point;
                }
            }
        }
    } else if (count == n + 1) {
        // The time between the old end and the appended key becomes a wait at the old last point,
        // since the bot had nowhere further to go until then.
        double gap = std::max(timeline.pos[n].t - reference_schedule.arrivals.back(), 0.0);
        waits.push_back(gap);
        double fps = std::max(static_cast<double>(timeline.fps), 1.0);
        // Keys after the old end that fall within the new wait now belong to it, with a frame and
        // a half of tolerance. At 30 fps and a gap of 2 s, a key 2.04 s after the end is pulled
        // back to 2 s, while one at 2.2 s stays after the end.
        for (auto& anchor : anchors)
            if (auto* after = std::get_if<AfterEnd>(&*anchor); after && after->seconds <= gap + 1.5 / fps)
                *anchor = Waiting { n, std::min(after->seconds, gap) };
    } else if (count + 1 == n && p + 1 < n) {
        // Removing an inner key joins segments p and p + 1, and `split` is the first one's share
        // of their length. With lengths 100 and 300 it is 0.25, so the middle of the first becomes
        // 0.125 and the middle of the second 0.625. Keys in the wait at the removed point land on
        // the split itself.
        std::vector<double> lengths = reference_path.segment_lengths();
        double a = lengths[p];
        double b = lengths[p + 1];
        double split = a + b > 1e-6 ? a / (a + b) : 0.5;
        for (auto& anchor : anchors) {
            if (auto* w = std::get_if<Waiting>(&*anchor)) {
                if (w->point == p + 1)
                    *anchor = Moving { p, split };
                else if (w->point > p + 1)
                    --w->point;
            } else if (auto* m = std::get_if<Moving>(&*anchor)) {
                if (m->segment == p)
                    m->fraction *= split;
                else if (m->segment == p + 1)
                    *m = Moving { p, split + (1 - split) * m->fraction };
                else if (m->segment > p + 1)
                    --m->segment;
            }
        }
        // The stop at the removed key goes with it, so that the waits again number one per
        // remaining key.
        waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(p + 1));
    } else if (count + 1 == n) {
        // The last key went: what came at or after it keeps its clock time after the new last key.
        double old_last = arrival(n);
        // Here p equals the new key count, so this is the arrival at the point that is now the
        // last. If the bot arrived there at 7 s and at the removed key at 10 s, a key 1 s after
        // the old end becomes 4 s after the new one.
        double new_last = arrival(p);
        for (auto& anchor : anchors) {
            if (auto* after = std::get_if<AfterEnd>(&*anchor)) {
                after->seconds += old_last - new_last;
            } else if (auto* w = std::get_if<Waiting>(&*anchor); w && w->point == p) {
                *anchor = AfterEnd { std::min(w->seconds, reference_waits[p]) };
            } else if (auto* m = std::get_if<Moving>(&*anchor); m && m->segment == p) {
                // A place on the vanished segment is turned back into a clock time through the
                // reference profile, searched from the departure so that the wait before it is not
                // matched.
                double distance = reference_schedule.key_distances[p]
                    + m->fraction * (reference_schedule.key_distances[p + 1] - reference_schedule.key_distances[p]);
                double t = time_at_distance(reference_schedule.profile, distance, reference_schedule.departures[p]);
                *anchor = AfterEnd { std::max(t - new_last, 0.0) };
            }
        }
        waits.resize(count);
    } else {
        // Nothing in the timeline has been written yet, so starting over is possible. It recurses
        // only once, because without a reference the counts are equal.
        retime(timeline, start, context);
        return;
    }

    // From here on the edited keys and the edited start count; the reference only supplied the
    // anchors and waits.
    BotPath path = build_path(timeline, start);
    std::vector<PlacedAnchor> placed;
    placed.reserve(edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i)
        placed.push_back({ *anchors[i], edited[i].track, edited[i].value });
    AnchoredSchedule result = schedule_with_anchors(path, timeline, start, context, placed, waits);
    const auto& arrivals = result.schedule.arrivals;

    // Keeps the Pos times from running backwards.
    double previous = 0;
    for (std::size_t k = 0; k < count; ++k) {
        double arrive = k + 1 < arrivals.size() ? arrivals[k + 1] : arrivals.back();
        timeline.pos[k].t = std::max(previous, arrive);
        previous = timeline.pos[k].t;
        double wait = k < waits.size() ? waits[k] : 0.0;
        double quantized = quantize_wait(wait, context.profile.tick);
        // A key that never had a wait keeps none, so that writing the timeline back adds nothing.
        if (quantized != 0 || timeline.pos[k].wait)
            timeline.pos[k].wait = quantized;
    }

    // A key that falls on an arrival takes that Pos key's stored time itself, so the two stay
    // exactly equal instead of differing by a rounding step.
    auto new_time = [&](double t) {
        for (std::size_t k = 0; k < count && k + 1 < arrivals.size(); ++k)
            if (std::abs(t - arrivals[k + 1]) <= exact_tolerance)
                return timeline.pos[k].t;
        return round_micro(t);
    };
    for (std::size_t i = 0; i < edited.size(); ++i) {
        double t = new_time(result.times[i]);
        // The index is still valid because no track has been reordered since anchored_keys read
        // it.
        std::size_t index = edited[i].index;
        switch (edited[i].track) {
        case AnchorTrack::Yaw:
            timeline.yaw[index].t = t;
            break;
        case AnchorTrack::Pitch:
            timeline.pitch[index].t = t;
            break;
        case AnchorTrack::Walk:
            timeline.walk[index].t = t;
            break;
        case AnchorTrack::Crouch:
            timeline.crouch[index].t = t;
            break;
        case AnchorTrack::OnSight:
            timeline.on_sight[index].t = t;
            break;
        }
    }
    // Keys of one track may have changed places in time, so the order is restored once all indexes
    // are used up.
    sort_tracks(timeline);
}

} // namespace sim::timeline
