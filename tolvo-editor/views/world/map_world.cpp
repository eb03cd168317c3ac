/*
 * Turns questions about the map's floors, walls, ceilings and sight into rays cast through its
 * triangle hierarchies. The functions that take a MapHierarchies mostly choose their hierarchy
 * through standing_surfaces, whereas MapWorld asks exactly the pair it was built over. The floor
 * searches share one nine-ray routine, so the checks, the imports and the view's picking agree on
 * what counts as a floor. Props are reached through the hierarchies themselves, so attach_props
 * has to run first, and the fingerprint it stores then goes into world_key.
 */
#include "tolvo-editor/views/world/map_world.h"

#include "sim/bvh/movement_world.h"
#include "arena-format/json/props.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace editor {

namespace {

using sim::bvh::Bvh;

// Just inside the 32-unit square that draw_stand_marker draws, so rays at the rim do not graze a
// wall the square merely touches.
constexpr std::array<float, 3> square_offsets = {-15.9f, 0.0f, 15.9f};
constexpr std::array<Float3, 4> wall_directions = {{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}};
constexpr std::array<float, 3> wall_heights = {20, 40, 60};

// The highest floor the nine downward rays of the square meet, from `top` down `reach` units.
std::optional<double> highest_floor(const Bvh& hierarchy, double x, double y, double top, double reach)
{
    // Stays empty until a ray hits, so a floor at height 0 or below is still told from no floor.
    std::optional<double> best;
    for (float dx : square_offsets)
        for (float dy : square_offsets) {
            const Float3 origin{static_cast<float>(x + dx), static_cast<float>(y + dy), static_cast<float>(top)};
            if (auto hit = hierarchy.cast_ray(origin, {0, 0, -1}, static_cast<float>(reach))) {
                // The ray's direction has length 1, so t is a distance: from a top of 132, a hit
                // at t = 100 is a floor at 32.
                const double floor = top - hit->t;
                if (!best || floor > *best)
                    best = floor;
            }
        }
    return best;
}

// Casts twelve level rays, four directions at each of three heights above the point, and returns
// `start` when none gives a usable distance.
float nearest_wall(const Bvh& hierarchy, Double3 point, float start)
{
    float best = start;
    bool found = false;
    for (float h : wall_heights)
        for (const Float3& direction : wall_directions) {
            const Float3 origin{static_cast<float>(point[0]), static_cast<float>(point[1]),
                                static_cast<float>(point[2] + h)};
            if (auto hit = hierarchy.cast_ray(origin, direction, 512)) {
                // The first usable hit replaces `start` whatever its value, and later ones only
                // when nearer. A NaN distance is passed over, since once stored it would make
                // every later comparison false.
                if (!std::isnan(hit->t) && (!found || hit->t < best)) {
                    best = hit->t;
                    found = true;
                }
            }
        }
    return best;
}

// The scale is the number of steps per unit: with 100, 12.347 becomes 1234.7, then 1235, then
// 12.35.
double round_to(double value, double scale) { return std::round(value * scale) / scale; }

} // namespace

bool has_triangles(const Bvh* hierarchy) { return hierarchy && !hierarchy->triangles().empty(); }

// The reference points into `map`, so it lives no longer than that argument. The sight hierarchy
// is returned unchecked, so callers test it for null or for triangles.
const std::shared_ptr<Bvh>& standing_surfaces(const MapHierarchies& map)
{
    return has_triangles(map.movement.get()) ? map.movement : map.sight;
}

std::shared_ptr<Bvh> sight_surfaces(const MapHierarchies& map)
{
    if (has_triangles(map.sight.get()))
        return map.sight;
    if (has_triangles(map.movement.get()))
        return map.movement;
    return nullptr;
}

std::optional<float> MapWorld::ground_below(Float3 point, float up) const
{
    // The search starts `up` above the point, so the reach needs `up` added to end 300 below it:
    // for z = 100 and up = 32 it runs from 132 down 332 units to -200.
    const double top = double(point[2]) + up;
    auto floor = highest_floor(movement_, point[0], point[1], top, double(up) + 300);
    if (!floor)
        return std::nullopt;
    return static_cast<float>(*floor);
}

float MapWorld::wall_distance(Float3 point) const
{
    // The starting value equals the length of the rays, so 512 also stands for no wall within
    // reach.
    return nearest_wall(movement_, {point[0], point[1], point[2]}, 512);
}

bool MapWorld::line_of_sight(Float3 a, Float3 b) const
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    // Points closer than about 0.001 units count as seeing each other, with no ray cast along a
    // segment of almost no length.
    if (dx * dx + dy * dy + dz * dz < 1e-6f)
        return true;
    return sight_.line_clear(a, b);
}

std::optional<Float3> MapWorld::first_hit(Float3 a, Float3 b) const
{
    const Float3 d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < 1.0f)
        return std::nullopt;
    // The direction is the whole segment, so t runs from 0 to 1 and b itself counts.
    auto hit = movement_.cast_ray(a, d, 1.0f + 1e-6f);
    if (!hit)
        return std::nullopt;
    // t is a fraction of the segment here, not a distance: from x = 0 to x = 100, t = 0.25 gives x
    // = 25.
    return Float3{a[0] + hit->t * d[0], a[1] + hit->t * d[1], a[2] + hit->t * d[2]};
}

bool attach_props(MapHierarchies& map, std::uint64_t& attached, const base::json::Value& arena)
{
    if (!map.loaded()) {
        attached = 0;
        return false;
    }
    const std::uint64_t fingerprint = ::arena::json::props_fingerprint(arena);
    if (fingerprint == attached)
        return false;
    std::vector<sim::bvh::Triangle> triangles;
    for (const auto& t : ::arena::json::prop_triangles(arena))
        triangles.push_back({t[0], t[1], t[2]});
    // Each hierarchy owns its extra one; a map whose two hierarchies are one object gets the props once.
    auto props = [&] { return triangles.empty() ? std::optional<Bvh>() : std::optional<Bvh>(Bvh::build(triangles)); };
    // Called for an empty list of props too, so that removing the last prop clears the extra
    // hierarchy set before.
    map.sight->set_extra(props());
    if (map.movement && map.movement != map.sight)
        map.movement->set_extra(props());
    attached = fingerprint;
    return true;
}

std::shared_ptr<const ::arena::movement::World> collision_world(const MapHierarchies& map)
{
    const std::shared_ptr<const Bvh> hierarchy = standing_surfaces(map);
    if (!has_triangles(hierarchy.get()))
        return nullptr;
    // Keeps the hierarchy and the world made from it in one allocation, so that they are released
    // together.
    struct Held {
        std::shared_ptr<const Bvh> hierarchy;
        ::arena::movement::World world;
    };
    auto held = std::make_shared<Held>(Held{hierarchy, sim::bvh::movement_world(*hierarchy)});
    // The returned pointer addresses the world but shares ownership of the whole Held, so a holder
    // of the world keeps the hierarchy alive even after another map is loaded.
    return {held, &held->world};
}

std::uint64_t world_key(const MapHierarchies& map, std::uint64_t props_attached, std::uint64_t map_state)
{
    const Bvh* hierarchy = standing_surfaces(map).get();
    if (!has_triangles(hierarchy))
        return 0;
    const std::uint64_t own = hierarchy->triangles().size();
    const std::uint64_t with_props = own + (hierarchy->extra() ? hierarchy->extra()->triangles().size() : 0);
    // With 1000 triangles of the map and 12 of props the count part is 1000 + 1012 + 1 = 2013. The
    // rotation puts a small load number in the upper half, away from the counts, so reloading the
    // same map changes the key.
    return ((own + with_props + 1) ^ props_attached) ^ std::rotl(map_state, 32);
}

std::optional<double> ground_below(const MapHierarchies& map, Double3 point, double lift)
{
    // Once the sight hierarchy is known to exist, standing_surfaces cannot return null, which
    // makes the dereference below valid.
    if (!map.sight)
        return std::nullopt;
    const Bvh& hierarchy = *standing_surfaces(map);
    return highest_floor(hierarchy, point[0], point[1], point[2] + lift, lift + 300);
}

std::optional<float> MapProbeOverHierarchies::floor_below(validate::Point3 point, float reach) const
{
    // `reach` is how far above the point the search starts; it does not alter the 300 units
    // searched below.
    auto floor = ground_below(map_, {point[0], point[1], point[2]}, reach);
    if (!floor)
        return std::nullopt;
    return static_cast<float>(*floor);
}

// A cheap test to rule out floor_below for a whole neighbourhood: true means none of its rays
// there can hit, while false only means that one might.
bool MapProbeOverHierarchies::no_floor_near(validate::Point3 point, float radius, float reach) const
{
    if (!map_.sight)
        return true;
    const Bvh* hierarchy = standing_surfaces(map_).get();
    if (!hierarchy)
        return false;
    // Every ray floor_below casts there stays in this box: the square's corners beyond the radius, from `reach`
    // above the point down another 300, with a unit to spare for the rounding of the rays' origins.
    const float across = radius + square_offsets.back() + 1;
    // For a radius of 100, a reach of 32 and a point at z = 0, the box spans 116.9 to each side
    // and runs from -301 to 33.
    const float top = point[2] + reach + 1;
    const float bottom = point[2] - 300 - 1;
    return !hierarchy->may_meet_box({point[0] - across, point[1] - across, bottom},
                                    {point[0] + across, point[1] + across, top});
}

float MapProbeOverHierarchies::headroom(validate::Point3 floor_point) const
{
    // The lowest ceiling over the same player-sized square the floor is looked for in, up to a standing player's
    // height and a little more.
    constexpr float reach = 128;
    const Bvh* hierarchy = standing_surfaces(map_).get();
    if (!hierarchy)
        return reach;
    float lowest = reach;
    for (float dx : square_offsets)
        for (float dy : square_offsets) {
            // Starting half a unit up keeps the ray from meeting the floor itself. The half is
            // added back to the hit, so a ceiling 72 above the floor is met at 71.5 and reported
            // as 72.
            const Float3 origin{floor_point[0] + dx, floor_point[1] + dy, floor_point[2] + 0.5f};
            if (auto hit = hierarchy->cast_ray(origin, {0, 0, 1}, reach))
                lowest = std::min(lowest, hit->t + 0.5f);
        }
    return lowest;
}

bool MapProbeOverHierarchies::sees(validate::Point3 eye, validate::Point3 target) const
{
    if (!map_.sight)
        return true;
    static const Bvh empty = Bvh::build({});
    return MapWorld(map_.movement ? *map_.movement : empty, *map_.sight).line_of_sight(eye, target);
}

bool MapProbeOverHierarchies::blocked(validate::Point3 from, validate::Point3 to) const
{
    const Bvh* hierarchy = standing_surfaces(map_).get();
    return hierarchy && !hierarchy->line_clear(from, to);
}

namespace picking {

Ray ray_between(Double3 from, Double3 to)
{
    Ray ray;
    ray.origin = {static_cast<float>(from[0]), static_cast<float>(from[1]), static_cast<float>(from[2])};
    const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const double inverse = 1.0 / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Equal points make the inverse infinite, and a squared length that overflows makes it 0; in
    // both cases the direction stays zero.
    if (std::isfinite(inverse) && inverse > 0)
        for (int i = 0; i < 3; ++i)
            ray.direction[i] = static_cast<float>(d[i] * inverse);
    return ray;
}

// The result is a distance only for a `direction` of length 1, because t and the limit of 512 are
// counted in lengths of that vector.
std::optional<float> probe(const MapHierarchies& map, Double3 position, double offset, Float3 direction)
{
    if (!map.sight)
        return std::nullopt;
    const Bvh& hierarchy = *standing_surfaces(map);
    const Float3 origin{static_cast<float>(position[0]), static_cast<float>(position[1]),
                        static_cast<float>(position[2] + offset)};
    auto hit = hierarchy.cast_ray(origin, direction, 512);
    if (!hit)
        return std::nullopt;
    return hit->t;
}

std::vector<Clearance> clearance_report(std::span<const NamedPoint> points, const MapHierarchies& map)
{
    std::vector<Clearance> out;
    out.reserve(points.size());
    for (const NamedPoint& point : points) {
        Clearance c;
        c.name = point.name;
        if (auto floor = ground_below(map, point.position, 32)) {
            c.floor_found = true;
            // The search begins 32 above the point, so a point sunk into the floor by less than
            // that gets a negative height.
            c.height = round_to(point.position[2] - *floor, 100);
        }
        // Kept optional, unlike the result of nearest_wall, so that no wall within 512 is reported
        // as not found instead of as a distance.
        std::optional<float> nearest;
        for (float h : wall_heights)
            for (const Float3& direction : wall_directions)
                if (auto t = probe(map, point.position, h, direction); t && !std::isnan(*t) && (!nearest || *t < *nearest))
                    nearest = t;
        if (nearest) {
            c.wall_found = true;
            c.wall_distance = round_to(*nearest, 10);
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<double> floor_gaps(std::span<const Double3> positions, const MapHierarchies& map)
{
    std::vector<double> out;
    out.reserve(positions.size());
    for (const Double3& p : positions) {
        auto floor = ground_below(map, p, 32);
        // The sign is dropped: a point 5 below the floor and one 5 above it both give 5.
        out.push_back(floor ? std::abs(p[2] - *floor) : std::numeric_limits<double>::infinity());
    }
    return out;
}

} // namespace picking

} // namespace editor
