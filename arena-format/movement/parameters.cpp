/*
 * Turns a movement model and a weapon name into one flat set of numbers, then derives speeds from
 * that set. parameters() does the name lookups once; the member functions only do arithmetic on
 * the copied values and need no model. top_speed() is the base of the other two: wished_speed()
 * scales it by gait, and acceleration_basis() uses it for some runs.
 */
#include "arena-format/movement/parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double cvar(const arena::movement::MovementModel& model, std::string_view name)
{
    auto found = model.cvars.find(name);
    if (found == model.cvars.end()) {
        std::fprintf(stderr, "cs-movement.json has no cvar %s\n", std::string(name).c_str());
        std::abort();
    }
    return found->second;
}

} // namespace

double arena::movement::MovementParameters::top_speed() const
{
    // std::min(NaN, x) returns NaN because the comparison is false, hence the test. A NaN
    // weapon_speed needs none: std::min then keeps max_speed.
    return std::isnan(max_speed) ? weapon_speed : std::min(max_speed, weapon_speed);
}

double arena::movement::MovementParameters::wished_speed(Gait gait) const
{
    switch (gait) {
    case Gait::run:
        return top_speed();
    case Gait::walk:
        return top_speed() * walk_factor;
    case Gait::crouch:
        return top_speed() * crouch_factor;
    }
    return top_speed();
}

double arena::movement::MovementParameters::acceleration_basis(Gait gait) const
{
    switch (gait) {
    case Gait::run:
        return use_weapon_speed ? top_speed() : basis_speed;
    case Gait::walk:
        return basis_speed * walk_factor;
    case Gait::crouch:
        return basis_speed * crouch_factor;
    }
    return basis_speed;
}

arena::movement::MovementParameters arena::movement::parameters(
    const MovementModel& model, std::string_view weapon, bool scoped)
{
    MovementParameters p;
    static_cast<PlayerConstants&>(p) = model; // the same for every weapon
    // A rate of 64 gives 0.015625 seconds.
    p.tick = 1 / model.tick_rate;
    // Looked up in this order, so that a model lacking several names reports the same one every time.
    p.accelerate = cvar(model, "sv_accelerate");
    p.use_weapon_speed = cvar(model, "sv_accelerate_use_weapon_speed") != 0;
    p.friction = cvar(model, "sv_friction");
    p.stop_speed = cvar(model, "sv_stopspeed");
    p.air_accelerate = cvar(model, "sv_airaccelerate");
    p.air_max_wish_speed = cvar(model, "sv_air_max_wishspeed");
    p.gravity = cvar(model, "sv_gravity");
    p.jump_impulse = cvar(model, "sv_jump_impulse");
    p.max_speed = cvar(model, "sv_maxspeed");
    p.standable_normal = cvar(model, "sv_standable_normal");

    // The fallback entry lends only its normal speed: the scoped speed also requires that the
    // entry found bears the requested name.
    auto found = model.weapons.find(weapon);
    if (found == model.weapons.end())
        found = model.weapons.find(std::string_view("weapon_ak47"));
    if (found == model.weapons.end())
        p.weapon_speed = p.max_speed;
    else if (scoped && found->second.scoped && found->first == weapon)
        p.weapon_speed = *found->second.scoped;
    else
        p.weapon_speed = found->second.speed;

    // Taken over the whole table, not the weapon in hand. With no numeric speed it stays 0, and
    // walking and crouching then get no ground acceleration.
    p.basis_speed = 0;
    for (const auto& [name, speed] : model.weapons) {
        if (!std::isnan(speed.speed))
            p.basis_speed = std::max(p.basis_speed, speed.speed);
    }
    return p;
}
