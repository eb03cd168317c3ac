#pragma once
// The loaded map's geometry as the editor asks it: the two triangle hierarchies the map loader builds (the surfaces
// players collide with, and those that block sight and that the view shows), the questions the checks and the
// imports ask of them (floor below, wall distance, line of sight, first hit), and the small ray helpers of the
// view's picking. Everything answers "nothing found" without a map.
#include "tolvo-editor/document/arena_checks.h"

#include "sim/bvh/bvh.h"
#include "arena-format/movement/step.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor {

using Float3 = std::array<float, 3>;
using Double3 = std::array<double, 3>;

// The hierarchies of the loaded map; both absent while no map is loaded. The arena's props ride on both as their
// extra hierarchy (attach_props), so every question asked of them meets the props too.
struct MapHierarchies {
    std::shared_ptr<sim::bvh::Bvh> sight;
    std::shared_ptr<sim::bvh::Bvh> movement;
    bool loaded() const { return sight != nullptr; }
};

// Whether the hierarchy is there and holds triangles: an empty one still holds its one zero node.
bool has_triangles(const sim::bvh::Bvh* hierarchy);
// The surfaces players stand on and bump into: the movement hierarchy when it has triangles, else the sight one
// (which may be empty, or absent without a map).
const std::shared_ptr<sim::bvh::Bvh>& standing_surfaces(const MapHierarchies& map);
// The surfaces that block sight: the sight hierarchy when it has triangles, else the movement one; none when neither
// holds any.
std::shared_ptr<sim::bvh::Bvh> sight_surfaces(const MapHierarchies& map);

// Attaches the triangles of the arena's enabled props to both hierarchies as their extra one when they differ from
// those attached last (`attached` keeps their fingerprint; 0 for none, and after a new map is loaded). True when it
// changed the hierarchies. Without a map it keeps nothing, so a map loaded later gets the props on its first call.
bool attach_props(MapHierarchies& map, std::uint64_t& attached, const base::json::Value& arena);

// The collision world that bot motions are compiled and played over: the movement hierarchy when it has triangles,
// else the sight one (props ride on either); it keeps that hierarchy alive. None without a map with triangles.
std::shared_ptr<const ::arena::movement::World> collision_world(const MapHierarchies& map);
// The key of that collision world as the arena's props stand on it (`props_attached`, as attach_props keeps it) after
// load `map_state`: the number of the map's own elements and of those with the props, the props' places and the
// load; 0 without a map.
std::uint64_t world_key(const MapHierarchies& map, std::uint64_t props_attached, std::uint64_t map_state);

// The four questions, in their slot order.
class WorldQueries {
public:
    virtual ~WorldQueries() = default;
    // The highest floor under a player-sized square around the point, searched from `up` above it down to 300 below.
    virtual std::optional<float> ground_below(Float3 point, float up) const = 0;
    // The nearest wall around the point at three heights, at most 512.
    virtual float wall_distance(Float3 point) const = 0;
    // Whether nothing blocks the sight from a to b (the last half unit before b is not tested).
    virtual bool line_of_sight(Float3 a, Float3 b) const = 0;
    // Where a straight move from a to b first meets the map; none for points less than a unit apart.
    virtual std::optional<Float3> first_hit(Float3 a, Float3 b) const = 0;
};

// The queries over a borrowed pair of hierarchies (movement, then sight); it owns nothing.
class MapWorld final : public WorldQueries {
public:
    MapWorld(const sim::bvh::Bvh& movement, const sim::bvh::Bvh& sight) : movement_(movement), sight_(sight) {}
    std::optional<float> ground_below(Float3 point, float up) const override;
    float wall_distance(Float3 point) const override;
    bool line_of_sight(Float3 a, Float3 b) const override;
    std::optional<Float3> first_hit(Float3 a, Float3 b) const override;

private:
    const sim::bvh::Bvh& movement_;
    const sim::bvh::Bvh& sight_;
};

// The view's own floor probe: nine rays down from `lift` above the point (the movement hierarchy when it has
// triangles, else the sight one); the highest floor any of them meets, or none (always none without a map).
std::optional<double> ground_below(const MapHierarchies& map, Double3 point, double lift);

// The loaded map as the validation checks ask it.
class MapProbeOverHierarchies final : public validate::MapProbe {
public:
    explicit MapProbeOverHierarchies(MapHierarchies map) : map_(std::move(map)) {}
    std::optional<float> floor_below(validate::Point3 point, float reach) const override;
    float headroom(validate::Point3 floor_point) const override;
    bool sees(validate::Point3 eye, validate::Point3 target) const override;
    bool blocked(validate::Point3 from, validate::Point3 to) const override;
    bool no_floor_near(validate::Point3 point, float radius, float reach) const override;

private:
    MapHierarchies map_;
};

namespace picking {

struct Ray {
    Float3 origin{};
    Float3 direction{};
};

// The ray from `from` towards `to`; a zero direction when the points are equal.
Ray ray_between(Double3 from, Double3 to);

// A ray of 512 units from (x, y, z + offset) along `direction` through the movement hierarchy when it has triangles,
// else the sight one; the hit distance, or none (always none without a map).
std::optional<float> probe(const MapHierarchies& map, Double3 position, double offset, Float3 direction);

struct NamedPoint {
    std::string name;
    Double3 position{};
};
struct Clearance {
    bool floor_found = false;
    double height = 0; // above the floor, to 0.01
    bool wall_found = false;
    double wall_distance = 0; // to 0.1
    std::string name;
};
// How far each point is from the floor below it and from the nearest wall, in the points' order.
std::vector<Clearance> clearance_report(std::span<const NamedPoint> points, const MapHierarchies& map);

// Each position's distance from the floor below it, or infinity without one.
std::vector<double> floor_gaps(std::span<const Double3> positions, const MapHierarchies& map);

} // namespace picking

} // namespace editor
