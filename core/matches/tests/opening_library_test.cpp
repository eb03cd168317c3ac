#include "core/matches/tests/library_fixture.h"
#include "core/matches/tests/library_views.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace matches_test;
using matches::State;

using OpeningLibrary = LibraryTest;

void save(const fs::path& folder, std::vector<matches::Entry> entries, std::set<std::string> forgotten = {})
{
    matches::Index index;
    index.matches = std::move(entries);
    index.forgotten = std::move(forgotten);
    ASSERT_TRUE(matches::save_index(folder, index));
}

TEST_F(OpeningLibrary, FoldersTheIndexDoesNotKnowBecomeMatchesAgain)
{
    save(folder, {entry(id_of(1))}, {id_of(5)});
    const auto ts = [](int s) { return fs::file_time_type::clock::now() - std::chrono::hours(s); };
    // Only a copy: queued, ours.
    write_file(folder / id_of(3) / "demo.dem.gz", "gz copy");
    fs::last_write_time(folder / id_of(3) / "demo.dem.gz", ts(2));
    // Only a match file: ready, no demo.
    fs::create_directories(folder / id_of(2));
    ASSERT_TRUE(replay::store::write_match_file(folder / id_of(2) / "match.json.zst", converted("de_inferno")));
    fs::last_write_time(folder / id_of(2) / "match.json.zst", ts(3));
    fs::create_directories(folder / id_of(4)); // neither: left alone
    write_file(folder / id_of(5) / "notes.json", "{}"); // forgotten: removed
    write_file(folder / id_of(1) / "notes.json", "{}"); // known: kept
    fs::create_directories(folder / "0000000000000000000000000000000A"); // not a match id
    write_file(folder / id_of(6), "a file named like a match");
    // A link named like a match, to a folder of someone else's holding a match file: no match of this library, and
    // nothing in that folder is touched.
    fs::create_directories(outside / "theirs");
    ASSERT_TRUE(replay::store::write_match_file(outside / "theirs" / "match.json.zst", converted("de_nuke")));
    write_file(outside / "theirs" / "match.json.zst.tmp-1", "theirs");
    fs::create_directory_symlink(outside / "theirs", folder / id_of(7));

    CapturedLog log;
    auto library = open();
    auto views = test::entry_views(*library);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].id, id_of(1));
    // Sorted by file time: the match file's is older.
    EXPECT_EQ(views[1].id, id_of(2));
    EXPECT_EQ(views[1].state, State::ready);
    EXPECT_EQ(views[1].name, "");
    EXPECT_EQ(views[1].map, "de_inferno");
    EXPECT_EQ(views[1].demo, (matches::DemoFile{(folder / id_of(2) / "demo.dem.zst").string(), false, 0, true}));
    EXPECT_EQ(views[2].id, id_of(3));
    EXPECT_EQ(views[2].state, State::queued);
    EXPECT_EQ(views[2].name, "demo.dem.gz");
    EXPECT_EQ(views[2].demo, (matches::DemoFile{(folder / id_of(3) / "demo.dem.gz").string(), true, 7, false}));
    EXPECT_EQ(views[2].source, replay::Source::other);
    EXPECT_FALSE(fs::exists(folder / id_of(5)));
    EXPECT_TRUE(fs::exists(folder / id_of(1) / "notes.json"));
    EXPECT_TRUE(fs::exists(folder / id_of(4)));
    EXPECT_TRUE(fs::is_symlink(folder / id_of(7)));
    EXPECT_EQ(read_text(outside / "theirs" / "match.json.zst.tmp-1"), "theirs");
    EXPECT_EQ(log.count("a match's folder the index did not know is a match again"), 2u);
    EXPECT_EQ(matches::read_index(folder).matches, views); // saved at once
    EXPECT_EQ(matches::library_status(*library).queued, 1u);
}

// A link where the library keeps its own files is no file of the library's: a folder whose only copy is a link to
// someone else's demo is no match, and links named like leftovers or the kept index stay where they are.
TEST_F(OpeningLibrary, LinksAmongTheLibrarysFilesAreNotItsOwn)
{
    save(folder, {entry(id_of(1))});
    auto theirs = write_file(outside / "theirs.dem.gz", "their demo");
    fs::create_directories(folder / id_of(3));
    fs::create_symlink(theirs, folder / id_of(3) / "demo.dem.gz");
    for (const char* name : {"index.json.tmp-7", "demo.tmp-8", "index.json.previous"})
        fs::create_symlink(theirs, folder / name);

    CapturedLog log;
    auto library = open();
    auto views = test::entry_views(*library);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].id, id_of(1));
    EXPECT_EQ(log.count("a match's folder the index did not know is a match again"), 0u);
    for (const char* name : {"index.json.tmp-7", "demo.tmp-8", "index.json.previous"})
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    EXPECT_TRUE(fs::is_symlink(folder / id_of(3) / "demo.dem.gz"));
    EXPECT_EQ(read_text(theirs), "their demo");
}

// Folders taken back fill a library up to the most it holds and no further, so that the index written is one its
// reader takes; the folders past them stay as they are, and so does the index's every entry.
TEST_F(OpeningLibrary, FoldersTakenBackStopAtTheMostALibraryHolds)
{
    matches::Index index;
    for (std::size_t n = 1; n < matches::most_matches; ++n)
        index.matches.push_back(entry(id_of(static_cast<int>(n))));
    ASSERT_TRUE(matches::save_index(folder, index));
    const std::string last = id_of(static_cast<int>(matches::most_matches) + 1);
    const std::string past = id_of(static_cast<int>(matches::most_matches) + 2);
    write_file(folder / last / "demo.dem.zst", "a copy", std::chrono::hours(2));
    write_file(folder / past / "demo.dem.zst", "a later copy", std::chrono::hours(1));

    CapturedLog log;
    auto library = open();
    EXPECT_EQ(log.count("more match folders than a library holds; the others are left as they are most=100000 "
                        "left_out=1"),
              1u);
    const matches::Index written = matches::read_index(folder);
    ASSERT_EQ(written.matches.size(), matches::most_matches);
    EXPECT_EQ(written.matches.back().id, last);
    EXPECT_TRUE(fs::exists(folder / past / "demo.dem.zst"));
}

TEST_F(OpeningLibrary, ReadsThatNeverEndedAndOlderReadersDecideWhatIsReadAgain)
{
    auto present = write_file(outside / "p.dem", "present");
    auto make = [&](int n, State state, std::uint32_t attempts, std::optional<std::uint32_t> reader_version,
                    bool gone = false, fs::path path = {}) {
        matches::Entry e = entry(id_of(n), state);
        e.attempts = attempts;
        e.reader = reader_version;
        e.error = "demo.csgo";
        e.demo.gone = gone;
        e.demo.path = (path.empty() ? present : path).string();
        return e;
    };
    save(folder, {make(1, State::reading, 1, std::nullopt), make(2, State::reading, 2, std::nullopt),
                  make(3, State::ready, 0, 4), make(4, State::ready, 2, 4), make(5, State::ready, 0, 5),
                  make(6, State::ready, 0, 4, true), make(7, State::ready, 0, 4, false, outside / "missing.dem"),
                  make(8, State::failed, 0, 3), make(9, State::queued, 0, std::nullopt)});
    CapturedLog log;
    auto library = open();
    auto views = test::entry_views(*library);
    EXPECT_EQ(views[0].state, State::queued);
    EXPECT_EQ(views[0].error, std::nullopt);
    EXPECT_EQ(views[1].state, State::failed);
    EXPECT_EQ(views[1].error, "demo.unreadable");
    EXPECT_EQ(views[1].reader, 5u);
    EXPECT_EQ(views[2].state, State::ready);
    EXPECT_EQ(views[3].reader, 5u);
    EXPECT_EQ(views[3].attempts, 0u);
    EXPECT_EQ(views[7].state, State::queued);
    EXPECT_EQ(views[7].error, std::nullopt);
    auto guard = matches::lock_library(*library);
    EXPECT_EQ(guard->queue, (std::deque<std::string>{id_of(1), id_of(3), id_of(8), id_of(9)}));
    EXPECT_EQ(log.count("a demo's reading never came to an end; giving it up id=" + id_of(2)), 1u);
    EXPECT_EQ(log.count("a match's demo was not read again to its end; keeping the older match file id=" + id_of(4)),
              1u);
}

// A library opened behind the first pages: it is opening, with nothing read, while its worker is held before the
// index; a change asked meanwhile waits for the index rather than writing an empty one over it, and lands on the
// library as read, with the queue the read makes. The read counts its matches as it makes them.
TEST_F(OpeningLibrary, ALibraryOpenedBehindTakesNoChangeBeforeItsIndexIsRead)
{
    std::vector<matches::Entry> entries;
    for (int n = 1; n <= 5; ++n)
        entries.push_back(entry(id_of(n), n == 5 ? State::queued : State::ready));
    save(folder, entries);
    const std::string before = base::read_file(folder / "index.json", 1 << 20).value();
    {
        matches::IndexReading reading;
        EXPECT_EQ(matches::read_index(folder, &reading).matches.size(), 5u);
        EXPECT_EQ(reading.read.load(), 5u);
        EXPECT_EQ(reading.total.load(), 5u);
    }

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> reached{false};
    auto library = matches::open_library_behind(folder, reader, ports, [&reached, released] {
        reached = true;
        released.wait();
    });
    for (int i = 0; i < 5000 && !reached; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(reached);
    EXPECT_EQ(library->opening(), (matches::OpeningProgress{0, 0}));
    std::atomic<bool> changed{false};
    std::thread change([&] {
        matches::set_player(*library, 76561198000000009ULL);
        changed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(changed);
    EXPECT_EQ(base::read_file(folder / "index.json", 1 << 20).value(), before);

    release.set_value();
    change.join();
    library->wait_opened();
    EXPECT_EQ(library->opening(), std::nullopt);
    EXPECT_EQ(test::entry_views(*library).size(), 5u);
    EXPECT_EQ(matches::last_player(*library), 76561198000000009ULL);
    EXPECT_EQ(matches::lock_library(*library)->queue, (std::deque<std::string>{id_of(5)}));
    const matches::Index written = matches::read_index(folder);
    EXPECT_EQ(written.matches.size(), 5u);
    EXPECT_EQ(written.player, 76561198000000009ULL);
}

// An opening behind the first pages whose file work fails opens the library empty for this run, so that nothing
// waits for it for ever, and leaves the index on disk as it is: a change asked after it is not written over it.
TEST_F(OpeningLibrary, AnOpeningBehindThatFailsLeavesTheIndexOnDiskAsItIs)
{
    save(folder, {entry(id_of(1)), entry(id_of(2))});
    const std::string before = base::read_file(folder / "index.json", 1 << 20).value();
    auto library = matches::open_library_behind(folder, reader, ports, [] { throw std::runtime_error("no room"); });
    library->wait_opened();
    EXPECT_EQ(library->opening(), std::nullopt);
    EXPECT_TRUE(test::entry_views(*library).empty());
    matches::set_player(*library, 76561198000000009ULL);
    EXPECT_EQ(matches::last_player(*library), 76561198000000009ULL);
    EXPECT_FALSE(matches::write_index(*library));
    EXPECT_EQ(base::read_file(folder / "index.json", 1 << 20).value(), before);
}

// The worker that opens the library behind the first pages belongs to the library: the library that goes while it
// opens waits for it, and nothing of the worker runs after; a run that ends while its library opens ends with the
// index read and in place. A worker left to itself went on reading and writing past the end of the run.
TEST_F(OpeningLibrary, ALibraryThatGoesWhileItOpensWaitsForItsWorker)
{
    save(folder, {entry(id_of(1)), entry(id_of(2), State::reading)});
    auto token = std::make_shared<int>(0);
    std::atomic<bool> reached{false};
    auto library = matches::open_library_behind(folder, reader, ports, [&reached, token] {
        reached = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    for (int i = 0; i < 5000 && !reached; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(reached);
    std::weak_ptr<matches::Library> seen = library;
    library.reset();
    EXPECT_TRUE(seen.expired()) << "the worker kept the library";
    EXPECT_EQ(token.use_count(), 1) << "the worker still ran as its library went";
    // Its work was done before the library went: the reading one was queued again and written so.
    EXPECT_EQ(matches::read_index(folder).matches.at(1).state, State::queued);

    // A run that ends while its library opens: the process ends at once and cleanly, its library's index in place.
    save(folder, {entry(id_of(1)), entry(id_of(2), State::reading)});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto opening = matches::open_library_behind(folder, reader, ports, [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
            opening.reset();
            std::exit(matches::read_index(folder).matches.at(1).state == State::queued ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The library's test folder goes with the test above, whose death test's child, run anew, makes one of its own and
// ends past every destructor.
TEST(LibraryTestFolder, ADeathTestOfTheLibraryLeavesNothingInTheTemporaryFolder)
{
    base::testing::TempFolder tmp("run-again");
    const test_support::RunAgain run =
        test_support::run_again_in(tmp.path(), "OpeningLibrary.ALibraryThatGoesWhileItOpensWaitsForItsWorker");
    EXPECT_TRUE(run.passed);
    EXPECT_EQ(run.left, std::vector<std::string>{});
}

// A worker that cannot be started leaves the library to open in place, before the opening returns: a library that
// never opened held every page that waits for it.
TEST_F(OpeningLibrary, AnOpeningWhoseWorkerCannotStartOpensInPlace)
{
    save(folder, {entry(id_of(1)), entry(id_of(2))});
    CapturedLog log;
    bool held = false;
    auto library = matches::open_library_behind(
        folder, reader, ports, [&held] { held = true; },
        [](std::function<void()>) -> std::thread {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
    EXPECT_TRUE(held);
    EXPECT_EQ(library->opening(), std::nullopt);
    EXPECT_EQ(test::entry_views(*library).size(), 2u);
    EXPECT_EQ(log.count("matches.open: the library's worker could not be started; its index is read in place "
                        "error=Resource temporarily unavailable"),
              1u);
}

TEST_F(OpeningLibrary, OwnCopiesFollowTheFolderAndLeftoversAreSwept)
{
    matches::Entry moved = entry(id_of(1));
    moved.demo = {"C:\\old data\\matches\\" + id_of(1) + "\\demo.dem.zst", true, 5, false};
    matches::Entry stranger = entry(id_of(2));
    stranger.demo = {"/somewhere/" + id_of(2) + "/demo.dem", true, 5, false};
    save(folder, {moved, stranger});
    write_file(folder / "index.json.tmp-1234", "leftover");
    write_file(folder / "index.json.tmp-12a4", "kept");
    write_file(folder / "other.json.tmp-1234", "kept");
    fs::create_directories(folder / "notes.json.tmp-77");
    write_file(folder / id_of(1) / "demo.tmp-999", "leftover");
    write_file(folder / id_of(1) / "match.json.zst.tmp-5", "leftover");
    write_file(folder / "unpacked" / "x.dem", "cleared at start");
    CapturedLog log;
    auto library = open();
    auto views = test::entry_views(*library);
    EXPECT_EQ(views[0].demo.path, (folder / id_of(1) / "demo.dem.zst").string());
    EXPECT_FALSE(views[1].demo.ours);
    EXPECT_EQ(log.count("the index called a file that is no copy the launcher's own id=" + id_of(2)), 1u);
    EXPECT_FALSE(fs::exists(folder / "index.json.tmp-1234"));
    EXPECT_TRUE(fs::exists(folder / "index.json.tmp-12a4"));
    EXPECT_TRUE(fs::exists(folder / "other.json.tmp-1234"));
    EXPECT_TRUE(fs::exists(folder / "notes.json.tmp-77"));
    EXPECT_FALSE(fs::exists(folder / id_of(1) / "demo.tmp-999"));
    EXPECT_FALSE(fs::exists(folder / id_of(1) / "match.json.zst.tmp-5"));
    EXPECT_FALSE(fs::exists(folder / "unpacked"));
}

TEST_F(OpeningLibrary, LookupsSeeTheLibraryAsThePagesShowIt)
{
    auto make = [&](int n, State state, std::optional<std::string> map, bool mine,
                    std::optional<matches::SteamId> read_for) {
        matches::Entry e = entry(id_of(n), state);
        e.map = std::move(map);
        e.mine = mine;
        e.read_for = read_for;
        e.won = true;
        e.kills = 3;
        return e;
    };
    matches::Index index;
    index.player = 1;
    index.matches = {make(1, State::ready, "de_nuke", true, 1),        make(2, State::ready, "de_nuke", true, std::nullopt),
                     make(3, State::ready, "de_anubis", false, 1),     make(4, State::queued, "de_mirage", true, 1),
                     make(5, State::ready, "de_anubis", true, 2),      make(6, State::ready, std::nullopt, true, 1)};
    index.source_gone = {{replay::Source::valve, "77", {}}};
    ASSERT_TRUE(matches::save_index(folder, index));
    auto library = open();
    EXPECT_EQ(matches::maps_in_library(*library),
              (std::vector<std::pair<std::string, std::uint64_t>>{{"de_nuke", 2}, {"de_anubis", 0}}));
    auto other = matches::entry_view(*library, id_of(5));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->mine);
    EXPECT_EQ(other->won, std::nullopt);
    EXPECT_EQ(other->kills, std::nullopt);
    EXPECT_EQ(matches::entry_view(*library, id_of(1))->kills, 3u);
    EXPECT_EQ(matches::entry_view(*library, "ABC"), std::nullopt);
    EXPECT_TRUE(matches::is_source_gone(*library, replay::Source::valve, "77"));
    EXPECT_FALSE(matches::is_source_gone(*library, replay::Source::faceit, "77"));
    matches::mark_source_gone(*library, replay::Source::valve, "77");
    matches::mark_source_gone(*library, replay::Source::faceit, "9");
    matches::mark_source_gone(*library, replay::Source::faceit, "9");
    EXPECT_EQ(matches::read_index(folder).source_gone.size(), 2u);
    EXPECT_EQ(matches::last_player(*library), 1u);
    EXPECT_EQ(matches::last_player(*matches::open_library(std::nullopt, reader, ports)), std::nullopt);
}

TEST_F(OpeningLibrary, ADemoIsFoundBelowAReplaysFolder)
{
    auto library = open();
    auto below = write_file(replays / "2024" / "a.dem", "a demo file");
    auto id = matches::add_demo_file(*library, below, std::nullopt).value();
    EXPECT_EQ(matches::demo_found_in(*library, id), "2024/a.dem");
    auto elsewhere = matches::add_demo_file(*library, write_file(outside / "b.dem", "b demo file"), std::nullopt).value();
    EXPECT_EQ(matches::demo_found_in(*library, elsewhere), std::nullopt);
}

TEST(PathBelowFolder, FollowsTheRulesOfBothKindsOfPaths)
{
    struct Case {
        std::string file, folder;
        std::optional<std::string> below;
    };
    const Case cases[] = {
        {"c:\\games\\replays\\2024\\a.dem", "C:\\Games\\Replays\\", "2024/a.dem"},
        {"/home/u/Demos/a.dem", "/home/u/demos", std::nullopt},
        {"/home/u/demos/a.dem", "/home/u/demos", "a.dem"},
        {"C:\\demos", "C:\\demos", std::nullopt},
        {"C:\\demos\\\\", "C:\\demos", std::nullopt},
        {"C:\\demos2\\a.dem", "C:\\demos", std::nullopt},
        {"C:\\demos\\\\a.dem", "C:\\demos", "a.dem"},
        {"C:\\demos\\..\\a.dem", "C:\\demos", std::nullopt},
        {"C:\\demos\\a\"b.dem", "C:\\demos", std::nullopt},
        {"C:\\demos\\a;b.dem", "C:\\demos", std::nullopt},
        {"C:\\demos\\a\tb.dem", "C:\\demos", std::nullopt},
        {"C:\\demos\\a\xEF\xBF\xBD.dem", "C:\\demos", std::nullopt},
        {"C:\\demos\\a..b.dem", "C:\\demos", "a..b.dem"},
        {"/a.dem", "///", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " below " + c.folder);
        EXPECT_EQ(matches::path_below_folder(c.file, c.folder), c.below);
    }
}

} // namespace
