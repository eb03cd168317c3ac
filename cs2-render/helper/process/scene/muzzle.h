#pragma once
// Where a first-person weapon's muzzle is in a picture: the tip of the posed weapon farthest along the view, and a
// point at the side of the barrel's middle, between which the scene places the muzzle flash.
#include "cs2-render/gpu/camera.h"

#include <cstdint>
#include <optional>
#include <span>

namespace render::scene {

// A point of the weapon model in the space of the bone that moves it.
struct WeaponPoint {
    std::uint32_t bone = 0;
    Vec3 position;
};

struct MuzzlePoints {
    Vec3 tip;
    Vec3 side;
};

// The points placed by `palette` (points of a bone outside it are skipped) and measured along the camera's view
// (its eye, yaw and pitch): the mean of those within 0.5 of the farthest, and of the slice halfway along the weapon
// the point farthest to the view's horizontal right. None without a point that can be measured.
std::optional<MuzzlePoints> find_muzzle(std::span<const WeaponPoint> points, std::span<const Mat4> palette,
                                        const Camera& camera);

} // namespace render::scene
