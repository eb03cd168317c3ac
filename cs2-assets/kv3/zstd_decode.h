#pragma once
// One zstd frame decoded single-shot into at most `capacity` bytes; the decoder's error text on failure. The
// buffer is never larger than the frame could decode to, whatever capacity a block declares.
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets::kv3 {

base::Result<std::vector<std::uint8_t>, std::string> zstd_decode(std::span<const std::uint8_t> stored,
                                                                 std::uint64_t capacity);

} // namespace assets::kv3
