#pragma once
// Writes compiled resources: the 16-byte header, the block table and the blocks, each block 16-byte aligned.
#include "tools/cs2_files/bytes.h"

#include <string>
#include <vector>

namespace cs2_files {

struct ResourceBlock {
    std::string tag; // four characters
    Bytes bytes;
};

Bytes build_resource(const std::vector<ResourceBlock>& blocks, std::uint16_t resource_version = 0);

} // namespace cs2_files
