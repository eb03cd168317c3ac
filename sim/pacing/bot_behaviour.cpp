// A bot's plays (its seeded draws and its entering the world) and its behaviour from tick to tick.
#include "sim/pacing/pacing_state.h"
#include "sim/recipes/random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace sim::pacing {
namespace {

constexpr double degrees = 180.0 / std::numbers::pi;
constexpr double throw_seconds = 1.7;

const arena::Variant* current_variant(const BotState& bot)
{
    if (!bot.variant || !bot.bot.variants || *bot.variant >= bot.bot.variants->size())
        return nullptr;
    return &(*bot.bot.variants)[*bot.variant];
}

const std::vector<arena::Step>* variant_steps(const BotState& bot)
{
    const arena::Variant* variant = current_variant(bot);
    return variant && variant->motion ? &variant->motion->steps : nullptr;
}

bool is_movement(const arena::Step& step)
{
    switch (step.kind()) {
    case arena::StepKind::Move:
    case arena::StepKind::Back:
    case arena::StepKind::Jump:
    case arena::StepKind::Frames:
        return true;
    // A Repeat counts as movement when a step inside it does, at any depth.
    case arena::StepKind::Repeat: {
        const auto& inner = std::get<arena::RepeatStep>(step.body).steps;
        return std::any_of(inner.begin(), inner.end(), is_movement);
    }
    default:
        return false;
    }
}

// A variant without motion or without a movement step only stands; no variant counts as such.
bool pure_hold(const BotState& bot)
{
    const auto* steps = variant_steps(bot);
    return !steps || std::none_of(steps->begin(), steps->end(), is_movement);
}

double eye_height(bool crouched) { return crouched ? 46.0 : 64.0; }

// Yaw and pitch in degrees from the bot's eyes, whose height depends on crouched, so that must be
// up to date. Upward is negative pitch: a point 100 ahead of the eyes and 100 above them gives
// -45.
std::pair<float, float> angles_to(const BotState& bot, const std::array<float, 3>& point)
{
    double dx = static_cast<double>(point[0]) - bot.position[0];
    double dy = static_cast<double>(point[1]) - bot.position[1];
    double dz = static_cast<double>(point[2]) - (bot.position[2] + eye_height(bot.crouched));
    return {static_cast<float>(std::atan2(dy, dx) * degrees),
            static_cast<float>(-std::atan2(dz, std::hypot(dx, dy)) * degrees)};
}

// Moves by at most step and lands on the target instead of passing it: from 0 toward 10 with step
// 4 gives 4, 8, 10. Pitch does not wrap as yaw does; it stops at 89 degrees either way.
float pitch_toward(float from, float target, double step)
{
    double d = static_cast<double>(target) - from;
    double moved = std::abs(d) <= step ? target : from + std::copysign(step, d);
    return static_cast<float>(std::clamp(moved, -89.0, 89.0));
}

// Starts the delay between seeing the player and fighting. The roll can add a crouch but never
// stands a crouched bot up, and first_sight keeps the earliest time until enter_world clears it.
void react(BotState& bot, double t, bool quick)
{
    bot.phase = Phase::Reacting;
    bot.phase_start = t;
    bot.reaction_deadline = t + (quick ? bot.skill.reaction[1] : bot.skill.reaction[0]);
    bot.crouched = bot.crouched || bot.crouch_roll;
    if (!bot.first_sight)
        bot.first_sight = t;
}

double waits_of(const BotState& bot)
{
    return bot.bot.randomness && bot.bot.randomness->waits ? *bot.bot.randomness->waits : 0.25;
}

// Runs the Before steps; returns true when they ended and the variant started.
bool before_steps(BotState& bot, double t, double dt, const MotionFactory& motions)
{
    // A pass returns false while a throw or a wait is going on; otherwise the loop takes the next
    // step, so several instant steps can run in one tick. throw_now and before_wait_end belong to
    // the step under the cursor, which moves on when they end.
    while (bot.phase == Phase::Before) {
        if (bot.throw_now) {
            double step = bot.skill.turn_rate * dt;
            bot.aim_pitch = pitch_toward(bot.aim_pitch, bot.throw_now->pitch, step);
            bot.aim_yaw = turn_toward(bot.aim_yaw, bot.throw_now->yaw, step);
            // The throw lasts its full time whether or not the aim has arrived: at 90 degrees per
            // second the view can turn 153 degrees in it.
            if (t - bot.throw_now->start < throw_seconds)
                return false;
            bot.throw_now.reset();
            ++bot.before_cursor;
            continue;
        }
        if (!std::isnan(bot.before_wait_end)) {
            if (t < bot.before_wait_end)
                return false;
            bot.before_wait_end = std::numeric_limits<double>::quiet_NaN();
            ++bot.before_cursor;
            continue;
        }
        if (bot.before_cursor >= bot.before_steps.size()) {
            start_variant(bot, t, false, motions);
            return true;
        }
        // Steps draw from a copy of the play's stream that is written back after the switch. v is
        // the next number, read ahead through a second copy, so a step that uses no chance leaves
        // the stream where it was.
        Stream stream(bot.play ? bot.play->stream : 0);
        Stream peek = stream;
        double v = peek.uniform();
        // A copy, not a reference: Repeat erases this entry from the list after reading its inner
        // steps, and inserting can move the rest.
        const arena::Step step = bot.before_steps[bot.before_cursor];
        switch (step.kind()) {
        case arena::StepKind::Wait: {
            const auto& wait = std::get<arena::WaitStep>(step.body);
            // Takes the number that v already showed, so that u2 is a fresh one. For a range of 1
            // to 3 seconds, v = 0.5, waits = 0.25 and u2 = 0.75, the wait is 1.125 * 2 = 2.25
            // seconds. A waits above 1 can make the product negative, hence the floor at zero.
            stream.uniform();
            double u2 = stream.uniform();
            double seconds = (1 + waits_of(bot) * (2 * u2 - 1)) * (wait.s.first + v * (wait.s.second - wait.s.first));
            bot.before_wait_end = t + std::max(seconds, 0.0);
            break;
        }
        case arena::StepKind::Move: {
            add_note(bot, "Move in Before is not played");
            const auto& move = std::get<arena::MoveStep>(step.body);
            if (move.until && (move.until->time || move.until->reach))
                stream.uniform();
            ++bot.before_cursor;
            break;
        }
        case arena::StepKind::Pose: {
            const auto& pose = std::get<arena::PoseStep>(step.body);
            if (pose.crouch)
                bot.crouched = *pose.crouch;
            if (pose.walk)
                bot.walking = *pose.walk;
            ++bot.before_cursor;
            break;
        }
        case arena::StepKind::Look: {
            const auto& look = std::get<arena::LookStep>(step.body);
            if (look.at) {
                auto [yaw, pitch] = angles_to(bot, {static_cast<float>(look.at->x), static_cast<float>(look.at->y),
                                                    static_cast<float>(look.at->z)});
                bot.aim_yaw = yaw;
                bot.aim_pitch = pitch;
            } else {
                bot.aim_yaw = static_cast<float>(look.yaw);
                bot.aim_pitch = static_cast<float>(look.pitch.value_or(0.0));
            }
            ++bot.before_cursor;
            break;
        }
        case arena::StepKind::Throw: {
            const auto& thrown = std::get<arena::Throw>(step.body);
            bool happens = true;
            // With a chance of 30, v = 0.25 throws and v = 0.4 does not. The draw comes before the
            // skill checks, so the stream moves on alike for a bot that may not throw.
            if (thrown.chance) {
                stream.uniform();
                happens = *thrown.chance > v * 100;
            }
            if (!bot.skill.can_use_utility || (thrown.from && bot.skill.preset < static_cast<std::uint8_t>(*thrown.from)))
                happens = false;
            if (!happens) {
                ++bot.before_cursor;
                break;
            }
            ThrowInProgress now{t, bot.aim_pitch, bot.aim_yaw};
            // An aim wins over a release, and with neither the bot keeps its present view. A
            // release velocity of (100, 0, 100) becomes yaw 0 and pitch -45. The cursor stays on
            // this step until the throw ends.
            if (thrown.aim) {
                now.pitch = static_cast<float>(thrown.aim->pitch);
                now.yaw = static_cast<float>(thrown.aim->yaw);
            } else if (thrown.release) {
                const auto& d = thrown.release->velocity;
                now.pitch = static_cast<float>(-std::atan2(d.z, std::hypot(d.x, d.y)) * degrees);
                now.yaw = static_cast<float>(std::atan2(d.y, d.x) * degrees);
            }
            bot.throw_now = now;
            break;
        }
        case arena::StepKind::Repeat: {
            const auto& repeat = std::get<arena::RepeatStep>(step.body);
            std::int64_t n = 1;
            if (repeat.count)
                n = stream.between(repeat.count->first, repeat.count->second);
            else
                add_note(bot, "Repeat without Count in Before plays once");
            // The same caps as a variant's motion: a document's Count, or repeats inside repeats, never make the
            // list outgrow memory or one tick.
            if (n > recipes::repeat_limit) {
                add_note(bot, "Repeat Count above " + std::to_string(recipes::repeat_limit) + " in Before plays "
                                  + std::to_string(recipes::repeat_limit) + " times");
                n = recipes::repeat_limit;
            }
            // The Repeat itself leaves the list, so it does not count. The cursor check above
            // proves that there is at least one entry, so the subtraction cannot wrap.
            const std::uint64_t listed = bot.before_steps.size() - 1;
            const std::uint64_t room = listed < recipes::resolved_steps_limit ? recipes::resolved_steps_limit - listed : 0;
            // Cuts to whole rounds: with room for 10 steps, a Repeat of 3 steps plays 3 rounds. An
            // empty Repeat gives a product of 0 and never gets here, so the division is not by
            // zero; n > 0 keeps a negative count out of the unsigned cast.
            if (n > 0 && static_cast<std::uint64_t>(n) * repeat.steps.size() > room) {
                add_note(bot, "Before unrolls into more than " + std::to_string(recipes::resolved_steps_limit)
                                  + " steps: the rest is not played");
                n = static_cast<std::int64_t>(room / repeat.steps.size());
            }
            std::vector<arena::Step> copies;
            for (std::int64_t i = 0; i < n; ++i)
                copies.insert(copies.end(), repeat.steps.begin(), repeat.steps.end());
            // The copies take the Repeat's place and the cursor stays, so the next pass plays the
            // first copy, and an inner Repeat unrolls when its turn comes. A count of zero or less
            // just removes the step.
            auto at = bot.before_steps.begin() + static_cast<std::ptrdiff_t>(bot.before_cursor);
            at = bot.before_steps.erase(at);
            bot.before_steps.insert(at, copies.begin(), copies.end());
            break;
        }
        case arena::StepKind::Back:
            add_note(bot, "Back in Before is not played");
            ++bot.before_cursor;
            break;
        case arena::StepKind::Jump:
            add_note(bot, "Jump in Before is not played");
            ++bot.before_cursor;
            break;
        case arena::StepKind::Frames:
            add_note(bot, "Frames in Before is not played");
            ++bot.before_cursor;
            break;
        case arena::StepKind::Weapon:
        case arena::StepKind::OnSight:
            ++bot.before_cursor;
            break;
        }
        if (bot.play)
            bot.play->stream = stream.state();
    }
    return bot.phase == Phase::Variant;
}

// Plays one tick of the variant. On sight of the player, Fight and Rush hand over to react, Shoot
// keeps moving but aims at the player, and Ignore carries on and sets ignores, which keeps
// bot_tick from renewing last_seen. A finished motion goes to hold, which may start another
// variant.
void variant_tick(BotState& bot, double t, double dt, const View& view, bool quick, const MotionFactory& motions,
                  bool& ignores)
{
    if (!bot.motion)
        return;
    arena::OnSightMode mode = bot.motion->on_sight_mode();
    bool seen = view.sees();
    if (seen && (mode == arena::OnSightMode::Fight || mode == arena::OnSightMode::Rush)) {
        // Paused rather than dropped, so that OnLost Resume in bot_tick can carry on with it.
        bot.motion->pause();
        if (mode == arena::OnSightMode::Rush)
            add_note(bot, "On sight: Rush is not supported yet (needs the native AI): fights instead");
        react(bot, t, quick);
        return;
    }
    // The first tick covers just the time since the start: begun at 10.00 and ticked at 10.01 with
    // dt = 0.016, the motion advances 0.01. Later ticks are capped at dt, so time spent in a fight
    // is not made up.
    bot.motion->advance(std::clamp(t - bot.play_start, 0.0, dt));
    bot.moved = bot.moved || bot.motion->has_moved();
    run::TrackSample pose = bot.motion->sample();
    bot.position = pose.position;
    bot.crouched = pose.crouched;
    bot.walking = pose.walking;
    if (seen && mode == arena::OnSightMode::Shoot) {
        if (!bot.first_sight)
            bot.first_sight = t;
        aim_at_player(bot, dt, view);
    } else {
        bot.aim_yaw = pose.yaw;
        bot.aim_pitch = pose.pitch;
    }
    ignores = mode == arena::OnSightMode::Ignore;
    if (bot.motion->finished())
        hold(bot, t, true, motions);
}

} // namespace

// Draws a whole play without changing the bot; the same seed, bot and n give the same play. The
// draws come in a fixed order: variant, start wait, extra delay if the variant has one, angle,
// radius, speed, reach. A draw added or moved changes the later values for a given seed.
// play.stream carries on into the Before steps and the motion.
BotPlay draw_play(std::uint64_t seed, const BotState& bot, std::uint64_t n, bool force, std::size_t variant)
{
    std::uint64_t s0 = keyed_stream(seed, "bot:" + bot.id, n);
    std::size_t m = bot.bot.variants ? bot.bot.variants->size() : 0;
    std::uint64_t s1 = s0;
    std::size_t weighted = 0;
    if (m > 0) {
        double total = 0;
        for (const auto& v : *bot.bot.variants)
            if (v.weight.value_or(1.0) > 0)
                total += v.weight.value_or(1.0);
        Stream draw(s0);
        double pick = draw.uniform() * total;
        s1 = draw.state();
        if (total > 0) {
            double sum = 0;
            for (std::size_t i = 0; i < m; ++i) {
                double w = (*bot.bot.variants)[i].weight.value_or(1.0);
                if (w <= 0)
                    continue;
                // Weights 1, 0 and 3 total 4: a pick of 2 is not below the sum 1, the zero is
                // skipped, and the sum 4 chooses the third variant. If no weight is above zero,
                // weighted stays 0 and the first variant plays.
                sum += w;
                if (sum > pick) {
                    weighted = i;
                    break;
                }
            }
        }
    }
    BotPlay play;
    play.number = n;
    // The weighted draw has been made by now even when the variant is forced, so forcing leaves
    // the start wait as it was.
    if (force && variant < m)
        play.variant = variant;
    else if (m > 0)
        play.variant = weighted;

    arena::NumRange start{0.6, 2};
    // The bot's own range wins over the pacing's; with neither, a draw of 0.5 gives 1.3 seconds.
    if (bot.bot.randomness && bot.bot.randomness->start)
        start = *bot.bot.randomness->start;
    else if (bot.pacing.wait)
        start = *bot.pacing.wait;
    Stream after(s1);
    play.start_wait = start.first + after.uniform() * (start.second - start.first);
    const arena::Variant* chosen = play.variant ? &(*bot.bot.variants)[*play.variant] : nullptr;
    if (chosen && chosen->motion && chosen->motion->start_extra) {
        const auto& extra = *chosen->motion->start_extra;
        play.extra_delay = extra.first + after.uniform() * (extra.second - extra.first);
    }
    Stream f(after.state());
    const arena::Randomness none;
    const arena::Randomness& r = bot.bot.randomness ? *bot.bot.randomness : none;
    double theta = f.uniform() * 360.0;
    double offset = r.offset.value_or(0.0);
    double offset_max = r.offset_max.value_or(0.0);
    double cap = std::isnan(offset_max) ? offset : std::min(offset, offset_max);
    // The square root spreads the spots evenly over the disc instead of crowding its centre: with
    // cap 32 a draw of 0.25 gives radius 16, as half the radius encloses a quarter of the area.
    double radius = std::sqrt(f.uniform()) * cap;
    if (radius < 0)
        radius = 0;
    play.offset = {static_cast<float>(std::cos(theta / degrees) * radius),
                   static_cast<float>(std::sin(theta / degrees) * radius)};
    // Speed varies to both sides of 1: a setting of 0.1 and a draw of 0.75 give 1.05.
    play.speed = 1 + r.speed.value_or(0.0) * (2 * f.uniform() - 1);
    play.reach = r.reach.value_or(0.0) * f.uniform();
    play.stream = f.state();
    return play;
}

// Replaces the play and takes its variant. The crouch roll has a stream of its own, so it shifts
// none of the play's draws.
void new_play(BotState& bot, std::uint64_t n, bool force, std::size_t variant)
{
    bot.play = draw_play(bot.seed, bot, n, force, variant);
    bot.variant = bot.play->variant;
    Stream combat(keyed_stream(bot.seed, "combat:" + bot.id, n));
    bot.crouch_roll = bot.skill.crouch_chance > combat.uniform() * 100;
}

// The stance the variant opens with. Weapon and Look steps are passed over and another kind ends
// the search; each pose overrides just the fields it sets, so a crouch pose followed by a walk
// pose gives both.
std::pair<bool, bool> leading_pose(const BotState& bot)
{
    bool crouched = false;
    bool walking = false;
    if (const auto* steps = variant_steps(bot)) {
        for (const auto& step : *steps) {
            if (const auto* pose = std::get_if<arena::PoseStep>(&step.body)) {
                crouched = pose->crouch.value_or(crouched);
                walking = pose->walk.value_or(walking);
            } else if (step.kind() != arena::StepKind::Weapon && step.kind() != arena::StepKind::Look) {
                break;
            }
        }
    }
    return {crouched, walking};
}

// Clears what an earlier stay in the world left and puts the bot at its spot, Hidden, where
// bot_tick only watches the phase. new_play must come before leading_pose, which reads the variant
// it picks.
void enter_world(BotState& bot, double t, std::uint64_t n)
{
    bot.in_world = true;
    bot.released = bot.released_in_turn = false;
    // Makes the time since the last sight infinite, so memory cannot make the first reaction
    // quick.
    bot.last_seen = -std::numeric_limits<double>::infinity();
    bot.first_sight.reset();
    bot.came_out.reset();
    bot.motion.reset();
    bot.holds_after_end = bot.moved = false;
    bot.throw_now.reset();
    bot.before_wait_end = std::numeric_limits<double>::quiet_NaN();
    bot.seen_last_tick = false;
    new_play(bot, n, false, 0);
    // Kept apart from the play, because play_again draws a new one: the bot keeps this offset
    // until it enters the world again.
    bot.spot_offset = bot.play->offset;
    bot.has_before = bot.bot.before && !bot.bot.before->empty();
    auto [crouched, walking] = leading_pose(bot);
    bot.crouched = crouched;
    bot.walking = walking;
    bot.position = {static_cast<float>(bot.bot.pos.x), static_cast<float>(bot.bot.pos.y),
                    static_cast<float>(bot.bot.pos.z)};
    bot.start_yaw = bot.aim_yaw = static_cast<float>(bot.bot.yaw.value_or(0.0));
    bot.aim_pitch = 0;
    bot.hold_look = HoldLook{std::nullopt, bot.start_yaw, 0};
    bot.phase = Phase::Hidden;
    bot.phase_start = t;
}

// Builds the motion for the drawn variant and enters Phase::Variant, handing over the play's
// stream as the Before steps left it. t may lie before the current tick, since bot_tick passes the
// release time; variant_tick makes up the difference from play_start.
void start_variant(BotState& bot, double t, bool again, const MotionFactory& motions)
{
    MotionRequest request;
    request.variant = bot.variant;
    request.bot = &bot;
    request.arena_index = bot.arena_index;
    request.offset = bot.spot_offset;
    if (bot.play) {
        request.speed = bot.play->speed;
        request.reach = bot.play->reach;
        request.stream = bot.play->stream;
        request.play = bot.play->number;
    }
    request.waits = waits_of(bot);
    request.position = bot.position;
    request.start_yaw = bot.start_yaw;
    request.again = again;
    bot.motion.reset();
    // Without a factory the bot stands in the variant's opening pose and fights on sight.
    if (motions)
        bot.motion = motions(request);
    else
        bot.motion = run::TrackDriver(nullptr, bot.position, arena::OnSightMode::Fight, standing_motion(request));
    bot.play_start = t;
    bot.phase = Phase::Variant;
    bot.phase_start = t;
}

// The pose and look for standing still. The first pass merges the opening poses, later ones
// overriding earlier ones; the second takes the first Look alone. A missing or out-of-range
// variant gives a default pose facing start_yaw.
run::StandingPose standing_motion(const MotionRequest& request)
{
    run::StandingPose pose;
    pose.yaw = request.start_yaw;
    const BotState* bot = request.bot;
    if (!bot || !request.variant || !bot->bot.variants || *request.variant >= bot->bot.variants->size())
        return pose;
    const auto& variant = (*bot->bot.variants)[*request.variant];
    if (!variant.motion)
        return pose;
    const auto& steps = variant.motion->steps;
    for (const auto& step : steps) {
        if (const auto* p = std::get_if<arena::PoseStep>(&step.body)) {
            if (p->crouch)
                pose.crouch = p->crouch;
            if (p->walk)
                pose.walk = p->walk;
        } else if (step.kind() != arena::StepKind::Weapon && step.kind() != arena::StepKind::Look) {
            break;
        }
    }
    for (const auto& step : steps) {
        if (const auto* look = std::get_if<arena::LookStep>(&step.body)) {
            pose.yaw = static_cast<float>(look->yaw);
            pose.at = look->at;
            pose.pitch = static_cast<float>(look->pitch.value_or(0.0));
            break;
        }
        if (step.kind() != arena::StepKind::Weapon && step.kind() != arena::StepKind::Pose &&
            step.kind() != arena::StepKind::OnSight)
            break;
    }
    return pose;
}

// Turns the short way round by at most step. From 170 toward -170 with step 5, the difference of
// -340 wraps to 20 and the result is 175; from 178 it is 183, wrapped to -177. Within step of the
// target it returns the target as given, unwrapped.
float turn_toward(float from, float target, double step)
{
    auto wrap = [](double a) {
        double r = std::fmod(a, 360.0);
        if (r <= -180)
            r += 360;
        else if (r > 180)
            r -= 360;
        return r;
    };
    double diff = wrap(static_cast<double>(target) - from);
    if (std::abs(diff) <= step)
        return target;
    return static_cast<float>(wrap(from + std::copysign(step, diff)));
}

// Reads view.eye without a test, so callers first check view.known or that the player is seen.
void aim_at_player(BotState& bot, double dt, const View& view)
{
    auto [yaw, pitch] = angles_to(bot, view.eye);
    double step = bot.skill.turn_rate * dt;
    bot.aim_pitch = pitch_toward(bot.aim_pitch, pitch, step);
    bot.aim_yaw = turn_toward(bot.aim_yaw, yaw, step);
}

// A look point wins over the stored angles and is worked out from the present position and eye
// height.
void aim_at_hold_look(BotState& bot, double dt)
{
    float yaw = bot.hold_look.yaw;
    float pitch = bot.hold_look.pitch;
    if (bot.hold_look.at)
        std::tie(yaw, pitch) = angles_to(bot, *bot.hold_look.at);
    double step = bot.skill.turn_rate * dt;
    bot.aim_pitch = pitch_toward(bot.aim_pitch, pitch, step);
    bot.aim_yaw = turn_toward(bot.aim_yaw, yaw, step);
}

// Some callers can repeat a note tick after tick, so a text already in the list is not added
// again.
void add_note(BotState& bot, const std::string& text)
{
    if (std::find(bot.notes.begin(), bot.notes.end(), text) == bot.notes.end())
        bot.notes.push_back(text);
}

// The next number gives new draws. The bot goes on from where it stands, with no start wait and no
// Before steps.
void play_again(BotState& bot, double t, const MotionFactory& motions)
{
    new_play(bot, bot.play ? bot.play->number + 1 : 1, false, 0);
    start_variant(bot, t, true, motions);
    bot.log.push_back({t, 3, bot.variant, {}, 0});
}

// Settles where a stopped bot looks: the motion's look if there is a motion, else the variant's
// first Look, else the bot's own yaw. ended tells a finished motion from a fight that was lost
// from sight; only the former is logged and may loop.
void hold(BotState& bot, double t, bool ended, const MotionFactory& motions)
{
    bot.phase = Phase::Holding;
    bot.phase_start = bot.hold_start = t;
    bot.holds_after_end = ended;
    if (bot.motion) {
        run::Look look = bot.motion->look();
        bot.hold_look.at.reset();
        if (look.at)
            bot.hold_look.at = std::array<float, 3>{static_cast<float>(look.at->x), static_cast<float>(look.at->y),
                                                    static_cast<float>(look.at->z)};
        bot.hold_look.yaw = static_cast<float>(look.yaw);
        bot.hold_look.pitch = static_cast<float>(look.pitch.value_or(0.0));
        bot.moved = bot.moved || bot.motion->has_moved();
    } else {
        bot.hold_look = HoldLook{std::nullopt, static_cast<float>(bot.bot.yaw.value_or(0.0)), 0};
        if (const auto* steps = variant_steps(bot)) {
            for (const auto& step : *steps) {
                if (const auto* look = std::get_if<arena::LookStep>(&step.body)) {
                    if (look->at)
                        bot.hold_look.at = std::array<float, 3>{static_cast<float>(look->at->x),
                                                                static_cast<float>(look->at->y),
                                                                static_cast<float>(look->at->z)};
                    bot.hold_look.yaw = static_cast<float>(look->yaw);
                    bot.hold_look.pitch = static_cast<float>(look->pitch.value_or(0.0));
                    break;
                }
                if (step.kind() != arena::StepKind::Weapon && step.kind() != arena::StepKind::Pose &&
                    step.kind() != arena::StepKind::OnSight)
                    break;
            }
        }
    }
    if (!ended)
        return;
    bot.log.push_back({t, 5, bot.variant, {}, 0});
    arena::AtEnd at_end = bot.bot.engage && bot.bot.engage->at_end ? *bot.bot.engage->at_end : arena::AtEnd::Hold;
    if (at_end == arena::AtEnd::Loop && bot.variant) {
        // A motion that ends at once would otherwise restart on tick after tick, each time with a
        // new play and more log entries.
        if (t - bot.play_start < 0.1)
            add_note(bot, "AtEnd: Loop on a plan that takes no time: holds instead");
        else
            play_again(bot, t, motions);
    } else if (at_end == arena::AtEnd::Rush) {
        add_note(bot, "AtEnd: Rush is not supported yet (needs the native AI): holds instead");
    }
}

// in_world stays set; it is Phase::Out that stops bot_tick and keeps a second call from logging
// again.
void die(BotState& bot, double t)
{
    if (!bot.in_world || bot.phase == Phase::Out)
        return;
    bot.motion.reset();
    bot.throw_now.reset();
    bot.phase = Phase::Out;
    bot.phase_start = t;
    bot.log.push_back({t, 4, bot.variant, {}, 0});
}

// One tick of the state machine. Released leads to Variant, through Before if there are steps, and
// then to Holding. Sight leads to Reacting and Fighting, and losing it to Lost, which returns to
// the fight, the motion or a hold. Before does not react to sight.
void bot_tick(BotState& bot, double t, double dt, const View& view, const MotionFactory& motions)
{
    if (!bot.in_world || bot.phase == Phase::Out)
        return;
    const bool seen = view.sees();
    // Read before last_seen is renewed at the end, so it asks about earlier ticks: with a memory
    // of 3, a player last seen 2 seconds ago gets the quick reaction.
    const bool quick = t - bot.last_seen <= bot.skill.memory;
    bool ignores = false;

    // Seeing the player holds this back, and the Released case reacts instead. A variant starts at
    // release_time, not t, so the tick's lateness does not delay it, and the switch plays the new
    // phase in this same tick.
    if (bot.phase == Phase::Released && !seen && t >= bot.release_time) {
        bot.came_out = bot.release_time;
        bot.log.push_back({bot.release_time, 1, bot.variant, {}, 0});
        if (bot.has_before) {
            bot.has_before = false;
            bot.before_cursor = 0;
            bot.before_steps = *bot.bot.before;
            bot.phase = Phase::Before;
            bot.phase_start = bot.release_time;
        } else {
            start_variant(bot, bot.release_time, false, motions);
        }
    }

    switch (bot.phase) {
    case Phase::Hidden:
    case Phase::Out:
        break;
    case Phase::Released:
        // A bot whose variant only stands reacts quickly, as does one in Holding that has not
        // moved.
        if (seen)
            react(bot, t, quick || pure_hold(bot));
        break;
    case Phase::Before:
        if (before_steps(bot, t, dt, motions))
            variant_tick(bot, t, dt, view, quick, motions, ignores);
        break;
    case Phase::Variant:
        variant_tick(bot, t, dt, view, quick, motions, ignores);
        break;
    case Phase::Holding: {
        if (seen) {
            react(bot, t, quick || !bot.moved);
            break;
        }
        aim_at_hold_look(bot, dt);
        double timeout = bot.pacing.hold_timeout.value_or(0.0);
        // hold_start is set anew by each hold, so the timeout counts from the latest one; zero
        // turns it off.
        if (timeout > 0 && bot.released_in_turn && bot.bot.variants && !bot.bot.variants->empty() &&
            t - bot.hold_start >= timeout) {
            add_note(bot, fmt::format("held unseen {:.1f} s: plays a variant again", timeout));
            play_again(bot, t, motions);
        }
        break;
    }
    case Phase::Reacting:
        // Losing sight during the delay changes nothing until it is over. The Fighting case then
        // runs in the same tick and moves a bot that sees nobody on to Lost.
        if (t < bot.reaction_deadline)
            break;
        bot.phase = Phase::Fighting;
        bot.phase_start = t;
        [[fallthrough]];
    case Phase::Fighting:
        if (!seen) {
            bot.phase = Phase::Lost;
            bot.phase_start = t;
            bot.lost_time = t;
        }
        if (view.known)
            aim_at_player(bot, dt, view);
        break;
    case Phase::Lost:
        if (seen) {
            bot.phase = Phase::Fighting;
            bot.phase_start = t;
            if (view.known)
                aim_at_player(bot, dt, view);
        } else if (t - bot.lost_time >= bot.skill.lost_delay) {
            arena::OnLost on_lost =
                bot.bot.engage && bot.bot.engage->on_lost ? *bot.bot.engage->on_lost : arena::OnLost::Hold;
            if (on_lost == arena::OnLost::Resume) {
                // A paused motion carries on. One that is missing, as when the bot saw the player
                // before its release, or finished starts the variant anew; came_out is then filled
                // in here if the release step was never reached.
                if (bot.motion && !bot.motion->finished()) {
                    bot.motion->resume();
                    bot.phase = Phase::Variant;
                    bot.phase_start = t;
                } else {
                    if (!bot.came_out) {
                        bot.came_out = t;
                        bot.log.push_back({t, 1, bot.variant, {}, 0});
                    }
                    bot.has_before = false;
                    start_variant(bot, t, true, motions);
                }
            } else {
                if (on_lost == arena::OnLost::Rush)
                    add_note(bot, "OnLost: Rush is not supported yet (needs the native AI): holds instead");
                hold(bot, t, false, motions);
            }
        } else if (view.known) {
            aim_at_player(bot, dt, view);
        }
        break;
    }

    // A player the bot ignores does not renew its memory.
    if (seen && !ignores && bot.in_world && bot.phase != Phase::Out)
        bot.last_seen = t;
    // Logs the tick on which sight begins, not each tick of it. The phase is read after the
    // switch, so a player in view all through Before is logged on the tick that ends it.
    bool watching = bot.in_world && bot.phase != Phase::Hidden && bot.phase != Phase::Before && bot.phase != Phase::Out;
    if (seen && watching && !bot.seen_last_tick)
        bot.log.push_back({t, 2, bot.variant, {}, 0});
    bot.seen_last_tick = seen && watching;
}

} // namespace sim::pacing
