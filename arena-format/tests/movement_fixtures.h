#pragma once
// Shared by the simulation tests: the movement parameters of the default weapon and a player on the ground.
#include "arena-format/movement/model.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"

namespace arena::testing {

inline movement::MovementParameters ak47()
{
    return movement::parameters(movement::thread_model(), "weapon_ak47", false);
}

inline movement::PlayerState on_ground(V3 velocity = {}, V3 position = {})
{
    movement::PlayerState state;
    state.position = position;
    state.velocity = velocity;
    state.on_ground = true;
    return state;
}

} // namespace arena::testing
