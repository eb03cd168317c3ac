/*
 * Expands a recipe, a named kind of peek, into the steps and path of a motion. expand_recipe
 * checks the end first, then builds the look and on-sight steps that the kinds share and adds the
 * moves, waits, poses or jump of the one asked for. Ranges stay ranges here; resolve_steps fixes
 * them later, for each run. A Move refers to its path by index, so its span has to come from the
 * same points that go to set_path. A jump peek that cannot be planned falls back to the wide swing
 * and reports an issue.
 */
#include "sim/recipes/recipes.h"

#include "sim/jump/jump.h"
#include "sim/recipes/random.h"
#include "sim/timeline/sampling.h"
#include "arena-format/movement/model.h"
#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

namespace {

using namespace sim::recipes;
using arena::NumRange;
using arena::Step;
using arena::V3;
using sim::compile::ground_below;
using sim::compile::round_value;

// A floor this far or farther from a point is taken to belong to another level, so ground_near
// gives none and the caller keeps the height it had.
constexpr double near_ground = 48;
// Twice the width of the largest map, in world units.
constexpr int farthest_end = 65536;

double horizontal_distance(const V3& a, const V3& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::optional<double> ground_near(const HullWorld* world, const V3& point)
{
    auto ground = ground_below(world, point);
    if (ground && std::abs(*ground - point.z) < near_ground)
        return ground;
    return std::nullopt;
}

// An aim within 1 unit of the start gives no usable direction, so the start's own yaw stands.
// Otherwise the height is ignored: an aim 100 units along x and 100 along y gives 45 degrees.
double aim_yaw(const sim::compile::BotStart& start, const arena::Recipe& recipe)
{
    double yaw = start.yaw;
    if (recipe.aim && horizontal_distance(start.position, *recipe.aim) > 1)
        yaw = std::atan2(recipe.aim->y - start.position.y, recipe.aim->x - start.position.x) * 180 / std::numbers::pi;
    return round_value(yaw);
}

// The span runs from the path's first point to `last`, which must be a valid index of the motion's
// path, since the planner rejects a span outside it.
Step move_step(std::uint32_t last, arena::Gait gait, std::optional<arena::Until> until = std::nullopt)
{
    arena::MoveStep move;
    move.path = { 0, last };
    move.gait = gait;
    move.until = std::move(until);
    return Step { move };
}

Step back_step(std::uint32_t last)
{
    arena::BackStep back;
    back.path = { 0, last };
    back.gait = arena::Gait::Run;
    return Step { back };
}

Step wait_range(NumRange range)
{
    arena::WaitStep wait;
    wait.s = range;
    return Step { wait };
}

Step pose(std::optional<bool> crouch, std::optional<bool> walk)
{
    arena::PoseStep step;
    step.crouch = crouch;
    step.walk = walk;
    return Step { step };
}

struct Expansion {
    sim::compile::CompiledMotion result;
    std::vector<V3> path;
};

void set_path(sim::compile::CompiledMotion& out, const std::vector<V3>& points)
{
    std::vector<std::array<double, 3>> path;
    for (const auto& p : points)
        path.push_back({ p.x, p.y, p.z });
    out.motion.path = sim::compile::round_path(path);
}

std::vector<V3> path_to(const sim::compile::BotStart& start, const V3& to, const HullWorld* world)
{
    double d = horizontal_distance(start.position, to);
    // One step for every 8 units, rounded up: 20 units give 3 steps. The tiny subtraction keeps a
    // distance of 16 with a rounding error from getting a third step, and the minimum of 1 covers
    // a start and an end that coincide.
    double n = std::max(std::ceil(d / 8 - 0.000000001), 1.0);
    return straight_path(start.position, to, static_cast<std::size_t>(n), world);
}

// The path must not be empty: the size is unsigned, and 0 - 1 would wrap to a huge index.
std::uint32_t last_index(const std::vector<V3>& path)
{
    return static_cast<std::uint32_t>(path.size() - 1);
}

// Replaces the steps and the path but leaves the issues alone, so a jump peek can record why it
// fell back before calling this.
void expand_wide(sim::compile::CompiledMotion& out, const Step& look, const Step& sight,
    const sim::compile::BotStart& start, const V3& to, const HullWorld* world)
{
    auto path = path_to(start, to, world);
    out.motion.steps = { look, sight, move_step(last_index(path), arena::Gait::Run) };
    set_path(out, path);
}

// The jump peek's jump, when a running or a walking run-up lands on `to`. It is planned as its motion plays it: the
// path follower drives the run-up while the bot looks at `yaw`, the look that the motion sets first.
bool expand_jump_peek(sim::compile::CompiledMotion& out, const Step& look, const Step& sight,
    const sim::compile::BotStart& start, const arena::Recipe& recipe, double yaw, const HullWorld* world)
{
    const V3 to = *recipe.to;
    // Turning short swings away here also keeps `length` well above zero for the division that
    // makes `d`.
    if (horizontal_distance(start.position, to) < 24) {
        out.issues.push_back({ "its swing is under 24 u: it swings wide instead of jumping", "jump_short",
            sim::compile::Nowhere {} });
        expand_wide(out, look, sight, start, to, world);
        return true;
    }
    auto params = weapon_profile(start.weapon);
    arena::movement::FlatFloor floor { start.position.z };
    arena::movement::World flat = floor.world();
    const arena::movement::World& plan_world = world ? *world : flat;
    V3 target = to;
    // Without a world the plan runs on a flat floor at the start's height, so the target is
    // brought to that height too.
    if (!world)
        target.z = start.position.z;
    arena::movement::PlayerState state;
    state.position = start.position;
    state.on_ground = true;
    bool crouch = recipe.crouch_jump.value_or(false);
    // Flattened so that `d` is a horizontal unit vector, against which the landing error is split
    // below.
    V3 along = to - start.position;
    along.z = 0;
    double length = arena::horizontal_length(along);
    V3 d = along * (1 / length);
    // The running run-up is tried first, and the walking one only when running gives no plan or
    // lands too far off.
    for (bool walk : { false, true }) {
        auto plan = sim::jump::plan_jump_peek(params, plan_world, state, target, crouch, walk, yaw);
        if (!plan)
            continue;
        V3 off = plan->landing_position - to;
        // Splits the landing error into a part along the swing and a part across it. For a swing
        // along x, landing 1.5 units long and 5 to the side passes, while 3 units long fails
        // although it is the smaller miss overall.
        double along_off = off.x * d.x + off.y * d.y;
        double across_off = -off.x * d.y + off.y * d.x;
        if (std::abs(along_off) > 2 || std::abs(across_off) > 8)
            continue;
        V3 take_off = plan->take_off_mark;
        if (auto ground = ground_near(world, take_off))
            take_off.z = *ground;
        arena::JumpStep jump;
        jump.from = sim::compile::round_point(take_off);
        // The step gets the authored end, not the planned landing point, which may lie up to the
        // tolerances above away from it.
        jump.to = sim::compile::round_point(to);
        if (crouch)
            jump.crouch = true;
        out.motion.steps = { look, sight };
        // The walk pose has to come before the jump, so that the run-up is played at the speed it
        // was planned with.
        if (walk)
            out.motion.steps.push_back(pose(std::nullopt, true));
        out.motion.steps.push_back(Step { jump });
        return true;
    }
    std::string reason;
    // Planned again only to learn the running attempt's error for the message. If that plan exists
    // but lands too far off, the reason stays empty.
    auto again = sim::jump::plan_jump_peek(params, plan_world, state, target, crouch, false, yaw);
    if (!again)
        reason = " (" + sim::jump::describe_error(again.error()) + ")";
    out.issues.push_back({ "its jump peek can't land on its end from a run-up" + reason + ": it swings wide instead",
        "jump_no_room",
        sim::compile::IssuePoint { { static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.z) } } });
    expand_wide(out, look, sight, start, to, world);
    return true;
}

} // namespace

arena::movement::MovementParameters sim::recipes::weapon_profile(std::string_view weapon)
{
    return arena::movement::parameters(arena::movement::thread_model(), weapon, false);
}

// The index is cast straight to the enum, which relies on the names being listed in the order of
// the enumerators, with values counting up from 0.
std::optional<RecipeKind> sim::recipes::recipe_kind_from_name(std::string_view name)
{
    const auto& variants = arena::EnumNames<RecipeKind>::variants;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].name == name)
            return static_cast<RecipeKind>(i);
    }
    return std::nullopt;
}

std::vector<V3> sim::recipes::straight_path(const V3& from, const V3& to, std::size_t n, const HullWorld* world)
{
    // The recipe's ends lie within reach, so the step count fits 32 bits; the clamp only keeps a wider count from
    // wrapping.
    const auto steps
        = static_cast<std::uint32_t>(std::clamp<std::size_t>(n, 1, std::numeric_limits<std::uint32_t>::max()));
    auto floor = [world](const V3& p) { return ground_below(world, p); };
    return sim::compile::line_points(from, to, steps, floor, 0, steps);
}

// The sign of the sum picks the side and the larger magnitude the distance: 16 to 48 goes 48 units
// towards yaw + 90, -48 to -16 as far towards yaw - 90. The point is the farthest the step can
// reach; shorter steps are made by stopping on the way to it.
V3 sim::recipes::side_point(const V3& position, double yaw, const arena::Recipe& recipe)
{
    NumRange side = recipe.side.value_or(NumRange { 16, 48 });
    double distance = std::max(std::abs(side.first), std::abs(side.second));
    double direction = (side.first + side.second >= 0 ? yaw + 90 : yaw - 90) * arena::radians_per_degree;
    return { position.x + std::cos(direction) * distance, position.y + std::sin(direction) * distance, position.z };
}

base::Result<sim::compile::CompiledMotion, std::string> sim::recipes::expand_recipe(
    const compile::BotStart& start, const arena::Recipe& recipe, const HullWorld* world)
{
    compile::CompiledMotion out;
    double yaw = aim_yaw(start, recipe);
    arena::LookStep look_body;
    look_body.yaw = yaw;
    look_body.at = recipe.aim;
    const Step look { look_body };
    const Step sight { start.on_sight };
    // These kinds dereference `recipe.to` further down, so the check for a missing end has to stay
    // ahead of the switch.
    bool needs_end = recipe.kind == RecipeKind::Wide || recipe.kind == RecipeKind::Jiggle
        || recipe.kind == RecipeKind::JumpPeek || recipe.kind == RecipeKind::Turtle
        || recipe.kind == RecipeKind::Shoulder;
    if (needs_end && !recipe.to)
        return base::unexpected(std::string("its swing has no end (To)"));
    // A path has a point every 8 units: an end farther than any map reaches would ask for billions of them.
    auto within_reach = [&](const V3& end) { return horizontal_distance(start.position, end) <= farthest_end; };
    if (needs_end && !within_reach(*recipe.to))
        return base::unexpected("its end (To) is more than " + std::to_string(farthest_end) + " u away");
    // A side step has no authored end, so the limit is tested on the end derived from its Side.
    if (recipe.kind == RecipeKind::Sidestep && !within_reach(side_point(start.position, yaw, recipe)))
        return base::unexpected("its side step (Side) is more than " + std::to_string(farthest_end) + " u long");

    switch (recipe.kind) {
    case RecipeKind::Wide:
        expand_wide(out, look, sight, start, *recipe.to, world);
        break;
    case RecipeKind::Jiggle:
    case RecipeKind::Shoulder: {
        bool jiggle = recipe.kind == RecipeKind::Jiggle;
        auto path = path_to(start, *recipe.to, world);
        std::uint32_t last = last_index(path);
        arena::Until until;
        // The way out is limited by time, not distance. As the Move sits inside the Repeat, a new
        // time is drawn for each peek.
        until.time = recipe.out.value_or(jiggle ? NumRange { 0.15, 0.35 } : NumRange { 0.1, 0.2 });
        arena::RepeatStep repeat;
        repeat.count = recipe.count.value_or(jiggle ? NumRange { 1, 3 } : NumRange { 1, 2 });
        // The peek plays at most repeat_limit times; a larger Count is cut, and the author is told.
        double top = std::round(std::max(repeat.count->first, repeat.count->second));
        // The Count stays in the motion as authored, and the cut happens when it is drawn: 1 to 80
        // is reported here and plays at most 50 times. The `min` only keeps the number in the
        // message short.
        if (top > static_cast<double>(repeat_limit))
            out.issues.push_back({ "its Count asks for up to " + sim::compile::fixed(std::min(top, 1e15), 0)
                    + " peeks: it peeks at most " + std::to_string(repeat_limit) + " times",
                "repeat_capped", sim::compile::Nowhere {} });
        repeat.steps = { move_step(last, arena::Gait::Run, until), back_step(last),
            wait_range(recipe.wait.value_or(jiggle ? NumRange { 0.25, 0.6 } : NumRange { 0.5, 1.0 })) };
        // The closing Move stands outside the Repeat, which makes it the last top-level Move and
        // so the one that the reach roll shortens. A shoulder peek ignores what it sees while
        // repeating, then sets the bot's own on-sight step again before that Move.
        if (jiggle)
            out.motion.steps = { look, sight, Step { repeat }, move_step(last, arena::Gait::Run) };
        else
            out.motion.steps = { look, sight, Step { arena::OnSightMode::Ignore }, Step { repeat }, sight,
                move_step(last, arena::Gait::Run) };
        set_path(out, path);
        break;
    }
    case RecipeKind::JumpPeek:
        expand_jump_peek(out, look, sight, start, recipe, yaw, world);
        break;
    case RecipeKind::Wackamole:
        // The crouching pose comes first, so the motion counts as starting crouched and gets the
        // settling wait; the bot stands up only after the on-sight step.
        out.motion.steps = { pose(true, std::nullopt), look, sight, pose(false, std::nullopt) };
        out.motion.start_extra = recipe.extra_wait.value_or(NumRange { 0.2, 0.4 });
        break;
    case RecipeKind::Turtle: {
        auto path = path_to(start, *recipe.to, world);
        // The pose ahead of the Move makes the bot start crouched; after the Move it would no
        // longer count as a crouched start.
        out.motion.steps = { pose(true, std::nullopt), look, sight, move_step(last_index(path), arena::Gait::Crouch) };
        set_path(out, path);
        break;
    }
    case RecipeKind::Hold:
        out.motion.steps = { look, sight };
        break;
    case RecipeKind::Sidestep: {
        NumRange side = recipe.side.value_or(NumRange { 16, 48 });
        double far = std::max(std::abs(side.first), std::abs(side.second));
        double near = std::min(std::abs(side.first), std::abs(side.second));
        V3 end = side_point(start.position, yaw, recipe);
        if (auto ground = ground_near(world, end))
            end.z = *ground;
        auto path = path_to(start, end, world);
        // The path leads to the far end, so the near end becomes a fraction of it: 16 to 48 gives
        // 0.3333, and a reach drawn between that and 1 stops 16 to 48 units out. A Side of zero
        // length would divide 0 by 0, so it uses 1.
        double floor = far == 0 ? 1.0 : std::round(near / far * 10'000) / 10'000;
        arena::Until until;
        until.reach = NumRange { floor, 1 };
        out.motion.steps = { look, sight, wait_range(recipe.wait.value_or(NumRange { 0.4, 1.2 })),
            move_step(last_index(path), arena::Gait::Run, until), back_step(last_index(path)) };
        set_path(out, path);
        break;
    }
    }
    return out;
}
