#pragma once
// The plugin's payload codec for long requests and answers (gzip, then base64url without padding) and the FNV-1a
// checksum that guards them.
#include "base/byte_view.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server_link::plugin {

// One gzip member at the best compression, written in base64url without padding. Cannot fail.
std::string encode_payload(base::ByteView bytes);

// The most bytes a payload may decompress to. The largest answers (a check's real paths, a throw check's flights)
// stay far below it; a peer's stream that would grow past it is refused while it is being read.
inline constexpr std::size_t max_payload_bytes = std::size_t(64) << 20;
// The most base64url characters a payload may have: 12 MiB of gzip, far more than any answer compresses to.
inline constexpr std::size_t max_payload_chars = std::size_t(16) << 20;

// A payload decoded as its text arrives in pieces, so that neither the whole text nor more than the output limit
// is ever held: base64url is read group by group and the gzip stream inflated as it comes.
class PayloadDecoder {
public:
    explicit PayloadDecoder(std::size_t output_limit = max_payload_bytes, std::size_t text_limit = max_payload_chars);
    PayloadDecoder(PayloadDecoder&&) noexcept;
    PayloadDecoder& operator=(PayloadDecoder&&) noexcept;
    ~PayloadDecoder();

    // Takes the next piece of the text. Fails with "bad character '{}'" for a character outside base64url ("="
    // included), "payload longer than {limit} characters", the decompressor's text for a broken gzip stream
    // ("corrupt gzip stream: ..."), or "payload larger than {limit} bytes" as soon as the output would pass its
    // limit. After a failure the decoder takes nothing more.
    base::Result<void, std::string> feed(std::string_view text);
    // The decompressed bytes once the whole text has been fed; fails as feed does, with the base64 error of a cut
    // last group, or with "unexpected end of gzip stream".
    base::Result<std::string, std::string> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The bytes of a whole payload text, with the errors of PayloadDecoder.
inline base::Result<std::vector<std::uint8_t>, std::string> decode_payload(
    std::string_view text, std::size_t limit = max_payload_bytes)
{
    PayloadDecoder decoder(limit, text.size());
    TRY(decoder.feed(text));
    auto bytes = TRY(decoder.finish());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The heap decode_payload takes under `limit`: the bytes inflated up to it with the inflater's window, and their copy
// as the list it gives; the text is decoded piece by piece, never held whole.
inline constexpr std::uint64_t decode_payload_heap_ratio = 1;
constexpr std::uint64_t decode_payload_heap_floor(std::size_t limit)
{
    return 2 * std::uint64_t{limit} + (std::uint64_t{256} << 10);
}

// base64url without padding and without compression.
std::string encode_base64url(base::ByteView bytes);

} // namespace server_link::plugin

namespace server_link {

// FNV-1a, 32 bits.
std::uint32_t fnv1a32(base::ByteView bytes);

} // namespace server_link
