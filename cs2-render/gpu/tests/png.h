/*
 * Turns a picture into PNG bytes on disk and back, so that a test can compare pixels exactly as
 * they were stored. Writing puts a zero byte before each row, compresses all rows as one zlib
 * stream and wraps it in checksummed chunks. Reading walks the chunks, gathers the compressed
 * bytes, unpacks them and strips the row bytes again. A failure comes back as false or an empty
 * optional, never as a partial picture.
 */
#pragma once
// Just enough PNG for the golden pictures: 8-bit RGBA, written with filter 0 rows through zlib, read back from the
// same form (other filters are refused, so a re-saved golden picture fails loudly instead of comparing wrongly).
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace render::gpu::testing {

// Rows follow each other without padding, 4 bytes a pixel. write_png reads width * height * 4
// bytes from pixels, so the three fields must agree before it is called.
struct Rgba {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// PNG stores its integers with the highest byte first, whatever the machine's own order:
// 0x01020304 is appended as 01 02 03 04.
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers the type and the data; that is why
// both are joined in body first. type must have at least four characters.
inline void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

inline bool write_png(const std::string& path, const Rgba& image)
{
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.pixels.begin() + std::size_t{y} * image.width * 4,
                   image.pixels.begin() + std::size_t{y + 1} * image.width * 4);
    }
    // compress2 takes the room available in size and leaves the bytes used there. compressBound
    // gives the worst case, so the buffer suffices even for rows that do not shrink, and is cut to
    // fit afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(size);
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, image.width);
    put32(header, image.height);
    // Bit depth 8 and colour type 6 (RGBA), then the standard compression and filter methods and
    // no interlacing. read_png refuses another depth, colour type or interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

inline std::optional<Rgba> read_png(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and ends here too, so a missing picture reads
    // as an empty optional.
    if (in.size() < 8)
        return std::nullopt;
    auto get32 = [&](std::size_t at) {
        return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 | std::uint32_t{in[at + 2]} << 8 | in[at + 3];
    };
    Rgba image;
    std::vector<std::uint8_t> packed;
    // The signature takes the first 8 bytes. A chunk has 12 bytes besides its data (length, type,
    // checksum), so this bound keeps the reads of length and type inside the file.
    for (std::size_t at = 8; at + 12 <= in.size();) {
        const std::uint32_t length = get32(at);
        const std::string type(in.begin() + at + 4, in.begin() + at + 8);
        if (at + 12 + length > in.size())
            return std::nullopt;
        if (type == "IHDR") {
            image.width = get32(at + 8);
            image.height = get32(at + 12);
            if (in[at + 16] != 8 || in[at + 17] != 6 || in[at + 20] != 0)
                return std::nullopt;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so their data is joined
            // before unpacking.
            packed.insert(packed.end(), in.begin() + at + 8, in.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    const std::size_t stride = std::size_t{image.width} * 4 + 1;
    std::vector<std::uint8_t> raw(stride * image.height);
    uLongf size = static_cast<uLongf>(raw.size());
    // A stream with more data than the header promises makes uncompress fail; one with less
    // succeeds with a smaller size, so the size is compared as well.
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != raw.size())
        return std::nullopt;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        if (raw[y * stride] != 0)
            return std::nullopt;
        image.pixels.insert(image.pixels.end(), raw.begin() + y * stride + 1, raw.begin() + (y + 1) * stride);
    }
    return image;
}

} // namespace render::gpu::testing
