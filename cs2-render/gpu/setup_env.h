#pragma once
// What the 3D view's set-up reads besides the device: the device request it makes and the lightmap debug view
// chosen by the environment.
#include "cs2-render/gfx/device.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace render::gpu {

// The request for the device the renderer shares: labelled "tolvo renderer", BC textures when the adapter has
// them (the loaders decode textures otherwise), the limits of `device_limits`, a software adapter only where the
// build lets the environment accept one.
gfx::DeviceRequest device_request();

// The limits the renderer asks of an adapter with `adapter`'s: the GPU model's defaults, with the adapter's own
// largest 1D and 3D textures, 2D textures of 8192 and buffers as large as the adapter allows but never below
// 256 MiB. An adapter with smaller 2D textures or buffers is refused when the device is opened.
gfx::Limits device_limits(const gfx::Limits& adapter);

// TOLVO_LM_DEBUG as an unsigned 32-bit decimal (an optional leading plus); absent, empty, not a number or too large
// gives 0.
std::uint32_t parse_lightmap_debug(std::optional<std::string_view> value);

} // namespace render::gpu
