// Feeds any bytes to the texture reader as a compiled resource, at a few size caps and both cube answers, and
// decodes every kept level to RGBA.
#include "cs2-assets/texture/texture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The edge of a level: halved per level, never below one pixel; a texture may keep more levels than a u32 has bits.
std::size_t edge(std::uint32_t first, std::size_t level)
{
    return level >= 32 ? 1 : std::max<std::size_t>(1, first >> level);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto resource = assets::resource::parse_resource(std::vector<std::uint8_t>(data, data + size));
    if (!resource)
        return 0;
    for (std::uint32_t cap : {0u, 64u, 1024u}) {
        for (bool cube : {false, true}) {
            auto texture = assets::load_texture(*resource, cap, cube);
            if (!texture) {
                if (texture.error().message.empty())
                    std::abort();
                continue;
            }
            for (std::size_t level = 0; level < texture->mips.size(); ++level) {
                auto pixels = assets::texture::decode_rgba8(*texture, level);
                if (pixels && pixels->size() != edge(texture->width, level) * edge(texture->height, level) * 4)
                    std::abort();
            }
        }
    }
    return 0;
}
