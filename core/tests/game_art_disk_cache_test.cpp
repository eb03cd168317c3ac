// The game pictures kept on disk: a build stamp from the game's files names a folder below the cache folder, never
// the cache folder's parent or the cache folder itself.
#include "core/game_art/disk_cache.h"

#include "core/ports/map_art.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class OneArtwork : public ports::NoMapArt {
public:
    std::optional<std::string> artwork(std::string_view) override { return std::string("png bytes"); }
};

TEST(GameArtDiskCache, AStampOfDotsKeepsNothingOutsideItsOwnFolder)
{
    platform::testing::TempFolder temp;
    const fs::path cache = temp.path() / "cache";
    OneArtwork port;
    auto kept = game_art::read_picture_cached(port, cache, "1.2", "de_x");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(fs::exists(cache / "1.2" / "maps" / "de_x.png"));

    for (const char* stamp : {"..", "."}) {
        SCOPED_TRACE(stamp);
        auto picture = game_art::read_picture_cached(port, cache, stamp, "de_x");
        ASSERT_TRUE(picture) << "the picture is still given, only not kept";
        EXPECT_EQ(**picture, "png bytes");
    }
    EXPECT_FALSE(fs::exists(temp.path() / "maps"));
    EXPECT_FALSE(fs::exists(cache / "maps"));
}

} // namespace
