// What the library keeps beside its entries for a library of thousands, a match at a time: the entries' texts for the
// index writes, the places of the ids, the joined rows, the rows' stamps and the stamps of the demo files fingerprinted
// each hold little more than what they must, so that a library of 100,000 matches does not hold its entries several
// times over.
#include "core/matches/tests/made_rows.h"
#include "core/matches/index.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_view.h"
#include "core/matches/tests/library_views.h"

#include "core/tests/languages.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int count = 2000;

// The bytes a match that `make` leaves held, for the `count` matches it is made for.
double held_a_match(const std::function<void()>& make)
{
    const test_support::HeapHeld held;
    make();
    return static_cast<double>(held.bytes()) / count;
}

std::vector<matches::Entry> entries()
{
    std::vector<matches::Entry> out;
    for (int n = 1; n <= count; ++n) {
        matches::Entry e;
        char id[33];
        std::snprintf(id, sizeof id, "%032x", n);
        e.id = id;
        e.name = "match730_" + std::to_string(3000000000ULL + n) + "_1.dem";
        e.source = replay::Source::valve;
        e.source_match_id = std::to_string(3000000000ULL + n);
        e.map = n % 2 ? "de_dust2" : "de_mirage";
        e.file_time = base::Timestamp::from_sys_time(std::chrono::sys_seconds{std::chrono::seconds{1700000000 + n}});
        e.demo = {"/home/player/.local/share/matches/" + e.id + "/demo.dem.zst", true, 50000000, false};
        e.state = matches::State::ready;
        e.reader = matches::READER_VERSION;
        e.mine = true;
        e.score = std::array<std::uint32_t, 2>{13, 9};
        e.rounds = 22;
        e.kills = 20;
        out.push_back(std::move(e));
    }
    return out;
}

// What a copy of the entries holds a match, with their demos' paths or without: the yardsticks of the others.
double entry_bytes(bool paths = true)
{
    auto made = entries();
    if (!paths)
        for (matches::Entry& e : made)
            std::string().swap(e.demo.path);
    std::vector<matches::Entry> copy;
    return held_a_match([&] { copy = made; });
}

std::shared_ptr<matches::Library> library_of(std::vector<matches::Entry> list)
{
    matches::Index index;
    index.matches = std::move(list);
    return std::make_shared<matches::Library>(std::nullopt, std::move(index), std::deque<std::string>{},
                                              std::make_shared<matches::NoDemoReader>(),
                                              std::make_shared<matches::NoReplayFolders>());
}

TEST(LibraryHeldMemory, TheEntriesTextsHoldTheTextsAndADigestAMatch)
{
    WEIGHS_MEMORY();
    const auto list = entries();
    matches::EntryTexts texts;
    std::size_t total = 0;
    const double held = held_a_match([&] { ASSERT_TRUE(texts.texts_of(list, total)); });
    // The texts, each in a block of its own, beside their ids' and entries' digests; no copy of the entry.
    EXPECT_LE(held, static_cast<double>(total) / count + 96) << "an entry holds " << entry_bytes();
}

TEST(LibraryHeldMemory, ThePlacesOfTheIdsHoldAFewBytesAMatch)
{
    WEIGHS_MEMORY();
    auto library = library_of(entries());
    const double held = held_a_match([&] {
        auto guard = matches::lock_library(*library);
        ASSERT_NE(matches::find_entry(*guard, guard->index.matches.back().id), nullptr);
    });
    EXPECT_LE(held, 40);
}

// No row shows the demo's path: the rows' copies of the entries leave it out.
TEST(LibraryHeldMemory, TheJoinedRowsHoldOneCopyOfAnEntryWithoutItsPathAndAFewBytesARow)
{
    WEIGHS_MEMORY();
    auto library = library_of(entries());
    const double entry = entry_bytes(false);
    std::shared_ptr<const matches::join::JoinedList> rows;
    const double held = held_a_match([&] { rows = matches::joined_rows(*library, {}); });
    ASSERT_EQ(rows->rows.size(), static_cast<std::size_t>(count));
    EXPECT_LE(held, entry + 64) << "an entry holds " << entry;
}

TEST(LibraryHeldMemory, TheRowsStampsHoldAFewBytesARow)
{
    WEIGHS_MEMORY();
    matches::MatchRows rows;
    for (const matches::Entry& e : entries()) {
        matches::MatchRow row;
        row.key = e.id;
        row.id = e.id;
        rows.push_back(std::move(row));
    }
    matches::ListRowStamps stamps;
    const double held = held_a_match(
        [&] { matches::stamp_rows(stamps, rows, std::numeric_limits<std::uint64_t>::max()); });
    // Each key's stamp in the map, and the row beside its stamp as last drawn.
    EXPECT_LE(held, 80);
}

// The list holds each row's digest and the place of its key, not the row: the rows are made again from their joined
// matches as the page draws them, a chunk at a time.
TEST(LibraryHeldMemory, TheListsRowsHoldAFewBytesARow)
{
    WEIGHS_MEMORY();
    auto library = library_of(entries());
    const auto joined = matches::joined_rows(*library, {});
    auto localizer = test::english_localizer();
    matches::DownloadsView downloads;
    matches::RowContext context{localizer, {}, std::nullopt, true, downloads};
    matches::MatchListView view;
    const double held = held_a_match([&] {
        matches::ListInputs inputs;
        inputs.rows = joined;
        view = matches::list_view(context, std::move(inputs));
    });
    ASSERT_EQ(view.rows.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(test::row_at(view.rows, 7).key, joined->rows[7]->entry->id);
    // Each row's digest beside the hold on it, the match it was made from and two slots of the keys' table.
    EXPECT_LE(held, 120);
}

// A demo in the replays folders is fingerprinted once while its size and time stay: its stamp is kept by its path.
TEST(LibraryHeldMemory, TheKnownFilesHoldAFewBytesAFile)
{
    WEIGHS_MEMORY();
    matches::KnownFiles known;
    std::vector<std::string> paths;
    for (const matches::Entry& e : entries())
        paths.push_back("/home/player/.steam/steam/steamapps/common/Counter-Strike Global Offensive/game/csgo/replays/" +
                        e.name);
    const double held = held_a_match([&] {
        for (std::size_t i = 0; i < paths.size(); ++i)
            known.note(paths[i], matches::FileStamp{i, {}});
    });
    // A node of the path's 16-byte digest and its stamp, and its bucket.
    EXPECT_LE(held, 72);
    // Each file's own stamp, told apart from the others'; one noted again takes the new stamp.
    ASSERT_EQ(known.size(), paths.size());
    EXPECT_EQ(known.stamp_of(paths[7]), (matches::FileStamp{7, {}}));
    known.note(paths[7], matches::FileStamp{70, {}});
    EXPECT_EQ(known.stamp_of(paths[7]), (matches::FileStamp{70, {}}));
    EXPECT_EQ(known.stamp_of(paths[8]), (matches::FileStamp{8, {}}));
    EXPECT_EQ(known.stamp_of("/elsewhere/" + paths[8]), std::nullopt);
}

} // namespace
