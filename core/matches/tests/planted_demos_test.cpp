// The readers of a demo the player names or the library keeps, over what a damaged or hostile setup puts at its
// name: the copy into the library, the unpacking for the editor and the check of a download each refuse a pipe
// (whose plain open waits for a writer) and a link to an endless device at once, and say why.
#include "core/matches/download/check.h"
#include "core/matches/practise.h"
#include "core/matches/tests/library_fixture.h"

#include "test-support/planted_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace matches_test;
namespace fs = std::filesystem;

class PlantedDemos : public LibraryTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The planted file of this case at `file`.
    void plant(const fs::path& file) const
    {
        auto planted = test_support::planted_files();
        auto found = std::find_if(planted.begin(), planted.end(), [&](const auto& p) { return p.name == GetParam(); });
        ASSERT_NE(found, planted.end());
        found->plant(file, 0, "");
    }
};

TEST_P(PlantedDemos, AreRefusedAtOnceWithAText)
{
    auto library = open();
    const fs::path demo = outside / "match730_00042_1.dem.bz2";
    plant(demo);

    base::Result<matches::DemoFile, std::string> copied = base::unexpected(std::string());
    EXPECT_TRUE(test_support::returns_without_waiting(
        demo, [&] { copied = matches::copy_demo_in(*library, id_of(1), demo); }));
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(), "could not open " + demo.string() + ": not a regular file");
    EXPECT_FALSE(fs::exists(folder / id_of(1) / "demo.dem.bz2"));

    base::Result<fs::path, matches::UnpackError> unpacked = fs::path();
    CapturedLog log;
    EXPECT_TRUE(test_support::returns_without_waiting(
        demo, [&] { unpacked = matches::practise::unpack_demo(demo, folder / "unpacked", id_of(1)); }));
    ASSERT_FALSE(unpacked);
    EXPECT_EQ(unpacked.error(), matches::UnpackError::Unpack);
    EXPECT_EQ(log.count("a demo cannot be read for the editor error=could not open " + demo.string()
                        + ": not a regular file"), 1u);

    base::Result<std::uint64_t, matches::download::DownloadError> checked = std::uint64_t{0};
    EXPECT_TRUE(test_support::returns_without_waiting(
        demo, [&] { checked = matches::download::check::check_demo(demo, matches::largest_demo); }));
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), matches::download::DownloadError(matches::download::Io{"not a regular file"}));
}

INSTANTIATE_TEST_SUITE_P(NoRegularFile, PlantedDemos, ::testing::Values("Fifo", "LinkToDevZero"),
                         [](const auto& info) { return info.param; });

} // namespace
