/*
 * Advances a player by one tick against a world that is reached only through World::sweep. step()
 * runs the phases in a fixed order: duck, jump or the first half of gravity, ground or air move,
 * then the ground check with the second half of gravity. The helpers change one PlayerState in
 * place, and each phase reads what the previous one left in on_ground, ducked and velocity.
 * Ducking comes first because hull_of() picks the box for the later sweeps from ducked.
 */
#include "arena-format/movement/step.h"

#include "arena-format/v3_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

using arena::V3;
using arena::movement::Gait;
using arena::movement::HullBox;
using arena::movement::MovementParameters;
using arena::movement::PlayerState;
using arena::movement::TraceHit;
using arena::movement::World;

// The game's traces stop 1/32 unit short of what they hit.
constexpr double trace_back_off = 0.03125;

// Adapts flat_floor_trace to the World::trace signature. The data handle must point to a double,
// which is what FlatFloor::world() supplies with the address of its height.
TraceHit flat_floor_sweep(const void* data, const HullBox& box, const V3& start, const V3& end)
{
    return arena::movement::flat_floor_trace(*static_cast<const double*>(data), box, start, end);
}

// The number of ticks a duck transition of `seconds` takes, at least 1.
double transition_ticks(double seconds, double tick)
{
    // At a tick of 1/64 second, 0.2 seconds is 12.8 ticks and rounds to 13. The lower bound keeps
    // the callers' 1 / ticks finite when the duration is zero.
    return std::max(std::round(seconds / tick), 1.0);
}

// Moves the duck state one tick toward the key. On the ground the change is gradual and the hull
// switches only at the end; in the air it is immediate and moves the feet.
void duck(const MovementParameters& p, const World& world, PlayerState& s, bool held)
{
    const HullBox& standing = p.standing_hull;
    const HullBox& crouched = p.crouched_hull;
    // With hulls 72 and 54 high and a factor of 0.5, the feet move by 9 units.
    double lift = ((standing.maxs.z - standing.mins.z) - (crouched.maxs.z - crouched.mins.z)) * p.air_duck_lift;
    if (held) {
        if (s.ducked) {
            s.duck_amount = 1;
        } else if (s.on_ground) {
            s.duck_amount = std::min(s.duck_amount + 1 / transition_ticks(p.duck_down, p.tick), 1.0);
            // Adding 1/n up n times can end just short of 1 through rounding, which would delay
            // the hull switch by a tick.
            if (s.duck_amount >= 0.999999) {
                s.duck_amount = 1;
                s.ducked = true;
            }
        } else {
            // A duck in the air pulls the feet up at once.
            TraceHit hit = world.sweep(crouched, s.position, s.position + V3 { 0, 0, lift });
            // When the crouched hull starts in solid the feet stay where they are, but the duck
            // still takes effect.
            if (!hit.started_in_solid)
                s.position = hit.end_position;
            s.ducked = true;
            s.duck_amount = 1;
        }
        return;
    }
    if (!s.ducked && s.duck_amount <= 0)
        return;
    if (s.on_ground) {
        // A sweep of zero length asks whether the standing hull fits here. It is needed only once
        // ducked is set, since an unfinished duck still uses the standing hull.
        if (s.ducked && world.sweep(standing, s.position, s.position).started_in_solid) {
            s.duck_amount = 1; // no room to stand up
            return;
        }
        s.duck_amount = std::max(s.duck_amount - 1 / transition_ticks(p.duck_up, p.tick), 0.0);
        if (s.duck_amount <= 0.000001) {
            s.duck_amount = 0;
            s.ducked = false;
        }
        return;
    }
    if (s.ducked) {
        // Undoes the lift of an air duck. If the standing hull does not fit at the lowered
        // position, the player stays ducked and the next tick without the key tries again.
        V3 lowered = s.position - V3 { 0, 0, lift };
        if (!world.sweep(standing, lowered, lowered).started_in_solid) {
            s.position = lowered;
            s.ducked = false;
            s.duck_amount = 0;
        }
        return;
    }
    // A duck begun on the ground but not completed is dropped at once in the air; the hull never
    // changed, so no room test is needed.
    s.duck_amount = 0;
}

// Keeps a walking player attached to slopes and stairs going down, where a horizontal move would
// leave the feet above the surface.
void stay_on_ground(const MovementParameters& p, const World& world, PlayerState& s)
{
    const HullBox& hull = arena::movement::hull_of(p, s);
    // Going up first gives the downward sweep a clear start when the feet touch a surface or lie
    // slightly inside it.
    TraceHit up = world.sweep(hull, s.position, s.position + V3 { 0, 0, 2 });
    V3 below = s.position - V3 { 0, 0, p.step_height };
    TraceHit down = world.sweep(hull, up.end_position, below);
    // A fraction of 1 means there is no floor within the step height: the position stays and
    // ground_check() decides whether the player falls. The last condition ignores height changes
    // too small to matter.
    if (down.fraction > 0 && down.fraction < 1 && !down.started_in_solid && down.normal.z >= p.standable_normal
        && std::abs(down.end_position.z - s.position.z) > 0.000001)
        s.position = down.end_position;
}

double horizontal_distance_squared(const V3& a, const V3& b)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// A blocked ground move: the plain slide, or the slide lifted by the step height and put down again, whichever
// gets further.
void step_move(const MovementParameters& p, const World& world, PlayerState& s)
{
    const V3 start = s.position;
    // The plain slide runs on a copy, so the lifted attempt below starts from the same position
    // and velocity.
    PlayerState plain = s;
    arena::movement::slide_move(p, world, plain, p.tick);

    const HullBox& hull = arena::movement::hull_of(p, s);
    double rise = p.step_height + trace_back_off;
    TraceHit up = world.sweep(hull, start, start + V3 { 0, 0, rise });
    if (!up.started_in_solid)
        s.position = up.end_position;
    arena::movement::slide_move(p, world, s, p.tick);
    TraceHit down = world.sweep(hull, s.position, s.position - V3 { 0, 0, rise });
    // A sweep that meets nothing reports a zero normal, so with a positive standable_normal this
    // also rejects a lifted move that ends over a drop.
    if (down.normal.z < p.standable_normal) {
        s.position = plain.position;
        s.velocity = plain.velocity;
    } else {
        if (!down.started_in_solid)
            s.position = down.end_position;
        // Only horizontal progress counts, otherwise the height gained would favour the lifted
        // move. On a tie the lifted move stays.
        if (horizontal_distance_squared(start, plain.position) > horizontal_distance_squared(start, s.position)) {
            s.position = plain.position;
            s.velocity.x = plain.velocity.x;
            s.velocity.y = plain.velocity.y;
        }
    }
    s.velocity.z = plain.velocity.z;
}

void ground_move(const MovementParameters& p, const World& world, PlayerState& s, const V3& wish_direction,
    double wish_speed, double strength, Gait gait)
{
    // Friction comes before acceleration, so the new push is not damped in its own tick. Vertical
    // velocity is discarded.
    V3 v = arena::horizontal(s.velocity);
    double speed = arena::length(v);
    if (speed >= 0.1) {
        // With stop_speed 80, friction 5 and a tick of 1/64, a speed of 200 loses 15.625, while 40
        // loses 6.25 as if it were 80. The fixed loss at low speed brings the player to a halt
        // instead of an endless decay.
        double drop = std::max(speed, p.stop_speed) * p.friction * p.tick;
        v = v * (std::max(speed - drop, 0.0) / speed);
    }
    if (wish_speed > 0) {
        // Only the shortfall along the wished direction is added, so acceleration never pushes
        // that component past wish_speed.
        double add = wish_speed - arena::dot(wish_direction, v);
        if (add > 0) {
            double accel = p.accelerate * p.tick * p.acceleration_basis(gait) * strength;
            v = v + wish_direction * std::min(accel, add);
        }
    }
    s.velocity = v;
    // Slow remainders are cut to a full stop, and the player then skips both the move and the
    // floor snap.
    if (arena::length(v) < 1) {
        s.velocity = {};
        return;
    }
    const HullBox& hull = arena::movement::hull_of(p, s);
    TraceHit hit = world.sweep(hull, s.position, s.position + v * p.tick);
    // An unobstructed move takes the end point directly. Otherwise step_move() starts again from
    // the unmoved position.
    if (hit.fraction >= 1 && !hit.started_in_solid)
        s.position = hit.end_position;
    else
        step_move(p, world, s);
    stay_on_ground(p, world, s);
}

void air_move(const MovementParameters& p, const World& world, PlayerState& s, const V3& wish_direction,
    double wish_speed)
{
    if (wish_speed > 0) {
        // The cap limits the speed along the wished direction, while accel below uses the uncapped
        // wish_speed. With wish_speed 250, cap 30, air_accelerate 12 and a tick of 1/64, accel is
        // 46.875; moving at 10 along the direction leaves add at 20, so 20 is gained. Sideways
        // velocity does not count, so turning in the air can raise the total speed.
        double add = std::min(wish_speed, p.air_max_wish_speed) - arena::dot(wish_direction, arena::horizontal(s.velocity));
        if (add > 0) {
            double accel = wish_speed * p.air_accelerate * p.tick;
            s.velocity = s.velocity + wish_direction * std::min(accel, add);
        }
    }
    arena::movement::slide_move(p, world, s, p.tick);
}

void ground_check(const MovementParameters& p, const World& world, PlayerState& s)
{
    double half_gravity = 0.5 * p.gravity * p.tick;
    // A rise faster than this is airborne without a trace, so the probe below cannot cancel it by
    // zeroing velocity.z.
    if (s.velocity.z > 140) {
        s.on_ground = false;
        s.velocity.z -= half_gravity;
        return;
    }
    // Looks for a floor up to 2 units below the feet. Landing zeroes the vertical speed, and too
    // steep a surface counts as air.
    TraceHit hit = world.sweep(arena::movement::hull_of(p, s), s.position, s.position - V3 { 0, 0, 2 });
    s.on_ground = hit.fraction < 1 && !hit.started_in_solid && hit.normal.z >= p.standable_normal;
    if (s.on_ground)
        s.velocity.z = 0;
    else
        s.velocity.z -= half_gravity;
}

// The velocity along the first plane that no other plane turns back; none when there is no such plane.
bool clip_to_planes(std::span<const V3> planes, const V3& reference, V3& velocity)
{
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const V3& n = planes[i];
        V3 v = reference - n * arena::dot(reference, n);
        // Rounding in the projection can leave a small part pointing into the plane; this second
        // pass removes it.
        if (arena::dot(v, n) < 0)
            v = v - n * arena::dot(v, n);
        bool fits = true;
        for (std::size_t j = 0; j < planes.size(); ++j) {
            if (j != i && arena::dot(v, planes[j]) < 0) {
                fits = false;
                break;
            }
        }
        if (fits) {
            velocity = v;
            return true;
        }
    }
    // velocity is left untouched here, and slide_move() relies on that when it projects it onto a
    // crease.
    return false;
}

} // namespace

arena::movement::TraceHit arena::movement::World::sweep(const HullBox& box, const V3& start, const V3& end) const
{
    if (trace == nullptr)
        return TraceHit { 1, end, {}, false };
    return trace(data, box, start, end);
}

arena::V3 arena::movement::world_vector(const MoveInput& input)
{
    // At yaw 90, forward 1 gives (0, 1) and side 1 gives (1, 0), which is to the right when
    // looking along +y.
    double yaw = input.yaw * radians_per_degree;
    double c = std::cos(yaw);
    double s = std::sin(yaw);
    return { input.forward * c + input.side * s, input.forward * s - input.side * c, 0 };
}

arena::movement::World arena::movement::FlatFloor::world() const
{
    return World { &height, flat_floor_sweep };
}

arena::movement::TraceHit arena::movement::flat_floor_trace(
    double floor, const HullBox& box, const V3& start, const V3& end)
{
    double start_bottom = start.z + box.mins.z;
    double end_bottom = end.z + box.mins.z;
    double dz = end.z - start.z;
    // Level and upward sweeps from below the floor pass freely, so a sunken box can rise out. It
    // follows that a sweep of zero length never reports solid in this world.
    if (start_bottom < floor - 1e-9) {
        if (end_bottom < start_bottom)
            return TraceHit { 0, start, { 0, 0, 1 }, true };
        return TraceHit { 1, end, {}, false };
    }
    if (end_bottom < floor) {
        // From a bottom of 10 to -10 with the floor at 0, the raw fraction 0.5 loses 0.03125 / 20
        // and becomes 0.4984375, which stops the box at 0.03125. Nearly level moves give 0 and
        // avoid dividing by a tiny dz.
        double fraction = dz < -1e-9 ? (start_bottom - floor) / (start_bottom - end_bottom) + trace_back_off / dz : 0;
        // A box already closer than the back-off would get a negative fraction and be pushed
        // backwards.
        fraction = std::clamp(fraction, 0.0, 1.0);
        return TraceHit { fraction, start + (end - start) * fraction, { 0, 0, 1 }, false };
    }
    return TraceHit { 1, end, {}, false };
}

arena::movement::TraceHit arena::movement::plane_hit(
    const V3& start, const V3& end, double fraction, const V3& normal, bool started_in_solid)
{
    if (started_in_solid)
        return TraceHit { 0, start, normal, true };
    // q is the travel along the normal, negative when moving into the plane. Dividing by it keeps
    // the 1/32 gap perpendicular to the plane at any angle: a head-on move of 10 units that hits
    // at 0.5 is shortened to 0.496875.
    double q = dot(normal, end - start);
    double backed = q < -1e-9 ? fraction + trace_back_off / q : 0;
    backed = std::clamp(backed, 0.0, 1.0);
    return TraceHit { backed, start + (end - start) * backed, normal, false };
}

const arena::movement::HullBox& arena::movement::hull_of(const MovementParameters& params, const PlayerState& state)
{
    // Depends on ducked alone: during a partial duck or rise, duck_amount changes but the box does
    // not.
    return state.ducked ? params.crouched_hull : params.standing_hull;
}

arena::movement::PlayerState arena::movement::step(
    const MovementParameters& p, const World& world, PlayerState s, const MoveInput& input)
{
    const bool started_on_ground = s.on_ground;
    duck(p, world, s, input.crouch);

    Gait gait = Gait::run;
    // Holding crouch on the ground slows the player from the first tick, before the hull changes,
    // and the slower speed lasts until ducked clears. Crouching takes precedence over walking.
    if ((input.crouch && started_on_ground) || s.ducked)
        gait = Gait::crouch;
    else if (input.walk)
        gait = Gait::walk;
    double cap = p.wished_speed(gait);

    if (s.on_ground) {
        if (input.jump && !s.jump_held) {
            // The 0.5 stands in for the half tick of gravity that the other branch applies, since
            // a jump tick does not pass through it. Clearing on_ground sends this same tick to
            // air_move(), without friction.
            s.velocity.z = p.jump_impulse - (p.jump_tick_gravity + 0.5) * p.gravity * p.tick;
            s.on_ground = false;
        }
    } else {
        s.velocity.z -= 0.5 * p.gravity * p.tick;
    }
    // Stored in the air as well, so a key held through the landing does not trigger another jump.
    s.jump_held = input.jump;

    V3 wish = world_vector(input);
    double wish_length = length(wish);
    V3 direction;
    double strength = 0;
    double wish_speed = 0;
    // Without input, direction and wish_speed stay zero and the moves skip acceleration. A length
    // of 0.5 halves the target speed and, on the ground, the acceleration too.
    if (wish_length >= 1e-9) {
        direction = wish * (1 / wish_length);
        strength = std::min(wish_length, 1.0);
        wish_speed = cap * strength;
    }

    if (s.on_ground)
        ground_move(p, world, s, direction, wish_speed, strength, gait);
    else
        air_move(p, world, s, direction, wish_speed);
    // Runs after the move, so a player who lands now first feels ground friction on the next tick.
    ground_check(p, world, s);
    return s;
}

void arena::movement::slide_move(const MovementParameters& p, const World& world, PlayerState& s, double time)
{
    // entry is the velocity the whole move began with and stays fixed; reference is the velocity
    // at the last point where the box made progress, and clipping starts from it.
    const V3 entry = s.velocity;
    V3 reference = s.velocity;
    std::array<V3, 5> planes {};
    std::size_t plane_count = 0;
    double time_left = time;
    const HullBox& hull = hull_of(p, s);
    for (int bump = 0; bump < 4; ++bump) {
        if (s.velocity == V3 {})
            return;
        TraceHit hit = world.sweep(hull, s.position, s.position + s.velocity * time_left);
        if (hit.started_in_solid) {
            s.velocity = {};
            return;
        }
        // Planes matter only while the box is stuck at one spot, so any progress clears the list.
        if (hit.fraction > 0) {
            s.position = hit.end_position;
            plane_count = 0;
            reference = s.velocity;
        }
        if (hit.fraction >= 1)
            return;
        if (plane_count == planes.size()) {
            s.velocity = {};
            return;
        }
        planes[plane_count++] = hit.normal;
        // The first contact in the air only removes the part going into the plane; the turn-back
        // test below is not applied to it.
        if (plane_count == 1 && !s.on_ground) {
            const V3& n = planes[0];
            V3 v = reference - n * dot(reference, n);
            if (dot(v, n) < 0)
                v = v - n * dot(v, n);
            s.velocity = v;
            reference = v;
        } else {
            std::span<const V3> listed(planes.data(), plane_count);
            if (!clip_to_planes(listed, reference, s.velocity)) {
                // Two planes that block each other still leave the line where they meet; with any
                // other count the player stops.
                if (plane_count != 2) {
                    s.velocity = {};
                    return;
                }
                // Slide along the crease of the two planes.
                V3 crease = cross(planes[0], planes[1]);
                // Parallel planes have a zero cross product, so the inverse is infinite and the
                // crease becomes zero, which stops the player instead of spreading NaN.
                double inverse = 1 / length(crease);
                crease = std::isfinite(inverse) && inverse > 0 ? crease * inverse : V3 {};
                s.velocity = crease * dot(crease, s.velocity);
            }
            // Stops a slide that no longer advances along the entry velocity, which would
            // otherwise bounce back and forth in a corner.
            if (dot(s.velocity, entry) <= 0) {
                s.velocity = {};
                return;
            }
        }
        // With 0.01 seconds left and a hit at 0.25, 0.0075 remain for the next bump.
        time_left -= time_left * hit.fraction;
    }
}

arena::movement::PlayerState arena::movement::unstick(const MovementParameters& p, const World& world, PlayerState s)
{
    const HullBox& hull = hull_of(p, s);
    if (!world.sweep(hull, s.position, s.position).started_in_solid)
        return s;
    // A step height of 18 gives 72 tries, the last one 18 units up. Zero, negative and NaN heights
    // give none.
    int tries = p.step_height > 0 ? static_cast<int>(p.step_height * 4) : 0;
    for (int k = 1; k <= tries; ++k) {
        V3 raised = s.position + V3 { 0, 0, 0.25 * k };
        if (!world.sweep(hull, raised, raised).started_in_solid) {
            s.position = raised;
            return s;
        }
    }
    return s;
}

arena::movement::PlayerState arena::movement::settle_on_floor(
    const MovementParameters& p, const World& world, PlayerState s, double depth)
{
    // Must come first: a downward sweep that starts in solid is ignored below, and no floor would
    // be found.
    s = unstick(p, world, s);
    TraceHit down = world.sweep(hull_of(p, s), s.position, s.position - V3 { 0, 0, depth });
    if (down.fraction >= 1 || down.started_in_solid)
        return s;
    s.position = down.end_position;
    // Replaces the earlier on_ground in both directions, while the early return above leaves it as
    // it was. Velocity is not changed here.
    s.on_ground = down.normal.z >= p.standable_normal;
    return s;
}
