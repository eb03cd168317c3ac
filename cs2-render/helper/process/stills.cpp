/*
 * Chooses the cameras for an arena's still pictures. arena_stills gives the view from the first
 * spawn and, when a clear spot exists, an overview of the area around it; the overview comes from
 * collecting points of interest, fitting a sphere to them and testing candidate positions against
 * the world. zeduva_stills gives up to three pictures of one entry: the thrower from behind, the
 * aim from the eye, and the landing place. Camera yaw is in degrees and camera pitch in radians,
 * positive upwards, and the helpers convert between the two throughout.
 */
#include "cs2-render/helper/process/stills.h"

#include "cs2-render/helper/process/scene/markers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace render::stills;
using P3 = std::array<float, 3>;

// Vertical, in radians: about 73.7 degrees.
constexpr float still_fov = 1.287f;
constexpr float degree = float(std::numbers::pi / 180);

P3 add(P3 a, P3 b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
P3 scale(P3 a, float s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
P3 raised(P3 a, float dz)
{
    return {a[0], a[1], a[2] + dz};
}
P3 to_p3(const arena::V3& v)
{
    return {float(v.x), float(v.y), float(v.z)};
}

// An axis-aligned box that must start from a real point, since grow just widens what is there. Its
// middle and half diagonal give a sphere that encloses it.
struct Box {
    P3 min, max;
    void grow(P3 p)
    {
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], p[i]);
            max[i] = std::max(max[i], p[i]);
        }
    }
    float half_diagonal() const
    {
        return std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]) / 2;
    }
    P3 middle() const { return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2}; }
};

// A camera of fixed size at the eye, turned towards a point. Callers that set the angles
// themselves pass the eye twice and overwrite yaw and pitch.
render::Camera looking(P3 eye, P3 at)
{
    render::Camera c;
    c.width = 1280;
    c.height = 720;
    c.fov_y = still_fov;
    c.eye = {eye[0], eye[1], eye[2]};
    const P3 d{at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
    const float length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Without a distance there is no direction, and the division below would be by zero, so the
    // camera looks level along yaw 0.
    if (length2 < 1e-6f) {
        c.yaw = 0;
        c.pitch = -0.0f;
        return c;
    }
    c.yaw = std::atan2(d[1], d[0]) / degree;
    // Held to 1.55 radians, about 88.8 degrees, which keeps the view short of straight up or down.
    c.pitch = std::clamp(std::asin(d[2] / std::sqrt(length2)), -1.55f, 1.55f);
    return c;
}

float yaw_0_360(double yaw)
{
    // fmod keeps the sign of the yaw, so -90 stays -90 and needs a full turn added to become 270.
    const double r = std::fmod(yaw, 360.0);
    return float(r < 0 ? r + 360 : r);
}

// Looks for a camera on the thrower's side of the target, 30 degrees above it: directly towards
// the thrower first, then 45 degrees to either side. It accepts distances from 120 to 320 units
// and gives none when all three directions are blocked.
std::optional<P3> landing_view(const sim::bvh::Bvh& world, P3 target, P3 thrower, float yaw)
{
    float dx = thrower[0] - target[0], dy = thrower[1] - target[1];
    const float length = std::hypot(dx, dy);
    // A thrower right above or below the target gives no horizontal direction, so the reverse of
    // the throw's yaw is used: yaw 0 puts the camera towards 180.
    if (length < 0.001f) {
        dx = -std::cos(yaw * degree);
        dy = -std::sin(yaw * degree);
    } else {
        dx /= length;
        dy /= length;
    }
    const float base = std::atan2(dy, dx) / degree;
    for (float offset : {0.0f, 45.0f, -45.0f}) {
        const float a = (base + offset) * degree;
        const P3 direction{std::cos(a) * 0.8660254f, std::sin(a) * 0.8660254f, 0.5f};
        if (auto camera = place_camera(world, target, direction, 320, 120))
            return camera;
    }
    return std::nullopt;
}

} // namespace

std::string_view render::stills::still_kind_name(StillKind kind)
{
    // Indexed by the enum's value, so the order here must follow StillKind.
    static constexpr std::string_view names[] = {"start", "overview", "view", "stand", "aim", "landing"};
    return names[static_cast<std::size_t>(kind)];
}

float render::stills::normalized_yaw(double yaw)
{
    // Yields a yaw from -180 up to but not including 180: 270 gives 810, then 90, then -90, while
    // 180 itself becomes -180. Strongly negative input leaves a negative remainder, which the next
    // step lifts by a full turn.
    double r = std::fmod(yaw + 540.0, 360.0);
    if (r < 0)
        r += 360;
    return float(r - 180);
}

std::vector<P3> render::stills::points_of_interest(const arena::Arena& arena)
{
    std::vector<P3> points;
    if (arena.player && arena.player->spawns)
        for (const auto& spawn : *arena.player->spawns)
            points.push_back(to_p3(spawn.pos));
    if (arena.bots)
        for (const auto& bot : *arena.bots)
            points.push_back(to_p3(bot.pos));
    // Where targets stand: every cell of a grid, and the centre of the zone a set names. The job's checks bound the
    // cells before any still is placed.
    if (arena.targets)
        for (const auto& target : *arena.targets) {
            if (target.grid)
                for (std::uint64_t cell = 0; cell < target.grid->cells(); ++cell)
                    points.push_back(to_p3(target.grid->cell_position(cell)));
            // A target may add both its grid cells and its zone's centre; a zone id that matches
            // nothing is passed over.
            if (!target.zone || !arena.zones)
                continue;
            auto zone = std::find_if(arena.zones->begin(), arena.zones->end(),
                                     [&](const arena::Zone& z) { return z.id == *target.zone; });
            if (zone == arena.zones->end())
                continue;
            arena::V3 centre;
            // A zone given by two corners uses their midpoint. One given by a centre is raised by
            // half its height, so height 100 lifts the point by 50 and a missing height leaves it
            // in place.
            if (zone->min && zone->max) {
                centre.x = (zone->min->x + zone->max->x) / 2;
                centre.y = (zone->min->y + zone->max->y) / 2;
                centre.z = (zone->min->z + zone->max->z) / 2;
            } else if (zone->center) {
                centre = *zone->center;
                centre.z += zone->height.value_or(0) / 2;
            } else {
                continue;
            }
            points.push_back(to_p3(centre));
        }
    if (arena.walls)
        for (const auto& wall : *arena.walls) {
            points.push_back(to_p3(wall.from));
            points.push_back(to_p3(wall.to));
        }
    return points;
}

// The sphere around the points' bounding box. The radius is at least 200, so a single point, or
// none at all, still gives the overview camera some distance.
Sphere render::stills::bounding_sphere(const std::vector<P3>& points)
{
    if (points.empty())
        return {{0, 0, 0}, 200};
    Box box{points.front(), points.front()};
    for (const auto& p : points)
        box.grow(p);
    return {box.middle(), std::max(box.half_diagonal(), 200.0f)};
}

// Returns the sphere around all points unless its radius exceeds 500 and there is a spawn. In that
// case it gathers what lies near the first spawn, so that the overview does not have to back away
// from a whole large arena.
Sphere render::stills::focus_sphere(const arena::Arena& arena, const std::vector<P3>& points)
{
    Sphere sphere = bounding_sphere(points);
    if (!arena.player || !arena.player->spawns || arena.player->spawns->empty() || sphere.radius <= 500)
        return sphere;
    const P3 spawn = to_p3(arena.player->spawns->front().pos);
    auto distance2 = [&](const P3& p) {
        return (p[0] - spawn[0]) * (p[0] - spawn[0]) + (p[1] - spawn[1]) * (p[1] - spawn[1]) +
               (p[2] - spawn[2]) * (p[2] - spawn[2]);
    };
    std::vector<P3> order = points;
    // Nearest to the spawn first; a stable sort keeps equal distances in their given order, which
    // makes the outcome repeatable.
    std::stable_sort(order.begin(), order.end(), [&](const P3& a, const P3& b) { return distance2(a) < distance2(b); });
    Box box{spawn, spawn};
    // A point that would push the half diagonal past 500 is skipped, but the loop goes on, since a
    // farther one may still fit. With the spawn at X 0 and points at 300, -750 and 800, the second
    // would span 1050 and is refused, while the third spans 800 and is kept.
    for (const auto& p : order) {
        Box grown = box;
        grown.grow(p);
        if (grown.half_diagonal() <= 500)
            box = grown;
    }
    return {box.middle(), std::max(box.half_diagonal(), 200.0f)};
}

// Nine positions in order of preference, as the caller takes the first that is clear: low
// elevations before high ones, and directly behind the spawn's facing before 40 degrees to either
// side.
std::vector<P3> render::stills::overview_candidates(const Sphere& focus, float spawn_yaw)
{
    // The distance grows with the sphere: radius 200 gives about 384.5 units, which at 35 degrees
    // is about 315 back and 221 up.
    const float distance = focus.radius / 0.52010596f;
    std::vector<P3> candidates;
    for (float elevation : {35.0f, 50.0f, 65.0f})
        for (float offset : {0.0f, 40.0f, -40.0f}) {
            const float a = (spawn_yaw + offset) * degree, e = elevation * degree;
            candidates.push_back(add(focus.centre, {-std::cos(a) * std::cos(e) * distance,
                                                    -std::sin(a) * std::cos(e) * distance, std::sin(e) * distance}));
        }
    return candidates;
}

// Finds a camera position along a direction, as far out as the reach allows and no nearer than the
// least distance. The direction must have unit length, because the distances below are multiples
// of it.
std::optional<P3> render::stills::place_camera(const sim::bvh::Bvh& world, P3 origin, P3 direction, float reach,
                                               float least)
{
    const P3 far = add(origin, scale(direction, reach));
    // The tests start one unit out, so that a surface touching the origin itself does not block
    // them.
    const P3 near = add(origin, direction);
    if (world.line_clear(near, far))
        return far;
    const auto hit = world.cast_ray(near, scale(direction, reach - 1), 1.0f);
    // The hit is a fraction of the ray, which begins one unit out; the result is the distance from
    // the origin, drawn back 4 units from the surface. With reach 320, a hit at 0.5 gives 156.5,
    // and one at 0.3 gives 92.7, too near for a least of 120. If the ray meets nothing although
    // the line was not clear, the least distance is tried.
    const float h = hit ? 1 + (reach - 1) * hit->t - 4 : least;
    // Written as a negation so that a NaN is refused as well.
    if (!(h >= least))
        return std::nullopt;
    const P3 camera = add(origin, scale(direction, h));
    // The shortened position is tested again, as the line test and the ray may disagree.
    if (!world.line_clear(near, camera))
        return std::nullopt;
    return camera;
}

// Gives no stills without a spawn, otherwise the start view and perhaps an overview.
std::vector<StillView> render::stills::arena_stills(const arena::Arena& arena, const sim::bvh::Bvh& world)
{
    std::vector<StillView> stills;
    if (!arena.player || !arena.player->spawns || arena.player->spawns->empty())
        return stills;
    const auto& spawn = arena.player->spawns->front();
    const double yaw = spawn.yaw.value_or(0);
    const P3 eye = raised(to_p3(spawn.pos), 64);
    StillView start{"start", {}, looking(eye, eye), false, StillKind::start, {}};
    start.camera.yaw = normalized_yaw(yaw);
    start.camera.pitch = -0.0f;
    stills.push_back(std::move(start));

    const Sphere focus = focus_sphere(arena, points_of_interest(arena));
    const auto candidates = overview_candidates(focus, yaw_0_360(yaw));
    std::optional<P3> chosen;
    // The first pass wants a candidate that sees both the focus centre and the spawn's eye; the
    // second settles for the centre alone. If neither finds one, the overview is left out.
    for (const auto& k : candidates)
        if (world.line_clear(k, focus.centre) && world.line_clear(k, eye)) {
            chosen = k;
            break;
        }
    if (!chosen)
        for (const auto& k : candidates)
            if (world.line_clear(k, focus.centre)) {
                chosen = k;
                break;
            }
    if (chosen)
        stills.push_back({"overview", {}, looking(*chosen, focus.centre), false, StillKind::overview, {}});
    return stills;
}

// No value means that the id is unknown or the entry has no standing position; otherwise the list
// holds at least the aim still.
std::optional<std::vector<StillView>> render::stills::zeduva_stills(const arena::Arena& arena,
                                                                    const std::string& id, const sim::bvh::Bvh& world)
{
    if (!arena.zeduvas)
        return std::nullopt;
    const auto found = std::find_if(arena.zeduvas->begin(), arena.zeduvas->end(),
                                    [&](const arena::Zeduva& z) { return z.id == id; });
    if (found == arena.zeduvas->end() || !found->stand_pos)
        return std::nullopt;
    const arena::Zeduva& zeduva = *found;
    const P3 stand = to_p3(*zeduva.stand_pos);
    const float eye_height = float(zeduva.eye_height.value_or(64));
    const float yaw = yaw_0_360(zeduva.throw_yaw.value_or(0));
    const float pitch = std::clamp(float(zeduva.throw_pitch.value_or(0)), -89.0f, 89.0f);
    const P3 eye = raised(stand, eye_height);
    std::vector<StillView> stills;

    // The opposite of the throw's yaw, so the camera starts right behind the thrower and tries 45
    // degrees to either side if that is blocked.
    const float behind = std::atan2(-std::sin(yaw * degree), -std::cos(yaw * degree)) / degree;
    for (float offset : {0.0f, 45.0f, -45.0f}) {
        const float a = (behind + offset) * degree;
        const P3 direction{std::cos(a) * 0.9662349f, std::sin(a) * 0.9662349f, 0.25766268f};
        // At full reach the camera is 150 units back and 40 above the eye; in a tight place it may
        // come as near as 60 units.
        if (auto camera = place_camera(world, eye, direction, 155.24175f, 60)) {
            StillView still{"stand", {}, looking(*camera, eye), false, StillKind::stand, {}};
            scene::SceneActor thrower;
            const bool ct = arena.player && arena.player->team == arena::Team::CT;
            thrower.agent = ct ? "agents/models/ctm_sas/ctm_sas.vmdl" : "agents/models/tm_phoenix/tm_phoenix.vmdl";
            thrower.weapon = zeduva.grenade.value_or("weapon_smokegrenade");
            thrower.position = {stand[0], stand[1], stand[2]};
            thrower.yaw = yaw;
            thrower.aim_pitch = pitch;
            // The pose follows from the eye height: the default 64 stands, anything below 55
            // crouches.
            thrower.crouch = eye_height < 55 ? 1.0f : 0.0f;
            still.figures.push_back(std::move(thrower));
            stills.push_back(std::move(still));
            break;
        }
    }

    StillView aim{"aim", {}, looking(eye, eye), true, StillKind::aim, {}};
    aim.camera.yaw = normalized_yaw(yaw);
    // The stored pitch is in degrees with down positive, the camera's in radians with up positive,
    // so a pitch of 30 becomes about -0.52.
    aim.camera.pitch = std::clamp(-pitch * degree, -1.55f, 1.55f);
    stills.push_back(std::move(aim));

    // The landing still needs both a target and an unblocked camera; without either, the other
    // stills are returned as they are.
    if (zeduva.target)
        if (auto camera = landing_view(world, to_p3(*zeduva.target), stand, yaw)) {
            const P3 target = to_p3(*zeduva.target);
            render::markers::Vertices ring;
            render::markers::ring(ring, {target[0], target[1], target[2]}, float(zeduva.radius.value_or(40)),
                                  {0.78431374f, 0.9607843f, 0.23529412f, 0.9f});
            stills.push_back({"landing", std::move(ring), looking(*camera, target), false, StillKind::landing, {}});
        }
    return stills;
}
