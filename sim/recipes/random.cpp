/*
 * Turns a bot's authored randomness into concrete numbers. roll_bot draws the outcome of a run,
 * resolve_steps fixes the ranges and unrolls the repeats of a motion, and apply_roll then works
 * the outcome into the resolved steps. The draws share one BotRandom state, so their order and
 * number are part of the result: one draw more or less changes what follows it. Without a random
 * source the ranges take their midpoints and nothing is drawn. Unrolling stops silently at its
 * limit, so unrolled_size has to be asked first.
 */
#include "sim/recipes/random.h"

#include "sim/compile/results.h"
#include "arena-format/json/access.h"
#include "arena-format/rng/stream.h"
#include "arena-format/value/read_arena.h"
#include "base/saturating.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace sim::recipes;
using base::saturating_add;
using base::saturating_mul;
using arena::NumRange;
using arena::Step;

// A missing value and one that does not read give the same empty result, so callers fall back to
// their default in both cases.
std::optional<NumRange> read_range(const base::json::Value* value)
{
    if (!value)
        return std::nullopt;
    auto range = arena::value::read<NumRange>(arena::value::Input(*value));
    if (!range)
        return std::nullopt;
    return *range;
}

double draw(BotRandom* random, NumRange range)
{
    if (!random)
        return (range.first + range.second) / 2;
    return range.first + random->next() * (range.second - range.first);
}

// Halves away from zero, saturating; not-a-number gives 0.
std::int64_t saturating_round(double value)
{
    if (std::isnan(value))
        return 0;
    double r = std::round(value);
    // The literal is not representable as a double and becomes 2^63, the first value too large for
    // the cast, hence >= and not >. Casting such a value would be undefined behaviour.
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// Decides whether a Repeat without a Count is worth repeating: a body of looks and poses alone
// takes no time. A nested Repeat counts as soon as one of its inner steps does.
bool takes_time(const Step& step)
{
    switch (step.kind()) {
    case arena::StepKind::Wait:
    case arena::StepKind::Move:
    case arena::StepKind::Back:
    case arena::StepKind::Jump:
    case arena::StepKind::Frames:
        return true;
    case arena::StepKind::Repeat: {
        const auto& steps = std::get<arena::RepeatStep>(step.body).steps;
        return std::any_of(steps.begin(), steps.end(), takes_time);
    }
    case arena::StepKind::Throw:
        // A throw with an aim turns the bot to it before it throws.
        return std::get<arena::Throw>(step.body).aim.has_value();
    default:
        return false;
    }
}

// The largest count a Repeat can play. A midpoint lies between the rounded ends, so the larger end bounds it too.
std::uint64_t largest_count(const arena::RepeatStep& repeat, Counts counts)
{
    // These counts mirror the ones in resolve_one and must change together with them, or the size
    // check would pass motions that the unrolling then cuts short.
    if (!repeat.count)
        return std::any_of(repeat.steps.begin(), repeat.steps.end(), takes_time) ? 600 : 1;
    std::int64_t top = std::max<std::int64_t>(
        std::max(saturating_round(repeat.count->first), saturating_round(repeat.count->second)), 0);
    // For a Count of 1 to 80 this gives 50 when drawn and 80 for midpoints, where the real count
    // would be 41: an upper bound, not the exact number.
    if (counts == Counts::drawn)
        top = std::min(top, repeat_limit);
    return static_cast<std::uint64_t>(top);
}

// Sizes multiply through the nesting: a Repeat of 10 holding two plain steps and a Repeat of 3
// with one step counts 10 * (2 + 3) = 50. The saturating arithmetic keeps a huge product from
// wrapping to a small one that would pass the limit.
std::uint64_t size_of(const std::vector<Step>& steps, Counts counts)
{
    std::uint64_t total = 0;
    for (const auto& step : steps) {
        if (const auto* repeat = std::get_if<arena::RepeatStep>(&step.body))
            total = saturating_add(
                total, saturating_mul(largest_count(*repeat, counts), size_of(repeat->steps, counts)));
        else
            total = saturating_add(total, 1);
    }
    return total;
}

// Appends what `step` becomes to `out`: nothing for a throw that fails its chance, many steps for
// a Repeat, otherwise one. Resolved ranges get two equal ends, as the planner requires.
void resolve_one(const Step& step, BotRandom* random, double waits, std::vector<Step>& out)
{
    if (out.size() >= resolved_steps_limit)
        return;
    switch (step.kind()) {
    case arena::StepKind::Wait: {
        NumRange s = std::get<arena::WaitStep>(step.body).s;
        double time = (s.first + s.second) / 2;
        // Two draws are taken even when `waits` is 0 or the range has equal ends, so those
        // settings don't shift later draws. With a wait of 1 s, `waits` 0.25 and a second draw of
        // 0.9, j is 0.45 - 0.25 = 0.2 and the wait lasts 1.2 s.
        if (random) {
            double w = s.first + random->next() * (s.second - s.first);
            double j = random->next() * 2 * waits - waits;
            time = w * (1 + j);
        }
        arena::WaitStep wait;
        wait.s = { time, time };
        out.push_back(Step { wait });
        return;
    }
    case arena::StepKind::Move: {
        arena::MoveStep move = std::get<arena::MoveStep>(step.body);
        if (move.until) {
            // A time takes precedence: the reach is dropped undrawn, so a Move with both uses one
            // draw.
            if (move.until->time) {
                double t = draw(random, *move.until->time);
                move.until->time = NumRange { t, t };
                move.until->reach.reset();
            } else if (move.until->reach) {
                double t = draw(random, *move.until->reach);
                move.until->reach = NumRange { t, t };
            }
        }
        out.push_back(Step { std::move(move) });
        return;
    }
    case arena::StepKind::Throw: {
        const auto& thrown = std::get<arena::Throw>(step.body);
        // The chance is a percentage. As next() stays below 1, 100 keeps the throw every time and
        // 0 drops it every time. A throw without a chance uses no draw, and without a random
        // source it is kept whatever its chance.
        if (random && thrown.chance && !(*thrown.chance > random->next() * 100))
            return;
        out.push_back(step);
        return;
    }
    case arena::StepKind::Repeat: {
        const auto& repeat = std::get<arena::RepeatStep>(step.body);
        std::int64_t count = 1;
        if (repeat.count && random) {
            std::int64_t lo = saturating_round(repeat.count->first);
            std::int64_t hi = saturating_round(repeat.count->second);
            // Drawn before the ends are compared, so a fixed Count uses a draw as well. For 2 to 4
            // and u = 0.7 the width is 2, floor(0.7 * 3) is 2 and the count is 4; `min` holds the
            // result at the upper end if the product rounds up.
            double u = random->next();
            if (lo < hi) {
                double width = static_cast<double>(hi) - static_cast<double>(lo);
                lo += static_cast<std::int64_t>(std::min(width, std::floor(u * (width + 1))));
            }
            count = std::clamp<std::int64_t>(lo, 0, repeat_limit);
        } else if (repeat.count) {
            // No cap of its own: the unrolled list's bound below ends a count of billions.
            count = std::max<std::int64_t>(saturating_round((repeat.count->first + repeat.count->second) / 2), 0);
        } else {
            count = std::any_of(repeat.steps.begin(), repeat.steps.end(), takes_time) ? 600 : 1;
        }
        // The inner steps are resolved afresh on each pass, so with a random source the waits and
        // throws of one repetition differ from those of the next.
        for (std::int64_t i = 0; i < count && out.size() < resolved_steps_limit; ++i) {
            std::size_t before = out.size();
            for (const auto& inner : repeat.steps)
                resolve_one(inner, random, waits, out);
            // Without draws every repetition makes what the first made: one that made no step ends a count the
            // bound never meets.
            if (!random && out.size() == before)
                break;
        }
        return;
    }
    default:
        out.push_back(step);
    }
}

} // namespace

double sim::recipes::BotRandom::next()
{
    // The state moves by a fixed step and the mixing is applied to a copy only, so the mixed value
    // never feeds back into the sequence.
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = mix64(state);
    // The top 53 bits fill a double's precision exactly; scaled by 2^-53 the largest result is 1 -
    // 2^-53, so 1 is never returned.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

std::uint64_t sim::recipes::mix64(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t sim::recipes::fnv1a64(std::string_view text)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // The bytes are read as unsigned: a signed char above 127 would be sign-extended and flip the
    // upper bits of the hash, making seeds differ between platforms.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::uint64_t sim::recipes::seed_for_bot(std::uint64_t run_seed, std::string_view bot_id)
{
    std::string text = "bot:";
    text += bot_id;
    // The Id's hash is mixed before it meets the run's seed and the result once more, so
    // neighbouring seeds or similar Ids don't start neighbouring streams.
    return mix64(run_seed ^ mix64(fnv1a64(text)));
}

std::optional<NumRange> sim::recipes::start_extra_range(
    std::span<const base::json::Value> variants, bool drawn, std::size_t index)
{
    if (!drawn || index >= variants.size())
        return std::nullopt;
    const auto* motion = arena::json::field(variants[index], "Motion");
    if (!motion)
        return std::nullopt;
    return read_range(arena::json::field(*motion, "StartExtra"));
}

// Draws in a fixed order: variant, start delay, extra wait, offset angle, offset distance, speed,
// reach. The last four are drawn even if their settings are absent; the extra is drawn only when
// its range exists. Waits is passed on undrawn for resolve_one to use.
BotRoll sim::recipes::roll_bot(
    BotRandom& random, const base::json::Value& bot, NumRange start_range, const ExtraRangeOf& extra_range_of)
{
    BotRoll roll;
    auto variants = arena::json::variants_of(bot);
    if (!variants.empty()) {
        std::vector<double> weights;
        for (const auto& variant : variants)
            weights.push_back(arena::json::number_field(variant, "Weight").value_or(1.0));
        roll.variant = static_cast<std::size_t>(arena::rng::weighted_index(random.state, weights));
        roll.variant_drawn = true;
    }
    const base::json::Value* randomness = arena::json::field(bot, "Randomness");
    static const base::json::Value none;
    const base::json::Value& r = randomness ? *randomness : none;
    NumRange start = read_range(arena::json::field(r, "Start")).value_or(start_range);
    roll.start = start.first + random.next() * (start.second - start.first);
    // Asked only now because the range can depend on the variant picked above.
    if (auto extra = extra_range_of(roll.variant_drawn, roll.variant)) {
        roll.extra = extra->first + random.next() * (extra->second - extra->first);
        roll.extra_drawn = true;
    }
    double theta = random.next() * 360;
    double u = random.next();
    double offset = arena::json::number_field(r, "Offset").value_or(0.0);
    auto offset_max = arena::json::number_field(r, "OffsetMax");
    double speed = arena::json::number_field(r, "Speed").value_or(0.0);
    // A Speed of 0.1 with a draw of 0.25 gives 0.25 * 0.2 - 0.1 = -0.05, a factor of 0.95.
    double j = random.next() * (speed + speed) - speed;
    roll.speed = 1 + j;
    double reach = arena::json::number_field(r, "Reach").value_or(0.0);
    roll.reach = reach * random.next();
    roll.waits = arena::json::number_field(r, "Waits").value_or(0.25);
    double radius = std::max(offset_max ? std::min(offset, *offset_max) : offset, 0.0);
    // The square root spreads the offsets evenly over the disc's area: u = 0.25 gives half the
    // radius, which encloses a quarter of the area. Without it they would crowd the centre.
    double distance = std::sqrt(u) * radius;
    double angle = theta * std::numbers::pi / 180;
    roll.offset = { std::cos(angle) * distance, std::sin(angle) * distance, 0 };
    return roll;
}

std::uint64_t sim::recipes::unrolled_size(const std::vector<Step>& steps, Counts counts)
{
    return size_of(steps, counts);
}

std::vector<Step> sim::recipes::resolve_steps(const std::vector<Step>& steps, BotRandom* random, double waits)
{
    std::vector<Step> out;
    for (const auto& step : steps)
        resolve_one(step, random, waits, out);
    return out;
}

// Only a Move at the top level is marked, not one inside a Repeat. The mark is an index into the
// output: after a look and a Repeat that unrolls to 6 steps, the Move at input index 2 is marked
// as 7.
MarkedSteps sim::recipes::resolve_steps_marking_last_move(
    const std::vector<Step>& steps, BotRandom* random, double waits)
{
    MarkedSteps out;
    std::optional<std::size_t> last;
    for (std::size_t i = steps.size(); i-- > 0;) {
        if (steps[i].kind() == arena::StepKind::Move) {
            last = i;
            break;
        }
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (last && i == *last)
            out.last_move = out.steps.size();
        resolve_one(steps[i], random, waits, out.steps);
    }
    return out;
}

// Expects resolved steps: it does not look inside a Repeat, and it reads only the first end of a
// reach. The path is rounded even when the offset is zero.
void sim::recipes::apply_roll(arena::Motion& motion, const BotRoll& roll, std::optional<std::size_t> last_move)
{
    double dx = roll.offset.x;
    double dy = roll.offset.y;
    if (motion.path) {
        for (auto& point : *motion.path) {
            point[0] = sim::compile::round_value(point[0] + dx);
            point[1] = sim::compile::round_value(point[1] + dy);
            point[2] = sim::compile::round_value(point[2]);
        }
    }
    if (dx != 0 || dy != 0) {
        for (auto& step : motion.steps) {
            if (auto* jump = std::get_if<arena::JumpStep>(&step.body)) {
                jump->from.x += dx;
                jump->from.y += dy;
                jump->to.x += dx;
                jump->to.y += dy;
            } else if (auto* frames = std::get_if<arena::FramesJson>(&step.body)) {
                for (auto& frame : frames->frames) {
                    frame.x += dx;
                    frame.y += dy;
                }
            }
        }
    }
    // The bound check covers a mark left at the end of the list when unrolling stopped early.
    if (roll.reach > 0 && last_move && *last_move < motion.steps.size()) {
        auto* move = std::get_if<arena::MoveStep>(&motion.steps[*last_move].body);
        if (!move)
            return;
        // A Move without a reach counts as going the full way: a roll of 0.2 cuts it to 0.8, and
        // an authored reach of 0.9 to 0.7. A Move with a time keeps it and gets the cut reach
        // beside it.
        double f = 1;
        if (!move->until) {
            move->until = arena::Until {};
        } else if (!move->until->time && move->until->reach) {
            f = std::clamp(move->until->reach->first, 0.0, 1.0);
        }
        double g = std::max(f - roll.reach, 0.0);
        move->until->reach = NumRange { g, g };
    }
}
