#pragma once
// The triangle hierarchy of a map as the collision world of the movement code: bots compiled and played over it
// stand on its floors, stop at and slide along its walls and climb its steps, props included.
#include "arena-format/movement/step.h"

namespace sim::bvh {

class Bvh;

// Borrows the hierarchy: it must outlive the world. Each sweep is the hierarchy's box sweep (its extra hierarchy
// searched too), so a hit stops the box 1/32 unit short of the surface as the movement code expects.
arena::movement::World movement_world(const Bvh& hierarchy);

} // namespace sim::bvh
