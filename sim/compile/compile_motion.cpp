/*
 * Turns a bot's recipe, keys or recording into motion steps. compile_bot_motion picks the source
 * and hands it to the matching compiler; untimed keys go to TimelineCompile. Its run obtains the
 * path and schedule, writes the steps in force at the start, sorts the later keys into pending_
 * and then goes through the path segment by segment. The cursor next_ only moves forward over
 * pending_, so a timed key is written once, where its time falls: before or inside a wait, between
 * two parts of a move, around a jump or after the last arrival.
 */
#include "sim/compile/compile_motion.h"

#include "sim/compile/recorded.h"
#include "sim/jump/jump_error.h"
#include "sim/recipes/recipes.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/path.h"
#include "arena-format/json/access.h"
#include "arena-format/value/read_arena.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>
#include <string>

namespace {

using namespace sim::compile;
using arena::Step;
using arena::V3;
namespace tl = sim::timeline;

// start_steps takes weapon keys up to this time and collect_timed those after it; with different
// bounds a key would be written twice or lost.
constexpr double at_start = 1e-6;
// Crouch and walk keys have a tighter bound: one at 5e-7 s is a timed step, while a weapon key at
// that time belongs to the start.
constexpr double switch_at_start = 1e-9;
constexpr double same_time = 1e-6;
struct Pending {
    double time = 0;
    Step step;
};

V3 to_v3(const tl::Point3& p)
{
    return { p[0], p[1], p[2] };
}

bool near_point(const V3& a, const V3& b)
{
    return std::abs(a.x - b.x) <= 1e-6 && std::abs(a.y - b.y) <= 1e-6 && std::abs(a.z - b.z) <= 1e-6;
}

// Accepts the ground only within 48 units of the point's height, so a point high above a floor is
// not pulled down to it. For a point at height 100, ground at 60 is used and ground at 40 is not.
std::optional<double> ground_near(const HullWorld* world, const V3& point)
{
    auto ground = ground_below(world, point);
    if (ground && std::abs(*ground - point.z) < 48)
        return ground;
    return std::nullopt;
}

Step look_step(double yaw, const std::optional<V3>& at, double pitch)
{
    arena::LookStep look;
    look.yaw = round_value(yaw);
    // A point to look at takes the place of the pitch, which is then not written.
    if (at) {
        look.at = round_point(*at);
    } else {
        double p = round_value(pitch);
        if (std::abs(p) > 1e-6)
            look.pitch = p;
    }
    return Step { look };
}

// An empty argument leaves its field unset, so a crouch key says nothing about walking and the
// other way round.
Step pose_step(std::optional<bool> crouch, std::optional<bool> walk)
{
    arena::PoseStep pose;
    pose.crouch = crouch;
    pose.walk = walk;
    return Step { pose };
}

arena::Gait gait_at(const tl::BotTimeline& timeline, double t)
{
    // Crouch is asked first and so wins when both switches are on.
    if (tl::switch_on(timeline.crouch, t))
        return arena::Gait::Crouch;
    if (tl::switch_on(timeline.walk, t))
        return arena::Gait::Walk;
    return arena::Gait::Run;
}

bool on_at_start(const std::vector<arena::BoolKey>& keys)
{
    bool on = false;
    for (const auto& key : keys) {
        // No break: the last key in list order within the bound decides, and without one the
        // switch is off.
        if (key.t <= switch_at_start)
            on = key.v;
    }
    return on;
}

// The compile of one untimed timeline: the step list, the path list and a cursor over the timed steps.
class TimelineCompile {
public:
    // `path`: the timeline's path with its schedule, when made already; else the compile makes them.
    TimelineCompile(const BotStart& start, const tl::BotTimeline& timeline, const HullWorld* world,
        std::optional<tl::BotPath> path = std::nullopt)
        : start_(start)
        , timeline_(timeline)
        , world_(world)
        , given_path_(std::move(path))
    {
    }

    CompiledMotion run();

private:
    void emit_while(const std::function<bool(const Pending&)>& condition)
    {
        // Stops at the first step that fails the condition, even if a later one would pass, which
        // keeps the steps in time order.
        while (next_ < pending_.size() && condition(pending_[next_]))
            out_.motion.steps.push_back(pending_[next_++].step);
    }
    // Gives the index of the point in path_. A point equal to the last one is not stored again and
    // gets the same index, by which segment knows that there is nothing to move. path_ must not be
    // empty.
    std::size_t add_point(const V3& point)
    {
        if (!near_point(point, path_.back()))
            path_.push_back(point);
        return path_.size() - 1;
    }
    void move(std::size_t from, std::size_t to, double middle)
    {
        arena::MoveStep step;
        step.path = { static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to) };
        // One gait covers the whole move, read at the middle of its time: a part from 2 s to 4 s
        // takes the gait in force at 3 s.
        step.gait = gait_at(timeline_, middle + 1e-9);
        out_.motion.steps.push_back(Step { step });
        moved_ = true;
    }
    void start_steps();
    void collect_timed();
    void check_pitch();
    void segment(std::size_t w);

    // The start, the timeline and the world are borrowed and must outlive the compile.
    const BotStart& start_;
    const tl::BotTimeline& timeline_;
    const HullWorld* world_;
    // Moved out by run, as out_ is, so an object serves for one run.
    std::optional<tl::BotPath> given_path_;
    tl::BotPath bot_path_;
    std::vector<tl::JumpResult> jumps_;
    std::vector<Pending> pending_;
    // The first entry of pending_ not yet written as a step.
    std::size_t next_ = 0;
    std::vector<V3> path_;
    bool moved_ = false;
    CompiledMotion out_;
};

void TimelineCompile::start_steps()
{
    const arena::YawKey* first = nullptr;
    // The first key in list order within the bound gives the opening look; without one the bot's
    // own yaw does.
    for (const auto& key : timeline_.yaw) {
        if (key.t <= at_start) {
            first = &key;
            break;
        }
    }
    double pitch = tl::pitch_at(timeline_, 0);
    if (first)
        out_.motion.steps.push_back(look_step(first->v, first->at, pitch));
    else
        out_.motion.steps.push_back(look_step(start_.yaw, std::nullopt, pitch));
    out_.motion.steps.push_back(Step { start_.on_sight });
    bool crouch = on_at_start(timeline_.crouch);
    bool walk = on_at_start(timeline_.walk);
    // Both switches share one pose step, and none is written when both are off.
    if (crouch)
        out_.motion.steps.push_back(pose_step(true, walk ? std::optional<bool>(true) : std::nullopt));
    else if (walk)
        out_.motion.steps.push_back(pose_step(std::nullopt, true));
    for (const auto& key : timeline_.weapon) {
        if (key.t <= at_start)
            out_.motion.steps.push_back(Step { key.v });
    }
}

void TimelineCompile::collect_timed()
{
    for (const auto& key : timeline_.yaw) {
        if (key.t > at_start)
            pending_.push_back({ key.t, look_step(key.v, key.at, tl::pitch_at(timeline_, key.t)) });
    }
    for (const auto& key : timeline_.on_sight) {
        if (key.t > at_start)
            pending_.push_back({ key.t, Step { key.v } });
    }
    for (const auto& key : timeline_.weapon) {
        if (key.t > at_start)
            pending_.push_back({ key.t, Step { key.v } });
    }
    for (const auto& key : timeline_.crouch) {
        if (key.t > switch_at_start)
            pending_.push_back({ key.t, pose_step(key.v, std::nullopt) });
    }
    for (const auto& key : timeline_.walk) {
        if (key.t > switch_at_start)
            pending_.push_back({ key.t, pose_step(std::nullopt, key.v) });
    }
    // Stable, so keys of the same time keep the order of the loops above: look, on-sight, weapon,
    // crouch, walk. strong_order ranks every double, NaN included, as a sort needs.
    std::stable_sort(pending_.begin(), pending_.end(),
        [](const Pending& a, const Pending& b) { return std::strong_order(a.time, b.time) < 0; });
}

// A later pitch is written only as part of a yaw key's look step, so a pitch key with no yaw key
// within 1e-6 s gets no step of its own. Such keys are counted into a single issue.
void TimelineCompile::check_pitch()
{
    std::size_t dropped = 0;
    for (const auto& key : timeline_.pitch) {
        if (key.t <= at_start && !timeline_.yaw.empty())
            continue;
        bool paired = std::any_of(timeline_.yaw.begin(), timeline_.yaw.end(),
            [&](const arena::YawKey& yaw) { return std::abs(yaw.t - key.t) < same_time; });
        if (!paired)
            ++dropped;
    }
    if (dropped == 0)
        return;
    out_.issues.push_back(CompileIssue { std::to_string(dropped) + " look pitch key" + (dropped == 1 ? "" : "s")
            + " without a look yaw key at the same time " + (dropped == 1 ? "is" : "are")
            + " left out of its plan (key the yaw there too)",
        "pitch_dropped", Nowhere {} });
}

// Writes the steps from path point w to w + 1: first what is due on arrival at w, then the wait
// there, then a jump or a walk. What falls due at the next arrival is left to the following
// segment or to the end of run.
void TimelineCompile::segment(std::size_t w)
{
    const auto& s = bot_path_.schedule;
    double arrival = s.arrivals[w];
    double next_arrival = s.arrivals[w + 1];
    double d0 = bot_path_.distances[w];
    double d1 = bot_path_.distances[w + 1];
    V3 end_point = to_v3(bot_path_.points[w + 1]);

    emit_while([&](const Pending& p) { return p.time <= arrival + 1e-6; });
    double wait = std::max(timeline_.pos[w].wait.value_or(0.0), 0.0);
    // Keys that fall inside the wait split it. With arrival at 2 s, a wait of 3 s and a key at 3.5
    // s, the steps are a wait of 1.5 s, the key's step and another wait of 1.5 s.
    if (wait > 1e-6) {
        double end = arrival + wait;
        double previous = arrival;
        while (next_ < pending_.size() && pending_[next_].time < end - 1e-6) {
            if (pending_[next_].time - previous > 1e-6)
                out_.motion.steps.push_back(wait_step(pending_[next_].time - previous));
            previous = pending_[next_].time;
            out_.motion.steps.push_back(pending_[next_++].step);
        }
        if (end - previous > 1e-6)
            out_.motion.steps.push_back(wait_step(end - previous));
    }
    const auto& jump = jumps_[w];
    if (const auto* works = std::get_if<tl::JumpWorks>(&jump)) {
        V3 from = to_v3(bot_path_.points[w]);
        double dx = end_point.x - from.x;
        double dy = end_point.y - from.y;
        double length = std::hypot(dx, dy);
        V3 take_off = from;
        // The take-off lies run_up units along the level line to the landing: from (0, 0) towards
        // (30, 40) with a run-up of 10 it is (6, 8). A jump straight up or down has no such line,
        // and the check avoids dividing by zero.
        if (length > 0) {
            take_off.x += dx / length * works->run_up;
            take_off.y += dy / length * works->run_up;
        }
        if (auto ground = ground_near(world_, take_off))
            take_off.z = *ground;
        // Steps due during the run-up go before the jump; those due later in the segment follow
        // it, since the jump is one step that cannot be split.
        emit_while([&](const Pending& p) {
            return p.time < next_arrival - 1e-6 && tl::profile_distance(s.profile, p.time) < works->run_up + d0 - 0.001;
        });
        arena::JumpStep step;
        step.from = round_point(take_off);
        step.to = round_point(end_point);
        if (works->crouch)
            step.crouch = true;
        out_.motion.steps.push_back(Step { step });
        // No move step refers to this stretch, but the next segment starts from the last point of
        // path_, which has to be the landing.
        add_point(end_point);
        emit_while([&](const Pending& p) { return p.time < next_arrival - 1e-6; });
        return;
    }
    // A jump that can't be done is reported and then, with no return here, written as an ordinary
    // walk.
    if (const auto* error = std::get_if<sim::jump::JumpError>(&jump)) {
        out_.issues.push_back(CompileIssue { "its jump to key " + std::to_string(w + 1)
                + " can't be done: " + sim::jump::describe_error(*error),
            "jump_unreachable", IssueTime { next_arrival } });
    }
    double span = d1 - d0;
    // Samples lie at most 8 units apart: a span of 20 gives 3 and one of 16 gives 2, the small
    // subtraction keeping a rounding error from making it 3. A span of zero still gives one, so
    // the lists below are never empty.
    std::size_t n = static_cast<std::size_t>(std::max(1.0, std::ceil(span / 8 - 1e-9)));
    std::size_t start_index = path_.size() - 1;
    std::vector<double> sample_distances;
    std::vector<std::size_t> sample_indices;
    for (std::size_t i = 1; i <= n; ++i) {
        double d = d0 + span * static_cast<double>(i) / static_cast<double>(n);
        // The last sample is the exact end point and keeps its height; those between are set on
        // nearby ground.
        V3 point = i == n ? end_point : to_v3(bot_path_.point_at_distance(d));
        if (i < n) {
            if (auto ground = ground_near(world_, point))
                point.z = *ground;
        }
        sample_distances.push_back(d);
        sample_indices.push_back(add_point(point));
    }
    double span_start = s.departures[w];
    // Each key due on the way cuts the walk at the sample nearest to where the bot is at that
    // time. With samples 8, 16 and 24 units along, a key at 15 ends the move at 16, its step
    // follows, and the next move starts there.
    while (next_ < pending_.size() && pending_[next_].time < next_arrival - 1e-6) {
        const Pending& p = pending_[next_];
        double at = tl::profile_distance(s.profile, p.time);
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < sample_distances.size(); ++i) {
            if (std::abs(sample_distances[i] - at) < std::abs(sample_distances[nearest] - at))
                nearest = i;
        }
        // Keys nearest to the same sample follow one another without a move between them.
        if (sample_indices[nearest] > start_index) {
            move(start_index, sample_indices[nearest], (span_start + p.time) / 2);
            start_index = sample_indices[nearest];
            span_start = p.time;
        }
        out_.motion.steps.push_back(pending_[next_++].step);
    }
    if (start_index < sample_indices.back())
        move(start_index, sample_indices.back(), (span_start + next_arrival) / 2);
}

CompiledMotion TimelineCompile::run()
{
    tl::Point3 from { static_cast<float>(start_.position.x), static_cast<float>(start_.position.y),
        static_cast<float>(start_.position.z) };
    tl::MovementContext context { world_, sim::recipes::weapon_profile(start_.weapon) };
    if (given_path_) {
        bot_path_ = std::move(*given_path_);
    } else {
        bot_path_ = tl::build_path(timeline_, from);
        bot_path_.schedule = tl::schedule(timeline_, bot_path_, from, context);
    }
    // Worked out here even for a given path, and read by the same segment index, so that path must
    // belong to this start and timeline.
    jumps_ = tl::jumps(timeline_, from, context);
    // Incidents become issues and do not stop the compile; the texts count keys from 1.
    for (const auto& incident : bot_path_.schedule.incidents) {
        if (const auto* cut = std::get_if<tl::CutIncident>(&incident)) {
            out_.issues.push_back(CompileIssue { "runs past " + fixed(cut->time, 0) + " s from key "
                    + std::to_string(cut->key + 1) + " on: it was cut there",
                "too_long", Nowhere {} });
        } else if (const auto* stuck = std::get_if<tl::StuckIncident>(&incident)) {
            out_.issues.push_back(CompileIssue { "gets stuck on the way to key " + std::to_string(stuck->key + 1)
                    + " near " + fixed(stuck->position.x, 0) + " " + fixed(stuck->position.y, 0) + " "
                    + fixed(stuck->position.z, 0) + " (" + fixed(stuck->time, 1)
                    + " s in): a wall or a step too high",
                "stuck", IssueTime { stuck->time } });
        }
    }
    start_steps();
    collect_timed();
    check_pitch();
    V3 first = start_.position;
    if (auto ground = ground_near(world_, first))
        first.z = *ground;
    // Has to be in place before the first segment, which reads the last point of path_.
    path_.push_back(first);
    std::size_t segments = bot_path_.schedule.departures.size();
    // Bounded by both lists, as segment reads departures[w] and pos[w].
    for (std::size_t w = 0; w < segments && w < timeline_.pos.size(); ++w)
        segment(w);
    const auto& arrivals = bot_path_.schedule.arrivals;
    // Keys left over are spaced by waits from the last arrival: after 6 s, keys at 8 s and 9 s get
    // waits of 2 s and 1 s.
    double previous = arrivals.empty() ? 0.0 : arrivals.back();
    while (next_ < pending_.size()) {
        if (pending_[next_].time - previous > 1e-6)
            out_.motion.steps.push_back(wait_step(pending_[next_].time - previous));
        // A leftover key may lie just before the arrival, and the time must not run backwards for
        // the next wait.
        previous = std::max(previous, pending_[next_].time);
        out_.motion.steps.push_back(pending_[next_++].step);
    }
    // Only move steps refer to the path by index; jumps carry their own points.
    if (moved_) {
        std::vector<std::array<double, 3>> points;
        for (const auto& p : path_)
            points.push_back({ p.x, p.y, p.z });
        out_.motion.path = round_path(points);
    }
    return std::move(out_);
}

} // namespace

bool sim::compile::path_too_long(const V3& start, const tl::BotTimeline& timeline)
{
    double total = 0;
    V3 from = start;
    for (const auto& key : timeline.pos) {
        total += std::hypot(key.v.x - from.x, key.v.y - from.y, key.v.z - from.z);
        from = key.v;
    }
    // Written as a negation so that a NaN total counts as too long.
    return !(total <= longest_path);
}

CompiledMotion sim::compile::compile_timeline(
    const BotStart& start, const timeline::BotTimeline& timeline, const HullWorld* world)
{
    return TimelineCompile(start, timeline, world).run();
}

// The path must already hold its schedule, since run makes one only when it builds the path
// itself.
CompiledMotion sim::compile::compile_timeline(
    const BotStart& start, const timeline::BotTimeline& timeline, const HullWorld* world, timeline::BotPath path)
{
    return TimelineCompile(start, timeline, world, std::move(path)).run();
}

base::Result<CompiledMotion, std::string> sim::compile::compile_bot_motion(
    const base::json::Value& bot, const base::json::Value& variant, const HullWorld* world)
{
    auto start = bot_start(bot);
    if (!start)
        return base::unexpected(std::string("the bot has no spot"));
    auto source = arena::json::motion_source(variant);
    if (!source)
        return base::unexpected(std::string("it has to have exactly one of a recipe, keys or a recording"));
    switch (*source) {
    case arena::json::MotionSource::Recipe: {
        auto recipe = arena::value::read_recipe(arena::value::Input(*arena::json::field(variant, "Recipe")));
        if (!recipe)
            return base::unexpected("its recipe doesn't read: " + recipe.error().to_string());
        return sim::recipes::expand_recipe(*start, *recipe, world);
    }
    case arena::json::MotionSource::Timeline: {
        auto timeline = timeline::bot_timeline_from_json(variant);
        if (!timeline)
            return base::unexpected(std::string("its keys don't read"));
        // Checked before either compile, so a path that is too long is never scheduled here.
        if (path_too_long(start->position, *timeline))
            return base::unexpected("its keys make a path of more than " + std::to_string(longest_path) + " u");
        if (timeline->timed)
            return compile_timed_timeline(*start, *timeline);
        return compile_timeline(*start, *timeline, world);
    }
    case arena::json::MotionSource::Frames: {
        auto frames = arena::value::read<arena::FramesJson>(arena::value::Input(*arena::json::field(variant, "Frames")));
        if (!frames)
            return base::unexpected("its recording doesn't read: " + frames.error().to_string());
        std::optional<arena::Motion> motion;
        if (const auto* member = arena::json::field(variant, "Motion")) {
            auto read = arena::value::read<arena::Motion>(arena::value::Input(*member));
            // A "Motion" that does not read is treated as absent, unlike the recording itself,
            // whose failure ends the compile.
            if (read)
                motion = std::move(*read);
        }
        return compile_recording(*start, *frames, motion);
    }
    }
    return base::unexpected(std::string("it has to have exactly one of a recipe, keys or a recording"));
}
