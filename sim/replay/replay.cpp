/*
 * Replays a recorded variant through the movement model and samples the result at the recorded
 * frames. The variant is compiled first, its recorded steps are picked out, and each is simulated
 * in order from the state the step before it ended in. tick_of links the two time scales: it picks
 * the simulated tick for a frame, and a frame past the last tick takes its recorded sample
 * instead. The steps must run in order, because position and velocity pass from one to the next.
 */
#include "sim/replay/replay.h"

#include "sim/compile/compile_motion.h"
#include "sim/plan/recorded_inputs.h"
#include "sim/recipes/recipes.h"

#include "arena-format/saturate.h"

#include <algorithm>
#include <cmath>

namespace {

using arena::movement::PlayerState;

sim::timeline::RecordedFrame from_recorded(const arena::Frame& f)
{
    // A flag missing from the recorded frame counts as false, and walk keeps its default.
    sim::timeline::RecordedFrame out;
    out.x = static_cast<float>(f.x);
    out.y = static_cast<float>(f.y);
    out.z = static_cast<float>(f.z);
    out.pitch = static_cast<float>(f.p);
    out.yaw = static_cast<float>(f.w);
    out.d = f.d.value_or(false);
    out.a = f.a.value_or(false);
    out.i = f.i.value_or(false);
    return out;
}

} // namespace

// With 20 frames a second and ticks of 1/64 second, frame 5 lies at 0.25 seconds, which is tick
// 16.
std::size_t sim::replay::tick_of(double frame, double rate, double tick)
{
    // A rate or tick from a document may be tiny, zero or negative: the quotient may be any double.
    return static_cast<std::size_t>(arena::saturate_to_u64(std::round(frame / rate / tick)));
}

std::optional<sim::timeline::Recording> sim::replay::replay_recording(
    const base::json::Value& bot, const base::json::Value& variant, const compile::HullWorld* world)
{
    auto start = compile::bot_start(bot);
    if (!start)
        return std::nullopt;
    auto params = recipes::weapon_profile(start->weapon);
    double tick = params.tick;
    auto compiled = compile::compile_bot_motion(bot, variant, world);
    if (!compiled)
        return std::nullopt;
    // These pointers look into compiled, so it has to outlive the loop below.
    std::vector<const arena::FramesJson*> steps;
    for (const auto& step : compiled->motion.steps) {
        if (const auto* frames = std::get_if<arena::FramesJson>(&step.body))
            steps.push_back(frames);
    }
    // One step with input ticks is enough; the others still add their frames.
    bool has_inputs = std::any_of(steps.begin(), steps.end(),
        [](const arena::FramesJson* s) { return s->inputs && !s->inputs->ticks.empty(); });
    if (!has_inputs)
        return std::nullopt;
    // has_inputs can only be true with at least one step, so front() exists.
    double rate = steps.front()->rate;
    std::vector<timeline::RecordedFrame> out;
    std::optional<PlayerState> carried;
    for (const auto* step : steps) {
        // A simulation that gives nothing becomes an empty list, which sends every frame of the
        // step to its recorded sample.
        auto simulated = sim::plan::simulate_recorded_inputs(*step, params, world, carried);
        std::vector<sim::plan::RecordedTick> states = simulated ? std::move(*simulated)
                                                                       : std::vector<sim::plan::RecordedTick> {};
        const auto& frames = step->frames;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            std::size_t g = tick_of(static_cast<double>(k), step->rate, tick);
            // At 32 frames a second, ticks of 1/64 second and 100 states, frame 49 reads tick 98,
            // while frame 50 would need tick 100 and is copied from the recording.
            if (g < states.size()) {
                const auto& s = states[g];
                timeline::RecordedFrame frame;
                frame.x = static_cast<float>(s.state.position.x);
                frame.y = static_cast<float>(s.state.position.y);
                frame.z = static_cast<float>(s.state.position.z);
                frame.pitch = static_cast<float>(s.pitch);
                frame.yaw = static_cast<float>(s.yaw);
                frame.d = s.state.ducked;
                frame.a = !s.state.on_ground;
                // This flag comes from the recording even when the rest of the frame is simulated.
                frame.i = frames[k].i.value_or(false);
                frame.walk = (s.buttons & sim::plan::buttons::walk) != 0;
                out.push_back(frame);
            } else {
                out.push_back(from_recorded(frames[k]));
            }
        }
        std::size_t m = frames.size();
        std::size_t last_tick = tick_of(static_cast<double>(m - 1), step->rate, tick);
        if (last_tick < states.size()) {
            carried = states[last_tick].state;
        } else {
            // Without a simulated end, the next step starts from the last recorded sample. Its
            // velocity is the last move times the rate: 5 units at 32 frames a second give 160
            // units a second. A single frame is compared with itself and gives zero.
            const auto& last = frames[m - 1];
            const auto& before = frames[m >= 2 ? m - 2 : 0];
            PlayerState state;
            state.position = { last.x, last.y, last.z };
            state.velocity = { step->rate * (last.x - before.x), step->rate * (last.y - before.y),
                step->rate * (last.z - before.z) };
            state.ducked = last.d.value_or(false);
            state.on_ground = !last.a.value_or(false);
            state.duck_amount = state.ducked ? 1 : 0;
            carried = state;
        }
    }
    return timeline::build_recording(std::move(out), rate);
}
