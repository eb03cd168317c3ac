// The meshopt vertex codec. Vertices come in blocks of up to 256; within a block each byte position of the vertex
// is stored as its own stream of deltas from the previous vertex, in groups of 16 values packed at 0, 1, 2, 4 or
// 8 bits with escapes to whole bytes. Version 1 adds a control byte per four streams of a block (packing choice,
// plain bytes, all zero) and a per-channel delta kind: bytes, 16-bit values, or 32-bit values xor-ed after a
// rotation.
#include "cs2-assets/mesh/meshopt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using assets::mesh::kMeshoptBadHeader;
using assets::mesh::kMeshoptOk;
using assets::mesh::kMeshoptTooLarge;
using assets::mesh::kMeshoptTrailing;
using assets::mesh::kMeshoptTruncated;

constexpr std::uint8_t kVertexHeader = 0xa0;
constexpr std::size_t kBlockBytes = 8192;
constexpr std::size_t kBlockMaxVertices = 256;
constexpr std::size_t kGroupSize = 16;
// The most one group can read: 8 bytes of 4-bit codes and 16 escaped bytes.
constexpr std::size_t kGroupReadLimit = 24;
constexpr std::size_t kTailMinV0 = 32;
constexpr std::size_t kTailMinV1 = 24;
constexpr int kBitsV0[4] = {0, 2, 4, 8};
constexpr int kBitsV1[5] = {0, 1, 2, 4, 8};

struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;
    std::size_t left() const { return static_cast<std::size_t>(end - at); }
};

std::size_t block_vertices(std::size_t size)
{
    std::size_t result = (kBlockBytes / size) & ~(kGroupSize - 1);
    return std::min(result, kBlockMaxVertices);
}

// One group of 16 values packed at `bits` bits, most significant first (1-bit values least significant first); a
// value of all ones takes the next escape byte, which follow the packed codes. The caller has checked that
// kGroupReadLimit bytes are there.
const std::uint8_t* decode_group(const std::uint8_t* data, std::uint8_t* out, int bits)
{
    if (bits == 0) {
        std::memset(out, 0, kGroupSize);
        return data;
    }
    if (bits == 8) {
        std::memcpy(out, data, kGroupSize);
        return data + kGroupSize;
    }
    const int per_byte = 8 / bits;
    const std::uint32_t escape = (1u << bits) - 1;
    const std::uint8_t* escapes = data + kGroupSize / per_byte;
    for (std::size_t i = 0; i < kGroupSize; ++i) {
        std::uint32_t byte = data[i / per_byte];
        const int slot = static_cast<int>(i % per_byte);
        const int shift = bits == 1 ? slot : 8 - bits * (1 + slot);
        std::uint32_t code = (byte >> shift) & escape;
        out[i] = code == escape ? *escapes++ : static_cast<std::uint8_t>(code);
    }
    return escapes;
}

// `length` bytes (a multiple of 16) of one stream: a header of 2 bits a group picking its width from `bits`.
bool decode_stream(Reader& in, std::uint8_t* out, std::size_t length, const int* bits)
{
    const std::size_t groups = length / kGroupSize;
    const std::size_t header_size = (groups + 3) / 4;
    if (in.left() < header_size)
        return false;
    const std::uint8_t* header = in.at;
    in.at += header_size;
    for (std::size_t g = 0; g < groups; ++g) {
        if (in.left() < kGroupReadLimit)
            return false;
        int choice = (header[g / 4] >> ((g % 4) * 2)) & 3;
        in.at = decode_group(in.at, out + g * kGroupSize, bits[choice]);
    }
    return true;
}

std::uint32_t unzigzag(std::uint32_t v, std::uint32_t mask)
{
    return ((0u - (v & 1)) ^ (v >> 1)) & mask;
}

std::uint32_t rotate_left(std::uint32_t v, int r)
{
    return r == 0 ? v : (v << r) | (v >> (32 - r));
}

// Rebuilds four byte positions of every vertex of the block from their streams (`streams`, four of `count` bytes)
// as deltas of `width` bytes (1 or 2) or, with `xor_rotation` >= 0, as 32-bit xor-ed values.
void apply_deltas(const std::uint8_t* streams, std::uint8_t* out, std::size_t count, std::size_t size,
                  std::uint8_t* last, int width, int xor_rotation)
{
    if (xor_rotation >= 0)
        width = 4;
    const std::uint32_t mask = width == 4 ? 0xffffffffu : (1u << (8 * width)) - 1;
    for (int k = 0; k < 4; k += width) {
        std::uint32_t previous = 0;
        for (int j = 0; j < width; ++j)
            previous |= std::uint32_t{last[k + j]} << (8 * j);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t v = 0;
            for (int j = 0; j < width; ++j)
                v |= std::uint32_t{streams[(k + j) * count + i]} << (8 * j);
            v = xor_rotation >= 0 ? rotate_left(v, xor_rotation) ^ previous : (unzigzag(v, mask) + previous) & mask;
            for (int j = 0; j < width; ++j)
                out[i * size + k + j] = static_cast<std::uint8_t>(v >> (8 * j));
            previous = v;
        }
    }
}

bool decode_block(Reader& in, std::uint8_t* out, std::size_t count, std::size_t size, std::uint8_t* last,
                  const std::uint8_t* channels, int version)
{
    const std::size_t aligned = (count + kGroupSize - 1) & ~(kGroupSize - 1);
    const std::size_t control_size = version == 0 ? 0 : size / 4;
    if (in.left() < control_size)
        return false;
    const std::uint8_t* control = in.at;
    in.at += control_size;

    std::uint8_t streams[4 * kBlockMaxVertices];
    std::uint8_t scratch[kBlockMaxVertices];
    for (std::size_t k = 0; k < size; k += 4) {
        const std::uint8_t control_byte = version == 0 ? 0 : control[k / 4];
        for (int j = 0; j < 4; ++j) {
            std::uint8_t* stream = streams + j * count;
            const int mode = (control_byte >> (j * 2)) & 3;
            if (mode == 3) {
                if (in.left() < count)
                    return false;
                std::memcpy(stream, in.at, count);
                in.at += count;
            } else if (mode == 2) {
                std::memset(stream, 0, count);
            } else {
                if (!decode_stream(in, scratch, aligned, version == 0 ? kBitsV0 : kBitsV1 + mode))
                    return false;
                std::memcpy(stream, scratch, count);
            }
        }
        const int channel = version == 0 ? 0 : channels[k / 4];
        switch (channel & 3) {
        case 0:
            apply_deltas(streams, out + k, count, size, last + k, 1, -1);
            break;
        case 1:
            apply_deltas(streams, out + k, count, size, last + k, 2, -1);
            break;
        case 2:
            apply_deltas(streams, out + k, count, size, last + k, 4, (32 - (channel >> 4)) & 31);
            break;
        default:
            return false;
        }
    }
    std::memcpy(last, out + (count - 1) * size, size);
    return true;
}

// `room(bytes)` gives the output with at least that many bytes, perhaps moved, or nothing past the caller's limit.
template <class Room>
int decode_vertices(Room room, std::size_t count, std::size_t size, std::span<const std::uint8_t> stored)
{
    if (stored.empty())
        return kMeshoptTruncated;
    if ((stored[0] & 0xf0) != kVertexHeader)
        return kMeshoptBadHeader;
    const int version = stored[0] & 0x0f;
    if (version > 1)
        return kMeshoptBadHeader;

    Reader in{stored.data() + 1, stored.data() + stored.size()};
    const std::size_t tail_size = size + (version == 0 ? 0 : size / 4);
    const std::size_t tail_padded = std::max(tail_size, version == 0 ? kTailMinV0 : kTailMinV1);
    if (in.left() < tail_padded)
        return kMeshoptTruncated;
    // The tail holds the first vertex, the base of the first deltas, and in version 1 the channel kinds.
    const std::uint8_t* tail = in.end - tail_size;
    std::uint8_t last[256];
    std::memcpy(last, tail, size);
    const std::uint8_t* channels = version == 0 ? nullptr : tail + size;

    const std::size_t per_block = block_vertices(size);
    for (std::size_t first = 0; first < count; first += per_block) {
        const std::size_t block = std::min(per_block, count - first);
        std::uint8_t* out = room((first + block) * size);
        if (!out)
            return kMeshoptTooLarge;
        if (!decode_block(in, out + first * size, block, size, last, channels, version))
            return kMeshoptTruncated;
    }
    if (in.left() != tail_padded)
        return kMeshoptTrailing;
    return kMeshoptOk;
}

} // namespace

int assets::mesh::decode_vertex_buffer_growing(std::vector<std::uint8_t>& out, std::size_t count, std::size_t size,
                                               std::span<const std::uint8_t> stored, std::size_t most)
{
    if (size == 0 || size > 256 || size % 4 != 0 || count > SIZE_MAX / size)
        return kMeshoptBadHeader;
    constexpr std::size_t first_step = 1 << 16;
    const std::size_t total = count * size;
    out.clear();
    // Address room only: pages are taken as the blocks reach them, and growing never copies what was decoded.
    out.reserve(std::min(total, most));
    auto room = [&](std::size_t bytes) -> std::uint8_t* {
        if (bytes > most)
            return nullptr;
        if (bytes > out.size())
            out.resize(std::min({total, most, std::max({bytes, first_step, out.size() * 2})}));
        return out.data();
    };
    return decode_vertices(room, count, size, stored);
}
