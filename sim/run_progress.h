#pragma once
// The routes and zeduvas of a training run: which route the player is on, which routes are passed and which
// zeduvas landed, switching them on and off, and the two win rules that count them. The run step drives the attempt
// on the current route and sets the passed and landed flags; this record only holds them and answers the counts.
#include "arena-format/arena.h"
#include "arena-format/enums.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A position in single precision, as the run compares positions.
struct Point3f {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Point3f&) const = default;
};

// One point of a route's path: a recorded frame's position and its crouch (`d`) and airborne (`a`) flags.
struct RoutePoint {
    Point3f position;
    bool crouched = false;
    bool airborne = false;
    bool operator==(const RoutePoint&) const = default;
};

// The path a route follows: at least two points, and for each the distance along the path from the first.
struct RoutePath {
    std::vector<RoutePoint> points;
    std::vector<float> lengths;
};

struct RouteTrack {
    std::string id;
    // None when the route has no recording or fewer than two of its frames lie on the path (frames with `i` set
    // do not); such a route never counts.
    std::optional<RoutePath> path;
    // 0 without a path.
    float finish_radius = 0;
    // Frames per second of the recording.
    float rate = 32;
    float tolerance = 64;
    std::int32_t pass_score = 80;
    bool enabled = true;
    bool passed = false;
    arena::RouteGhostMode ghost = arena::RouteGhostMode::Race;
};

struct ZeduvaMark {
    std::string id;
    std::optional<Point3f> stand_position;
    // None when the zeduva has no target; such a zeduva never counts.
    std::optional<Point3f> target;
    // "smoke", "flash", "he", "molotov" or "decoy"; "smoke" for a Grenade that is no grenade.
    std::string grenade_kind;
    float stand_radius = 20;
    float radius = 40;
    bool enabled = true;
    bool landed = false;
};

// The player's attempt at the current route, owned by the run step; it starts over whenever the current route
// changes.
struct RouteAttempt {
    std::optional<std::vector<Point3f>> samples;
    std::uint32_t count = 0;
    std::optional<bool> on_track;
    bool finished = false;
    bool operator==(const RouteAttempt&) const = default;
};

struct RunProgress {
    // The first route, in the arena's order, that is enabled, has a path and is not passed.
    std::optional<std::size_t> current_route;
    // One per route of the arena, in its order.
    std::vector<RouteTrack> routes;
    // One per zeduva of the arena, in its order.
    std::vector<ZeduvaMark> zeduvas;
    RouteAttempt attempt;
};

// The run-time record of a route: its path from the recording's frames, the route's settings or their defaults.
RouteTrack route_track(const arena::Route& route);

// The run-time record of a zeduva.
ZeduvaMark zeduva_mark(const arena::Zeduva& zeduva);

// The progress of a new run of `arena`: nothing passed or landed, the first counting route current, the attempt
// empty. An arena without Routes or Zeduvas gives empty lists.
RunProgress new_progress(const arena::Arena& arena);

// Switches every route and zeduva whose Id is `id` (byte for byte) on or off, and answers whether there was any.
// The current route is chosen again; when it changes the attempt starts over. Nothing changes when none matched.
bool set_enabled(RunProgress& progress, std::string_view id, bool on);

// Routes that count (enabled, with a path), and those of them that are passed.
std::size_t routes_total(const RunProgress& progress);
std::size_t routes_passed(const RunProgress& progress);

// Zeduvas that count (enabled, with a target), and those of them that landed.
std::size_t zeduvas_total(const RunProgress& progress);
std::size_t zeduvas_landed(const RunProgress& progress);

// Whether the win rule `when` with its optional count `n` is met: for RoutesPassed and ZeduvasLanded, at least
// ceil(n) routes passed or zeduvas landed when n is at least 1, else all that count (and at least one). Any other
// rule is not decided here and gives false.
bool goal_met(const RunProgress& progress, arena::WinWhen when, std::optional<double> n);

} // namespace sim
