#pragma once
// The gameplay clip of a grenade zeduva: the player at the stand throws as the technique says, the camera chases
// the grenade through the air (or keeps the thrower's view) and then watches the landing from a fixed camera until
// the grenade has gone off. The plan is made once per job; each frame's camera and overlay follow from it.
#include "cs2-render/helper/process/documents.h"
#include "cs2-render/helper/process/scene/markers.h"

#include "cs2-render/gpu/camera.h"
#include "cs2-render/sim/bvh/bvh.h"

#include "arena-format/arena.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render::gameplay::zeduva {

// What the grenade's first-person clips say of its throw; the defaults stand when they cannot be read.
struct ThrowTiming {
    double pull_pin = 0.967;
    double throw_length = 0.767;
    double release = 0.087;
    Vec3 release_offset{0.38f, -9.3f, 16.89f}; // forward, left, up from the eye
};

struct FlightKey {
    double t = 0;
    Vec3 position;
};

struct ZeduvaPlan {
    std::vector<FlightKey> keys;
    std::string grenade;
    std::optional<std::vector<Vec3>> chase;
    std::uint8_t chase_side = 0;
    bool jump = false;
    float rise_time = 0, jump_scale = 1, residual = 0;
    float approach_time = 0;
    Vec3 approach_velocity;
    bool moving_at_release = false;
    ThrowTiming timing;
    double det = 0;
    double yaw = 0, pitch = 0;
    double chase_start = 0.3, flight_time = 0.3, chase_length = 0, landing_start = 0;
    Camera landing;
    double target_radius = 40;
    Vec3 stand_eye, throw_eye, landing_point;
};

// Fails with "the arena has no zeduva {id}", the flight check's text, "the zeduva has no StandPos", "{grenade} is
// not a grenade" or "no place for the landing's camera".
base::Result<ZeduvaPlan, std::string> plan_zeduva(const arena::Arena& arena, const std::string& id,
                                                  const bvh::Bvh& world, const std::optional<helper::MapBounds>& bounds,
                                                  const ThrowTiming& timing = {});

// The clip's length in seconds: the throw, the chase, the rest of the flight and 3.4 s after it.
double clip_seconds(const ZeduvaPlan& plan);

// The grenade's place at `t` seconds after the release.
Vec3 flight_position(const ZeduvaPlan& plan, double t);

struct FrameState {
    std::uint8_t phase = 0; // 0 throw, 1 follow, 2 landing
    double clip_time = 0;
    std::optional<Vec3> grenade;
    bool burst = false;
    bool aim_marker = false;
    Camera camera;
};
FrameState frame_state(const ZeduvaPlan& plan, std::uint32_t frame, std::uint32_t width, std::uint32_t height);

// What the frame draws over the map: `markers`, the grenade, its trail, its burst and the landing's ring.
markers::Vertices frame_overlay(const ZeduvaPlan& plan, const FrameState& state, markers::Vertices markers);

// The chase's smoothing: each frame the mean of the frames up to `half` before and after it, unless that point
// cannot see the grenade at the frame's time, when it keeps its own.
std::vector<Vec3> smooth_path(const std::vector<Vec3>& raw, const std::vector<double>& times, const ZeduvaPlan& plan,
                              int half, const bvh::Bvh& world);

} // namespace render::gameplay::zeduva
