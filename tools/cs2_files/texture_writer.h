#pragma once
// Writes compiled textures: a resource whose DATA block holds the vtex header and extra data, followed by the mip
// levels, smallest first.
#include "tools/cs2_files/bytes.h"
#include "tools/cs2_files/resource_writer.h"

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

// The resource: `before` in its block table, then the DATA block, then the levels right after it.
Bytes build_texture(const TextureFile& texture, const std::vector<ResourceBlock>& before = {});

// `texture` with its level 0 made of `level_bytes` bytes all `value`, packed as one zstd frame of run-length blocks
// that its size list names (method 2): about 4 bytes for every 128 KiB, so a DXT1 level of 32768 x 32768 (512 MiB of
// blocks) takes 16 KB. The other levels stay as `texture` gives them.
Bytes run_packed_texture(TextureFile texture, std::uint64_t level_bytes, std::uint8_t value = 0);

} // namespace cs2_files
