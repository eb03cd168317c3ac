#pragma once
// The gameplay clip of a grenade zeduva: the player at the stand throws as the technique says, the camera chases
// the grenade through the air (or keeps the thrower's view) and then watches the landing from a fixed camera until
// the grenade has gone off. The plan is made once per job; each frame's camera and overlay follow from it.
#include "cs2-render/helper/process/documents.h"
#include "cs2-render/helper/process/scene/markers.h"

#include "cs2-render/gpu/camera.h"
#include "cs2-render/pose/viewmodel.h"
#include "sim/bvh/bvh.h"

#include "arena-format/arena.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render::gameplay::zeduva {

using ThrowTiming = pose::viewmodel::ThrowTiming;

struct FlightKey {
    double t = 0;
    Vec3 position;
};

struct ZeduvaPlan {
    std::vector<FlightKey> keys;
    std::string grenade;
    const pose::viewmodel::ViewModelRow* weapon = nullptr; // the grenade's first-person row
    std::uint8_t click = 0;                                // 1: thrown underhand
    std::uint8_t side = 2;                                 // the player's team: 0 T, 1 CT, 2 none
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

// The arena's first zeduva of that id; none when it has none.
const arena::Zeduva* find_zeduva(const arena::Arena& arena, const std::string& id);
// The view-model row of a grenade item by its exact name; none for an item that is no grenade of the table.
const pose::viewmodel::ViewModelRow* grenade_row(const std::string& item);

// Fails with "the arena has no zeduva {id}", the flight check's text, "the zeduva has no StandPos", "{grenade} is
// not a grenade" or "no place for the landing's camera".
base::Result<ZeduvaPlan, std::string> plan_zeduva(const arena::Arena& arena, const std::string& id,
                                                  const sim::bvh::Bvh& world, const std::optional<helper::MapBounds>& bounds,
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
    // The throw phase's first-person clip (holding, pulling the pin or throwing) and the second within it; none
    // once the camera leaves the thrower's eye.
    std::optional<pose::viewmodel::ViewModelClip> sequence;
    double sequence_time = 0;
    bool before_release = false; // the grenade is still in the hand
};
FrameState frame_state(const ZeduvaPlan& plan, std::uint32_t frame, std::uint32_t width, std::uint32_t height);

// What the frame draws over the map: `markers`, the grenade's trail, its burst and the landing's ring. The grenade
// itself is its world model (`grenade_place`), or nothing when the model is missing.
markers::Vertices frame_overlay(const ZeduvaPlan& plan, const FrameState& state, markers::Vertices markers);

// Where the grenade's world model stands in the frame: at its place, turned by the throw's yaw and tumbling
// forward about the horizontal axis across the throw at 540 degrees a second of the clip; none while it is not
// in the air or once it has gone off.
std::optional<Mat4> grenade_place(const ZeduvaPlan& plan, const FrameState& state);

// The chase's smoothing: each frame the mean of the frames up to `half` before and after it, unless that point
// cannot see the grenade at the frame's time, when it keeps its own.
std::vector<Vec3> smooth_path(const std::vector<Vec3>& raw, const std::vector<double>& times, const ZeduvaPlan& plan,
                              int half, const sim::bvh::Bvh& world);

} // namespace render::gameplay::zeduva
