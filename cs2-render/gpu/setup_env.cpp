#include "cs2-render/gpu/setup_env.h"

#include <charconv>
#include <cstdlib>

namespace render::gpu {

gfx::DeviceRequest device_request()
{
    gfx::DeviceRequest request;
    request.label = "tolvo renderer";
    request.require_block_compression = false;
    request.accept_software = gfx::software_adapter_allowed();
    return request;
}

std::uint32_t parse_lightmap_debug(std::optional<std::string_view> value)
{
    if (!value || value->empty())
        return 0;
    std::string_view text = *value;
    if (text.front() == '+')
        text.remove_prefix(1);
    std::uint32_t out = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '-' ||
        text.front() == '+')
        return 0;
    return out;
}

std::uint32_t lightmap_debug_from_env()
{
    const char* value = std::getenv("TOLVO_LM_DEBUG");
    return parse_lightmap_debug(value ? std::optional<std::string_view>(value) : std::nullopt);
}

} // namespace render::gpu
