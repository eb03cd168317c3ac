// The game page's showcase settings on a real folder: the switch written and read back by a new showcase, and
// clearing that keeps the settings and leaves nothing to count.
#include "core/showcase/settings.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/entry_pictures.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

// Reports no renderer version and hands out no process, so nothing can be drawn while these tests
// run.
class NoHelper : public ports::RenderHelper {
public:
    std::optional<std::uint32_t> renderer_version() override { return std::nullopt; }
    std::unique_ptr<ports::HelperProcess> spawn_helper() override { return nullptr; }
};
// A fixed answer keeps the tests independent of any game running on the machine.
class NoGame : public ports::GameWatch {
public:
    std::uint8_t state() override { return 0; }
};

class ShowcaseSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = temp_->path();
        fs::create_directories(data_);
    }
    void TearDown() override { temp_.reset(); }
    // Every call builds a fresh showcase over the same data folder, so a second one can know just
    // what the first left on disk.
    std::shared_ptr<showcase::Showcase> made()
    {
        return showcase::new_showcase(std::make_shared<NoHelper>(), std::make_shared<NoGame>(), data_);
    }
    // Held in an optional so that TearDown can destroy the folder object before the fixture itself
    // goes.
    std::optional<test_support::TempFolder> temp_{std::in_place, "showcase-settings"};
    fs::path data_;
};

TEST_F(ShowcaseSettings, TheSwitchIsWrittenAndReadBack)
{
    auto showcase = made();
    // No settings file exists yet, so this is the default: on.
    EXPECT_TRUE(showcase->render_on());
    ASSERT_TRUE(showcase::write_setting(*showcase, false).has_value());
    EXPECT_FALSE(showcase->render_on());
    // A file that cannot be read becomes an empty text, which fails the comparison instead of
    // ending the test.
    EXPECT_EQ(
        base::read_file(data_ / "showcase" / "settings.json", test_file_limit).value_or(""), R"({"render":false})");
    EXPECT_FALSE(made()->render_on());
    ASSERT_TRUE(showcase::write_setting(*showcase, true).has_value());
    EXPECT_TRUE(made()->render_on());
    // A file far longer than the one flag it holds is not the launcher's: the switch stays on.
    std::ofstream(data_ / "showcase" / "settings.json") << R"({"render":false})" << std::string(64 * 1024, ' ');
    // The trailing spaces leave the JSON valid, so it is the length alone that makes the false in
    // it be ignored.
    EXPECT_TRUE(made()->render_on());
}

TEST_F(ShowcaseSettings, ClearingKeepsTheSettingsAndLeavesNothingToCount)
{
    auto showcase = made();
    fs::create_directories(data_ / "showcase" / "a1");
    std::ofstream(data_ / "showcase" / "a1" / "poster.png") << "png";
    // The key follows the folder layout of an entry, with the id turned into its folder name as
    // the showcase does it.
    const std::string key = "b1/r8/" + showcase::cache::id_folder_name("a") + "/1/arena";
    std::ofstream(data_ / "showcase" / "index.json") << R"({"entries":{")" + key + R"(":{"bytes":1000,"shown":1}}})";
    fs::create_directories(data_ / "showcase" / "documents" / "d");
    std::ofstream(data_ / "showcase" / "documents" / "d" / "document-1.json") << "{}";
    // 1000 bytes come from the index entry and 2 from the document "{}". The 3 bytes of
    // poster.png, which no index entry names, and the index file itself are not counted.
    EXPECT_EQ(showcase::cache_size(data_ / "showcase"), 1002u);

    ASSERT_TRUE(showcase::write_setting(*showcase, false).has_value());
    showcase::clear_pictures(*showcase);
    // The folder goes although the index never listed it, so clearing does not rely on the index
    // to find what to delete.
    EXPECT_FALSE(fs::exists(data_ / "showcase" / "a1"));
    EXPECT_TRUE(fs::exists(data_ / "showcase" / "settings.json"));
    EXPECT_EQ(showcase::cache_size(data_ / "showcase"), 0u);
    // The default is on, so an off here can come from nothing but the settings file that outlived
    // the clearing.
    EXPECT_FALSE(made()->render_on()) << "a showcase switched off stays off";
}

TEST_F(ShowcaseSettings, SwitchingOffDropsTheQueueAndClearingEmptiesTheIndexInMemory)
{
    auto showcase = made();
    {
        // The state lock is taken before the index lock, and the block releases both before the
        // calls below work on the same data.
        auto lock = showcase->lock_state();
        showcase::push_job(showcase->work(), showcase::QueuedJob{});
        auto index_lock = showcase->lock_index();
        showcase->index().entries["b/r8/x"] = {100, 4};
        showcase->index().seq = 4;
    }
    ASSERT_TRUE(showcase::write_setting(*showcase, false).has_value());
    {
        auto lock = showcase->lock_state();
        // Switching off is enough to drop waiting jobs; the pictures have not been cleared yet at
        // this point.
        EXPECT_TRUE(showcase->work().queue.empty());
    }
    showcase::clear_pictures(*showcase);
    {
        auto lock = showcase->lock_index();
        // Comparing with a fresh index covers the sequence number as well as the entries, so the 4
        // set above must be gone too.
        EXPECT_EQ(showcase->index(), showcase::ShowcaseIndex{});
    }
    auto lock = showcase->lock_state();
    // A hold left behind by the clearing would show here as a count above zero.
    EXPECT_EQ(showcase->work().holds, 0u);
}

// What the showcase remembers of pictures and documents goes with them: an arena whose kept document was cleared
// away must be fetched and drawn again, not waited for.
TEST_F(ShowcaseSettings, ClearingForgetsWhatWasKeptAndDrawnSoThatPicturesAreMadeAgain)
{
    auto showcase = made();
    fs::create_directories(data_ / "showcase");
    std::uint64_t generation = 0;
    {
        // The registry, the work state and the build each have a lock of their own, so each is
        // filled in its own block and none is still held when the clearing starts.
        auto lock = showcase->lock_registry();
        showcase->registry().keeping.insert("arena-1");
        showcase->registry().asked_revision["arena-1"] = 3;
        showcase->registry().readable[showcase::SessionDigest{}].insert("arena-1");
        // The null document is enough, because the check afterwards looks at whether the key is
        // still there.
        showcase->registry().documents["arena-1"] = nullptr;
    }
    {
        auto lock = showcase->lock_state();
        showcase->work().given_up["b/r8/x"] = showcase::ShowcaseReason::failed;
        showcase->work().dead_in_a_row.insert(showcase::JobKey{"arena-1", std::nullopt, 3});
        showcase->work().wanted["b/r8/x"] = std::chrono::steady_clock::now();
        // Noted before the clearing, under the same lock as the work state, to be compared with
        // the value afterwards.
        generation = showcase->work().generation;
    }
    {
        auto lock = showcase->lock_ask();
        showcase->build() = "1.40.8.5";
    }
    showcase::clear_pictures(*showcase);
    {
        auto lock = showcase->lock_registry();
        EXPECT_TRUE(showcase->registry().keeping.empty());
        EXPECT_TRUE(showcase->registry().asked_revision.empty());
        EXPECT_TRUE(showcase->registry().readable.empty());
        EXPECT_TRUE(showcase->registry().documents.empty());
    }
    {
        auto lock = showcase->lock_state();
        EXPECT_TRUE(showcase->work().given_up.empty());
        EXPECT_TRUE(showcase->work().dead_in_a_row.empty());
        EXPECT_TRUE(showcase->work().wanted.empty());
        EXPECT_GT(showcase->work().generation, generation) << "a job running across the clear records nothing";
        EXPECT_EQ(showcase->work().holds, 0u);
    }
    auto lock = showcase->lock_ask();
    EXPECT_FALSE(showcase->build()) << "the next answer lays the build's folders out again";
}

} // namespace
