#pragma once
// The places and things of an arena's map: zones, walls, points, guide paths, zeduvas with their grenade flights,
// routes and world parts.
#include "arena-format/enums.h"
#include "arena-format/recording.h"
#include "arena-format/values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct Zone {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    ZoneShape shape = ZoneShape::Box;
    ZoneRole role = ZoneRole::Marker;
    // The corners of a Box.
    std::optional<V3> min;
    std::optional<V3> max;
    // The turn of a Box about its centre, degrees.
    std::optional<double> yaw;
    // The floor centre, radius and height of a Cylinder.
    std::optional<V3> center;
    std::optional<double> radius;
    std::optional<double> height;
    std::optional<OnLeave> on_leave;
    KeptMembers extra_members;
    bool operator==(const Zone&) const = default;
};

struct Wall {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    V3 from;
    V3 to;
    std::optional<double> height;
    std::optional<WallRole> role;
    KeptMembers extra_members;
    bool operator==(const Wall&) const = default;
};

struct Point {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    V3 pos;
    std::optional<double> radius;
    std::optional<PointRole> role;
    KeptMembers extra_members;
    bool operator==(const Point&) const = default;
};

struct GuidePath {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    std::vector<V3> points;
    KeptMembers extra_members;
    bool operator==(const GuidePath&) const = default;
};

// A zeduva's recorded grenade flight.
struct Flight {
    // Points of four numbers: a time in seconds followed by X, Y, Z.
    std::vector<std::array<double, 4>> path;
    // Seconds after the release at which the grenade goes off.
    double det = 0;
    KeptMembers extra_members;
    bool operator==(const Flight&) const = default;
};

struct Zeduva {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    std::optional<std::string> grenade;
    std::optional<V3> start_pos;
    std::optional<double> start_yaw;
    std::optional<V3> stand_pos;
    std::optional<double> throw_pitch;
    std::optional<double> throw_yaw;
    std::optional<double> eye_height;
    std::optional<Technique> technique;
    std::optional<V3> target;
    std::optional<double> radius;
    std::optional<double> aim_distance;
    std::optional<V3> release_pos;
    std::optional<V3> release_velocity;
    std::optional<Flight> flight;
    std::optional<double> stand_radius;
    std::optional<bool> ghost;
    std::optional<ThrowClick> click;
    std::optional<std::string> note;
    KeptMembers extra_members;
    bool operator==(const Zeduva&) const = default;
};

struct Route {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    std::optional<FramesJson> recording;
    std::optional<double> tolerance;
    std::optional<double> finish_radius;
    std::optional<std::int32_t> pass_score;
    std::optional<RouteGhostMode> ghost;
    KeptMembers extra_members;
    bool operator==(const Route&) const = default;
};

struct WorldPart {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    WorldKind kind = WorldKind::Smoke;
    V3 pos;
    std::optional<std::string> entity;
    std::optional<WorldState> state;
    std::optional<DifficultyPreset> from;
    KeptMembers extra_members;
    bool operator==(const WorldPart&) const = default;
};

} // namespace arena
