#include "sim/compile/variant_track.h"

#include "sim/compile/bot_attributes.h"
#include "sim/compile/compile_motion.h"
#include "sim/recipes/motion_track.h"
#include "sim/recipes/random.h"
#include "sim/recipes/recipes.h"
#include "sim/replay/replay.h"
#include "sim/timeline/frames.h"
#include "arena-format/json/access.h"

namespace {

std::optional<sim::timeline::Recording> non_empty(sim::timeline::Recording recording)
{
    if (recording.frames.empty())
        return std::nullopt;
    return recording;
}

} // namespace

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
            recipes::BotRandom random { recipes::seed_for_bot(seed, arena::json::id_of(bot)) };
            auto variants = arena::json::variants_of(bot);
            auto roll = recipes::roll_bot(random, bot, { 0.6, 2.0 }, [&](bool drawn, std::size_t index) {
                return recipes::start_extra_range(variants, drawn, index);
            });
            return recipes::motion_track(*start, compiled->motion, world, &random, &roll, recipes::keep_all);
        }
        return recipes::motion_track(*start, compiled->motion, world, nullptr, nullptr, recipes::keep_all);
    }
    case arena::json::MotionSource::Timeline: {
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
        if (auto replayed = replay::replay_recording(bot, variant, world))
            return non_empty(std::move(*replayed));
        const auto* frames = arena::json::field(variant, "Frames");
        return non_empty(timeline::recording_from_json(*frames));
    }
    }
    return std::nullopt;
}
