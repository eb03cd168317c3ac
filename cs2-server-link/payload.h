#pragma once
// The plugin's payload codec for long requests and answers (gzip, then base64url without padding) and the FNV-1a
// checksum that guards them.
#include "base/byte_view.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server_link::plugin {

// One gzip member at the best compression, written in base64url without padding. Cannot fail.
std::string encode_payload(base::ByteView bytes);

// The most bytes a payload may decompress to. The largest answers (a check's real paths, a throw check's flights)
// stay far below it; a peer's stream that would grow past it is refused while it is being read.
inline constexpr std::size_t max_payload_bytes = std::size_t(64) << 20;

// The bytes of a payload text. Fails with "bad character '{}'" for a character outside base64url ("=" included),
// with the decompressor's text ("invalid gzip header", ...) for a broken gzip stream, or with "payload larger than
// {limit} bytes" as soon as the decompressed bytes pass the limit.
base::Result<std::vector<std::uint8_t>, std::string> decode_payload(std::string_view text,
    std::size_t limit = max_payload_bytes);

// base64url without padding and without compression.
std::string encode_base64url(base::ByteView bytes);

} // namespace server_link::plugin

namespace server_link {

// FNV-1a, 32 bits.
std::uint32_t fnv1a32(base::ByteView bytes);

} // namespace server_link
