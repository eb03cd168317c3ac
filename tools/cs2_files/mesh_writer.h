#pragma once
// Writes the binary VBIB form of a mesh's buffers: the block header, the two tables of buffer headers, the
// attribute entries and the data.
#include "tools/cs2_files/bytes.h"

#include <string>
#include <vector>

namespace cs2_files {

struct VbibAttribute {
    std::string name; // up to 32 bytes; exactly 32 leaves no NUL
    std::uint32_t semantic_index = 0;
    std::uint32_t format = 0;
    std::uint32_t offset = 0;
};

struct VbibBuffer {
    std::uint32_t count = 0;
    // The element size and flags word: bit 26 set = not meshopt, bit 27 set = zstd.
    std::uint32_t size_field = 0;
    std::vector<VbibAttribute> attributes;
    Bytes data;
};

Bytes build_vbib(const std::vector<VbibBuffer>& vertex_buffers, const std::vector<VbibBuffer>& index_buffers);

} // namespace cs2_files
