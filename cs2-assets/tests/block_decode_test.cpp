// Our block decoders against Pillow's, an independent implementation, on random blocks of every mode, and the
// walk over an image's blocks.
#include "cs2-assets/texture/block_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using assets::texture::BlockFormat;

// Random compressed blocks go through decode_blocks and through a Python script, and the two pixel
// arrays are compared channel by channel. Each row of the case table becomes one parameterized
// run: random_blocks makes the input, a folder in the system's temporary directory carries it to
// the script and the answer back, and the loop keeps the first pixel out of tolerance and the
// largest difference. The plain tests below need no script: they pin the refusals and their
// messages, and the place of each block in the output.
struct OracleCase {
    const char* name;
    BlockFormat format;
    // BC6H's half floats go through float arithmetic in the oracle; one step of 8-bit rounding is allowed there.
    int tolerance;
    // Channels left out are not checked at all: with 1 only red counts, with 3 alpha may differ
    // freely.
    int channels; // compared channels, R first
};

// Random blocks with the mode field of BC6H and BC7 forced so that every mode, the reserved ones included, shows
// up as often as the others.
std::vector<std::uint8_t> random_blocks(BlockFormat format, std::size_t count)
{
    // The seed is fixed for each format, so a failing block comes back at the same index on the
    // next run.
    std::mt19937 random(20261218u + static_cast<unsigned>(format));
    const std::size_t size = assets::texture::block_size(format);
    std::vector<std::uint8_t> bytes(count * size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    static const std::uint8_t bc6h_codes[] = {0x00, 0x01, 0x02, 0x06, 0x0a, 0x0e, 0x12, 0x16, 0x1a,
                                               0x1e, 0x03, 0x07, 0x0b, 0x0f, 0x13, 0x1f};
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t& first = bytes[i * size];
        if (format == BlockFormat::Bc7) {
            int mode = static_cast<int>(i % 9); // 8: no mode bit set, reserved
            // BC7 writes its mode as the position of the lowest set bit. For mode 3 the mask is
            // 0x0f and the low four bits become 1000, while the upper four stay random.
            std::uint8_t low_mask = static_cast<std::uint8_t>((2u << mode) - 1);
            first = mode == 8 ? 0 : static_cast<std::uint8_t>((first & ~low_mask) | (1u << mode));
        } else if (format == BlockFormat::Bc6h) {
            std::uint8_t code = bc6h_codes[i % std::size(bc6h_codes)];
            // Codes 0 and 1 are two bits long and the others five, so only that many low bits are
            // replaced. Clearing five for the short codes would take random payload bits out of
            // the test.
            first = code < 2 ? static_cast<std::uint8_t>((first & ~0x03) | code)
                             : static_cast<std::uint8_t>((first & ~0x1f) | code);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BlockOracle : public testing::TestWithParam<OracleCase> {};

TEST_P(BlockOracle, MatchesPillowOnRandomBlocks)
{
    const OracleCase& c = GetParam();
    // Both sides are multiples of 4 and give 128 * 64 = 8192 blocks: about 910 for each BC7 case,
    // 512 for each BC6H code.
    const std::uint32_t width = 512, height = 256;
    auto blocks = random_blocks(c.format, (width / 4) * (height / 4));
    std::vector<std::uint32_t> ours(width * height);
    ASSERT_TRUE(assets::texture::decode_blocks(c.format, blocks, width, height, ours));

    // The process id and the case name keep test processes running side by side out of each
    // other's files.
    auto folder = std::filesystem::temp_directory_path() / ("bc-oracle-" + std::to_string(::getpid()) + c.name);
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before the script opens it.
    std::ofstream(folder / "in", std::ios::binary)
        .write(reinterpret_cast<const char*>(blocks.data()), static_cast<std::streamsize>(blocks.size()));
    std::string command = std::string("/usr/bin/python3 '") + CS2_ASSETS_TEST_DATA + "/bc_oracle.py' " + c.name +
                          " " + std::to_string(width) + " " + std::to_string(height) + " '" +
                          (folder / "in").string() + "' '" + (folder / "out").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto theirs = read_all(folder / "out");
    std::filesystem::remove_all(folder);
    // The loop below indexes theirs by our pixel count, so a short answer has to stop the test
    // here.
    ASSERT_EQ(theirs.size(), ours.size() * 4);

    int worst = 0;
    // The pixel count stands for "none found", as no real index reaches it.
    std::size_t first_bad = ours.size();
    for (std::size_t pixel = 0; pixel < ours.size(); ++pixel) {
        const std::uint32_t p = ours[pixel];
        // Our pixels are packed as 0xAARRGGBB; they are unpacked to R, G, B, A to line up with the
        // script's byte order.
        const int mine[4] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                             static_cast<int>(p & 255), static_cast<int>(p >> 24)};
        for (int channel = 0; channel < c.channels; ++channel) {
            int difference = std::abs(mine[channel] - theirs[pixel * 4 + channel]);
            if (difference > c.tolerance && first_bad == ours.size())
                first_bad = pixel;
            worst = std::max(worst, difference);
        }
    }
    // The block number counts in rows of 128 blocks: pixel 2055 is row 4, column 7, hence block 1
    // * 128 + 1 = 129.
    EXPECT_EQ(first_bad, ours.size()) << "first differing pixel " << first_bad << " (block "
                                      << (first_bad / width / 4) * (width / 4) + (first_bad % width) / 4
                                      << "), largest difference " << worst;
}

const OracleCase kOracleCases[] = {
    {"bc1", BlockFormat::Bc1, 0, 4}, {"bc3", BlockFormat::Bc3, 0, 4},  {"bc4", BlockFormat::Bc4, 0, 1},
    {"bc5", BlockFormat::Bc5, 0, 3}, {"bc6h", BlockFormat::Bc6h, 1, 3}, {"bc7", BlockFormat::Bc7, 0, 4},
};

// The name doubles as the test's suffix, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, BlockOracle, testing::ValuesIn(kOracleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockDecode, RefusesShortDataAndOutput)
{
    // An 8x8 image is four BC1 blocks of 8 bytes, 32 in all; three are given.
    std::vector<std::uint8_t> blocks(8 * 3);
    std::vector<std::uint32_t> out(8 * 8);
    auto short_data = assets::texture::decode_blocks(BlockFormat::Bc1, blocks, 8, 8, out);
    ASSERT_FALSE(short_data);
    EXPECT_EQ(short_data.error(), "24 bytes of blocks, 32 needed");
    blocks.resize(32);
    std::vector<std::uint32_t> small(63);
    auto short_out = assets::texture::decode_blocks(BlockFormat::Bc1, blocks, 8, 8, small);
    ASSERT_FALSE(short_out);
    EXPECT_EQ(short_out.error(), "output of 63 pixels, 64 needed");
    // Data and output are both large enough here, so it is the width of 6, not a multiple of 4,
    // that is refused.
    EXPECT_FALSE(assets::texture::decode_blocks(BlockFormat::Bc1, blocks, 6, 8, out));
}

TEST(BlockDecode, PlacesBlocksRowByRow)
{
    // Four BC4 blocks of constant values 10, 20, 30, 40 in an 8x8 image: each fills its own quarter.
    std::vector<std::uint8_t> blocks;
    // With equal endpoints and all indices zero, each pixel of a block takes the first endpoint,
    // v.
    for (std::uint8_t v : {10, 20, 30, 40})
        blocks.insert(blocks.end(), {v, v, 0, 0, 0, 0, 0, 0});
    std::vector<std::uint32_t> out(64);
    ASSERT_TRUE(assets::texture::decode_blocks(BlockFormat::Bc4, blocks, 8, 8, out));
    EXPECT_EQ(out[0], 0xff0a0000u);
    EXPECT_EQ(out[7], 0xff140000u);
    // Index 32 is the start of row 4, the top left pixel of the third block.
    EXPECT_EQ(out[8 * 4], 0xff1e0000u);
    EXPECT_EQ(out[63], 0xff280000u);
}

} // namespace
