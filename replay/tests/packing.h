/*
 * The compressors take a whole buffer in one call, write into a vector sized for the worst case,
 * then cut it to the length written. Each result is a complete member, stream or frame, so join
 * can lay several end to end as one input.
 */
#pragma once
// Packing bytes in memory the way demo files arrive: gzip members, bzip2 streams, zstd frames and skippable frames.
#include <bzlib.h>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>
#include <zstd.h>

namespace packing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes gzip_member(const Bytes& content)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    Bytes out(deflateBound(&stream, content.size()) + 32);
    stream.next_in = const_cast<Bytes::value_type*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_FINISH);
    // Freed before the status is checked, so that the throw below leaks nothing.
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    return out;
}

inline Bytes bzip2_stream(const Bytes& content)
{
    // Room for bzip2's worst case, 1% and 600 bytes more: 1000 bytes give 1610. The call reads
    // size as the capacity and leaves the written length in it.
    unsigned size = static_cast<unsigned>(content.size() + content.size() / 100 + 600);
    Bytes out(size);
    static char nothing = 0; // the library refuses a null source even for no bytes
    char* source = content.empty() ? &nothing : const_cast<char*>(reinterpret_cast<const char*>(content.data()));
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size, source,
            static_cast<unsigned>(content.size()), 9,
            0, 0)
        != BZ_OK)
        throw std::runtime_error("BZ2_bzBuffToBuffCompress");
    out.resize(size);
    return out;
}

inline Bytes zstd_frame(const Bytes& content, int level = 3)
{
    Bytes out(ZSTD_compressBound(content.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), content.data(), content.size(), level));
    return out;
}

inline Bytes skippable_frame(const std::string& payload)
{
    Bytes out = { 0x50, 0x2A, 0x4D, 0x18 };
    // The payload's length follows in four bytes, lowest first: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(payload.size() >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace packing
