/*
 * Turns the routes and zeduvas of an arena into the run's own records and answers the counts over
 * them. new_progress builds each record through route_track or zeduva_mark and then lets
 * first_open_route choose the current route; set_enabled flips switches and chooses again the same
 * way. The totals, the passed and landed counts and goal_met all rest on the two counts overloads,
 * so a disabled record, or one without its path or target, drops out of every figure at once.
 * Nothing here sets the passed or landed flags, it only reads them.
 */
#include "sim/run_progress.h"

#include "arena-format/weapons/item_names.h"

#include <algorithm>
#include <cmath>

namespace {

using sim::Point3f;
using sim::RouteTrack;
using sim::RunProgress;
using sim::ZeduvaMark;

// Applies only to a route that has a path but gives no finish radius; without a path the radius
// stays 0.
constexpr float default_finish_radius = 40;

Point3f single(const arena::V3& v)
{
    return { static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z) };
}

float distance(const Point3f& a, const Point3f& b)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Gives nothing instead of a path with fewer than two points, so whoever holds a path can rely on
// at least one segment and on points and lengths having the same size.
std::optional<sim::RoutePath> route_path(const arena::FramesJson& recording)
{
    sim::RoutePath path;
    for (const arena::Frame& frame : recording.frames) {
        // A missing flag reads as false, so only frames with `i` set to true are left out. The
        // path then runs straight from the point before such a gap to the point after it.
        if (frame.i.value_or(false))
            continue;
        path.points.push_back({
            .position = { static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.z) },
            .crouched = frame.d.value_or(false),
            .airborne = frame.a.value_or(false),
        });
    }
    if (path.points.size() < 2)
        return std::nullopt;
    // Each length is the one before it plus the newest segment: points (0,0,0), (3,4,0) and
    // (3,4,12) give 0, 5 and 17. The leading 0 must be in place before the loop, which reads
    // back().
    path.lengths.reserve(path.points.size());
    path.lengths.push_back(0);
    for (std::size_t k = 1; k < path.points.size(); ++k)
        path.lengths.push_back(path.lengths.back() + distance(path.points[k - 1].position, path.points[k].position));
    return path;
}

bool counts(const RouteTrack& route)
{
    return route.enabled && route.path.has_value();
}

bool counts(const ZeduvaMark& zeduva)
{
    return zeduva.enabled && zeduva.target.has_value();
}

// The answer is an index into routes, so it holds only while that list keeps its order. With the
// first route passed, the second disabled and the third open it is 2.
std::optional<std::size_t> first_open_route(const RunProgress& progress)
{
    auto open = std::find_if(progress.routes.begin(), progress.routes.end(),
        [](const RouteTrack& route) { return counts(route) && !route.passed; });
    if (open == progress.routes.end())
        return std::nullopt;
    return static_cast<std::size_t>(open - progress.routes.begin());
}

} // namespace

sim::RouteTrack sim::route_track(const arena::Route& route)
{
    RouteTrack track;
    track.id = route.id;
    if (route.recording) {
        track.path = route_path(*route.recording);
        // Checked after the narrowing, so that a rate too small for a float cannot become a rate of 0.
        float rate = static_cast<float>(route.recording->rate);
        // A rate of zero, a negative one or a NaN fails this test and leaves the record's default
        // of 32.
        if (rate > 0)
            track.rate = rate;
    }
    if (track.path)
        track.finish_radius = static_cast<float>(route.finish_radius.value_or(default_finish_radius));
    if (route.tolerance)
        track.tolerance = static_cast<float>(*route.tolerance);
    // Falls back on the value the record was created with, so the default score is kept in one
    // place, the struct.
    track.pass_score = route.pass_score.value_or(track.pass_score);
    track.enabled = route.enabled.value_or(true);
    track.ghost = route.ghost.value_or(arena::RouteGhostMode::Race);
    return track;
}

sim::ZeduvaMark sim::zeduva_mark(const arena::Zeduva& zeduva)
{
    ZeduvaMark mark;
    mark.id = zeduva.id;
    if (zeduva.stand_pos)
        mark.stand_position = single(*zeduva.stand_pos);
    if (zeduva.target)
        mark.target = single(*zeduva.target);
    // There are two fallbacks in a row: the inner one supplies a name when the zeduva gives none,
    // the outer one supplies a kind when the lookup does not know the name.
    mark.grenade_kind = arena::weapons::grenade_kind(zeduva.grenade.value_or("weapon_smokegrenade")).value_or("smoke");
    if (zeduva.stand_radius)
        mark.stand_radius = static_cast<float>(*zeduva.stand_radius);
    if (zeduva.radius)
        mark.radius = static_cast<float>(*zeduva.radius);
    mark.enabled = zeduva.enabled.value_or(true);
    return mark;
}

sim::RunProgress sim::new_progress(const arena::Arena& arena)
{
    RunProgress progress;
    if (arena.routes) {
        progress.routes.reserve(arena.routes->size());
        for (const arena::Route& route : *arena.routes)
            progress.routes.push_back(route_track(route));
    }
    if (arena.zeduvas) {
        progress.zeduvas.reserve(arena.zeduvas->size());
        for (const arena::Zeduva& zeduva : *arena.zeduvas)
            progress.zeduvas.push_back(zeduva_mark(zeduva));
    }
    // Has to follow the filling of the routes, since it searches them; an empty list leaves no
    // current route.
    progress.current_route = first_open_route(progress);
    return progress;
}

bool sim::set_enabled(RunProgress& progress, std::string_view id, bool on)
{
    bool matched = false;
    // Neither loop stops at a match, so a route and a zeduva that share an Id are both switched.
    for (RouteTrack& route : progress.routes) {
        if (route.id == id) {
            route.enabled = on;
            matched = true;
        }
    }
    for (ZeduvaMark& zeduva : progress.zeduvas) {
        if (zeduva.id == id) {
            zeduva.enabled = on;
            matched = true;
        }
    }
    if (!matched)
        return false;
    auto current = first_open_route(progress);
    // The attempt survives as long as the index stays the same. Disabling route 2 while route 0 is
    // current keeps its samples; disabling route 0 moves on and drops them, and so does enabling
    // an unpassed route that lies before the current one.
    if (current != progress.current_route) {
        progress.current_route = current;
        progress.attempt = RouteAttempt {};
    }
    return true;
}

std::size_t sim::routes_total(const RunProgress& progress)
{
    return static_cast<std::size_t>(std::count_if(
        progress.routes.begin(), progress.routes.end(), [](const RouteTrack& route) { return counts(route); }));
}

std::size_t sim::routes_passed(const RunProgress& progress)
{
    return static_cast<std::size_t>(std::count_if(progress.routes.begin(), progress.routes.end(),
        [](const RouteTrack& route) { return counts(route) && route.passed; }));
}

std::size_t sim::zeduvas_total(const RunProgress& progress)
{
    return static_cast<std::size_t>(std::count_if(
        progress.zeduvas.begin(), progress.zeduvas.end(), [](const ZeduvaMark& zeduva) { return counts(zeduva); }));
}

std::size_t sim::zeduvas_landed(const RunProgress& progress)
{
    return static_cast<std::size_t>(std::count_if(progress.zeduvas.begin(), progress.zeduvas.end(),
        [](const ZeduvaMark& zeduva) { return counts(zeduva) && zeduva.landed; }));
}

bool sim::goal_met(const RunProgress& progress, arena::WinWhen when, std::optional<double> n)
{
    std::size_t done = 0;
    std::size_t total = 0;
    switch (when) {
    case arena::WinWhen::RoutesPassed:
        done = routes_passed(progress);
        total = routes_total(progress);
        break;
    case arena::WinWhen::ZeduvasLanded:
        done = zeduvas_landed(progress);
        total = zeduvas_total(progress);
        break;
    default:
        return false;
    }
    // A fractional count is rounded up, so 2.5 needs three. A count below 1 or a NaN is treated as
    // if none were given.
    if (n && *n >= 1)
        return static_cast<double>(done) >= std::ceil(*n);
    // Without the test for zero, 0 == 0 would meet the goal at once in an arena where nothing
    // counts.
    return total != 0 && done == total;
}
