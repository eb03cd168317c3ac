#pragma once
// zstd frames written byte by byte from the format's rules, for the tests of every zstd reader: a frame's header
// declares the window its decoder keeps, whatever its content, and no compressor of ours writes the windows a hostile
// file may declare. Also the frames the command line writes at its levels, made with the library from bytes a test
// gives. Tests only; they link zstd themselves.
#ifndef ZSTD_STATIC_LINKING_ONLY
#define ZSTD_STATIC_LINKING_ONLY // ZSTD_getFrameHeader, exported by the shared library too
#endif
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace test_support::zstd_frames {

using Bytes = std::vector<std::uint8_t>;

// A frame's header that declares a window of 2^(10 + exponent) and `eighths` eighths of that more, and no content
// size: what its decoder is asked to keep before any block comes.
inline Bytes window_header(unsigned exponent, unsigned eighths = 0)
{
    return {0x28, 0xB5, 0x2F, 0xFD, 0x00, static_cast<std::uint8_t>(exponent << 3 | (eighths & 7))};
}

// The window such a header declares, in bytes.
inline std::uint64_t declared_window(unsigned exponent, unsigned eighths = 0)
{
    const std::uint64_t base = std::uint64_t{1} << (10 + exponent);
    return base + base / 8 * eighths;
}

// The six bytes a fuzzer found: a header declaring a window of 128 MiB (zstd's own default cap) and nothing more.
inline Bytes six_byte_header()
{
    return window_header(17);
}

// A whole frame under such a header: `plain` stored as raw blocks, then `run` bytes of `value` as run-length blocks,
// the last block marked. Blocks stay within the window and zstd's largest block of 128 KiB.
inline Bytes window_frame(unsigned exponent, unsigned eighths, std::span<const std::uint8_t> plain,
                          std::uint64_t run = 0, std::uint8_t value = 0)
{
    Bytes out = window_header(exponent, eighths);
    const std::uint64_t most_block = std::min<std::uint64_t>(128 * 1024, declared_window(exponent, eighths));
    const auto block = [&](std::uint32_t type, std::uint32_t length, bool last) {
        const std::uint32_t head = length << 3 | type << 1 | (last ? 1u : 0u);
        out.push_back(static_cast<std::uint8_t>(head));
        out.push_back(static_cast<std::uint8_t>(head >> 8));
        out.push_back(static_cast<std::uint8_t>(head >> 16));
    };
    std::size_t at = 0;
    do {
        const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(plain.size() - at, most_block));
        at += length;
        block(0, length, at == plain.size() && run == 0);
        out.insert(out.end(), plain.begin() + static_cast<std::ptrdiff_t>(at - length),
                   plain.begin() + static_cast<std::ptrdiff_t>(at));
    } while (at < plain.size());
    while (run > 0) {
        const auto length = static_cast<std::uint32_t>(std::min(run, most_block));
        run -= length;
        block(1, length, run == 0);
        out.push_back(value);
    }
    return out;
}

inline Bytes window_frame(unsigned exponent, unsigned eighths, std::string_view plain, std::uint64_t run = 0,
                          std::uint8_t value = 0)
{
    return window_frame(exponent, eighths,
                        std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()), run, value);
}

// A skippable frame of `length` bytes, which every decoder passes over: a first frame that tells no content size.
inline Bytes skippable_frame(std::uint32_t length = 4)
{
    Bytes out{0x50, 0x2A, 0x4D, 0x18};
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    out.insert(out.end(), length, 0);
    return out;
}

// How the command line packs a file of known size: `zstd -<level>` and `zstd --long -<level>` (long-distance
// matching, which widens the window to 128 MiB for a file that long, and to the file's size below it).
struct Packing {
    int level = 3;
    bool long_distance = false;
};

inline Bytes packed(std::span<const std::uint8_t> plain, Packing packing)
{
    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    if (!context)
        throw std::runtime_error("no zstd compressor");
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, packing.level);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_enableLongDistanceMatching, packing.long_distance ? 1 : 0);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    Bytes out(ZSTD_compressBound(plain.size()));
    const std::size_t size = ZSTD_compress2(context.get(), out.data(), out.size(), plain.data(), plain.size());
    if (ZSTD_isError(size))
        throw std::runtime_error(ZSTD_getErrorName(size));
    out.resize(size);
    return out;
}

// The window a frame's header declares (its content size, for a frame of one segment), 0 for no frame.
inline std::uint64_t window_of(std::span<const std::uint8_t> frame)
{
    ZSTD_frameHeader header{};
    if (ZSTD_getFrameHeader(&header, frame.data(), frame.size()) != 0)
        return 0;
    return header.windowSize;
}

} // namespace test_support::zstd_frames
