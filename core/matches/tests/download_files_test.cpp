// The downloads folder: side files, partial progress, removal, the start-up sweep and the finished downloads.
#include "core/matches/download/files.h"
#include "core/matches/tests/library_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace matches::download::files;
using matches_test::CapturedLog;
using matches_test::LibraryTest;
namespace fs = std::filesystem;

// Checks the file helpers on real files, using no network: each test puts files into a downloads
// folder under the fixture's root, calls a helper and looks at what is left on disk. A match id
// ties a pair together, valve-<id>.dem.bz2.part for the bytes and valve-<id>.json for the side
// file that describes them. Progress needs both halves, and removal and the sweep take both. Some
// side files are written as raw text, so that the reader also meets content the writer would not
// produce.
class DownloadFilesTest : public LibraryTest {
protected:
    fs::path downloads() const { return root / "downloads"; }
};

// A side file longer than its reader takes is never written: the one there before goes too, so that the download
// goes on without one rather than reading one that does not belong to it.
TEST_F(DownloadFilesTest, ASideFileLongerThanItsReaderTakesIsNotWritten)
{
    ASSERT_TRUE(write_sidecar(downloads(), "42", new_side_file("u", "\"e\"", std::nullopt, 40)));
    const std::string url = "http://replay1.valve.net/730/a_1.dem.bz2";
    // The order matters: the third length does not fit and meets the file the second one left, so
    // finding none afterwards shows that it was removed.
    for (std::size_t etag : {std::size_t{100}, std::size_t{sidecar_limit} - 200, std::size_t{sidecar_limit}}) {
        SCOPED_TRACE(etag);
        SideFile side = new_side_file(url, std::string(etag, 'e'), std::nullopt, 1234);
        // A new log for each length, so that the count below is 0 or 1 for this write alone.
        CapturedLog log;
        // Leaving out a side file that is too long still counts as success; the caller learns of
        // it from the log alone.
        ASSERT_TRUE(write_sidecar(downloads(), "42", side));
        // The other members take somewhat over 120 characters here, so an etag of the limit less
        // 200 fits, while one as long as the limit cannot.
        const bool fits = etag < sidecar_limit - 150;
        EXPECT_EQ(read_sidecar(downloads(), "42"), fits ? std::optional<SideFile>(side) : std::nullopt);
        EXPECT_EQ(fs::exists(downloads() / "valve-42.json"), fits);
        EXPECT_FALSE(fs::exists(downloads() / "valve-42.json.tmp"));
        EXPECT_EQ(log.count("a download's side file would be longer than its reader takes"), fits ? 0u : 1u);
    }
}

TEST_F(DownloadFilesTest, SideFileRoundTripsAndRefusesNewerOrBrokenOnes)
{
    SideFile side = new_side_file("http://replay1.valve.net/730/a_1.dem.bz2", "\"e1\"", std::nullopt, 1234);
    ASSERT_TRUE(write_sidecar(downloads(), "42", side));
    EXPECT_EQ(read_sidecar(downloads(), "42"), side);
    EXPECT_FALSE(fs::exists(downloads() / "valve-42.json.tmp"));
    std::string text = read_text(downloads() / "valve-42.json");
    // Pins the order of the members, the escaped quotes of the etag and the null for a missing
    // date. The comparison stops before the start time, which the test does not choose.
    EXPECT_TRUE(text.starts_with("{\"version\":1,\"url\":\"http://replay1.valve.net/730/a_1.dem.bz2\",\"etag\":\"\\\"e1\\\"\","
                                 "\"last_modified\":null,\"total\":1234,\"started_at\":\""))
        << text;

    struct Case {
        std::string name;
        std::string json;
        bool readable;
    };
    // Only a url and a start time are needed besides a version no newer than 1; the version0 row
    // has no etag, date or total and is still read. Unknown members are passed over, but text
    // after the object or a negative total refuses the whole file.
    const Case cases[] = {
        {"version0", R"({"version":0,"url":"u","started_at":"t"})", true},
        {"version2", R"({"version":2,"url":"u","started_at":"t"})", false},
        {"trailing", R"({"version":1,"url":"u","started_at":"t"} x)", false},
        {"missingUrl", R"({"version":1,"started_at":"t"})", false},
        {"unknownMember", R"({"version":1,"url":"u","started_at":"t","later":[1]})", true},
        {"badTotal", R"({"version":1,"url":"u","started_at":"t","total":-1})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(downloads() / "valve-7.json", c.json);
        EXPECT_EQ(read_sidecar(downloads(), "7").has_value(), c.readable);
    }
}

TEST_F(DownloadFilesTest, ProgressNeedsBothFilesAndRemovalTakesBoth)
{
    EXPECT_FALSE(partial_progress(downloads(), "42"));
    write_file(partial_path(downloads(), "42"), std::string(10, 'x'));
    EXPECT_FALSE(partial_progress(downloads(), "42"));
    ASSERT_TRUE(write_sidecar(downloads(), "42", new_side_file("u", "\"e\"", std::nullopt, 40)));
    // The 10 is the size of the partial file, the 40 the total noted in the side file.
    EXPECT_EQ(partial_progress(downloads(), "42"), (PartialProgress{10, 40}));
    remove_partial(downloads(), "42");
    EXPECT_FALSE(fs::exists(partial_path(downloads(), "42")));
    EXPECT_FALSE(fs::exists(downloads() / "valve-42.json"));
    remove_partial(downloads(), "42"); // nothing left: no failure
}

TEST_F(DownloadFilesTest, SweepRemovesStaleAndOrphanedFilesOnly)
{
    CapturedLog log;
    // 604800 seconds are 7 days of 86400.
    const auto week = std::chrono::seconds(604800);
    auto side = new_side_file("u", "\"e\"", std::nullopt, std::nullopt);
    // Kept: fresh partial with its side file; a finished download; foreign names.
    write_file(partial_path(downloads(), "1"), "a", std::chrono::hours(1));
    ASSERT_TRUE(write_sidecar(downloads(), "1", side));
    // Exactly the age stays (a little less, since time moves on while the test runs); one second older goes.
    write_file(partial_path(downloads(), "2"), "a", week - std::chrono::seconds(5));
    ASSERT_TRUE(write_sidecar(downloads(), "2", side));
    // The age is that of the partial file: the side file written next is new, yet it goes along
    // with it.
    write_file(partial_path(downloads(), "3"), "a", week + std::chrono::seconds(1));
    ASSERT_TRUE(write_sidecar(downloads(), "3", side));
    // A partial without side file, a side file without partial, temporaries.
    write_file(partial_path(downloads(), "4"), "a", std::chrono::hours(1));
    // No age saves an orphan: this side file is new and goes because no partial belongs to it.
    ASSERT_TRUE(write_sidecar(downloads(), "5", side));
    write_file(downloads() / "valve-6.json.tmp", "x");
    write_file(downloads() / "valve-anything.tmp", "x");
    // Lacks the valve- prefix, so it stays although it ends in .tmp.
    write_file(downloads() / "other.tmp", "x");
    write_file(downloads() / "valve-8.json.old", "x");
    // At 30 days it is far past the limit, but the age counts for partial downloads only.
    write_file(downloads() / "match730_9_1.dem.bz2", "x", std::chrono::hours(24 * 30));

    sweep_partials(downloads(), week);

    for (std::string kept : {"valve-1.dem.bz2.part", "valve-1.json", "valve-2.dem.bz2.part", "valve-2.json",
                             "other.tmp", "valve-8.json.old", "match730_9_1.dem.bz2"})
        EXPECT_TRUE(fs::exists(downloads() / kept)) << kept;
    for (std::string gone : {"valve-3.dem.bz2.part", "valve-3.json", "valve-4.dem.bz2.part", "valve-5.json",
                             "valve-6.json.tmp", "valve-anything.tmp"})
        EXPECT_FALSE(fs::exists(downloads() / gone)) << gone;
    EXPECT_EQ(log.count("removing a partial download id=3 old=true"), 1u);
    // Id 4 is an hour old, so old=false tells that the missing side file was the reason.
    EXPECT_EQ(log.count("removing a partial download id=4 old=false"), 1u);
    // This message is about partial files; a lone side file goes without it.
    EXPECT_EQ(log.count("removing a partial download id=5"), 0u);
}

TEST_F(DownloadFilesTest, FinishedDownloadsAreListedInPathOrder)
{
    write_file(downloads() / "match730_9_2.dem.bz2", "x");
    // Paths sort as text, not by number: 10_1 comes before 9_2 because '1' is less than '9'.
    write_file(downloads() / "match730_10_1.dem.bz2", "x");
    write_file(downloads() / "match730__1.dem.bz2", "x");
    write_file(downloads() / "match730_1_.dem.bz2", "x");
    write_file(downloads() / "match730_1_2_3.dem.bz2", "x");
    // 21 digits are more than an unsigned 64-bit number can hold, whose largest value has 20.
    write_file(downloads() / "match730_123456789012345678901_1.dem.bz2", "x");
    // The name fits, but a directory is no finished download.
    fs::create_directories(downloads() / "match730_3_3.dem.bz2");
    auto listed = list_downloaded(downloads());
    EXPECT_EQ(listed, (std::vector<fs::path>{downloads() / "match730_10_1.dem.bz2",
                                             downloads() / "match730_9_2.dem.bz2"}));
    EXPECT_TRUE(list_downloaded(root / "missing").empty());
}

} // namespace
