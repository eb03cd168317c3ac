/*
 * Turns motion that already carries times into Frames steps with the timed steps set between them.
 * Both compile functions gather pairs of frame index and step, put the start's OnSight step first,
 * and hand the frames and pairs to recorded_steps, which sorts the pairs and cuts the frames at
 * them. A recording keeps its own rate, while a timed timeline is sampled and indexed at 32 frames
 * a second. A throw key without a usable flight becomes an issue in the result instead of a step.
 */
#include "sim/compile/recorded.h"

#include "sim/timeline/frames.h"
#include "arena-format/inputs/cut_inputs.h"
#include "arena-format/weapons/weapon_table.h"
#include "arena-format/value/read_arena.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace sim::compile;

// An absent value and one that does not read as a list both give an empty vector, so callers loop
// over the result without a check.
template <typename T>
std::vector<T> read_list(const std::optional<base::json::Value>& value)
{
    if (!value)
        return {};
    auto read = arena::value::read<std::vector<T>>(arena::value::Input(*value));
    return read ? std::move(*read) : std::vector<T> {};
}

// A key without a path is passed on as an empty flight, which throw_step_from_flight turns down
// like a flight of one sample; both end as an issue at the key's time.
void add_throw(std::vector<TimedStep>& timed, std::vector<CompileIssue>& issues, const arena::ThrowKey& key,
    double rate)
{
    auto step = throw_step_from_flight(key.item, key.path.value_or(std::vector<std::array<double, 4>> {}));
    if (step) {
        timed.emplace_back(frame_index(key.t, rate), std::move(*step));
        return;
    }
    issues.push_back(CompileIssue { "its " + arena::weapons::weapon_display_name(key.item) + " at " + fixed(key.t, 2)
            + " s has no flight to throw it by",
        "throw_no_flight", IssueTime { key.t } });
}

double round_to(double value, double scale)
{
    // Halves go away from zero here, unlike in round_value: at scale 100, 0.125 becomes 0.13, not
    // 0.12. A value such as -0.004 rounds to negative zero, which the return turns into plain
    // zero.
    double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : r;
}

arena::Frame arena_frame(const sim::timeline::RecordedFrame& f)
{
    arena::Frame out;
    out.x = round_to(f.x, 100);
    out.y = round_to(f.y, 100);
    out.z = round_to(f.z, 100);
    out.p = round_to(f.pitch, 10);
    out.w = round_to(f.yaw, 10);
    // The flags are set only when true, so a frame without them keeps the field's default.
    if (f.d)
        out.d = true;
    if (f.a)
        out.a = true;
    return out;
}

} // namespace

std::uint64_t sim::compile::frame_index(double seconds, double rate)
{
    double index = std::round(seconds * rate);
    // Written as a negated test so that NaN, which fails every comparison, also lands on frame 0.
    if (!(index > 0))
        return 0;
    // The literal is 2^64 once held as a double. Casting that or more, infinity included, to 64
    // bits would be undefined, so it stops at the maximum.
    if (index >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(index);
}

std::optional<arena::Step> sim::compile::throw_step_from_flight(
    const std::string& item, const std::vector<std::array<double, 4>>& flight)
{
    if (flight.size() < 2)
        return std::nullopt;
    const auto& a = flight[0];
    const auto& b = flight[1];
    // A sample is time, x, y, z. The floor of 0.001 s keeps the divisions below finite when both
    // samples share a time or run backwards. With x going from 0 to 10 in 0.05 s, the x velocity
    // is 200.
    double dt = std::max(b[0] - a[0], 0.001);
    arena::Throw step;
    step.item = item;
    arena::ThrowRelease release;
    release.pos = round_point({ a[1], a[2], a[3] });
    release.velocity = round_point({ (b[1] - a[1]) / dt, (b[2] - a[2]) / dt, (b[3] - a[3]) / dt });
    step.release = release;
    return arena::Step { step };
}

// Both ends are included, so `first` must not pass `last` and `last` must be an existing frame.
// Neighbouring spans share the frame they meet at, as 0 to 4 and then 4 to 9.
arena::Step sim::compile::frames_step(const arena::FramesJson& recording, std::size_t first, std::size_t last)
{
    arena::FramesJson out;
    out.rate = recording.rate;
    out.frames.assign(recording.frames.begin() + static_cast<std::ptrdiff_t>(first),
        recording.frames.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    if (recording.inputs) {
        auto end = last + 1 >= recording.frames.size() ? arena::inputs::CutEnd::recording_end
                                                         : arena::inputs::CutEnd::last_frame;
        out.inputs = arena::inputs::cut_inputs(*recording.inputs, recording.rate, first, last, end);
    }
    return arena::Step { std::move(out) };
}

std::vector<arena::Step> sim::compile::recorded_steps(double rate, const std::vector<arena::Frame>& frames,
    const std::optional<arena::Inputs>& inputs, std::vector<TimedStep> timed)
{
    // The sort must be stable: steps on the same frame keep the order in which the caller added
    // them.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    arena::FramesJson recording;
    recording.rate = rate;
    recording.frames = frames;
    recording.inputs = inputs;
    std::size_t n = frames.size();
    std::vector<arena::Step> out;
    std::size_t c = 0;
    bool emitted = false;
    for (auto& [index, step] : timed) {
        // A step timed past the end is held to the last frame. With 10 frames and steps at 4, 4
        // and 20, the output is frames 0 to 4, both steps, frames 4 to 9, then the third step.
        std::size_t i = n == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(index, n - 1));
        if (c < i) {
            out.push_back(frames_step(recording, c, i));
            emitted = true;
            c = i;
        }
        out.push_back(std::move(step));
    }
    // The rest is written unless a span already reached the last frame. `emitted` matters for a
    // recording of one frame, which counts as reached from the start but still needs its Frames
    // step.
    if (n > 0 && !(c + 1 >= n && emitted))
        out.push_back(frames_step(recording, c, n - 1));
    return out;
}

CompiledMotion sim::compile::compile_recording(
    const BotStart& start, const arena::FramesJson& recording, const std::optional<arena::Motion>& motion)
{
    CompiledMotion out;
    // When the recording has its own throws or weapon keys, the motion's Weapon and Throw steps
    // are both passed over, so none is placed twice. OnSight steps still come from the motion.
    bool own = recording.throws.has_value() || recording.weapon.has_value();
    std::vector<TimedStep> timed;
    if (motion) {
        std::uint64_t count = 0;
        bool seen = false;
        std::vector<TimedStep> gathered;
        for (const auto& step : motion->steps) {
            switch (step.kind()) {
            case arena::StepKind::Frames: {
                seen = true;
                const auto& frames = std::get<arena::FramesJson>(step.body).frames;
                // Spans share their boundary frame, so one of n frames advances the index by n -
                // 1. Spans of 5 and 6 frames reach index 9, the last of 10 frames.
                if (!frames.empty())
                    count += frames.size() - 1;
                break;
            }
            case arena::StepKind::OnSight:
                // An OnSight step ahead of the first Frames step is dropped, as the start's own
                // one opens the result.
                if (seen)
                    gathered.emplace_back(count, step);
                break;
            case arena::StepKind::Weapon:
            case arena::StepKind::Throw:
                if (!own)
                    gathered.emplace_back(seen ? count : 0, step);
                break;
            default:
                break;
            }
        }
        // The gathered indices mean something only if the motion's spans add up to exactly this
        // recording; otherwise all of them are discarded.
        if (seen && !recording.frames.empty() && count == recording.frames.size() - 1)
            timed = std::move(gathered);
    }
    if (own) {
        for (auto& key : read_list<arena::StrKey>(recording.weapon))
            timed.emplace_back(frame_index(key.t, recording.rate), arena::Step { std::move(key.v) });
        for (const auto& key : read_list<arena::ThrowKey>(recording.throws))
            add_throw(timed, out.issues, key, recording.rate);
    }
    out.motion.steps.push_back(arena::Step { start.on_sight });
    for (auto& step : recorded_steps(recording.rate, recording.frames, recording.inputs, std::move(timed)))
        out.motion.steps.push_back(std::move(step));
    return out;
}

CompiledMotion sim::compile::compile_timed_timeline(const BotStart& start, const timeline::BotTimeline& timeline)
{
    CompiledMotion out;
    timeline::Point3 from { static_cast<float>(start.position.x), static_cast<float>(start.position.y),
        static_cast<float>(start.position.z) };
    auto samples = timeline::timeline_frames(
        timeline, from, start.yaw, [](const timeline::Point3&) { return std::optional<float> {}; });
    std::optional<double> death;
    // The first key that is not alive decides; a later alive key does not bring the bot back.
    for (const auto& key : timeline.alive) {
        if (!key.v) {
            death = key.t;
            break;
        }
    }
    if (death) {
        // A death before the start keeps the start frame: the bot lies where it stands.
        double keep = std::ceil(std::max(*death, 0.0) * 32) + 1;
        // A death at 1 s keeps 33 samples, frames 0 to 32. Comparing as doubles first means that a
        // very late death never reaches the cast.
        if (keep < static_cast<double>(samples.size()))
            samples.resize(static_cast<std::size_t>(keep));
    }
    std::vector<arena::Frame> frames;
    for (const auto& sample : samples)
        frames.push_back(arena_frame(sample));
    // The comparison is strict, so a key at the very moment of death is dropped too.
    auto alive_at = [&](double t) { return !death || t < *death; };
    std::vector<TimedStep> timed;
    for (const auto& key : timeline.on_sight) {
        if (key.t > 1e-6 && alive_at(key.t))
            timed.emplace_back(frame_index(key.t, 32), arena::Step { key.v });
    }
    for (const auto& key : timeline.weapon) {
        if (alive_at(key.t))
            timed.emplace_back(frame_index(key.t, 32), arena::Step { key.v });
    }
    for (const auto& key : timeline.throws) {
        if (alive_at(key.t))
            add_throw(timed, out.issues, key, 32);
    }
    // The frames keep no walk flag: the walk keys go along as poses at their frames.
    for (const auto& key : timeline.walk) {
        if (alive_at(key.t)) {
            arena::PoseStep pose;
            pose.walk = key.v;
            timed.emplace_back(frame_index(key.t, 32), arena::Step { pose });
        }
    }
    out.motion.steps.push_back(arena::Step { start.on_sight });
    for (auto& step : recorded_steps(32, frames, std::nullopt, std::move(timed)))
        out.motion.steps.push_back(std::move(step));
    return out;
}
