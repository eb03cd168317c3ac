// The buffer codecs of "3VK" blocks. Neither decoder is trusted with a declared size: a buffer is allocated only
// up to what the stored bytes could possibly decode to, so a damaged size costs an error, not the memory.
#include "cs2-assets/kv3/block.h"

#include "cs2-assets/kv3/zstd_decode.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <lz4.h>
#define ZSTD_STATIC_LINKING_ONLY // ZSTD_decompressBound, ZSTD_getFrameHeader, exported by the shared library too
#include <zstd.h>
#include <zstd_errors.h>

namespace {

using assets::asset_error;

// The most an LZ4 block of `stored` bytes can decode to: a match of 255-byte length runs per input byte.
std::uint64_t lz4_bound(std::uint64_t stored)
{
    return stored * 255 + 64;
}

std::string window_refusal()
{
    return fmt::format("a zstd frame needs a window of more than {} bytes", assets::kv3::max_window_bytes);
}

// Whether the first frame's header asks for a window past the limit: met before anything is made for the frames.
bool first_window_past_limit(std::span<const std::uint8_t> stored)
{
    ZSTD_frameHeader header{};
    return ZSTD_getFrameHeader(&header, stored.data(), stored.size()) == 0 && header.frameType == ZSTD_frame
           && header.windowSize > assets::kv3::max_window_bytes;
}

} // namespace

base::Result<std::vector<std::uint8_t>, std::string> assets::kv3::zstd_decode(std::span<const std::uint8_t> stored,
                                                                              std::uint64_t capacity)
{
    // A frame header may claim any content size, so the output grows only as decoded bytes really arrive.
    constexpr std::size_t first_step = 1 << 16;
    constexpr std::size_t largest_step = 1 << 24;
    if (first_window_past_limit(stored))
        return base::unexpected(window_refusal());
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!context)
        return base::unexpected(std::string("out of memory"));
    // Each later frame's header meets the limit before its window is made; zstd's own cap is 16 times more.
    if (ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, max_window_log)))
        return base::unexpected(std::string("the zstd decoder could not be made"));
    const unsigned long long bound = ZSTD_decompressBound(stored.data(), stored.size());
    if (bound == ZSTD_CONTENTSIZE_ERROR)
        return base::unexpected(std::string("the zstd frame is malformed"));
    const bool capped = capacity > max_decoded_bytes && bound > max_decoded_bytes;
    const auto limit = static_cast<std::size_t>(std::min<std::uint64_t>({capacity, bound, max_decoded_bytes}));
    std::vector<std::uint8_t> out;
    if (stored.empty())
        return out;
    // Address room only: pages are taken as the output reaches them, and growing never copies what was decoded.
    out.reserve(limit);
    ZSTD_inBuffer in{stored.data(), stored.size(), 0};
    std::size_t written = 0;
    std::size_t pending = 1; // not 0 while a frame is unfinished
    while (in.pos < in.size || pending != 0) {
        if (written == out.size() && out.size() < limit)
            out.resize(std::min(limit, out.size() + std::clamp(out.size(), first_step, largest_step)));
        // Called with a full output too: the end of a frame (its last empty block, its checksum, an empty or a
        // skippable frame after it) needs no room.
        ZSTD_outBuffer to{out.data(), out.size(), written};
        const std::size_t in_before = in.pos;
        pending = ZSTD_decompressStream(context.get(), &to, &in);
        if (ZSTD_getErrorCode(pending) == ZSTD_error_frameParameter_windowTooLarge)
            return base::unexpected(window_refusal());
        if (ZSTD_isError(pending))
            return base::unexpected(std::string(ZSTD_getErrorName(pending)));
        const bool progressed = to.pos != written || in.pos != in_before;
        written = to.pos;
        if (progressed)
            continue;
        if (written == out.size() && capped)
            return base::unexpected(fmt::format("the zstd frames decode to more than {} bytes", max_decoded_bytes));
        if (written == out.size())
            return base::unexpected(std::string("Destination buffer is too small"));
        return base::unexpected(std::string("the zstd frame is cut short"));
    }
    out.resize(written);
    return out;
}

std::uint64_t assets::kv3::zstd_decoder_room(std::span<const std::uint8_t> stored)
{
    // The largest window its frames declare, each within the limit (a frame past it is refused before it is made).
    std::uint64_t window = 0;
    std::size_t at = 0;
    while (at < stored.size()) {
        ZSTD_frameHeader header{};
        if (ZSTD_getFrameHeader(&header, stored.data() + at, stored.size() - at) != 0)
            break;
        if (header.frameType == ZSTD_frame)
            window = std::max<std::uint64_t>(window, std::min<std::uint64_t>(header.windowSize, max_window_bytes));
        const std::size_t frame = ZSTD_findFrameCompressedSize(stored.data() + at, stored.size() - at);
        if (ZSTD_isError(frame) || frame == 0)
            break;
        at += frame;
    }
    return ZSTD_estimateDStreamSize(static_cast<std::size_t>(window)) + decoder_slack_bytes;
}

std::uint64_t assets::kv3::zstd_room(std::span<const std::uint8_t> stored, std::uint64_t capacity)
{
    const unsigned long long bound = ZSTD_decompressBound(stored.data(), stored.size());
    if (bound == ZSTD_CONTENTSIZE_ERROR || stored.empty())
        return 0;
    return std::min<std::uint64_t>({capacity, bound, max_decoded_bytes}) + zstd_decoder_room(stored);
}

std::size_t assets::kv3::zstd_frames_length(std::span<const std::uint8_t> stored)
{
    std::size_t at = 0;
    while (at < stored.size()) {
        const std::size_t frame = ZSTD_findFrameCompressedSize(stored.data() + at, stored.size() - at);
        if (ZSTD_isError(frame) || frame == 0)
            break;
        at += frame;
    }
    return at;
}

base::Result<std::vector<std::uint8_t>, assets::kv3::Lz4Failure>
assets::kv3::lz4_decode(std::span<const std::uint8_t> stored, std::uint64_t expected)
{
    if (expected > max_decoded_bytes || stored.size() > INT_MAX || expected > lz4_bound(stored.size()))
        return base::unexpected(Lz4Failure{});
    const auto source = reinterpret_cast<const char*>(stored.data());
    const int source_size = static_cast<int>(stored.size());
    // Decode a growing prefix until the whole size is reached; the prefixes cost at most as much again as the
    // last decode.
    constexpr std::size_t first_step = 1 << 16;
    std::vector<std::uint8_t> out;
    // Address room only: pages are taken as the prefixes reach them, and no prefix copies the one before.
    out.reserve(static_cast<std::size_t>(expected));
    std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(expected), first_step);
    while (room < expected) {
        out.resize(room);
        const int got = LZ4_decompress_safe_partial(source, reinterpret_cast<char*>(out.data()), source_size,
                                                    static_cast<int>(room), static_cast<int>(room));
        if (got < 0)
            return base::unexpected(Lz4Failure{.malformed = true, .at = -got - 1});
        if (static_cast<std::size_t>(got) < room)
            return base::unexpected(Lz4Failure{});
        room = std::min<std::size_t>(static_cast<std::size_t>(expected), room * 2);
    }
    out.resize(room);
    const int got = LZ4_decompress_safe(source, reinterpret_cast<char*>(out.data()), source_size,
                                        static_cast<int>(room));
    if (got < 0)
        return base::unexpected(Lz4Failure{.malformed = true, .at = -got - 1});
    if (static_cast<std::uint64_t>(got) != expected)
        return base::unexpected(Lz4Failure{});
    return out;
}

base::Result<std::vector<std::uint8_t>, assets::AssetError>
assets::kv3::decompress(Compression method, std::span<const std::uint8_t> stored, std::uint64_t expected)
{
    switch (method) {
    case Compression::None:
        if (stored.size() < expected)
            return base::unexpected(asset_error("KV3 buffer truncated"));
        return std::vector<std::uint8_t>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(expected));
    case Compression::Lz4: {
        auto out = lz4_decode(stored, expected);
        if (!out && out.error().malformed)
            return base::unexpected(
                asset_error("KV3 LZ4", fmt::format("the LZ4 block is malformed at input byte {}", out.error().at)));
        if (!out)
            return base::unexpected(asset_error("KV3 LZ4 size mismatch"));
        return std::move(*out);
    }
    case Compression::Zstd: {
        auto out = zstd_decode(stored, expected);
        if (!out)
            return base::unexpected(asset_error("KV3 zstd", out.error()));
        if (out->size() != expected)
            return base::unexpected(asset_error(fmt::format("KV3 zstd size mismatch ({} != {})", out->size(), expected)));
        return std::move(*out);
    }
    }
    return base::unexpected(asset_error(fmt::format("unknown KV3 compression {}", static_cast<std::uint32_t>(method))));
}
