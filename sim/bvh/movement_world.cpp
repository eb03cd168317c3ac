/*
 * Lets the movement code sweep a box through a triangle hierarchy by way of a plain function
 * pointer and an untyped data pointer, converting vectors both ways.
 */
#include "sim/bvh/movement_world.h"

#include "sim/bvh/bvh.h"

namespace sim::bvh {
namespace {

Vec3d vec(const arena::V3& v)
{
    return { v.x, v.y, v.z };
}
arena::V3 v3(const Vec3d& v)
{
    return { v[0], v[1], v[2] };
}

arena::movement::TraceHit sweep_hierarchy(
    const void* data, const arena::movement::HullBox& box, const arena::V3& start, const arena::V3& end)
{
    // The cast holds because movement_world stores the address of a Bvh beside this function.
    const auto& hierarchy = *static_cast<const Bvh*>(data);
    Sweep sweep = hierarchy.sweep_box(vec(box.mins), vec(box.maxs), vec(start), vec(end));
    return arena::movement::TraceHit { sweep.fraction, v3(sweep.position), v3(sweep.normal), sweep.start_solid };
}

} // namespace

arena::movement::World movement_world(const Bvh& hierarchy)
{
    return arena::movement::World { &hierarchy, &sweep_hierarchy };
}

} // namespace sim::bvh
