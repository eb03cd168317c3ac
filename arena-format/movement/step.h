#pragma once
// One tick of CS2 player movement: ducking, jumping, friction, acceleration, sliding along walls, stepping up
// stairs, staying on slopes and the ground check, against a collision world that the caller provides.
#include "arena-format/movement/parameters.h"
#include "arena-format/values.h"

namespace arena::movement {

struct PlayerState {
    // The point between the feet.
    V3 position;
    V3 velocity;
    // 0 standing to 1 fully ducked.
    double duck_amount = 0;
    bool on_ground = false;
    // The crouched hull and the crouched speed are in force.
    bool ducked = false;
    // The jump key was down on the previous tick; a jump needs it released first.
    bool jump_held = false;
    bool operator==(const PlayerState&) const = default;
};

// What the keys say on one tick. forward and side are usually in [-1, 1]; a longer pair counts as length 1.
struct MoveInput {
    // Positive: forward.
    double forward = 0;
    // Positive: to the right.
    double side = 0;
    // View yaw, degrees: 0 looks along +x, 90 along +y.
    double yaw = 0;
    bool walk = false;
    bool crouch = false;
    bool jump = false;
    bool operator==(const MoveInput&) const = default;
};

// The world direction (z 0) of an input's forward and side seen from its yaw; positive side is to the right.
V3 world_vector(const MoveInput& input);

// The result of sweeping a box from a start to an end position.
struct TraceHit {
    // How much of the way the box got, 0 to 1.
    double fraction = 1;
    V3 end_position;
    // The plane that stopped the box; zero when nothing was hit.
    V3 normal;
    bool started_in_solid = false;
};

// The collision world: a data handle and the sweep over it. A world without a trace function has nothing in it.
struct World {
    const void* data = nullptr;
    TraceHit (*trace)(const void* data, const HullBox& box, const V3& start, const V3& end) = nullptr;

    TraceHit sweep(const HullBox& box, const V3& start, const V3& end) const;
};

// A level floor at `height` and nothing else: the world of look-ahead simulations.
struct FlatFloor {
    double height = 0;

    // Borrows this floor: it must outlive the world.
    World world() const;
};

// The trace of a level floor at `floor`. A box that starts below the floor is in solid only while it moves further
// down; a hit backs off 1/32 unit, as the game's traces do.
TraceHit flat_floor_trace(double floor, const HullBox& box, const V3& start, const V3& end);

// The hit of a sweep that met the plane with `normal` at the raw fraction `fraction`, backed off 1/32 unit along
// the normal.
TraceHit plane_hit(const V3& start, const V3& end, double fraction, const V3& normal, bool started_in_solid);

// The hull in force for `state`.
const HullBox& hull_of(const MovementParameters& params, const PlayerState& state);

// The state after one tick with `input`. Never fails: blocked moves leave the velocity at zero.
PlayerState step(const MovementParameters& params, const World& world, PlayerState state, const MoveInput& input);

// Moves `state` for `time` seconds along its velocity, sliding along what it meets (at most four bumps).
void slide_move(const MovementParameters& params, const World& world, PlayerState& state, double time);

// The state raised in steps of 0.25 units, at most the step height, until its hull is free; unchanged when it is
// free at once or nothing within the step height is.
PlayerState unstick(const MovementParameters& params, const World& world, PlayerState state);

// The state unstuck, then put on the floor within `depth` units below it: its hull is swept straight down and, when
// the sweep meets something, the state stands where it stopped, on the ground only when that surface is walkable.
// Unchanged below the unsticking when nothing is within reach.
PlayerState settle_on_floor(const MovementParameters& params, const World& world, PlayerState state, double depth);

} // namespace arena::movement
