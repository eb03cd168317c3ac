// Feeds any bytes to every block decoder as an image as large as the bytes allow.
#include "cs2-assets/texture/block_decode.h"
#include "test-support/fuzz_heap.h"

// Lays the input out as one row of 4x4 blocks for each format in turn and decodes it under a heap
// limit tied to the input size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using assets::texture::BlockFormat;
    std::span<const std::uint8_t> bytes(data, size);
    for (auto format : {BlockFormat::Bc1, BlockFormat::Bc3, BlockFormat::Bc4, BlockFormat::Bc5, BlockFormat::Bc6h,
                        BlockFormat::Bc7}) {
        // Bytes short of a whole block are not counted: 20 bytes make two 8-byte BC1 blocks, an
        // image of 8 by 4 pixels.
        const auto blocks = static_cast<std::uint32_t>(size / assets::texture::block_size(format));
        if (blocks == 0)
            continue;
        std::vector<std::uint32_t> pixels(std::size_t{blocks} * 16);
        fuzz_heap::within("the block decoder", size, assets::texture::decode_heap_ratio,
                          assets::texture::decode_heap_floor,
                          [&] { (void)assets::texture::decode_blocks(format, bytes, blocks * 4, 4, pixels); });
    }
    return 0;
}
