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

// One raw LZ4 block of `stored` decoded to exactly `expected` bytes (at most INT_MAX). The buffer grows with the
// bytes the block really decodes to, so a block that fails or ends early costs about what it decoded, whatever
// size was declared for it.
struct Lz4Failure {
    bool malformed = false; // else the block decodes to another size than `expected`
    int at = 0;             // the input byte at which a malformed block fails
};
base::Result<std::vector<std::uint8_t>, Lz4Failure> lz4_decode(std::span<const std::uint8_t> stored,
                                                               std::uint64_t expected);

} // namespace assets::kv3
