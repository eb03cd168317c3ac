#pragma once
// The first-person gun's firing effects: the weapon's flash sheet and shell model found in the game files, its kick,
// and per frame the muzzle-flash sprites, the thrown shells and the tracers, impact marks, flashes and dust. Every
// random value comes from the shot's seed through a stateless hash, so any frame can be drawn alone.
#include "cs2-render/helper/process/scene/markers.h"

#include "cs2-render/gpu/camera.h"
#include "cs2-render/gpu/renderer.h"

#include "cs2-assets/kv3/value.h"
#include "cs2-assets/texture/sheet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render::effects {

// A value in [0, 1) drawn from a shot's seed for the purpose constant `k`.
float shot_random(std::uint32_t seed, std::uint32_t k);

// The weapon's kick strength; 0.9 for an item outside the table.
float view_kick(std::string_view item);

// One shot of the player's gun.
struct FiringInstance {
    std::string weapon;
    float age = 0; // seconds since the shot; negative while it lies ahead
    std::uint32_t seed = 0;
    Vec3 origin;
    Vec3 direction;
};

// A shot with what its bullet struck.
struct TracedInstance {
    FiringInstance shot;
    std::optional<Vec3> hit;
    Vec3 normal;
};

struct FiringEffect {
    std::optional<std::string> sprite_sheet; // ".vtex"
    std::optional<std::string> shell_model;  // ".vmdl"
    bool operator==(const FiringEffect&) const = default;
};

// Every string of a KV3 value, depth first, member values in order (member names are not strings of it).
std::vector<std::string> collect_strings(const assets::kv3::Value& value);

// A resource's KV3 data by its path, or nothing when it is missing or does not decode.
using ResourceReader = std::function<std::optional<assets::kv3::Value>(const std::string&)>;
// The flash sheet and shell model named by the particle events of the weapon's firing clip.
FiringEffect find_firing_effect(const assets::kv3::Value& clip, const ResourceReader& read);

// Up to eight rolled 5 x 5 quads from 3 to 20 units before the muzzle, for each shot under 0.05 s old.
std::vector<gpu::SpriteVertex> muzzle_sprites(std::span<const FiringInstance> shots, Vec3 muzzle,
                                              const Camera& view, const assets::TextureSheet& sheet);

// Where each shell under 0.45 s old is drawn: its turn and place.
std::vector<Mat4> shell_placements(std::span<const FiringInstance> shots, Vec3 muzzle, const Camera& view);

// The markers with the shots' impact marks, tracers (from the muzzle light, when there is one), impact flashes and
// dust appended.
markers::Vertices shot_effects(std::span<const TracedInstance> shots, std::optional<Vec3> muzzle_light, Vec3 eye,
                               markers::Vertices markers);

} // namespace render::effects
