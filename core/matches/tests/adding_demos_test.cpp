#include "core/matches/tests/library_fixture.h"
#include "core/matches/tests/library_views.h"

#include "replay/fingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace matches_test;
using matches::State;

using AddingDemos = LibraryTest;

matches::Entry only(const std::vector<matches::Entry>& entries)
{
    EXPECT_EQ(entries.size(), 1u);
    return entries.at(0);
}

TEST_F(AddingDemos, ACandidateNeedsAFileWithAReadableName)
{
    auto missing = matches::demo_candidate(outside / "none.dem");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(matches::demo_candidate(outside).error(), std::errc::invalid_argument);
    EXPECT_EQ(matches::demo_candidate(outside / "..").error(), std::errc::invalid_argument);
    auto file = write_file(outside / "a.dem", "12345678");
    fs::create_symlink(file, outside / "link.dem");
    EXPECT_EQ(matches::demo_candidate(outside / "link.dem").error(), std::errc::invalid_argument);
    write_file(outside / "bad\xff.dem", "12345678");
    EXPECT_EQ(matches::demo_candidate(outside / "bad\xff.dem").error(), std::errc::invalid_argument);
    auto candidate = matches::demo_candidate(file);
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->name, "a.dem");
    EXPECT_EQ(candidate->size, 8u);

    auto old = write_file(outside / "old.dem", "x");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 60));
    auto library = open(std::nullopt);
    auto guard = matches::lock_library(*library);
    ASSERT_TRUE(matches::enter_demo(guard, id_of(1), *matches::demo_candidate(old), true, false, false));
    EXPECT_EQ(guard->index.matches[0].file_time, base::Timestamp{});
}

TEST_F(AddingDemos, TheSourceComesFromTheFileName)
{
    auto library = open(std::nullopt);
    auto guard = matches::lock_library(*library);
    struct Case {
        std::string name;
        replay::Source source;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"match730_000123_9.dem", replay::Source::valve, "123"},
        {"match730_0000_1.dem.bz2", replay::Source::valve, "0"},
        {"1-0a1b2c3d-0000-4000-8000-00000000abcd-1-1.dem.gz", replay::Source::faceit,
         "1-0a1b2c3d-0000-4000-8000-00000000abcd"},
        {"scrim.dem", replay::Source::other, std::nullopt},
        // An id as long as an entry keeps is taken; a longer one is no source's, and the name tells none.
        {"match730_" + std::string(62, '7') + "_1.dem", replay::Source::valve, std::string(62, '7')},
        {"match730_" + std::string(63, '7') + "_1.dem", replay::Source::other, std::nullopt},
        {"match730_" + std::string(200, '7') + "_1.dem", replay::Source::other, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = write_file(outside / c.name, "demo");
        ASSERT_TRUE(matches::enter_demo(guard, id_of(++n), *matches::demo_candidate(file), false, false, false));
        EXPECT_EQ(guard->index.matches.back().source, c.source);
        EXPECT_EQ(guard->index.matches.back().source_match_id, c.id);
    }
}

TEST_F(AddingDemos, AnExistingEntryChangesOnlyAsItsStateAndTheHandOverSay)
{
    struct Case {
        State state;
        bool by_user, missing, ours, has_file;
        bool changes, replaced;
        State after;
    };
    const Case cases[] = {
        {State::queued, true, true, false, false, false, false, State::queued},
        {State::reading, true, true, false, false, false, false, State::reading},
        {State::ready, false, false, false, true, false, false, State::ready},
        {State::ready, false, true, true, false, false, false, State::ready},
        {State::ready, false, true, false, false, true, true, State::queued},
        {State::ready, true, false, false, true, false, false, State::ready},
        {State::ready, true, false, false, false, true, false, State::queued},
        {State::ready, true, true, false, true, true, true, State::ready},
        {State::failed, false, false, false, false, false, false, State::failed},
        {State::failed, false, true, true, false, false, false, State::failed},
        {State::failed, false, true, false, false, true, true, State::queued},
        {State::failed, true, false, false, false, true, false, State::queued},
        {State::failed, true, true, false, false, true, true, State::queued},
    };
    auto file = write_file(outside / "match730_77_1.dem", "demo");
    auto candidate = *matches::demo_candidate(file);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        auto library = open(std::nullopt);
        auto guard = matches::lock_library(*library);
        matches::Entry e = entry(id_of(1), c.state);
        e.demo.ours = c.ours;
        e.error = "demo.csgo";
        e.attempts = 1;
        guard->index.matches = {e, entry(id_of(2))};
        guard->queue = {id_of(9)};
        bool changed = matches::enter_demo(guard, id_of(1), candidate, c.by_user, c.has_file, c.missing);
        EXPECT_EQ(changed, c.changes);
        const matches::Entry* after = nullptr;
        for (const auto& item : guard->index.matches)
            if (item.id == id_of(1))
                after = &item;
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->state, c.after);
        EXPECT_EQ(after->demo.path == file.string(), c.replaced);
        if (!c.changes) {
            EXPECT_EQ(*after, e);
            continue;
        }
        EXPECT_EQ(after->error, std::nullopt);
        EXPECT_EQ(after->attempts, 0u);
        EXPECT_EQ(after->source_match_id, "77"); // taken from the name when the entry had none
        EXPECT_EQ(after->source, replay::Source::other); // the source stays
        // Handed over with its demo missing: moved to the end; queued at the front for a hand-over.
        EXPECT_EQ(guard->index.matches.back().id == id_of(1), c.by_user && c.missing);
        EXPECT_EQ(guard->queue.front() == id_of(1), c.by_user);
    }
}

TEST_F(AddingDemos, AForgottenMatchComesBackOnlyWhenThePlayerHandsItOver)
{
    auto library = open();
    auto demo = write_file(replays / "a.dem", "a demo of some length");
    auto id = matches::add_demo_file(*library, demo, 7);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, *replay::fingerprint::fingerprint_demo(demo));
    EXPECT_EQ(matches::add_demo_file(*library, demo, 7).value(), *id); // the same file gives the same id
    EXPECT_EQ(matches::forget_match(*library, *id), matches::Forgetting::forgotten);
    EXPECT_EQ(matches::forget_match(*library, *id), matches::Forgetting::not_found);
    EXPECT_TRUE(test::entry_views(*library).empty());
    EXPECT_EQ(matches::read_index(folder).forgotten, (std::set<std::string>{*id}));
    EXPECT_EQ(matches::scan_folders(*library, 7), 0u);
    EXPECT_TRUE(test::entry_views(*library).empty());
    ASSERT_TRUE(matches::add_demo_file(*library, demo, 7));
    EXPECT_EQ(only(test::entry_views(*library)).id, *id);
    EXPECT_TRUE(matches::read_index(folder).forgotten.empty());
    EXPECT_EQ(matches::library_status(*library).queued, 1u);
}

// A match forgotten while it waits to be read leaves the queue: the page's count of those waiting drops with it, and
// the one queued behind it comes first.
TEST_F(AddingDemos, AMatchForgottenWhileQueuedLeavesTheQueue)
{
    auto library = open();
    auto first = matches::add_demo_file(*library, write_file(replays / "a.dem", "the first demo, queued"), 7);
    auto second = matches::add_demo_file(*library, write_file(replays / "b.dem", "the second demo, queued"), 7);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(matches::library_status(*library).queued, 2u);
    EXPECT_EQ(matches::forget_match(*library, *first), matches::Forgetting::forgotten);
    EXPECT_EQ(matches::library_status(*library).queued, 1u);
    auto guard = matches::lock_library(*library);
    EXPECT_EQ(guard->queue.items(), (std::vector<std::string>{*second}));
}

// A forget whose index cannot be written takes the match off the list for the run but keeps its files, since the
// index on disk still lists it; the same forget again, once the index can be written, forgets it for good.
TEST_F(AddingDemos, AForgetWhoseIndexCannotBeWrittenKeepsTheMatchFiles)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo of some length"), 7).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    ASSERT_TRUE(fs::exists(folder / id / "match.json.zst"));
    fs::remove(folder / "index.json");
    fs::create_directories(folder / "index.json" / "in the way");
    EXPECT_EQ(matches::forget_match(*library, id), matches::Forgetting::not_saved);
    EXPECT_TRUE(test::entry_views(*library).empty());
    EXPECT_TRUE(fs::exists(folder / id / "match.json.zst"));
    EXPECT_EQ(matches::forget_match(*library, id), matches::Forgetting::not_saved);

    fs::remove_all(folder / "index.json");
    EXPECT_EQ(matches::forget_match(*library, id), matches::Forgetting::forgotten);
    EXPECT_FALSE(fs::exists(folder / id));
    EXPECT_EQ(matches::read_index(folder).forgotten, (std::set<std::string>{id}));
    EXPECT_EQ(matches::forget_match(*library, id), matches::Forgetting::not_found);
}

TEST_F(AddingDemos, FilesThatAreNotDemosAreRefusedByName)
{
    auto library = open();
    auto text = write_file(outside / "notes.txt", "hello");
    auto refused = matches::add_demo_file(*library, text, std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_EQ(matches::to_string(refused.error()), "the file's name is not a demo's");
    auto missing = matches::add_demo_file(*library, outside / "gone.dem", std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(matches::to_string(missing.error()), "the file could not be opened: No such file or directory");
    fs::create_directories(outside / "folder.dem");
    EXPECT_EQ(matches::to_string(matches::add_demo_file(*library, outside / "folder.dem", std::nullopt).error()),
              "the file could not be opened: not a file with a readable name");
    EXPECT_TRUE(matches::add_demo_file(*library, write_file(outside / "UPPER.DEM.GZ", "a gzip stream"), std::nullopt));

    // An empty file, or one shorter than any demo's first bytes, does not become a match.
    for (std::string bytes : {"", "PBDEMS2"}) {
        auto short_file = matches::add_demo_file(*library, write_file(outside / "short.dem", bytes), std::nullopt);
        ASSERT_FALSE(short_file);
        EXPECT_EQ(matches::to_string(short_file.error()), "the file is too short to be a demo");
    }
    EXPECT_EQ(test::entry_views(*library).size(), 1u);
    EXPECT_TRUE(matches::add_demo_file(*library, write_file(outside / "eight.dem", "PBDEMS2!"), std::nullopt));
}

// A library that holds the most matches it keeps takes no new one, by the player's hand or a scan: its index would
// be more than its reader takes. Nothing held is lost, a demo it holds is still taken, and a forget makes room.
TEST_F(AddingDemos, AFullLibraryRefusesANewDemoAndKeepsWhatItHolds)
{
    auto library = matches::open_library(std::nullopt, reader, ports);
    auto held = matches::add_demo_file(*library, write_file(outside / "held.dem", "a demo it holds"), 7).value();
    {
        auto guard = matches::lock_library(*library);
        for (std::size_t n = guard->index.matches.size(); n < matches::most_matches; ++n)
            guard->index.matches.push_back(entry(id_of(static_cast<int>(n + 1))));
        matches::mark_changed(guard);
    }
    auto ids = [&] {
        std::vector<std::string> list;
        for (const matches::Entry& entry : test::entry_views(*library))
            list.push_back(entry.id);
        return list;
    };
    const std::vector<std::string> before = ids();
    const fs::path demo = write_file(replays / "new.dem", "a demo not held yet");

    auto refused = matches::add_demo_file(*library, demo, 7);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(std::holds_alternative<matches::AddLibraryFull>(refused.error()));
    EXPECT_EQ(matches::to_string(refused.error()), "the library holds 100000 matches, the most it keeps");
    EXPECT_EQ(matches::add_demo_file(*library, outside / "held.dem", 7).value(), held);
    CapturedLog log;
    const matches::FolderCheck found = matches::check_folders(*library, 7);
    EXPECT_EQ(found.entered, 0u);
    EXPECT_EQ(found.left_out, 1u);
    EXPECT_EQ(log.count("matches.scan: the match library is full; demos found were not entered most=100000 left_out=1"),
              1u);
    EXPECT_EQ(ids(), before);

    EXPECT_EQ(matches::forget_match(*library, id_of(5)), matches::Forgetting::forgotten);
    EXPECT_TRUE(matches::add_demo_file(*library, demo, 7));
    EXPECT_EQ(test::entry_views(*library).size(), matches::most_matches);
}

// A name or a path longer than an entry keeps is refused as the file is taken, with the system's own words.
TEST_F(AddingDemos, ADemoWhosePathIsLongerThanAnEntryKeepsIsRefused)
{
    auto library = open();
    fs::path deep = replays;
    while (matches::written_size(deep.string()) <= matches::most_path_bytes)
        deep /= std::string(200, 'd');
    auto refused = matches::add_demo_file(*library, write_file(deep / "a.dem", "a demo of some length"), 7);
    ASSERT_FALSE(refused);
    EXPECT_EQ(matches::to_string(refused.error()), "the file could not be opened: File name too long");
    // Quotes take two bytes each once written: a name of 200 of them is past what an entry keeps.
    auto quoted = matches::add_demo_file(*library, write_file(outside / (std::string(200, '"') + ".dem"), "a demo"), 7);
    ASSERT_FALSE(quoted);
    EXPECT_EQ(matches::to_string(quoted.error()), "the file could not be opened: File name too long");
    EXPECT_TRUE(test::entry_views(*library).empty());
    EXPECT_EQ(matches::scan_folders(*library, 7), 0u);
}

// A replays folder whose listing never returns (a network share that does not answer): a check waits for it no
// longer than its limit, names it, and checks the other folders; the next check passes over it at once while the
// first look still waits, and starts no second one. Once the share answers, its demos are found.
TEST_F(AddingDemos, AFolderThatNeverAnswersIsNamedAndTheOtherFoldersAreChecked)
{
    const fs::path share = root / "share" / "replays";
    ports->hanging = share;
    write_file(share / "on-the-share.dem", std::string(4096, 's'));
    write_file(replays / "here.dem", std::string(4096, 'h'));
    ports->replays = {share, replays};
    auto library = open();

    // The check runs on a thread of its own, as on the page's; that it is joined is the page's answer.
    auto check = [&] {
        matches::FolderCheck found;
        auto started = std::chrono::steady_clock::now();
        std::thread([&] { found = matches::check_folders(*library, std::nullopt); }).join();
        std::cerr << "the check answered in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                  << " s with a folder that never answers\n";
        return found;
    };
    CapturedLog log;
    auto first = check();
    EXPECT_EQ(first.not_answering, std::vector<std::string>{share.string()});
    EXPECT_EQ(first.entered, 1u);
    EXPECT_EQ(log.count("matches.scan: a folder did not answer in time and was left out of this check folder=\"" +
                        share.string() + "\" limit_ms=5000"),
              1u);
    auto second = check();
    EXPECT_EQ(second.not_answering, std::vector<std::string>{share.string()});
    EXPECT_EQ(second.entered, 0u);
    EXPECT_EQ(ports->hung_looks.load(), 1);
    EXPECT_TRUE(library->folder_looks.under_way(share.string()));

    ports->answer();
    for (int wait = 0; wait < 500 && library->folder_looks.under_way(share.string()); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto after = matches::check_folders(*library, std::nullopt);
    EXPECT_TRUE(after.not_answering.empty());
    EXPECT_EQ(after.entered, 1u);
    EXPECT_EQ(matches::read_index(folder).matches.size(), 2u);
}

// A scan that finds many new demos fingerprints several of a folder at once, each its first 4 MiB and last 64 KiB:
// one after the other they held the reading pass back for as long as the fingerprints took together. The demos are
// entered in the order the folder listed them, each under its own fingerprint.
TEST_F(AddingDemos, TheDemosOfAFolderAreFingerprintedSeveralAtOnceAndEnteredInTheirOrder)
{
    constexpr int demos = 12;
    for (int i = 0; i < demos; ++i)
        write_file(replays / ("d" + std::to_string(i) + ".dem"), std::string(4096, static_cast<char>('a' + i)));
    ports->fingerprints_meet = 4;
    auto library = open();
    const matches::FolderCheck found = matches::check_folders(*library, std::nullopt);
    EXPECT_EQ(found.entered, static_cast<std::uint64_t>(demos));
    EXPECT_TRUE(found.not_answering.empty());
    EXPECT_GE(ports->most_fingerprints_at_once, 4u) << "the fingerprints ran one after the other";
    EXPECT_LE(ports->most_fingerprints_at_once, matches::fingerprints_at_once);
    const auto entries = matches::read_index(folder).matches;
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(demos));
    ASSERT_EQ(ports->listed.size(), static_cast<std::size_t>(demos));
    for (int i = 0; i < demos; ++i) {
        EXPECT_EQ(entries[i].name, ports->listed[i]);
        EXPECT_EQ(entries[i].id, replay::fingerprint::fingerprint_demo(replays / ports->listed[i]).value());
        EXPECT_EQ(entries[i].state, State::queued);
    }
}

// Among the demos of a folder fingerprinted at once, one whose fingerprint fails is passed over with a warning, and
// one that never answers leaves the folder out from there on: those listed before it are entered, in their order,
// as when the demos were fingerprinted one after the other. Once it answers, the next check enters the rest.
TEST_F(AddingDemos, AFingerprintThatFailsOrHangsAmongAFoldersDemosCostsOnlyWhatItWouldOneAfterTheOther)
{
    for (int i = 0; i < static_cast<int>(matches::fingerprints_at_once); ++i)
        write_file(replays / ("d" + std::to_string(i) + ".dem"), std::string(4096, static_cast<char>('a' + i)));
    ports->failing_demo = 2;
    ports->hanging_demo = 5;
    auto library = open();
    library->fingerprint_wait = std::chrono::milliseconds(3000); // the others answer at once
    CapturedLog log;
    const matches::FolderCheck first = matches::check_folders(*library, std::nullopt);
    EXPECT_EQ(first.not_answering, std::vector<std::string>{replays.string()});
    ASSERT_EQ(ports->listed.size(), matches::fingerprints_at_once);
    const std::vector<std::string> expected {ports->listed[0], ports->listed[1], ports->listed[3], ports->listed[4]};
    EXPECT_EQ(first.entered, expected.size());
    std::vector<std::string> entered;
    for (const matches::Entry& entry : matches::read_index(folder).matches)
        entered.push_back(entry.name);
    EXPECT_EQ(entered, expected);
    EXPECT_EQ(log.count("matches.scan: a demo could not be fingerprinted error=Input/output error"), 1u);
    // The line names the wait the fingerprints had, not the listing's.
    EXPECT_EQ(log.count("matches.scan: a folder did not answer in time and was left out of this check folder=\"" +
                        replays.string() + "\" limit_ms=3000"),
              1u);

    ports->answer();
    for (int wait = 0; wait < 500 && library->folder_looks.under_way(replays.string()); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const matches::FolderCheck after = matches::check_folders(*library, std::nullopt);
    EXPECT_TRUE(after.not_answering.empty());
    EXPECT_EQ(first.entered + after.entered, matches::fingerprints_at_once - 1);
    EXPECT_EQ(matches::read_index(folder).matches.size(), matches::fingerprints_at_once - 1);
}

// A check of a big library's folders finds the entries of each file it lists by that file: a pass over every entry
// for each demo it did not know grew with the square of the library. What it finds is as before: a failed entry of a
// new demo's file, or of the library's own copy of that name, gives way to it; one not failed keeps the file.
TEST_F(AddingDemos, ACheckFindsTheEntriesOfTheFilesItListsWithoutAPassOverTheLibraryForEach)
{
    constexpr int known = 3000;
    constexpr int unknown = 40;
    std::vector<fs::path> demos;
    for (int i = 0; i < unknown; ++i)
        demos.push_back(write_file(replays / ("new" + std::to_string(i) + ".dem"), "a demo of the folder, " + std::to_string(i)));
    auto library = open();
    const std::string failed_there = id_of(known + 1), failed_copy = id_of(known + 2), held = id_of(known + 3);
    {
        auto guard = matches::lock_library(*library);
        for (int n = 1; n <= known; ++n) {
            matches::Entry e = entry(id_of(n));
            e.demo.ours = n % 2 == 0;
            guard->index.matches.push_back(std::move(e));
        }
        matches::Entry e = entry(failed_there, State::failed);
        e.demo.path = demos[0].string();
        guard->index.matches.push_back(e);
        e = entry(failed_copy, State::failed);
        e.name = "new1.dem";
        e.demo = {(folder / failed_copy / "demo.dem.zst").string(), true, 10, false};
        guard->index.matches.push_back(e);
        e = entry(held, State::ready);
        e.demo.path = demos[2].string();
        guard->index.matches.push_back(e);
        matches::mark_changed(guard);
    }
    const std::uint64_t before = matches::lock_library(*library)->entry_files.compared();
    const matches::FolderCheck found = matches::check_folders(*library, std::nullopt);
    const std::uint64_t compared = matches::lock_library(*library)->entry_files.compared() - before;
    EXPECT_EQ(found.entered, static_cast<std::uint64_t>(unknown - 1));
    EXPECT_LE(compared, static_cast<std::uint64_t>(8 * unknown)) << "the entries were gone through for each demo";

    std::vector<std::string> ids;
    for (const matches::Entry& entry : test::entry_views(*library))
        ids.push_back(entry.id);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(known + unknown));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), failed_there), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), failed_copy), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), held), 1);
    for (const fs::path& demo : demos) {
        const auto fingerprint = replay::fingerprint::fingerprint_demo(demo).value();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), fingerprint), demo == demos[2] ? 0 : 1) << demo;
    }
    // A second check knows every file it lists.
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).entered, 0u);
}

// Each demo a check enters is queued to be read unless it is queued already: a search of the whole queue for each of
// them grew with the square of the demos waiting. The queue keeps its order: those waiting, then the new ones.
TEST_F(AddingDemos, DemosEnteredBehindALongQueueAreQueuedWithoutASearchOfItForEach)
{
    constexpr int waiting = 3000;
    constexpr int unknown = 40;
    for (int i = 0; i < unknown; ++i)
        write_file(replays / ("new" + std::to_string(i) + ".dem"), "a demo of the folder, " + std::to_string(i));
    auto library = open();
    std::deque<std::string> queued;
    {
        auto guard = matches::lock_library(*library);
        for (int n = 1; n <= waiting; ++n) {
            guard->index.matches.push_back(entry(id_of(n), State::queued));
            queued.push_back(id_of(n));
        }
        guard->queue.assign(queued.begin(), queued.end());
        matches::mark_changed(guard);
    }
    const std::uint64_t before = matches::lock_library(*library)->queue.steps();
    const matches::FolderCheck found = matches::check_folders(*library, std::nullopt);
    auto guard = matches::lock_library(*library);
    const std::uint64_t steps = guard->queue.steps() - before;
    EXPECT_EQ(found.entered, static_cast<std::uint64_t>(unknown));
    EXPECT_LE(steps, static_cast<std::uint64_t>(4 * unknown)) << "the queue was searched for each demo";
    for (const matches::Entry& entry : guard->index.matches)
        if (entry.name.starts_with("new"))
            queued.push_back(entry.id);
    EXPECT_EQ(guard->queue, queued);
}

// An entry whose demo changes in place after a check has found the entries by file (a read's copy, a failed read
// pointed at another file) is found by its file as it now is at the next check.
TEST_F(AddingDemos, AnEntryChangedInPlaceIsFoundByItsFileAsItNowIs)
{
    auto library = open();
    {
        auto guard = matches::lock_library(*library);
        for (int n = 1; n <= 50; ++n)
            guard->index.matches.push_back(entry(id_of(n)));
        matches::mark_changed(guard);
    }
    write_file(replays / "first.dem", "a demo of the folder, first");
    ASSERT_EQ(matches::check_folders(*library, std::nullopt).entered, 1u);
    const fs::path later = write_file(replays / "later.dem", "a demo of the folder, later");
    const fs::path copied = write_file(replays / "copied.dem", "a demo of the folder, copied");
    const std::string failed = id_of(5), copy = id_of(6);
    {
        auto guard = matches::lock_library(*library);
        matches::Entry* changed = matches::find_entry(*guard, failed);
        ASSERT_NE(changed, nullptr);
        changed->state = State::failed;
        changed->demo = {later.string(), false, 10, false};
        matches::note_changed(guard, *changed);
        changed = matches::find_entry(*guard, copy);
        ASSERT_NE(changed, nullptr);
        changed->state = State::failed;
        changed->name = "copied.dem";
        changed->demo = {(folder / copy / "demo.dem.zst").string(), true, 10, false};
        matches::note_changed(guard, *changed);
        matches::mark_noted_changed(guard);
    }
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).entered, 2u);
    std::vector<std::string> ids;
    for (const matches::Entry& entry : test::entry_views(*library))
        ids.push_back(entry.id);
    // Their failed entries gave way to the files' new ones.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), failed), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), copy), 0);
    EXPECT_EQ(ids.size(), 51u);
}

// The gone marks of the library's own copies, each in its match's folder, are looked at in one look at the library's
// folder: a look for each match's folder made a thread for each of a library of thousands at every check.
TEST_F(AddingDemos, TheOwnCopiesOfALibraryAreLookedAtInOneLook)
{
    constexpr int copies = 300;
    auto library = open();
    {
        auto guard = matches::lock_library(*library);
        for (int n = 1; n <= copies; ++n) {
            matches::Entry e = entry(id_of(n));
            e.demo = {(folder / e.id / "demo.dem.zst").string(), true, 10, false};
            if (n % 3 == 0)
                write_file(e.demo.path, "a copy of its demo");
            guard->index.matches.push_back(std::move(e));
        }
        matches::mark_changed(guard);
    }
    const std::uint64_t before = library->folder_looks.started();
    (void)matches::check_folders(*library, std::nullopt);
    EXPECT_LE(library->folder_looks.started() - before, 4u) << "a look for each match's folder";
    const auto views = test::entry_views(*library);
    ASSERT_EQ(views.size(), static_cast<std::size_t>(copies));
    for (int n = 1; n <= copies; ++n)
        EXPECT_EQ(views[n - 1].demo.gone, n % 3 != 0) << n;
}

// A file listed twice in one check (the downloads folder is also a replays folder) is fingerprinted once: its second
// listing finds it known, as when each demo was entered before the next was looked at.
TEST_F(AddingDemos, AFileListedTwiceIsFingerprintedOnce)
{
    ports->downloads = replays;
    const fs::path demo = write_file(replays / "1-0a1b2c3d-0000-4000-8000-00000000abcd-1-2.dem", std::string(4096, 'f'));
    auto library = open();
    ASSERT_TRUE(matches::save_settings(*library, matches::default_budget_bytes, true));
    const matches::FolderCheck found = matches::check_folders(*library, std::nullopt);
    EXPECT_EQ(found.entered, 1u);
    EXPECT_EQ(ports->listed.size(), 2u);
    EXPECT_EQ(std::count(ports->fingerprinted.begin(), ports->fingerprinted.end(), demo), 1);
}

TEST_F(AddingDemos, AScanWaitsForAFileToSettleBeforeTakingIt)
{
    auto library = open();
    using std::chrono::seconds;
    write_file(replays / "tiny.dem", "7 bytes");
    auto fresh = write_file(replays / "fresh.dem", "fresh demo bytes", seconds(2));
    auto young = write_file(replays / "young.dem", "a young demo", seconds(100));
    write_file(replays / "old.DEM", "an old demo", std::chrono::minutes(20));
    write_file(replays / "future.dem", "written tomorrow", -std::chrono::hours(24));
    write_file(replays / "packed.dem.gz", "not taken here");

    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 2u); // the old and the future one at once
    {
        auto guard = matches::lock_library(*library);
        EXPECT_TRUE(guard->settling_files.contains(young.string()));
        EXPECT_FALSE(guard->settling_files.contains(fresh.string()));
        EXPECT_TRUE(guard->last_scan.has_value());
    }
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 1u); // the young one, seen twice the same
    // Still being written: it grew between two scans.
    auto growing = write_file(replays / "growing.dem", "part", seconds(60));
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 0u);
    write_file(growing, "part and more", seconds(60));
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 0u);
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 1u);
    EXPECT_EQ(test::entry_views(*library).size(), 4u);
    // Known and unchanged files are not fingerprinted again; nothing changes, nothing is written.
    fs::remove(folder / "index.json");
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 0u);
    EXPECT_FALSE(fs::exists(folder / "index.json"));
}

TEST_F(AddingDemos, ACheckCountsTheDemosStillBeingWritten)
{
    auto library = open();
    using std::chrono::seconds;
    write_file(replays / "old.dem", "an old demo", std::chrono::minutes(20));
    write_file(replays / "young.dem", "a young demo", seconds(100));
    auto growing = write_file(replays / "growing.dem", "the first part", seconds(60));
    write_file(replays / "tiny.dem", "7 bytes", seconds(60));

    struct Step {
        const char* what;
        std::function<void()> before;
        std::uint64_t entered = 0;
        std::uint64_t settling = 0;
    };
    const Step steps[] = {
        {"the old one is taken, the two young ones wait", [] {}, 1, 2},
        {"the one that grew waits again", [&] { write_file(growing, "the first part and more", seconds(60)); }, 1, 1},
        {"both settled", [] {}, 1, 0},
        {"nothing left", [] {}, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        auto found = matches::check_folders(*library, std::nullopt);
        EXPECT_EQ(found.entered, step.entered);
        EXPECT_EQ(found.settling, step.settling);
    }
}

TEST_F(AddingDemos, TheDownloadsFolderIsWatchedOnlyWhenAllowed)
{
    ports->downloads = outside;
    const std::string faceit = "1-0a1b2c3d-0000-4000-8000-00000000abcd-1-2";
    write_file(outside / (faceit + ".dem.gz"), "a faceit demo");
    write_file(outside / (faceit + ".dem.bz2"), "not this one");
    write_file(outside / "other.dem", "nor this one");
    auto library = open();
    ASSERT_TRUE(matches::save_settings(*library, matches::default_budget_bytes, false));
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 0u);
    ASSERT_TRUE(matches::save_settings(*library, matches::default_budget_bytes, true));
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 1u);
    EXPECT_EQ(only(test::entry_views(*library)).source, replay::Source::faceit);
}

TEST_F(AddingDemos, AFailedMatchWhoseDemoGrewIsReplacedAndGoneMarksFollowTheDisk)
{
    auto library = open();
    auto demo = write_file(replays / "a.dem", "first version");
    ASSERT_EQ(matches::scan_folders(*library, std::nullopt), 1u);
    const std::string old_id = only(test::entry_views(*library)).id;
    reader->failure = replay::DemoError{replay::demo_error::Unreadable{"bad packet"}};
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(only(test::entry_views(*library)).state, State::failed);
    EXPECT_EQ(only(test::entry_views(*library)).error, "demo.unreadable");
    // A demo in a replays folder is never copied in; what the match's folder holds goes with the match.
    EXPECT_FALSE(fs::exists(folder / old_id));
    write_file(folder / old_id / "notes.json", R"({"version":1})");

    write_file(demo, "first version, now whole");
    ASSERT_EQ(matches::scan_folders(*library, std::nullopt), 1u);
    const auto replaced = only(test::entry_views(*library));
    EXPECT_NE(replaced.id, old_id);
    EXPECT_EQ(replaced.state, State::queued);
    EXPECT_FALSE(fs::exists(folder / old_id));

    // Deleting the demo by hand marks it gone at the next scan; putting it back clears the mark.
    fs::rename(demo, outside / "kept.dem");
    matches::scan_folders(*library, std::nullopt);
    EXPECT_TRUE(only(test::entry_views(*library)).demo.gone);
    EXPECT_TRUE(matches::read_index(folder).matches.at(0).demo.gone);
    fs::rename(outside / "kept.dem", demo);
    matches::scan_folders(*library, std::nullopt);
    EXPECT_FALSE(only(test::entry_views(*library)).demo.gone);
}

TEST_F(AddingDemos, ANewPlayerQueuesWhatWasReadForAnother)
{
    auto library = open();
    auto present = write_file(outside / "p.dem", "present");
    auto guard = matches::lock_library(*library);
    auto make = [&](int n, std::optional<matches::SteamId> read_for, std::uint32_t attempts, bool gone,
                    const fs::path& path) {
        matches::Entry e = entry(id_of(n));
        e.read_for = read_for;
        e.attempts = attempts;
        e.demo.gone = gone;
        e.demo.path = path.string();
        return e;
    };
    guard->index.matches = {make(1, 1, 1, false, present), make(2, 1, 2, false, present),
                            make(3, 2, 0, false, present), make(4, std::nullopt, 0, false, present),
                            make(5, 1, 0, true, present),  make(6, 1, 0, false, outside / "missing.dem")};
    ASSERT_TRUE(guard.release());
    EXPECT_EQ(matches::set_player(*library, 2), 1u);
    EXPECT_EQ(matches::library_status(*library).queued, 1u);
    EXPECT_EQ(matches::set_player(*library, 2), 0u);
    EXPECT_EQ(matches::set_player(*library, std::nullopt), 0u);
    EXPECT_EQ(matches::last_player(*library), 2u); // kept in the index after a sign-out
    EXPECT_EQ(matches::read_index(folder).player, 2u);
}


// The file's write time set to `seconds` since 1970, as the file system keeps it.
void date_file(const fs::path& path, std::int64_t seconds)
{
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::int64_t seconds_of(base::Timestamp time)
{
    return time.seconds().time_since_epoch().count();
}

// A demo dated past 2262, where a file clock of 64-bit nanoseconds ends, is entered with its date as one of 2100
// is; one dated before 1970 as 1970-01-01. What looks like a demo and is passed over, a name that is no UTF-8 text,
// a file shorter than any demo, a folder of a demo's name, is named in the log once for each reason, and a scan
// that finds the same passes it over without a word.
TEST_F(AddingDemos, ADemoOfAnyDateIsEnteredAndWhatIsPassedOverIsNamedInTheLog)
{
    struct Dated {
        const char* name;
        std::int64_t written;
        std::int64_t entered;
    };
    const Dated dated[] = {
        {"y2100.dem", 4102444800, 4102444800},
        {"y2300.dem", 10413792000, 10413792000},
        {"y2446.dem", 15032304000, 15032304000},
        {"y1901.dem", -2147483648LL, 0},
    };
    for (const Dated& d : dated)
        date_file(write_file(replays / d.name, std::string("a demo of ") + d.name), d.written);
    write_file(replays / "bad\xff.dem", "a demo whose name is no text");
    write_file(replays / "tiny.dem", "7 bytes");
    fs::create_directories(replays / "folder.dem");

    auto library = open();
    CapturedLog log;
    EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 4u);
    const auto entries = test::entry_views(*library);
    for (const Dated& d : dated) {
        SCOPED_TRACE(d.name);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == d.name; });
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(seconds_of(it->file_time), d.entered);
    }
    EXPECT_EQ(log.count("passed over"), 3u);
    EXPECT_EQ(log.count("reason=\"its name is no UTF-8 text\" files=1 first=\"" + (replays / "bad").string() +
                        "\\xFF.dem\""),
              1u);
    EXPECT_EQ(log.count("reason=\"it is shorter than any demo\" files=1"), 1u);
    EXPECT_EQ(log.count("reason=\"not a file with a readable name\" files=1"), 1u);
    matches::scan_folders(*library, std::nullopt);
    EXPECT_EQ(log.count("passed over"), 3u);
    // Another file passed over says them again, in one line for each reason.
    write_file(replays / "tiny2.dem", "7 bytes");
    matches::scan_folders(*library, std::nullopt);
    EXPECT_EQ(log.count("passed over"), 6u);
    EXPECT_EQ(log.count("reason=\"it is shorter than any demo\" files=2"), 1u);
}

// A demo cut short or grown after its read has another fingerprint; the file stays one entry, the first, and the
// scan says so. A failed one gives way to the file as it now is.
TEST_F(AddingDemos, ADemoThatChangedAfterItsReadStaysOneEntry)
{
    for (const std::string change : {"cut", "grown"}) {
        SCOPED_TRACE(change);
        auto library = open(root / ("library-" + change));
        const auto demo = write_file(replays / (change + ".dem"), "the demo as it was read, whole");
        ASSERT_EQ(matches::scan_folders(*library, std::nullopt), 1u);
        ASSERT_TRUE(matches::read_next_demo(*library));
        const auto read = only(test::entry_views(*library));
        EXPECT_EQ(read.state, State::ready);

        CapturedLog log;
        write_file(demo, change == "cut" ? "the demo as it" : "the demo as it was read, whole, and more");
        EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 0u);
        EXPECT_EQ(matches::scan_folders(*library, std::nullopt), 0u);
        const auto after = only(test::entry_views(*library));
        EXPECT_EQ(after.id, read.id);
        EXPECT_EQ(after.state, State::ready);
        EXPECT_EQ(log.count("matches.scan: a demo changed after it was entered; its match stays the one entry of the "
                            "file id=" + read.id),
                  1u);
        fs::remove(demo);
    }
}

} // namespace
