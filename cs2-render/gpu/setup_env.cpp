/*
 * Builds the renderer's device request and its limits, and turns the lightmap debug text into a
 * number. The limits sit in the request as a callback, so they are worked out from whichever
 * adapter is handed to it later.
 */
#include "cs2-render/gpu/setup_env.h"

#include <algorithm>
#include <charconv>

namespace render::gpu {

gfx::DeviceRequest device_request()
{
    gfx::DeviceRequest request;
    request.label = "tolvo renderer";
    request.require_block_compression = false;
    request.accept_software = gfx::software_adapter_allowed();
    request.limits = [](const gfx::AdapterInfo& adapter) { return device_limits(adapter.limits); };
    return request;
}

gfx::Limits device_limits(const gfx::Limits& adapter)
{
    // Map textures and the GUI's images stay within 8192; map geometry and the bones of a crowd need large buffers.
    constexpr std::uint64_t kLeastBuffer = 268435456;
    gfx::Limits limits = gfx::default_limits();
    limits.max_texture_dimension_1d = adapter.max_texture_dimension_1d;
    limits.max_texture_dimension_3d = adapter.max_texture_dimension_3d;
    limits.max_texture_dimension_2d = 8192;
    limits.max_buffer_size = std::max(adapter.max_buffer_size, kLeastBuffer);
    return limits;
}

std::uint32_t parse_lightmap_debug(std::optional<std::string_view> value)
{
    if (!value || value->empty())
        return 0;
    std::string_view text = *value;
    // std::from_chars takes no plus sign, so one is dropped here; a second one makes "++5" fail
    // and give 0.
    if (text.front() == '+')
        text.remove_prefix(1);
    std::uint32_t out = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Text left over counts as failure too: "12x" parses as 12 but stops at the x, so the result
    // is 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '-' ||
        text.front() == '+')
        return 0;
    return out;
}

} // namespace render::gpu
