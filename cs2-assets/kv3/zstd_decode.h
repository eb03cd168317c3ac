#pragma once
// The zstd frames of `stored`, one after another, decoded into at most `capacity` bytes (and never more than
// `max_decoded_bytes`), each with a window of at most `max_window_bytes`; the decoder's error text on failure. The buffer grows only with the bytes the frames really
// hold, whatever size a block or a frame header declares, and never copies itself on the way.
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets::kv3 {

// What one decoded run of a game file (a KV3 buffer, a texture level, a mesh buffer) may grow to, whatever its
// caller allows: the largest real ones are texture levels of 16384 x 16384 (256 MiB in BC7).
inline constexpr std::uint64_t max_decoded_bytes = std::uint64_t{512} << 20;
// The most a zstd frame may ask its decoder to keep of what it decoded (its window, 8 MiB), which the decoder makes
// before any content comes and six bytes of header can ask 128 MiB of: a frame that asks for more is refused at its
// header with "a zstd frame needs a window of more than 8388608 bytes". The library writes 8 MiB at most up to level
// 19; a frame of one segment declares its whole content as its window.
inline constexpr unsigned max_window_log = 23;
inline constexpr std::uint64_t max_window_bytes = std::uint64_t{1} << max_window_log;

base::Result<std::vector<std::uint8_t>, std::string> zstd_decode(std::span<const std::uint8_t> stored,
                                                                 std::uint64_t capacity);

// What the decoder keeps while it decodes, beside the output: its context, buffers and the largest window the frames
// of `stored` declare (at most `max_window_bytes`, some 8.3 MiB with the rest), and `decoder_slack_bytes` for the
// allocator's own rounding.
inline constexpr std::uint64_t decoder_slack_bytes = std::uint64_t{64} << 10;
// What zstd_decoder_room comes to at most.
inline constexpr std::uint64_t most_decoder_bytes = max_window_bytes + (std::uint64_t{1} << 20);
std::uint64_t zstd_decoder_room(std::span<const std::uint8_t> stored);
// The room zstd_decode takes for `stored` before it decodes anything: the least of `capacity`, what its frames can
// hold at most and `max_decoded_bytes` (nothing for frames it cannot read), and its decoder's room beside it, which
// it gives back as it returns.
std::uint64_t zstd_room(std::span<const std::uint8_t> stored, std::uint64_t capacity);

// How many of the leading bytes of `stored` are whole zstd frames (skippable ones too); what follows is not one.
std::size_t zstd_frames_length(std::span<const std::uint8_t> stored);

// One raw LZ4 block of `stored` decoded to exactly `expected` bytes (at most `max_decoded_bytes`). The buffer grows
// with the bytes the block really decodes to, so a block that fails or ends early costs about what it decoded,
// whatever size was declared for it.
struct Lz4Failure {
    bool malformed = false; // else the block decodes to another size than `expected`
    int at = 0;             // the input byte at which a malformed block fails
};
base::Result<std::vector<std::uint8_t>, Lz4Failure> lz4_decode(std::span<const std::uint8_t> stored,
                                                               std::uint64_t expected);

} // namespace assets::kv3
