// BC1, BC3, BC4 and BC5, and the walk over an image's blocks. Interpolated colours and values use integer
// division of the weighted sums, the rounding that common decoders share.
#include "cs2-assets/texture/block_decode.h"

#include "cs2-assets/texture/block_bits.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using namespace assets::texture;

struct Rgb {
    std::uint32_t r, g, b;
};

Rgb expand_565(std::uint32_t c)
{
    // Each channel's top bits are copied into its low bits, so the range ends meet exactly: red 31
    // gives 248 | 7 = 255 and green 63 gives 252 | 3 = 255, while a plain shift would stop at 248
    // and 252.
    std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// The colour half of BC1 and BC3; BC3's colour block always uses the four-colour form.
void decode_colour(const std::uint8_t* block, bool four_colour_only, std::uint32_t out[16])
{
    // The end colours are little-endian 16-bit words. They are kept unexpanded because their order
    // as raw numbers selects the palette form below.
    std::uint32_t c0 = block[0] | (block[1] << 8);
    std::uint32_t c1 = block[2] | (block[3] << 8);
    Rgb a = expand_565(c0), b = expand_565(c1);
    std::uint32_t palette[4];
    palette[0] = pack_argb(a.r, a.g, a.b, 255);
    palette[1] = pack_argb(b.r, b.g, b.b, 255);
    // The order of the end colours chooses the form. With the first greater, two colours lie at
    // thirds between them: channels 255 and 0 give 170 and 85. Otherwise, equal colours included,
    // there is one midpoint, and selector 3 means transparent black.
    if (c0 > c1 || four_colour_only) {
        palette[2] = pack_argb((2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3, 255);
        palette[3] = pack_argb((a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3, 255);
    } else {
        palette[2] = pack_argb((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, 255);
        palette[3] = 0; // transparent black
    }
    // Two bits per pixel, pixel 0 lowest, so pixel 5 uses bits 10 and 11. The last byte is widened
    // before its shift because 128 or more shifted by 24 does not fit a signed int.
    std::uint32_t selectors = block[4] | (block[5] << 8) | (block[6] << 16) | (std::uint32_t{block[7]} << 24);
    for (int pixel = 0; pixel < 16; ++pixel)
        out[pixel] = palette[(selectors >> (2 * pixel)) & 3];
}

// An eight-value block of BC3's alpha, BC4 and BC5: two end values and sixteen 3-bit selectors.
void decode_values(const std::uint8_t* block, std::uint8_t out[16])
{
    std::uint32_t v0 = block[0], v1 = block[1];
    std::uint32_t values[8] = {v0, v1};
    // The order of the end values picks the form here too. With 70 and 0, entries 2 to 7 are 60,
    // 50, 40, 30, 20 and 10. With 0 and 50, entries 2 to 5 are 10, 20, 30 and 40, and the last two
    // are the fixed 0 and 255. Equal values take the second form.
    if (v0 > v1) {
        for (std::uint32_t i = 1; i < 7; ++i)
            values[i + 1] = ((7 - i) * v0 + i * v1) / 7;
    } else {
        for (std::uint32_t i = 1; i < 5; ++i)
            values[i + 1] = ((5 - i) * v0 + i * v1) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    // The selectors fill 48 bits, more than a 32-bit word holds. Pixel 15 takes bits 45 to 47.
    std::uint64_t selectors = 0;
    for (int i = 0; i < 6; ++i)
        selectors |= std::uint64_t{block[2 + i]} << (8 * i);
    for (int pixel = 0; pixel < 16; ++pixel)
        out[pixel] = static_cast<std::uint8_t>(values[(selectors >> (3 * pixel)) & 7]);
}

} // namespace

std::size_t assets::texture::block_size(BlockFormat format)
{
    return format == BlockFormat::Bc1 || format == BlockFormat::Bc4 ? 8 : 16;
}

void assets::texture::decode_block(BlockFormat format, const std::uint8_t* block, std::uint32_t out[16])
{
    std::uint8_t first[16], second[16];
    switch (format) {
    case BlockFormat::Bc1:
        decode_colour(block, false, out);
        return;
    case BlockFormat::Bc3:
        // The colour half lies in the last eight bytes and the alpha half in the first. Colours go
        // first because they write alpha 255, which the loop then masks off and replaces; an OR
        // without the mask would leave every pixel opaque.
        decode_colour(block + 8, true, out);
        decode_values(block, first);
        for (int pixel = 0; pixel < 16; ++pixel)
            out[pixel] = (out[pixel] & 0x00ffffffu) | (std::uint32_t{first[pixel]} << 24);
        return;
    case BlockFormat::Bc4:
        decode_values(block, first);
        for (int pixel = 0; pixel < 16; ++pixel)
            out[pixel] = pack_argb(first[pixel], 0, 0, 255);
        return;
    // The two halves become red and green. Blue stays 0: a third component is not derived from the
    // other two.
    case BlockFormat::Bc5:
        decode_values(block, first);
        decode_values(block + 8, second);
        for (int pixel = 0; pixel < 16; ++pixel)
            out[pixel] = pack_argb(first[pixel], second[pixel], 0, 255);
        return;
    case BlockFormat::Bc6h:
        decode_bc6h_block(block, out);
        return;
    case BlockFormat::Bc7:
        decode_bc7_block(block, out);
        return;
    }
}

base::Result<void, std::string> assets::texture::decode_block_rows(BlockFormat format,
                                                                   std::span<const std::uint8_t> blocks,
                                                                   std::uint32_t width, std::uint32_t height,
                                                                   std::span<std::uint32_t> out,
                                                                   std::uint32_t first_row, std::uint32_t end_row)
{
    if (width % 4 != 0 || height % 4 != 0)
        return base::unexpected(fmt::format("{}x{} is not a whole number of blocks", width, height));
    const std::uint64_t columns = width / 4;
    const std::uint64_t rows = height / 4;
    // The product fits 64 bits even for the largest sides: each has at most 2^30 - 1 blocks, at 16
    // bytes a block. The whole image is required in both spans even when a small range of rows is
    // decoded.
    const std::uint64_t needed = columns * rows * block_size(format);
    if (blocks.size() < needed)
        return base::unexpected(fmt::format("{} bytes of blocks, {} needed", blocks.size(), needed));
    if (out.size() < std::uint64_t{width} * height)
        return base::unexpected(fmt::format("output of {} pixels, {} needed", out.size(), std::uint64_t{width} * height));
    // A range past the image is cut, not refused. With a height of 16 there are 4 block rows, so
    // [3, 9) becomes [3, 4), and [7, 9) becomes empty and succeeds without writing.
    end_row = static_cast<std::uint32_t>(std::min<std::uint64_t>(end_row, rows));
    first_row = std::min(first_row, end_row);
    std::uint32_t pixels[16];
    // Every block has the same size, so a range can start at its own first block without walking
    // the earlier rows. From there the pointer runs on from row to row, as no padding lies between
    // them.
    const std::uint8_t* block = blocks.data() + first_row * columns * block_size(format);
    for (std::uint64_t row = first_row; row < end_row; ++row) {
        for (std::uint64_t column = 0; column < columns; ++column, block += block_size(format)) {
            decode_block(format, block, pixels);
            // A block row covers four pixel lines, so this is the block's top left pixel, and each
            // further line of the block lies `width` pixels on.
            std::uint32_t* target = out.data() + row * 4 * width + column * 4;
            for (int y = 0; y < 4; ++y)
                std::copy(pixels + 4 * y, pixels + 4 * y + 4, target + y * std::uint64_t{width});
        }
    }
    return {};
}

base::Result<void, std::string> assets::texture::decode_blocks(BlockFormat format,
                                                               std::span<const std::uint8_t> blocks,
                                                               std::uint32_t width, std::uint32_t height,
                                                               std::span<std::uint32_t> out)
{
    return decode_block_rows(format, blocks, width, height, out, 0, height / 4);
}
