// The picture files: names of stills and frames, the thumbnail's box means, writes that replace a file only once
// the new one is whole, and pictures the encoder cannot take refused instead of ending the helper.
#include "cs2-render/helper/process/pictures.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using render::helper::Picture;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Pictures, FramesAndStillsAreNamedFromTheirNumberAndName)
{
    const fs::path out = "entry";
    EXPECT_EQ(render::helper::frame_path(out, 7), out / "gameplay" / "000007.jpg");
    EXPECT_EQ(render::helper::frame_path(out, 1234567), out / "gameplay" / "1234567.jpg");

    platform::testing::TempFolder temp;
    std::ofstream(temp.path() / "start.jpg") << "picture";
    EXPECT_FALSE(render::helper::still_present(temp.path(), "start")) << "the thumbnail is missing";
    std::ofstream(temp.path() / "start.thumb.jpg") << "thumbnail";
    EXPECT_TRUE(render::helper::still_present(temp.path(), "start"));
}

// Each thumbnail pixel is the rounded mean of its box, alpha included: 4 x 4 boxes of a 1280 x 720 picture, and a
// source narrower than the thumbnail repeats its columns.
TEST(Pictures, TheThumbnailAveragesBoxesAndRepeatsANarrowSource)
{
    Picture wide{1280, 720, std::vector<std::uint8_t>(1280u * 720 * 4)};
    for (std::uint32_t y = 0; y < 720; ++y)
        for (std::uint32_t x = 0; x < 1280; ++x)
            for (std::uint32_t c = 0; c < 4; ++c)
                wide.rgba[(std::size_t(y) * 1280 + x) * 4 + c] = std::uint8_t((x % 4 == 3 && y % 4 == 3 ? 8 : 0) + c);
    const Picture thumb = render::helper::box_average(wide, 320, 180);
    ASSERT_EQ(std::pair(thumb.width, thumb.height), std::pair(320u, 180u));
    ASSERT_EQ(thumb.rgba.size(), 320u * 180 * 4);
    // One pixel of 8 among 16 adds 0.5, which rounds up.
    for (std::size_t i = 0; i < thumb.rgba.size(); ++i)
        ASSERT_EQ(thumb.rgba[i], 1 + i % 4) << "at byte " << i;

    Picture narrow{2, 1, {0, 10, 20, 30, 255, 245, 235, 225}};
    const Picture repeated = render::helper::box_average(narrow, 320, 180);
    for (std::uint32_t y : {0u, 179u})
        for (std::uint32_t x : {0u, 159u, 160u, 319u})
            for (std::uint32_t c = 0; c < 4; ++c)
                EXPECT_EQ(repeated.rgba[(std::size_t(y) * 320 + x) * 4 + c], narrow.rgba[(x < 160 ? 0 : 4) + c])
                    << x << "," << y;
}

// A write replaces the old file only when the new one is complete; a still whose picture cannot be written keeps
// its old thumbnail.
TEST(Pictures, AFailedWriteLeavesTheOldFiles)
{
    platform::testing::TempFolder temp;
    const Picture picture{4, 4, std::vector<std::uint8_t>(64, 128)};
    ASSERT_TRUE(render::helper::write_still(picture, temp.path(), "start"));
    const std::string written = contents(temp.path() / "start.jpg");
    ASSERT_EQ(written.substr(0, 2), "\xFF\xD8");
    EXPECT_FALSE(fs::exists(temp.path() / "start.jpg.part"));

    std::ofstream(temp.path() / "start.thumb.jpg") << "old thumbnail";
    fs::create_directories(temp.path() / "start.jpg.part");
    EXPECT_FALSE(render::helper::write_still(picture, temp.path(), "start"));
    EXPECT_EQ(contents(temp.path() / "start.jpg"), written);
    EXPECT_EQ(contents(temp.path() / "start.thumb.jpg"), "old thumbnail");
}

// Sides beyond what a JPEG frame header can hold are refused with an error and nothing is written.
TEST(Pictures, APictureTooLargeForJpegIsRefused)
{
    platform::testing::TempFolder temp;
    for (const auto& [w, h] : {std::pair(65536u, 1u), std::pair(1u, 65501u)}) {
        const Picture picture{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 7)};
        const fs::path file = temp.path() / "big.jpg";
        auto written = render::helper::write_jpeg(file, picture, 85);
        ASSERT_FALSE(written) << w << " x " << h;
        EXPECT_EQ(written.error(), "the picture is too large to encode");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(temp.path() / "big.jpg.part"));
    }
}

} // namespace
