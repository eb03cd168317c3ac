#pragma once
// The run-time lights table: the map's lights as the 64 `Light` records the map view shader reads.
#include "cs2-render/gpu/load/records.h"
#include "cs2-render/gpu/records.h"

#include <span>
#include <utility>
#include <vector>

namespace render::gpu {

// One light record; `mask_channels` is the number of channels of the map's shadow mask (0 without one).
Light gpu_light(const load::MapLight& light, std::uint32_t mask_channels);

// The lights that some brightness and some colour make visible, in map order. A NaN brightness, or a colour of NaNs
// only, is not visible.
std::vector<const load::MapLight*> visible_lights(std::span<const load::MapLight> lights);

// The 64 brightest visible lights (intensity and some colour above 0), brightest first with ties in map order,
// padded with zero records; and how many are real.
std::pair<Lights, std::uint32_t> build_lights(std::span<const load::MapLight> lights, std::uint32_t mask_channels);

// The sRGB transfer function, per channel.
float srgb_to_linear(float c);

} // namespace render::gpu
