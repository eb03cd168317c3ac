#include "tolvo-editor/views/world/preview_fire.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/preview/preview.h"

#include "cs2-render/pose/bot_hit.h"
#include "sim/bvh/bvh.h"
#include "sim/run/target_pick.h"

#include <cmath>
#include <limits>

namespace editor::view {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

render::Vec3 vec3(const Ray3& v) { return {v[0], v[1], v[2]}; }
constexpr std::uint8_t dead_phase = 8;

// No map, or no surface within 100000 units, gives infinity, which callers pass on as a limit that
// leaves the whole ray open.
float map_distance(const sim::bvh::Bvh* map, const Ray3& origin, const Ray3& direction)
{
    if (!map)
        return infinity;
    const auto hit = map->cast_ray(origin, direction, 1e5f);
    return hit ? hit->t : infinity;
}

// The nearest bot that is not dead whose body the ray meets before `limit`; the earlier bot in the run's list wins a
// tie.
const sim::run::BotView* nearest_bot(const sim::run::Run& run, const Ray3& origin, const Ray3& direction, float limit,
                                     float* distance)
{
    // `best` starts at the limit, so a body met exactly at the limit is left out. `*distance` is
    // written only when a bot is chosen, so callers may rely on it only after a non-null result.
    const sim::run::BotView* chosen = nullptr;
    float best = limit;
    for (const auto& bot : run.views) {
        if (bot.phase == dead_phase)
            continue;
        const auto t = render::pose::ray_hits_bot(vec3(origin), vec3(direction), vec3(bot.position), bot.crouched);
        if (t && *t < best && (!chosen || *t < *distance)) {
            chosen = &bot;
            best = *t;
            *distance = *t;
        }
    }
    return chosen;
}

bool may_fire(const sim::run::Run& run)
{
    return run.state.started && run.state.pacing.attempt.running && !run.state.world.end && run.spawn_pose;
}

sim::run::RunInput hit_input(const sim::run::BotView& bot, bool hurt)
{
    sim::run::RunInput input;
    input.kind = hurt ? sim::run::RunInput::Kind::BotHurt : sim::run::RunInput::Kind::BotDied;
    input.name = bot.name;
    return input;
}

Double3 widened(const Ray3& v) { return {v[0], v[1], v[2]}; }

// The unit direction from `from` towards `to`; zero when they coincide.
Ray3 towards(const Ray3& from, const Ray3& to)
{
    return picking::ray_between(widened(from), widened(to)).direction;
}

} // namespace

PreviewClick click_in_preview(const sim::run::Run& run, bool player_view, bool hurt, const sim::bvh::Bvh* map,
                              const Ray3& origin, const Ray3& direction)
{
    PreviewClick out;
    const float click_map = map_distance(map, origin, direction);
    std::optional<Ray3> eye;
    // The eye is taken one tick behind the run's current tick; tick 0 keeps 0 rather than counting
    // below the first tick.
    if (may_fire(run))
        eye = sim::run::player_eye(run, run.state.tick > 0 ? run.state.tick - 1 : 0);
    std::optional<Ray3> aim;
    if (eye) {
        if (player_view) {
            aim = direction;
        } else {
            // What the click ray meets first stands in for the point the stand-in aims at.
            float bot_distance = 0;
            // With the map at 300 and a bot at 120 this becomes 120; without the bot it stays 300.
            // With neither it stays infinite, and unless a target gives the aim there is no shot.
            float along = click_map;
            if (nearest_bot(run, origin, direction, click_map, &bot_distance))
                along = bot_distance;
            // A standing target the click meets before that is aimed at through its centre.
            const auto target = sim::run::pick_target(run, origin, towards({0, 0, 0}, direction));
            if (target && std::hypot((*target)[0] - origin[0], (*target)[1] - origin[1], (*target)[2] - origin[2])
                              < along)
                aim = towards(*eye, {(*target)[0], (*target)[1], (*target)[2]});
            else if (std::isfinite(along))
                aim = towards(*eye, {origin[0] + direction[0] * along, origin[1] + direction[1] * along,
                                     origin[2] + direction[2] * along});
        }
    }
    if (eye && aim) {
        // The shot is measured again along the eye's own ray: a wall or a bot nearer the eye can
        // stop it before what was clicked. It is kept even when it meets no bot.
        const float wall = map_distance(map, *eye, *aim);
        out.shot = sim::run::ShotInput{*eye, *aim, wall};
        float distance = 0;
        if (const auto* bot = nearest_bot(run, *eye, *aim, wall, &distance))
            out.hit = hit_input(*bot, hurt);
        return out;
    }
    float distance = 0;
    // With the map at 100, a bot met at 103 is still picked and one met at 104 is not.
    if (const auto* bot = nearest_bot(run, origin, direction, click_map + 4.0f, &distance))
        out.hit = hit_input(*bot, hurt);
    return out;
}

bool fire_into_preview(view::WorldInputs& in, const Ray3& origin, const Ray3& direction)
{
    if (!in.run_preview.preview)
        return false;
    const sim::bvh::Bvh* map = sight_surfaces(in.view.map).get();
    preview::Preview& preview = *in.run_preview.preview;
    sim::run::step_run(preview.run);
    PreviewClick click = click_in_preview(preview.run, preview.player_view, in.pointer.modifiers.shift, map, origin, direction);
    // The shot is recorded ahead of the hit, so the run is given the shot before the hurt or death
    // that comes of it.
    if (click.shot) {
        sim::run::RunInput shot;
        shot.kind = sim::run::RunInput::Kind::Shot;
        shot.shot = *click.shot;
        preview::record_input(preview, std::move(shot));
    }
    if (click.hit)
        preview::record_input(preview, std::move(*click.hit));
    if (click.shot || click.hit)
        in.view_dirty = true;
    // True even when nothing was recorded: an open preview takes the click, so it can't go on to
    // edit the arena.
    return true;
}

} // namespace editor::view
