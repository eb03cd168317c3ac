// The bot side of a run's tick: the motion factory that plays the bots' variants, the world step with the bots' view
// of the player and the fight notices, and the views the preview draws after a step.
#include "sim/bvh/bvh.h"
#include "sim/bvh/movement_world.h"
#include "sim/run/list_rules.h"
#include "sim/run/run.h"

#include <cmath>
#include <limits>
#include <memory>

namespace sim::run {
namespace {

// The bots' JSON, the collision world and the factory over both live together, so that copies of a run share them
// safely.
struct RunMotions {
    // The factory views this vector and points at the world below, so neither may be replaced once
    // it is made. Being declared last, it is also destroyed first.
    std::vector<base::json::Value> bots;
    std::optional<arena::movement::World> world;
    std::optional<VariantTrackFactory> factory;
};

sim::bvh::Vec3 eye_of(const std::array<float, 3>& feet, bool crouched)
{
    return {feet[0], feet[1], feet[2] + static_cast<float>(crouched ? crouched_eye : standing_eye)};
}

} // namespace

pacing::MotionFactory run_motions(std::vector<base::json::Value> bots, const arena::Arena& arena,
                                  const pacing::SkillContext& skill, const sim::bvh::Bvh* hierarchy,
                                  std::shared_ptr<MotionRoom> room)
{
    // Made on the heap before it is filled, so that the addresses the factory takes stay the same
    // however often the returned function is copied. The bots and the world must be in place
    // before the factory is.
    auto motions = std::make_shared<RunMotions>();
    motions->bots = std::move(bots);
    // A hierarchy without triangles is a map without collision: over it every bot would fall from its start.
    if (hierarchy && (!hierarchy->triangles().empty() || hierarchy->extra()))
        motions->world = sim::bvh::movement_world(*hierarchy);
    std::vector<ThrowSetting> throws;
    if (arena.bots) {
        // A copy, so that the arena's own skill can fill in when the caller's context names none.
        pacing::SkillContext context = skill;
        if (!context.skill)
            context.skill = arena.skill;
        for (std::size_t i = 0; i < arena.bots->size(); ++i) {
            pacing::SkillProfile profile = pacing::bot_skill(context, (*arena.bots)[i]);
            throws.push_back({i, profile.can_use_utility, profile.preset});
        }
    }
    motions->factory.emplace(motions->bots, std::move(throws), motions->world ? &*motions->world : nullptr,
                             std::move(room));
    // The function owns a share of the motions, so its copies use one factory and one cache of
    // plays.
    return [motions](const pacing::MotionRequest& request) {
        TrackRequest track;
        track.kind = request.variant ? 1 : 0;
        track.variant = request.variant.value_or(0);
        track.bot = request.arena_index;
        if (request.bot && request.bot->bot.engage)
            track.bot_mode = request.bot->bot.engage->on_sight;
        track.offset = request.offset;
        track.speed = request.speed;
        track.reach = request.reach;
        track.waits = request.waits;
        track.random_state = request.stream;
        // The variant's index is its key; the largest value marks a request without a variant, so
        // it can't be mistaken for variant 0.
        track.variant_key = request.variant ? *request.variant : std::numeric_limits<std::uint64_t>::max();
        track.place = request.position;
        track.from_here = request.again;
        track.standing = pacing::standing_motion(request);
        return (*motions->factory)(track);
    };
}

std::vector<events::Occurrence> world_tick(RunState& state, const WorldTickInputs& in,
                                           const pacing::MotionFactory& motions)
{
    std::vector<events::Occurrence> out;
    pacing::PacingState& pacing = state.pacing;
    // Asked again after the step, since the step may stop the attempt.
    auto in_play = [&] { return pacing.attempt.running && !state.world.end; };
    if (!in_play())
        return out;
    // Crossings are found before the step, and their events are written after it.
    std::vector<pacing::ZoneHit> hits;
    if (in.feet)
        hits = pacing::detect_zone_crossings(pacing.zones, *in.feet);
    std::optional<arena::V3> player_eye;
    if (in.eye)
        player_eye = arena::V3{(*in.eye)[0], (*in.eye)[1], (*in.eye)[2]};
    // Stays empty without a hierarchy, and the sight check is then given no ray test.
    RayClear ray_clear;
    if (in.hierarchy) {
        ray_clear = [hierarchy = in.hierarchy](const arena::V3& from, const arena::V3& to) {
            auto point = [](const arena::V3& p) {
                return sim::bvh::Vec3{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
            };
            return hierarchy->line_clear(point(from), point(to));
        };
    }
    // Called by the step for a bot's view of the player. Without a sight result the bot gets the
    // default view. It captures locals by reference, so it must not outlive this tick.
    pacing::ViewFn view = [&](const pacing::BotState& bot) {
        pacing::View v;
        auto sight = sight_check(bot.position, bot.crouched, player_eye, in.bots_see_player, ray_clear);
        if (!sight)
            return v;
        v.eye = *in.eye;
        v.known = true;
        v.visible = sight->clear;
        return v;
    };
    pacing::step(pacing, in.t, in.dt, view, motions);
    // Written even when the step has just ended the attempt, whereas the fight notices below are
    // skipped then.
    crossing_events(hits, out);
    if (!in_play())
        return out;
    std::vector<FightingBot> fighting;
    // Copied after the step, so the notices compare each bot's new phase with what was reported
    // before, kept in the run state.
    for (const auto& bot : pacing.bots)
        fighting.push_back({bot.id, static_cast<std::uint8_t>(bot.phase), bot.phase_start,
                            bot.play ? bot.play->number : 0});
    std::vector<std::pair<double, std::string>> notices;
    auto died = notice_fights(fighting, in.t, state.reported_fights, notices, in.lethal);
    for (auto& [time, text] : notices)
        state.log.push_back({time, std::move(text)});
    if (died)
        out.push_back(std::move(*died));
    return out;
}

std::optional<std::array<float, 3>> player_eye(const Run& run, std::uint64_t k)
{
    if (run.player_path) {
        // Seconds from the end of the countdown, at 64 ticks a second. Both counts become doubles
        // before the subtraction, which would wrap round in unsigned numbers during the countdown:
        // tick 64 of a 192-tick countdown gives -2 s.
        double t = (static_cast<double>(k) - static_cast<double>(run.countdown_ticks)) / 64;
        PathSample s = sample_path(*run.player_path, t);
        return eye_of({s.x, s.y, s.z}, s.crouched);
    }
    // Without a path the player stays at the spawn, and crouching comes from the run state.
    if (run.spawn_pose)
        return eye_of({run.spawn_pose->x, run.spawn_pose->y, run.spawn_pose->z}, run.state.crouching);
    return std::nullopt;
}

BotView bot_view(const Run& run, const pacing::BotState& bot, const std::optional<std::array<float, 3>>& eye,
                 double time)
{
    BotView view;
    view.variant = bot.variant;
    view.name = bot.id;
    view.arena_index = bot.arena_index;
    view.seconds_in_phase = time - bot.phase_start;
    view.position = bot.position;
    view.aim_yaw = bot.aim_yaw;
    view.aim_pitch = bot.aim_pitch;
    // Units a second from the move over one tick, so 3 units give 192. Height is left out, and a
    // bot with no previous position keeps the view's default velocity.
    if (auto it = run.state.previous_positions.find(bot.id); it != run.state.previous_positions.end())
        view.velocity = {(bot.position[0] - it->second[0]) * 64, (bot.position[1] - it->second[1]) * 64, 0};
    if (auto it = run.state.distances.find(bot.id); it != run.state.distances.end())
        view.distance = static_cast<float>(it->second);
    view.crouched = bot.crouched;
    view.phase = static_cast<std::uint8_t>(bot.phase);
    // The ray is cast last, after the cheaper checks. Bots that are out or hidden, or a run
    // without a hierarchy or a player eye, keep the default answer.
    if (run.bots_see_player && bot.phase != pacing::Phase::Out && bot.phase != pacing::Phase::Hidden &&
        sight_hierarchy(run) && eye)
        view.sees_player = sight_hierarchy(run)->line_clear(eye_of(bot.position, bot.crouched), *eye);
    return view;
}

void refresh_views(Run& run)
{
    // The views show the tick before the run's counter. At 0 it stays 0, since the unsigned count
    // would otherwise wrap to a huge tick.
    std::uint64_t k = run.state.tick > 0 ? run.state.tick - 1 : 0;
    auto eye = player_eye(run, k);
    double time = static_cast<double>(k) / 64;
    std::vector<BotView> views;
    for (const auto& bot : run.state.pacing.bots)
        if (bot.in_world)
            views.push_back(bot_view(run, bot, eye, time));
    // Replaces the whole list, so a bot that has left the world has no view left behind.
    run.views = std::move(views);
}

} // namespace sim::run
