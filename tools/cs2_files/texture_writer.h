#pragma once
// Writes compiled textures: a resource whose DATA block holds the vtex header and extra data, followed by the mip
// levels, smallest first.
#include "tools/cs2_files/bytes.h"

#include <array>
#include <optional>
#include <vector>

namespace cs2_files {

struct TextureFile {
    std::uint16_t resource_version = 1;
    std::uint16_t vtex_version = 1;
    std::uint16_t flags = 0;
    std::array<float, 4> reflectivity{};
    std::uint16_t width = 4;
    std::uint16_t height = 4;
    std::uint16_t depth = 1;
    std::uint8_t format_code = 4;
    std::uint8_t mip_count = 1;
    // The stored bytes of each level, indexed by level (0 the largest); written smallest first.
    std::vector<Bytes> levels;
    // With a method: a compressed-mip-sizes record (method, sizes by level) after a record of another type.
    std::optional<std::uint32_t> method;
    std::vector<std::uint32_t> mip_sizes;
};

Bytes build_texture(const TextureFile& texture);

} // namespace cs2_files
