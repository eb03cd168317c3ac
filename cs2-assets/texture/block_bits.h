#pragma once
// Reads the fields of a 128-bit block, least significant bit first, the order in which BC6H and BC7 pack them.
#include <cstdint>

namespace assets::texture {

class BlockBits {
public:
    explicit BlockBits(const std::uint8_t* block)
    {
        for (int i = 0; i < 8; ++i) {
            low_ |= std::uint64_t{block[i]} << (8 * i);
            high_ |= std::uint64_t{block[8 + i]} << (8 * i);
        }
    }

    // The next `count` bits (at most 32) as an unsigned number.
    std::uint32_t take(int count)
    {
        std::uint32_t value = peek_at(position_, count);
        position_ += count;
        return value;
    }
    std::uint32_t peek_at(int position, int count) const
    {
        if (count == 0)
            return 0;
        std::uint64_t value;
        if (position >= 64)
            value = high_ >> (position - 64);
        else if (position == 0)
            value = low_;
        else
            value = (low_ >> position) | (high_ << (64 - position));
        return static_cast<std::uint32_t>(value & ((std::uint64_t{1} << count) - 1));
    }
    int position() const { return position_; }
    void seek(int position) { position_ = position; }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
    int position_ = 0;
};

// The weights of 2-, 3- and 4-bit indices out of 64, shared by BC6H and BC7.
inline constexpr std::uint8_t kWeights2[4] = {0, 21, 43, 64};
inline constexpr std::uint8_t kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
inline constexpr std::uint8_t kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

inline const std::uint8_t* index_weights(int bits)
{
    return bits == 2 ? kWeights2 : bits == 3 ? kWeights3 : kWeights4;
}

// Which subset each pixel of a two-subset partition belongs to, one bit a pixel (bit i for pixel i).
extern const std::uint16_t kPartitions2[64];
// The subset of each pixel of a three-subset partition.
extern const std::uint8_t kPartitions3[64][16];
// The anchor pixel (whose index drops its top bit) of the second subset of a two-subset partition, and of the
// second and third subsets of a three-subset partition.
extern const std::uint8_t kAnchor2Of2[64];
extern const std::uint8_t kAnchor2Of3[64];
extern const std::uint8_t kAnchor3Of3[64];

inline int subset_of(int subsets, int partition, int pixel)
{
    if (subsets == 1)
        return 0;
    if (subsets == 2)
        return (kPartitions2[partition] >> pixel) & 1;
    return kPartitions3[partition][pixel];
}

inline bool is_anchor(int subsets, int partition, int pixel)
{
    if (pixel == 0)
        return true;
    if (subsets == 2)
        return pixel == kAnchor2Of2[partition];
    if (subsets == 3)
        return pixel == kAnchor2Of3[partition] || pixel == kAnchor3Of3[partition];
    return false;
}

} // namespace assets::texture

namespace assets::texture {

void decode_bc6h_block(const std::uint8_t* block, std::uint32_t out[16]);
void decode_bc7_block(const std::uint8_t* block, std::uint32_t out[16]);

inline std::uint32_t pack_argb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace assets::texture
