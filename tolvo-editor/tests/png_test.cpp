// Screen captures written as PNG files, and the window icon read from the program's copy.
#include "tolvo-editor/gui/png.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each picture test gets a temporary folder, so write_png succeeds or fails on a real disk. The
// written file is read back as bytes and given to decode_png, which checks the two against each
// other; the icon tests need no folder.
class Png : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
    }
    void TearDown() override { temp_.reset(); }
    std::optional<test_support::TempFolder> temp_{std::in_place, "editor-png"};
    fs::path folder_;
};

TEST_F(Png, APictureRoundTrips)
{
    // Six pixels of four bytes. The third is blue with alpha 0, so multiplying colour by alpha on
    // the way would lose its 255.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    const fs::path file = folder_ / "shot.png";
    ASSERT_TRUE(editor::gui::write_png(file, rgba, 3, 2).has_value());
    // Text mode could translate line ends on Windows and damage the PNG bytes.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto back = editor::gui::decode_png(bytes.str());
    ASSERT_TRUE(back.has_value()) << back.error().to_string();
    EXPECT_EQ(back->width, 3u);
    EXPECT_EQ(back->height, 2u);
    EXPECT_EQ(back->rgba, rgba);
}

TEST_F(Png, AShortBufferWritesNoFile)
{
    // 23 bytes, one short of the 24 that 3 by 2 needs.
    const std::vector<std::uint8_t> rgba(3 * 2 * 4 - 1, 7);
    const fs::path file = folder_ / "short.png";
    EXPECT_FALSE(editor::gui::write_png(file, rgba, 3, 2).has_value());
    EXPECT_FALSE(fs::exists(file));
    // Sizes whose product overflows 32 bits are refused, not wrapped.
    EXPECT_FALSE(editor::gui::write_png(file, rgba, 65536, 65536).has_value());
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits; a needed size of 0 would accept these 23
    // bytes.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Png, AFolderThatDoesNotExistFails)
{
    // Four bytes fit 1 by 1, leaving the absent folder as the reason to fail.
    const std::vector<std::uint8_t> rgba(4, 0);
    EXPECT_FALSE(editor::gui::write_png(folder_ / "missing" / "x.png", rgba, 1, 1).has_value());
}

TEST(WindowIcon, TheIconIs256Square)
{
    const editor::gui::Picture icon = editor::gui::window_icon();
    EXPECT_EQ(icon.width, 256u);
    EXPECT_EQ(icon.height, 256u);
    EXPECT_EQ(icon.rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(icon.rgba[3], 0); // a transparent corner
}

TEST(WindowIcon, NotAPngIsAnError)
{
    EXPECT_FALSE(editor::gui::decode_png("not a png").has_value());
}

} // namespace
