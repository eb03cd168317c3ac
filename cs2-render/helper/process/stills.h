#pragma once
// Where the camera of each still stands and where it looks: an arena's "start" and "overview", a zeduva's "stand",
// "aim" and "landing", placed with the map's collision world so that no wall stands between camera and subject.
#include "cs2-render/gpu/camera.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/helper/process/scene/model_store.h"
#include "sim/bvh/bvh.h"

#include "arena-format/arena.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace render::stills {

enum class StillKind : std::uint8_t { start, overview, view, stand, aim, landing };
std::string_view still_kind_name(StillKind kind);

struct StillView {
    std::string id;
    std::vector<gpu::OverlayVertex> markers; // drawn over the scene: the landing's target ring
    Camera camera;                           // 1280 x 720, fov 1.287
    bool aim_ring = false;                   // the aim still gets the aim ring painted on its picture
    StillKind kind = StillKind::start;
    std::vector<scene::SceneActor> figures; // drawn after the arena's bots: the thrower in "stand"
};

// Points of interest: spawns, bots, the targets' grid cells and the centres of the zones they name, the walls' ends
// (f32).
std::vector<std::array<float, 3>> points_of_interest(const arena::Arena& arena);
struct Sphere {
    std::array<float, 3> centre{};
    float radius = 200;
};
Sphere bounding_sphere(const std::vector<std::array<float, 3>>& points);
Sphere focus_sphere(const arena::Arena& arena, const std::vector<std::array<float, 3>>& points);
// Nine camera positions behind the spawn's facing and above the focus, by elevation and then yaw offset.
std::vector<std::array<float, 3>> overview_candidates(const Sphere& focus, float spawn_yaw);

// A camera `reach` out from `origin` along the unit `direction`, or nearer in front of what blocks it; none when
// that leaves it nearer than `least`.
std::optional<std::array<float, 3>> place_camera(const sim::bvh::Bvh& world, std::array<float, 3> origin,
                                                 std::array<float, 3> direction, float reach, float least);

// ["start"] or ["start", "overview"]; empty without a player spawn.
std::vector<StillView> arena_stills(const arena::Arena& arena, const sim::bvh::Bvh& world);
// "stand", "aim" and "landing", each when it can be placed; none when the arena has no such zeduva or it has no
// stand position.
std::optional<std::vector<StillView>> zeduva_stills(const arena::Arena& arena, const std::string& zeduva,
                                                    const sim::bvh::Bvh& world);

// The yaw in [-180, 180).
float normalized_yaw(double yaw);

} // namespace render::stills
