/*
 * Collects texture names into a list without repeats, where the returned index is the position in
 * the list. The list and the name index must grow together, and entries must not be reordered once
 * an index has been handed out.
 */
#include "cs2-render/gpu/load/texture_requests.h"

#include <algorithm>

namespace render::load {

std::optional<std::uint32_t> request_texture(TextureRequests& requests, const std::optional<std::string>& name,
                                             std::uint32_t max_size, bool linear)
{
    if (!name)
        return std::nullopt;
    if (auto found = requests.index.find(*name); found != requests.index.end())
        return found->second;
    const auto at = static_cast<std::uint32_t>(requests.list.size());
    requests.list.push_back({*name, max_size, linear});
    requests.index.emplace(*name, at);
    return at;
}

std::vector<std::array<std::optional<std::uint32_t>, 4>> character_texture_requests(
    const std::vector<CharacterMaterialTextures>& materials, TextureRequests& requests, std::uint32_t largest)
{
    std::vector<std::array<std::optional<std::uint32_t>, 4>> out;
    out.reserve(materials.size());
    // The braces evaluate left to right, which fixes the request order. A name first asked for as
    // colour stays sRGB at that size, even if a later slot wants it as data.
    for (const auto& m : materials)
        out.push_back({request_texture(requests, m.color, largest, false),
                       request_texture(requests, m.normal, std::min(largest, 1024u), true),
                       request_texture(requests, m.further1, 512, true),
                       request_texture(requests, m.further2, 512, true)});
    return out;
}

} // namespace render::load
