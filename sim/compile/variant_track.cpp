/*
 * Produces a bot variant's compiled motion and its track, the recording of the bot moving through
 * it. compile_variant_track picks the way by motion source: a recipe is compiled and played, a
 * timeline is sampled at 32 frames a second, and frames are replayed or read as stored.
 * compile_variant makes the motion and, for a timeline with a start, the track along with it.
 * variant_track_of then takes that result with the same bot and variant, and builds the track only
 * if compile_variant did not.
 */
#include "sim/compile/variant_track.h"

#include "sim/compile/bot_attributes.h"
#include "sim/compile/compile_motion.h"
#include "sim/recipes/motion_track.h"
#include "sim/recipes/random.h"
#include "sim/recipes/recipes.h"
#include "sim/replay/replay.h"
#include "sim/timeline/frames.h"
#include "sim/timeline/path.h"
#include "sim/timeline/schedule.h"
#include "arena-format/json/access.h"

namespace {

// Turns a recording without frames into none, so callers have a single test for a missing track.
std::optional<sim::timeline::Recording> non_empty(sim::timeline::Recording recording)
{
    if (recording.frames.empty())
        return std::nullopt;
    return recording;
}

} // namespace

// `keys` may be null, in which case a timeline is read from the variant. `randomize` and `seed`
// affect recipes only. None comes back for a bot without a start, a variant without a source, and
// a recipe that does not compile.
std::optional<sim::timeline::Recording> sim::compile::compile_variant_track(const base::json::Value& bot,
    const base::json::Value& variant, const timeline::BotTimeline* keys, const HullWorld* world, bool randomize,
    std::uint64_t seed)
{
    auto start = bot_start(bot);
    if (!start)
        return std::nullopt;
    timeline::Point3 from { static_cast<float>(start->position.x), static_cast<float>(start->position.y),
        static_cast<float>(start->position.z) };
    auto source = arena::json::motion_source(variant);
    if (!source)
        return std::nullopt;
    switch (*source) {
    case arena::json::MotionSource::Recipe: {
        auto compiled = compile_bot_motion(bot, variant, world);
        if (!compiled)
            return std::nullopt;
        if (randomize) {
            // The generator is made anew from the seed and the bot's id, so a bot's draws do not
            // depend on which bots were handled before it.
            recipes::BotRandom random { recipes::seed_for_bot(seed, arena::json::id_of(bot)) };
            auto variants = arena::json::variants_of(bot);
            // The roll draws from the same generator that motion_track goes on using, so it has to
            // come first; swapping them would change the outcome for a given seed.
            auto roll = recipes::roll_bot(random, bot, { 0.6, 2.0 }, [&](bool drawn, std::size_t index) {
                return recipes::start_extra_range(variants, drawn, index);
            });
            return recipes::motion_track(*start, compiled->motion, world, &random, &roll, recipes::keep_all);
        }
        return recipes::motion_track(*start, compiled->motion, world, nullptr, nullptr, recipes::keep_all);
    }
    case arena::json::MotionSource::Timeline: {
        // Declared outside the branch because `keys` may point into it until the end of the case.
        std::optional<timeline::BotTimeline> built;
        if (!keys) {
            built = timeline::bot_timeline_from_json(variant);
            if (!built)
                return std::nullopt;
            keys = &*built;
        }
        // The compile refuses such keys; the sampling of their path would not end.
        if (path_too_long(start->position, *keys))
            return std::nullopt;
        std::vector<timeline::RecordedFrame> frames;
        // Timed keys are sampled without the world, as their times are given. Untimed ones need
        // the world and the weapon's movement profile to find when the bot gets where.
        if (keys->timed) {
            frames = timeline::timeline_frames(
                *keys, from, start->yaw, [](const timeline::Point3&) { return std::optional<float> {}; });
        } else {
            timeline::MovementContext context { world, recipes::weapon_profile(start->weapon) };
            frames = timeline::timeline_frames_in_world(*keys, from, start->yaw, context);
        }
        return non_empty(timeline::build_recording(std::move(frames), 32));
    }
    case arena::json::MotionSource::Frames: {
        // The stored frames are read only when the replay gives no result; a replay that succeeds
        // with no frames ends as none.
        if (auto replayed = replay::replay_recording(bot, variant, world))
            return non_empty(std::move(*replayed));
        const auto* frames = arena::json::field(variant, "Frames");
        return non_empty(timeline::recording_from_json(*frames));
    }
    }
    return std::nullopt;
}

sim::compile::VariantCompile sim::compile::compile_variant(
    const base::json::Value& bot, const base::json::Value& variant, const HullWorld* world)
{
    VariantCompile out;
    const auto start = bot_start(bot);
    const auto source = arena::json::motion_source(variant);
    // An empty source compares unequal to Timeline, so it takes this way too. Only the motion is
    // made here, and the track is left for variant_track_of.
    if (!start || source != arena::json::MotionSource::Timeline) {
        out.motion = compile_bot_motion(bot, variant, world);
        return out;
    }
    out.keys = timeline::bot_timeline_from_json(variant);
    // Set before any track exists: from here on an empty track is a final answer, and
    // variant_track_of returns it without trying again.
    out.track_made = true;
    // The keys must be tested first, since the other two conditions read through them. In these
    // cases motion and track share no work and are made separately.
    if (!out.keys || path_too_long(start->position, *out.keys) || out.keys->timed) {
        out.motion = compile_bot_motion(bot, variant, world);
        if (out.keys)
            out.track = compile_variant_track(bot, variant, &*out.keys, world, false, 0);
        return out;
    }
    // An untimed keyed variant: the path, its schedule and (in a world) the follower's frames are made once, for
    // the motion and for the track, as each of them would make them.
    const timeline::BotTimeline& keys = *out.keys;
    const timeline::Point3 from { static_cast<float>(start->position.x), static_cast<float>(start->position.y),
        static_cast<float>(start->position.z) };
    const timeline::MovementContext context { world, recipes::weapon_profile(start->weapon) };
    timeline::BotPath path = timeline::build_path(keys, from);
    std::vector<timeline::RecordedFrame> frames;
    // Following the path in the world yields the model schedule and the frames together, so the
    // frames come from that run. Without a world or position keys they are sampled from the path,
    // whose schedule must be set before the sampler is made from it.
    if (world && !keys.pos.empty()) {
        auto [model, followed] = timeline::compute_model_schedule_with_frames(keys, path, from, context);
        path.schedule = timeline::warped_schedule(model, keys);
        frames = timeline::followed_frames(keys, start->yaw, model, followed);
    } else {
        path.schedule = timeline::schedule(keys, path, from, context);
        frames = timeline::sample_timeline(keys, start->yaw, timeline::position_sampler(path));
    }
    out.track = non_empty(timeline::build_recording(std::move(frames), 32));
    // The path is given away here, so this has to stay after the sampling that reads it.
    out.motion = compile_timeline(*start, keys, world, std::move(path));
    return out;
}

std::optional<sim::timeline::Recording> sim::compile::variant_track_of(const VariantCompile& compiled,
    const base::json::Value& bot, const base::json::Value& variant, const HullWorld* world)
{
    if (compiled.track_made)
        return compiled.track;
    // A recipe's track is its compiled motion played; one that does not compile has none.
    if (arena::json::motion_source(variant) == arena::json::MotionSource::Recipe) {
        const auto start = bot_start(bot);
        if (!start || !compiled.motion)
            return std::nullopt;
        // No generator or roll is passed, so this is the same track as compile_variant_track gives
        // without `randomize`, minus a second compile.
        return recipes::motion_track(*start, compiled.motion->motion, world, nullptr, nullptr, recipes::keep_all);
    }
    // Null keys suffice: a timeline with a start has already returned above, and the other
    // variants that get here do not use them.
    return compile_variant_track(bot, variant, nullptr, world, false, 0);
}
