// The stand-ins a development run starts draw: the fake CS2 install's maps hold a room the helper can load, and
// every arena of the web API stand-in on one of those maps comes out as pictures, not as a refusal; the one with a
// recorded clear also as a clip.
#include "cs2-render/helper/process/tests/helper_run.h"

#include "cs2-render/helper/protocol.h"

#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

using namespace render::helper;
using render::helper::testing::HelperRun;
using render::helper::testing::job_text;
using render::helper::testing::read_jpeg;
namespace fs = std::filesystem;

TEST(StandInInstall, EveryArenaOnAnInstalledMapIsDrawn)
{
    platform::testing::TempFolder temp;
    auto root = fake_cs2::make_steam_library(temp.path() / "steam", "/bin/true");
    ASSERT_TRUE(root) << root.error().to_string();

    HelperRun helper;
    ASSERT_TRUE(helper.next());
    std::uint64_t id = 0;
    std::size_t drawn = 0;
    std::size_t clips = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(DEVAPI_FIXTURES_DIR) / "training" / "arena-documents")) {
        auto text = base::read_file(entry.path(), test_file_limit);
        ASSERT_TRUE(text);
        auto map = arena::read_document(*text);
        ASSERT_TRUE(map) << entry.path();
        const auto& maps = fake_cs2::install_maps;
        if (std::find(std::begin(maps), std::end(maps), map->arena.map) == std::end(maps))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++id;
        const fs::path out = temp.path() / ("entry" + std::to_string(id));
        helper.write(job_text({id, root->string(), entry.path().string(), std::nullopt, Part::lead, out.string(),
                               (temp.path() / "scratch").string(), 1024}));
        const auto lines = helper.until_end(id);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), R"({"job":)" + std::to_string(id) + R"(,"done":true})") << lines.back();
        // An arena with a recorded clear gets its clip.
        if (map->arena.solutions && !map->arena.solutions->empty()) {
            const auto plan = std::find_if(lines.begin(), lines.end(),
                                           [](const std::string& line) { return line.find(R"("plan":)") != std::string::npos; });
            ASSERT_NE(plan, lines.end());
            EXPECT_NE(plan->find(R"("gameplay":{"frames":45,)"), std::string::npos) << *plan;
            ++clips;
        }
        auto start = read_jpeg(out / "start.jpg");
        ASSERT_TRUE(start) << "no start picture";
        // The room's walls and floor, not one colour.
        int lowest = 255, highest = 0;
        for (std::uint32_t y = 0; y < start->height; y += 16)
            for (std::uint32_t x = 0; x < start->width; x += 16) {
                const auto c = start->at(x, y);
                lowest = std::min(lowest, (c.r + c.g + c.b) / 3);
                highest = std::max(highest, (c.r + c.g + c.b) / 3);
            }
        EXPECT_GT(highest - lowest, 40);
        ++drawn;
    }
    EXPECT_EQ(drawn, std::size(fake_cs2::install_maps)) << "one arena on each installed map";
    EXPECT_EQ(clips, 1u);
    EXPECT_EQ(helper.finish(), 0) << helper.errors();
}

} // namespace
