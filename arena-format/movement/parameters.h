#pragma once
// The movement parameters of one weapon: the flat set of movement values that every tick of a simulation reads.
#include "arena-format/movement/model.h"

#include <string_view>

namespace arena::movement {

// How the player moves on the ground; walking and crouching scale the top speed by their factors.
enum class Gait { run, walk, crouch };

struct MovementParameters : PlayerConstants {
    // Seconds per tick.
    double tick = 0;
    double accelerate = 0;
    double friction = 0;
    double stop_speed = 0;
    double air_accelerate = 0;
    double air_max_wish_speed = 0;
    double gravity = 0;
    double jump_impulse = 0;
    double max_speed = 0;
    // The least surface normal Z that counts as walkable.
    double standable_normal = 0;
    // The top speed with this weapon in hand (scoped when asked for and the weapon has one).
    double weapon_speed = 0;
    // The acceleration basis: the largest Speed of all weapons.
    double basis_speed = 0;
    // Ground acceleration scales with the weapon's top speed.
    bool use_weapon_speed = false;

    // The smaller of max_speed and weapon_speed (weapon_speed when max_speed is not a number).
    double top_speed() const;
    bool operator==(const MovementParameters&) const = default;
    // The speed the gait accelerates toward: the top speed, times the walk or crouch factor.
    double wished_speed(Gait gait) const;
    // The speed that scales ground acceleration in the gait: for a run the top speed (or the basis speed when
    // use_weapon_speed is off), for a walk or a crouch the basis speed times the gait's factor.
    double acceleration_basis(Gait gait) const;
};

// The parameters of `weapon` (an item name such as "weapon_awp"); an unknown name takes the speed of "weapon_ak47",
// and sv_maxspeed when that is missing too. A cvar missing from the model stops the process with
// "cs-movement.json has no cvar <name>": the model is part of the program, so this does not happen.
MovementParameters parameters(const MovementModel& model, std::string_view weapon, bool scoped);

} // namespace arena::movement
