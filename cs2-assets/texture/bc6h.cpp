// BC6H, unsigned: fourteen modes of one or two regions holding 16-bit float endpoints, stored at 6 to 16 bits and,
// in most modes, as a base with signed deltas. Only the unsigned variant is used by the game's textures.
#include "cs2-assets/texture/block_bits.h"

#include "cs2-assets/half_float.h"

#include <algorithm>
#include <array>

namespace {

using namespace assets::texture;

// Endpoint fields: w and x are region 0's ends, y and z region 1's; D is the partition number.
enum Field : std::uint8_t { RW, GW, BW, RX, GX, BX, RY, GY, BY, RZ, GZ, BZ, D };

// Bits of `field` placed in stream order, from bit `from` to bit `to` of the field (downwards when to < from).
struct Run {
    Field field;
    std::uint8_t from;
    std::uint8_t to;
};

struct Mode {
    std::uint8_t code; // the mode number as read, two or five bits
    std::uint8_t regions;
    bool transformed;
    std::uint8_t endpoint_bits;
    std::uint8_t delta_bits[3];
    std::uint8_t run_count;
    Run runs[28];
};

// clang-format off
constexpr Mode kModes[14] = {
    {0x00, 2, true, 10, {5, 5, 5}, 20, {{GY,4,4},{BY,4,4},{BZ,4,4},{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,4},{GZ,4,4},{GY,0,3},
        {GX,0,4},{BZ,0,0},{GZ,0,3},{BX,0,4},{BZ,1,1},{BY,0,3},{RY,0,4},{BZ,2,2},{RZ,0,4},{BZ,3,3},{D,0,4}}},
    {0x01, 2, true, 7, {6, 6, 6}, 24, {{GY,5,5},{GZ,4,4},{GZ,5,5},{RW,0,6},{BZ,0,0},{BZ,1,1},{BY,4,4},{GW,0,6},{BY,5,5},
        {BZ,2,2},{GY,4,4},{BW,0,6},{BZ,3,3},{BZ,5,5},{BZ,4,4},{RX,0,5},{GY,0,3},{GX,0,5},{GZ,0,3},{BX,0,5},{BY,0,3},
        {RY,0,5},{RZ,0,5},{D,0,4}}},
    {0x02, 2, true, 11, {5, 4, 4}, 19, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,4},{RW,10,10},{GY,0,3},{GX,0,3},{GW,10,10},
        {BZ,0,0},{GZ,0,3},{BX,0,3},{BW,10,10},{BZ,1,1},{BY,0,3},{RY,0,4},{BZ,2,2},{RZ,0,4},{BZ,3,3},{D,0,4}}},
    {0x06, 2, true, 11, {4, 5, 4}, 21, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,3},{RW,10,10},{GZ,4,4},{GY,0,3},{GX,0,4},
        {GW,10,10},{GZ,0,3},{BX,0,3},{BW,10,10},{BZ,1,1},{BY,0,3},{RY,0,3},{BZ,0,0},{BZ,2,2},{RZ,0,3},{GY,4,4},
        {BZ,3,3},{D,0,4}}},
    {0x0a, 2, true, 11, {4, 4, 5}, 21, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,3},{RW,10,10},{BY,4,4},{GY,0,3},{GX,0,3},
        {GW,10,10},{BZ,0,0},{GZ,0,3},{BX,0,4},{BW,10,10},{BY,0,3},{RY,0,3},{BZ,1,1},{BZ,2,2},{RZ,0,3},{BZ,4,4},
        {BZ,3,3},{D,0,4}}},
    {0x0e, 2, true, 9, {5, 5, 5}, 20, {{RW,0,8},{BY,4,4},{GW,0,8},{GY,4,4},{BW,0,8},{BZ,4,4},{RX,0,4},{GZ,4,4},{GY,0,3},
        {GX,0,4},{BZ,0,0},{GZ,0,3},{BX,0,4},{BZ,1,1},{BY,0,3},{RY,0,4},{BZ,2,2},{RZ,0,4},{BZ,3,3},{D,0,4}}},
    {0x12, 2, true, 8, {6, 5, 5}, 20, {{RW,0,7},{GZ,4,4},{BY,4,4},{GW,0,7},{BZ,2,2},{GY,4,4},{BW,0,7},{BZ,3,3},{BZ,4,4},
        {RX,0,5},{GY,0,3},{GX,0,4},{BZ,0,0},{GZ,0,3},{BX,0,4},{BZ,1,1},{BY,0,3},{RY,0,5},{RZ,0,5},{D,0,4}}},
    {0x16, 2, true, 8, {5, 6, 5}, 22, {{RW,0,7},{BZ,0,0},{BY,4,4},{GW,0,7},{GY,5,5},{GY,4,4},{BW,0,7},{GZ,5,5},{BZ,4,4},
        {RX,0,4},{GZ,4,4},{GY,0,3},{GX,0,5},{GZ,0,3},{BX,0,4},{BZ,1,1},{BY,0,3},{RY,0,4},{BZ,2,2},{RZ,0,4},{BZ,3,3},
        {D,0,4}}},
    {0x1a, 2, true, 8, {5, 5, 6}, 22, {{RW,0,7},{BZ,1,1},{BY,4,4},{GW,0,7},{BY,5,5},{GY,4,4},{BW,0,7},{BZ,5,5},{BZ,4,4},
        {RX,0,4},{GZ,4,4},{GY,0,3},{GX,0,4},{BZ,0,0},{GZ,0,3},{BX,0,5},{BY,0,3},{RY,0,4},{BZ,2,2},{RZ,0,4},{BZ,3,3},
        {D,0,4}}},
    {0x1e, 2, false, 6, {6, 6, 6}, 24, {{RW,0,5},{GZ,4,4},{BZ,0,0},{BZ,1,1},{BY,4,4},{GW,0,5},{GY,5,5},{BY,5,5},{BZ,2,2},
        {GY,4,4},{BW,0,5},{GZ,5,5},{BZ,3,3},{BZ,5,5},{BZ,4,4},{RX,0,5},{GY,0,3},{GX,0,5},{GZ,0,3},{BX,0,5},{BY,0,3},
        {RY,0,5},{RZ,0,5},{D,0,4}}},
    {0x03, 1, false, 10, {10, 10, 10}, 6, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,9},{GX,0,9},{BX,0,9}}},
    {0x07, 1, true, 11, {9, 9, 9}, 9, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,8},{RW,10,10},{GX,0,8},{GW,10,10},{BX,0,8},
        {BW,10,10}}},
    {0x0b, 1, true, 12, {8, 8, 8}, 9, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,7},{RW,11,10},{GX,0,7},{GW,11,10},{BX,0,7},
        {BW,11,10}}},
    {0x0f, 1, true, 16, {4, 4, 4}, 9, {{RW,0,9},{GW,0,9},{BW,0,9},{RX,0,3},{RW,15,10},{GX,0,3},{GW,15,10},{BX,0,3},
        {BW,15,10}}},
};
// clang-format on

const Mode* find_mode(BlockBits& bits)
{
    std::uint32_t code = bits.take(2);
    if (code > 1)
        code |= bits.take(3) << 2;
    for (const Mode& mode : kModes)
        if (mode.code == code)
            return &mode;
    return nullptr;
}

int sign_extend(int value, int bits)
{
    int sign = 1 << (bits - 1);
    return (value ^ sign) - sign;
}

int unquantize(int value, int bits)
{
    if (bits >= 15)
        return value;
    if (value == 0)
        return 0;
    if (value == (1 << bits) - 1)
        return 0xffff;
    return ((value << 16) + 0x8000) >> bits;
}

// The largest finished value: 0xffff x 31 / 64, the largest finite half.
constexpr int kMaxHalf = 0x7bff;

// The channel as 8 bits: the half float times 255, clamped to 0..255 and truncated. Looked up in a table of
// every value a finished channel can take, which saves the float work on each pixel.
std::uint32_t to_byte(int half)
{
    static const auto table = [] {
        std::array<std::uint8_t, kMaxHalf + 1> bytes{};
        for (int h = 0; h <= kMaxHalf; ++h) {
            float value = assets::half_to_float(static_cast<std::uint16_t>(h));
            bytes[h] = static_cast<std::uint8_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
        }
        return bytes;
    }();
    return table[half];
}

} // namespace

void assets::texture::decode_bc6h_block(const std::uint8_t* block, std::uint32_t out[16])
{
    BlockBits bits(block);
    const Mode* mode = find_mode(bits);
    if (!mode) {
        std::fill(out, out + 16, pack_argb(0, 0, 0, 255));
        return;
    }
    int fields[13] = {};
    for (int r = 0; r < mode->run_count; ++r) {
        const Run& run = mode->runs[r];
        if (run.to >= run.from) {
            fields[run.field] |= static_cast<int>(bits.take(run.to - run.from + 1)) << run.from;
            continue;
        }
        for (int bit = run.from; bit >= run.to; --bit)
            fields[run.field] |= static_cast<int>(bits.take(1)) << bit;
    }

    // ends[region * 2 + end][channel]
    int ends[4][3];
    const int count = mode->regions * 2;
    const int mask = (1 << mode->endpoint_bits) - 1;
    for (int channel = 0; channel < 3; ++channel) {
        int base = fields[RW + channel];
        ends[0][channel] = base;
        for (int e = 1; e < count; ++e) {
            int stored = fields[RW + 3 * e + channel];
            ends[e][channel] =
                mode->transformed ? (base + sign_extend(stored, mode->delta_bits[channel])) & mask : stored;
        }
        for (int e = 0; e < count; ++e)
            ends[e][channel] = unquantize(ends[e][channel], mode->endpoint_bits);
    }

    const int partition = fields[D];
    const int index_bits = mode->regions == 2 ? 3 : 4;
    const std::uint8_t* weights = index_weights(index_bits);
    for (int pixel = 0; pixel < 16; ++pixel) {
        bool anchor = is_anchor(mode->regions, partition, pixel);
        int index = static_cast<int>(bits.take(index_bits - (anchor ? 1 : 0)));
        int region = subset_of(mode->regions, partition, pixel);
        int weight = weights[index];
        std::uint32_t rgb[3];
        for (int channel = 0; channel < 3; ++channel) {
            int e0 = ends[region * 2][channel];
            int e1 = ends[region * 2 + 1][channel];
            int value = ((64 - weight) * e0 + weight * e1 + 32) >> 6;
            rgb[channel] = to_byte((value * 31) >> 6);
        }
        out[pixel] = pack_argb(rgb[0], rgb[1], rgb[2], 255);
    }
}
