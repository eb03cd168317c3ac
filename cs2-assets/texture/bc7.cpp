// BC7: eight modes of one to three subsets with RGB or RGBA endpoints, optional p-bits, a channel rotation and,
// in modes 4 and 5, separate colour and alpha indices.
#include "cs2-assets/texture/block_bits.h"

#include <algorithm>

namespace {

using namespace assets::texture;

// One row describes the whole layout of a block, and the decoder reads the fields in that order,
// with a width of 0 meaning the field is absent. The widths must add up to 128 bits: mode 6 has 7
// mode bits, 42 colour, 14 alpha, 2 p-bits and 63 index bits.
struct Mode {
    int subsets;
    int partition_bits;
    int rotation_bits;
    int selector_bits;
    int colour_bits;
    // 0 makes every pixel's interpolated alpha 255.
    int alpha_bits;
    int endpoint_pbits; // one p-bit per endpoint
    int shared_pbits;   // one p-bit per subset
    int index_bits;
    // 0 means that colour and alpha share the first index set.
    int index2_bits;
};

constexpr Mode kModes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};

// Widens to 8 bits by repeating the top bits in the gap, so that full scale reaches 255. The 5-bit
// value 19 becomes 152, then 152 | 4 = 156. An 8-bit value is unchanged.
int expand(int value, int bits)
{
    value <<= 8 - bits;
    return value | (value >> bits);
}

// Adding 32 rounds to nearest. Weights 0 and 64 return the endpoints exactly; 10 and 20 at weight
// 21 give 882 >> 6 = 13.
int interpolate(int e0, int e1, int weight)
{
    return ((64 - weight) * e0 + weight * e1 + 32) >> 6;
}

} // namespace

void assets::texture::decode_bc7_block(const std::uint8_t* block, std::uint32_t out[16])
{
    // The mode is the number of zero bits below the lowest set bit: a first byte of 0x40 selects
    // mode 6.
    int mode_number = 0;
    while (mode_number < 8 && !(block[0] & (1 << mode_number)))
        ++mode_number;
    if (mode_number == 8) {
        // A reserved mode fills nothing: the pixels keep their opaque black start.
        std::fill(out, out + 16, pack_argb(0, 0, 0, 255));
        return;
    }
    const Mode& mode = kModes[mode_number];
    BlockBits bits(block);
    // Skips the zeros and the set bit that ends them.
    bits.seek(mode_number + 1);
    int partition = static_cast<int>(bits.take(mode.partition_bits));
    int rotation = static_cast<int>(bits.take(mode.rotation_bits));
    int selector = static_cast<int>(bits.take(mode.selector_bits));

    // endpoints[subset * 2 + end][channel], channels R, G, B, A.
    int endpoints[6][4] = {};
    const int ends = mode.subsets * 2;
    // The stream holds red for all ends, then green, then blue, so the channel loop has to be the
    // outer one.
    for (int channel = 0; channel < 3; ++channel)
        for (int e = 0; e < ends; ++e)
            endpoints[e][channel] = static_cast<int>(bits.take(mode.colour_bits));
    for (int e = 0; e < ends; ++e)
        endpoints[e][3] = static_cast<int>(bits.take(mode.alpha_bits));

    int colour_bits = mode.colour_bits;
    int alpha_bits = mode.alpha_bits;
    if (mode.endpoint_pbits || mode.shared_pbits) {
        int pbits[6] = {};
        if (mode.endpoint_pbits)
            for (int e = 0; e < ends; ++e)
                pbits[e] = static_cast<int>(bits.take(1));
        else
            for (int s = 0; s < mode.subsets; ++s)
                pbits[s * 2] = pbits[s * 2 + 1] = static_cast<int>(bits.take(1));
        // The p-bit becomes the lowest bit of each channel, which is why the widths grow by one
        // before expansion. Without stored alpha, `alpha_bits` stays 0 and the value put in
        // channel 3 here is replaced by 255 below.
        for (int e = 0; e < ends; ++e)
            for (int channel = 0; channel < 4; ++channel)
                endpoints[e][channel] = (endpoints[e][channel] << 1) | pbits[e];
        ++colour_bits;
        if (alpha_bits)
            ++alpha_bits;
    }
    for (int e = 0; e < ends; ++e) {
        for (int channel = 0; channel < 3; ++channel)
            endpoints[e][channel] = expand(endpoints[e][channel], colour_bits);
        endpoints[e][3] = alpha_bits ? expand(endpoints[e][3], alpha_bits) : 255;
    }

    int indices[16];
    for (int pixel = 0; pixel < 16; ++pixel) {
        bool anchor = is_anchor(mode.subsets, partition, pixel);
        // An anchor's index is stored without its top bit, which is taken as 0. Reading the full
        // width there would shift every later index.
        indices[pixel] = static_cast<int>(bits.take(mode.index_bits - (anchor ? 1 : 0)));
    }
    int indices2[16] = {};
    // The second set follows all 16 first indices. The modes that have it use one subset, so pixel
    // 0 is the only anchor.
    if (mode.index2_bits)
        for (int pixel = 0; pixel < 16; ++pixel)
            indices2[pixel] = static_cast<int>(bits.take(mode.index2_bits - (pixel == 0 ? 1 : 0)));

    const std::uint8_t* colour_weights = index_weights(mode.index_bits);
    const std::uint8_t* alpha_weights = colour_weights;
    const int* colour_indices = indices;
    const int* alpha_indices = indices;
    if (mode.index2_bits) {
        alpha_weights = index_weights(mode.index2_bits);
        alpha_indices = indices2;
        // Weights and indices must swap together, since the two sets can differ in width: in mode
        // 4 colour then uses the 3-bit set and alpha the 2-bit one.
        if (selector) {
            std::swap(colour_weights, alpha_weights);
            std::swap(colour_indices, alpha_indices);
        }
    }

    for (int pixel = 0; pixel < 16; ++pixel) {
        int subset = subset_of(mode.subsets, partition, pixel);
        const int* e0 = endpoints[subset * 2];
        const int* e1 = endpoints[subset * 2 + 1];
        int cw = colour_weights[colour_indices[pixel]];
        int aw = alpha_weights[alpha_indices[pixel]];
        int rgba[4] = {interpolate(e0[0], e1[0], cw), interpolate(e0[1], e1[1], cw), interpolate(e0[2], e1[2], cw),
                       interpolate(e0[3], e1[3], aw)};
        // Done after interpolation, so the channel that trades places with alpha has used the
        // alpha weight: 1 swaps red, 2 green, 3 blue.
        if (rotation)
            std::swap(rgba[3], rgba[rotation - 1]);
        out[pixel] = pack_argb(static_cast<std::uint32_t>(rgba[0]), static_cast<std::uint32_t>(rgba[1]),
                               static_cast<std::uint32_t>(rgba[2]), static_cast<std::uint32_t>(rgba[3]));
    }
}
