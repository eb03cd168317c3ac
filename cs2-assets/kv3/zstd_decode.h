#pragma once
// The zstd frames of `stored`, one after another, decoded into at most `capacity` bytes; the decoder's error text on
// failure. The buffer grows only with the bytes the frames really hold, whatever size a block or a frame header
// declares.
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets::kv3 {

base::Result<std::vector<std::uint8_t>, std::string> zstd_decode(std::span<const std::uint8_t> stored,
                                                                 std::uint64_t capacity);

} // namespace assets::kv3
