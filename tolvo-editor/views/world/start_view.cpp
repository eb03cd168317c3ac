#include "tolvo-editor/views/world/start_view.h"

#include "tolvo-editor/document/objects/spawn.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace editor::view {

namespace {

constexpr render::Vec3 generic_eye{0, -2400, 2000};
constexpr float generic_yaw = 90;
constexpr float generic_pitch = -0.69473827f;

// A player's eyes stand this high over the spot.
constexpr float eye_height = 64;
// How far behind and how high over a spawn the camera stands: the spawn and the ground around it are in sight.
constexpr float spawn_back = 640;
constexpr float spawn_up = 400;
// The eye stops this short of a surface between it and the spot.
constexpr float wall_margin = 16;

struct Aim {
    render::Vec3 target;
    float heading = generic_yaw; // degrees, the way the camera looks
    float back = spawn_back;
    float up = spawn_up;
};

std::optional<Aim> spawn_aim(const base::json::Value& arena)
{
    for (const arena::SpawnRef& spawn : arena::spawns_of(arena)) {
        const auto pos = spawn.position();
        if (!pos)
            continue;
        const auto yaw = static_cast<float>(spawn.yaw_if_set().value_or(generic_yaw));
        return Aim{{static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z) + eye_height},
                   yaw};
    }
    return std::nullopt;
}

// The floor under the middle of the map's bounds (the middle itself when nothing is under it), seen from as far back
// as a third of the map's larger side.
std::optional<Aim> map_aim(const sim::bvh::Bvh& map)
{
    if (map.triangles().empty() || map.nodes().empty())
        return std::nullopt;
    const sim::bvh::Node& root = map.nodes().front();
    const render::Vec3 middle{(root.min[0] + root.max[0]) / 2, (root.min[1] + root.max[1]) / 2,
                              (root.min[2] + root.max[2]) / 2};
    render::Vec3 target = middle;
    const float height = root.max[2] - root.min[2];
    if (const auto floor = map.cast_ray({middle.x, middle.y, root.max[2]}, {0, 0, -1}, height + 1))
        target = {floor->point[0], floor->point[1], floor->point[2] + eye_height};
    const float side = std::max(root.max[0] - root.min[0], root.max[1] - root.min[1]);
    const float back = std::clamp(side / 3, spawn_back, 4000.0f);
    return Aim{target, generic_yaw, back, back * spawn_up / spawn_back};
}

} // namespace

void set_start_view(render::Camera& camera, std::string_view map_name)
{
    if (map_name == "de_mirage") {
        camera.eye = {-300, -1600, 200};
        camera.yaw = 0;
        camera.pitch = -0.46364763f;
    } else {
        camera.eye = generic_eye;
        camera.yaw = generic_yaw;
        camera.pitch = generic_pitch;
    }
}

bool at_start_view(const render::Camera& camera, std::string_view map_name)
{
    render::Camera start = camera;
    set_start_view(start, map_name);
    return camera.eye == start.eye && camera.yaw == start.yaw && camera.pitch == start.pitch;
}

void frame_start_view(render::Camera& camera, const base::json::Value& arena, const sim::bvh::Bvh& map)
{
    std::optional<Aim> aim = spawn_aim(arena);
    if (!aim)
        aim = map_aim(map);
    if (!aim)
        return;
    const float heading = aim->heading * 0.017453292f;
    const render::Vec3 behind{-std::cos(heading) * aim->back, -std::sin(heading) * aim->back, aim->up};
    const float distance = render::length(behind);
    const render::Vec3 away = behind * (1 / distance);
    render::Vec3 eye = aim->target + behind;
    // A wall or a ceiling between the spot and the eye would fill the view: the eye comes in front of it.
    if (const auto hit = map.cast_ray({aim->target.x, aim->target.y, aim->target.z}, {away.x, away.y, away.z},
                                      distance))
        eye = aim->target + away * std::max(hit->t - wall_margin, 0.25f * wall_margin);
    camera.eye = eye;
    camera.look_at(aim->target);
}

} // namespace editor::view
