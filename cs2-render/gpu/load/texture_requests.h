#pragma once
// The list of textures a loader asks for: each name once, with its largest size and colour space, in the order
// first asked; later loads and uploads follow that order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace render::load {

struct TextureRequest {
    std::string name;
    std::uint32_t max_size = 0;
    bool linear = false; // data texture; colour textures are sRGB
};

struct TextureRequests {
    std::vector<TextureRequest> list;
    std::unordered_map<std::string, std::uint32_t> index;
};

// The request index of `name`: an existing request keeps its size and flag; a new one is appended. No name, no
// request.
std::optional<std::uint32_t> request_texture(TextureRequests& requests, const std::optional<std::string>& name,
                                             std::uint32_t max_size, bool linear);

// The four texture names of a character material: colour, normal and two further ones.
struct CharacterMaterialTextures {
    std::optional<std::string> color, normal, further1, further2;
};

// Per material four request indices: the colour texture at `largest` (sRGB), the normal map at the smaller of
// `largest` and 1024, the two further textures at 512 (all three data textures).
std::vector<std::array<std::optional<std::uint32_t>, 4>> character_texture_requests(
    const std::vector<CharacterMaterialTextures>& materials, TextureRequests& requests, std::uint32_t largest);

} // namespace render::load
