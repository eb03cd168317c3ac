#include "core/matches/tests/library_fixture.h"

#include "core/matches/index.h"
#include "core/matches/write_atomically.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace matches_test;

using MatchIndex = LibraryTest;

std::vector<fs::path> broken_files(const fs::path& folder)
{
    std::vector<fs::path> found;
    if (!fs::exists(folder))
        return found;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().filename().string().starts_with("index.json.broken-"))
            found.push_back(item.path());
    return found;
}

TEST_F(MatchIndex, NoFileIsAnEmptyIndexAndNothingIsWritten)
{
    CapturedLog log;
    auto index = matches::read_index(folder);
    EXPECT_EQ(index, matches::Index{});
    EXPECT_EQ(index.settings.budget_bytes, 10737418240ULL);
    EXPECT_TRUE(index.settings.watch_downloads);
    EXPECT_TRUE(log.lines().empty());
    auto library = open();
    matches::last_player(*library);
    EXPECT_FALSE(fs::exists(folder / "index.json"));
}

TEST_F(MatchIndex, BrokenOrNewerFilesAreKeptAsideAndTheLibraryStartsEmpty)
{
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"not json", ""},
        {R"({"version":2,"matches":[]})", "version 2 is newer than 1"},
        {R"({"matches":[]})", "missing field `version`"},
        {R"({"version":1,"settings":{"budget_bytes":-1}})", ""},
        {R"({"version":1,"matches":{}})", ""},
        {R"({"version":1,"version":1})", ""},
        {R"({"version":1,"player":"7"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(folder);
        write_file(folder / "index.json", c.text);
        CapturedLog log;
        EXPECT_EQ(matches::read_index(folder), matches::Index{});
        EXPECT_FALSE(fs::exists(folder / "index.json"));
        auto aside = broken_files(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_text(aside[0]), c.text);
        ASSERT_EQ(log.count("the match library's index is broken; starting empty and keeping it aside"), 1u);
        EXPECT_NE(log.lines()[0].find("aside=" + aside[0].string()), std::string::npos);
        if (!c.reason.empty()) {
            EXPECT_NE(log.lines()[0].find("error=" + c.reason), std::string::npos) << log.lines()[0];
        }
    }
}

// The file is met by its size before it is read: one at the limit is read, one past it is kept aside unread like a
// broken one, whatever it holds, and costs no memory.
TEST_F(MatchIndex, AFileOverTheSizeLimitIsKeptAsideUnread)
{
    WEIGHS_MEMORY();
    const std::string head = R"({"version":1,"player":7})";
    auto padded = [&](std::uintmax_t size) { return head + std::string(size - head.size(), ' '); };
    {
        write_file(folder / "index.json", padded(matches::index_file_limit));
        CapturedLog log;
        EXPECT_EQ(matches::read_index(folder).player, 7u);
        EXPECT_TRUE(broken_files(folder).empty());
        EXPECT_TRUE(log.lines().empty());
    }
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool readable; // JSON that would read, or a sparse file of zeros
    };
    const Case cases[] = {
        {"OneByteOver", matches::index_file_limit + 1, true},
        {"AGibibyte", std::uintmax_t{1} << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        if (c.readable) {
            write_file(folder / "index.json", padded(c.size));
        } else {
            write_file(folder / "index.json", "");
            fs::resize_file(folder / "index.json", c.size);
        }
        CapturedLog log;
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        const matches::Index index = matches::read_index(folder);
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB of peak memory taken";
        EXPECT_EQ(index, matches::Index{});
        EXPECT_FALSE(fs::exists(folder / "index.json"));
        auto aside = broken_files(folder);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), c.size);
        ASSERT_EQ(log.count("the match library's index is broken; starting empty and keeping it aside"), 1u);
        EXPECT_NE(log.lines()[0].find("error=the file is larger than " + std::to_string(matches::index_file_limit) +
                                      " bytes"),
                  std::string::npos)
            << log.lines()[0];
    }
}

// A text whose written form takes exactly `written` bytes, of the character that takes the most room once escaped.
std::string text_written_as(std::size_t written)
{
    std::string text((written - 2) / 2, '"');
    if (written % 2 == 1)
        text += 'x';
    return text;
}

// The largest entry the library can write: every text at its limit, every member there, every number at its
// longest, the latest time stamps with the longest fraction.
matches::Entry largest_entry(const std::string& id)
{
    const base::Timestamp latest = *base::parse_rfc3339("9999-12-31T23:59:59.999999999Z");
    matches::Entry e;
    e.id = id;
    e.name = text_written_as(matches::most_name_bytes);
    e.source = replay::Source::faceit; // the longest wire name
    e.source_match_id = text_written_as(matches::most_source_match_id_bytes);
    e.map = text_written_as(matches::most_map_bytes);
    e.added_at = latest;
    e.file_time = latest;
    e.demo = {text_written_as(matches::most_path_bytes), true, UINT64_MAX, true};
    e.state = matches::State::reading;
    e.error = text_written_as(matches::most_error_bytes);
    e.reader = UINT32_MAX;
    e.attempts = UINT32_MAX;
    e.read_for = UINT64_MAX;
    e.mine = false;
    e.won = false;
    e.score = std::array<std::uint32_t, 2>{UINT32_MAX, UINT32_MAX};
    e.rounds = e.kills = e.deaths = e.assists = UINT32_MAX;
    return e;
}

// The index's limits follow from what the library writes at its largest: each entry, mark and forgotten id at its
// longest takes no more room than the limit counts for it, the values of each no more than the parser is allowed,
// and such an index reads back whole.
TEST_F(MatchIndex, TheLargestIndexTheLibraryWritesIsOneItsReaderTakes)
{
    const base::Timestamp latest = *base::parse_rfc3339("9999-12-31T23:59:59.999999999Z");
    matches::Index bare;
    bare.settings = {UINT64_MAX, false};
    bare.player = UINT64_MAX;
    const std::size_t frame = matches::serialize_index(bare)->size();
    EXPECT_LE(frame, 4096u);

    constexpr int count = 3;
    matches::Index full = bare;
    for (int n = 1; n <= count; ++n) {
        full.matches.push_back(largest_entry(id_of(n)));
        full.source_gone.push_back(
            {replay::Source::faceit, text_written_as(matches::most_source_match_id_bytes), latest});
        full.forgotten.insert(id_of(1000 + n));
    }
    for (const matches::Entry& entry : full.matches)
        ASSERT_FALSE(matches::text_over_limit(entry)) << *matches::text_over_limit(entry);
    const std::string text = matches::serialize_index(full).value();

    matches::Index entries_only = bare;
    entries_only.matches = full.matches;
    EXPECT_LE(matches::serialize_index(entries_only)->size() - frame, count * matches::most_entry_bytes);
    matches::Index marks_only = bare;
    marks_only.source_gone = full.source_gone;
    EXPECT_LE(matches::serialize_index(marks_only)->size() - frame, count * matches::most_source_gone_bytes);
    matches::Index forgotten_only = bare;
    forgotten_only.forgotten = full.forgotten;
    EXPECT_LE(matches::serialize_index(forgotten_only)->size() - frame, count * matches::most_forgotten_bytes);
    static_assert(matches::index_file_limit >= 4096 + matches::most_matches * matches::most_entry_bytes +
                                                   matches::most_source_gone * matches::most_source_gone_bytes +
                                                   matches::most_forgotten * matches::most_forgotten_bytes);

    const std::size_t values = 16 + count * (matches::entry_values + 4 + 1);
    EXPECT_TRUE(base::json::parse(text, {.max_values = values}));
    EXPECT_FALSE(base::json::parse(text, {.max_values = values - 16 - 1}));
    static_assert(matches::index_most_values >=
                  16 + matches::most_matches * matches::entry_values + matches::most_source_gone * 4 +
                      matches::most_forgotten);

    write_file(folder / "index.json", text);
    CapturedLog log;
    EXPECT_EQ(matches::read_index(folder), full);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

// A text longer than an entry keeps is refused by the writer (those who make entries keep within the limits), and
// an entry with one in a file is left out as unreadable: kept, it could make the next write more than the reader
// takes.
TEST_F(MatchIndex, AnEntryWithATextPastItsLimitIsNeitherWrittenNorRead)
{
    struct Case {
        const char* field;
        std::function<void(matches::Entry&, std::string)> set;
        std::size_t most;
    };
    const Case cases[] = {
        {"name", [](matches::Entry& e, std::string t) { e.name = std::move(t); }, matches::most_name_bytes},
        {"demo.path", [](matches::Entry& e, std::string t) { e.demo.path = std::move(t); }, matches::most_path_bytes},
        {"map", [](matches::Entry& e, std::string t) { e.map = std::move(t); }, matches::most_map_bytes},
        {"source_match_id", [](matches::Entry& e, std::string t) { e.source_match_id = std::move(t); },
         matches::most_source_match_id_bytes},
        {"error", [](matches::Entry& e, std::string t) { e.error = std::move(t); }, matches::most_error_bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        for (bool escaped : {false, true}) {
            // Measured as written: a quote takes two bytes, a control character six.
            const std::string fits = escaped ? text_written_as(c.most) : std::string(c.most - 2, 'a');
            const std::string past =
                escaped ? std::string(1, '\x01') + text_written_as(c.most - 5) : std::string(c.most - 1, 'a');
            matches::Entry at_limit = entry(id_of(1));
            matches::Entry over = entry(id_of(2));
            c.set(at_limit, fits);
            c.set(over, past);
            EXPECT_FALSE(matches::text_over_limit(at_limit));
            EXPECT_EQ(matches::text_over_limit(over), c.field);

            matches::Index index;
            index.matches = {at_limit, over};
            auto refused = matches::serialize_index(index);
            ASSERT_FALSE(refused);
            EXPECT_NE(refused.error().text.find(std::string("the ") + c.field + " of match " + id_of(2)),
                      std::string::npos)
                << refused.error().text;

            // The same entry in a file written by another hand: the long text in place of a short one.
            matches::Entry planted = entry(id_of(2));
            c.set(planted, "PLACEHOLDER");
            matches::Index file;
            file.matches = {at_limit, planted};
            std::string text = matches::serialize_index(file).value();
            base::json::Writer quoted;
            quoted.string(past);
            const std::string long_text = std::move(quoted).finish().value();
            text.replace(text.find("\"PLACEHOLDER\""), 13, long_text);
            write_file(folder / "index.json", text);
            CapturedLog log;
            const matches::Index read = matches::read_index(folder);
            ASSERT_EQ(read.matches.size(), 1u);
            EXPECT_EQ(read.matches[0], at_limit);
            EXPECT_EQ(log.count(std::string("leaving it out error=the entry's ") + c.field +
                                " is longer than an entry keeps"),
                      1u);
        }
    }
}

// A library of 50,000 matches as a player keeps them: each with its demo in the game's replays folder. Its index is
// larger than the reader once took; every start then set it aside and rebuilt it from the folders, losing every
// name, date and setting.
matches::Index library_of_players_size(int count)
{
    matches::Index index;
    index.settings = {25ULL << 30, false};
    index.player = 76561198000000001ULL;
    const std::string replays = "/home/a-player/.local/share/Steam/steamapps/common/Counter-Strike Global "
                                "Offensive/game/csgo/replays/";
    for (int n = 1; n <= count; ++n) {
        matches::Entry e;
        char id[33];
        std::snprintf(id, sizeof id, "%032x", n);
        e.id = id;
        e.name = "match730_00" + std::to_string(3600000000ULL + n) + "_" + std::to_string(1000000 + n) + "_181.dem";
        e.source = replay::Source::valve;
        e.source_match_id = std::to_string(3600000000000000000ULL + n);
        e.map = n % 2 ? "de_ancient" : "de_mirage";
        e.added_at = base::Timestamp::from_sys_time(std::chrono::sys_seconds(std::chrono::seconds(1700000000 + n)));
        e.file_time = base::Timestamp::from_sys_time(std::chrono::sys_seconds(std::chrono::seconds(1690000000 + n)));
        e.demo = {replays + e.name, false, 150000000 + static_cast<std::uint64_t>(n), false};
        e.state = matches::State::ready;
        e.reader = matches::READER_VERSION;
        e.read_for = index.player;
        e.mine = true;
        e.won = n % 3 == 0;
        e.score = std::array<std::uint32_t, 2>{13, static_cast<std::uint32_t>(n % 12)};
        e.rounds = 13 + static_cast<std::uint32_t>(n % 12);
        e.kills = 20;
        e.deaths = 15;
        e.assists = 4;
        index.matches.push_back(std::move(e));
    }
    return index;
}

TEST_F(MatchIndex, ALibraryOf50000MatchesKeepsItsNamesDatesAndSettingsAcrossRestarts)
{
    const matches::Index kept = library_of_players_size(50000);
    ASSERT_TRUE(matches::save_index(folder, kept));
    EXPECT_GT(fs::file_size(folder / "index.json"), std::uintmax_t{32} << 20); // past the limit the reader once had
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto library = open();
        {
            // A change, so that each run writes the index through the library's own writer.
            auto guard = matches::lock_library(*library);
            ASSERT_EQ(guard->index.matches.size(), kept.matches.size());
            EXPECT_EQ(guard->index, kept);
            guard->index.matches.front().attempts += 1;
            matches::note_changed(guard, guard->index.matches.front());
            matches::mark_noted_changed(guard);
        }
        {
            auto guard = matches::lock_library(*library);
            guard->index.matches.front().attempts -= 1;
            matches::note_changed(guard, guard->index.matches.front());
            matches::mark_noted_changed(guard);
            ASSERT_TRUE(guard.release());
        }
        // The index the last write replaced waits under its own name while the library lives, no longer; no
        // temporary outlives its write.
        EXPECT_TRUE(fs::exists(folder / matches::kept_index_name));
        EXPECT_FALSE(fs::exists(folder / matches::temporary_name("index.json")));
    }
    EXPECT_FALSE(fs::exists(folder / matches::kept_index_name));
    EXPECT_FALSE(fs::exists(folder / matches::temporary_name("index.json")));
    EXPECT_TRUE(broken_files(folder).empty());
    EXPECT_EQ(matches::read_index(folder), kept);
}

// An index with more matches than a library holds (written by another hand) keeps the first ones, so that the next
// write stays within the reader's limit; the rest are said in one line. An entry that does not read, ahead of them,
// is passed over; the read's count of those it went through never passes the count of those the file holds.
TEST_F(MatchIndex, AnIndexOfMoreMatchesThanALibraryHoldsKeepsTheFirst)
{
    std::string text = R"({"version":1,"matches":[{},)";
    const std::size_t count = matches::most_matches + 2;
    text.reserve(count * 160);
    for (std::size_t n = 1; n <= count; ++n) {
        char id[33];
        std::snprintf(id, sizeof id, "%032zx", n);
        text += n == 1 ? "" : ",";
        text += R"({"id":")" + std::string(id) +
                R"(","source":"other","added_at":"2024-01-01T00:00:00Z","file_time":"2024-01-01T00:00:00Z",)"
                R"("demo":["",false,0,false],"state":"queued"})";
    }
    text += "]}";
    write_file(folder / "index.json", text);
    CapturedLog log;
    matches::IndexReading reading;
    const matches::Index index = matches::read_index(folder, &reading);
    ASSERT_EQ(index.matches.size(), matches::most_matches);
    EXPECT_EQ(index.matches.back().id, id_of(static_cast<int>(matches::most_matches)));
    EXPECT_EQ(reading.total.load(), count + 1);
    EXPECT_EQ(reading.read.load(), matches::most_matches + 1);
    EXPECT_EQ(log.count("holds more matches than a library keeps; the first ones are kept most=" +
                        std::to_string(matches::most_matches) + " left_out=2"),
              1u);
    EXPECT_TRUE(matches::serialize_index(index));
}

TEST_F(MatchIndex, LenientReadingKeepsWhatReadsAndDropsTheRest)
{
    const std::string good_a = id_of(1), good_b = id_of(2);
    const std::string entry_a = R"({"id":")" + good_a + R"(","source":"valve","added_at":"2024-05-01T12:34:56Z",
        "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/a.dem","ours":false,"bytes":9,"gone":false},
        "state":"ready","extra":{"deep":1}})";
    const std::string entry_bad = R"({"id":")" + id_of(3) + R"(","source":"other","added_at":"2024-05-01T12:34:56Z",
        "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/c.dem","ours":false,"bytes":9,"gone":false},
        "state":"sleeping"})";
    const std::string entry_b = R"({"id":")" + good_b + R"(","source":"faceit","added_at":"2024-05-01T12:34:56.250Z",
        "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/b.dem","ours":true,"bytes":7,"gone":true},
        "state":"failed","error":"demo.csgo","attempts":1})";
    const std::string short_id = R"({"id":"abc","source":"other","added_at":"2024-05-01T12:34:56Z",
        "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/x.dem","ours":false,"bytes":1,"gone":false},
        "state":"queued"})";
    write_file(folder / "index.json", R"({"version":0,"settings":{},"matches":[)" + entry_a + "," + entry_bad + "," +
                                          entry_b + "," + short_id + R"(],"forgotten":[")" + id_of(9) +
                                          R"(","ABC"],"player":42,"source_gone":"nothing","unknown":[1,2]})");
    CapturedLog log;
    auto index = matches::read_index(folder);
    EXPECT_EQ(index.version, 1u);
    EXPECT_EQ(index.settings, matches::Settings{});
    ASSERT_EQ(index.matches.size(), 2u);
    EXPECT_EQ(index.matches[0].id, good_a);
    EXPECT_EQ(index.matches[1].id, good_b);
    EXPECT_EQ(index.matches[1].error, "demo.csgo");
    EXPECT_EQ(index.forgotten, (std::set<std::string>{id_of(9)}));
    EXPECT_EQ(index.player, 42u);
    EXPECT_TRUE(index.source_gone.empty());
    EXPECT_EQ(log.count("an entry of the match library's index cannot be read; leaving it out"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    // Written back: version 1, unknown members gone, every member present.
    ASSERT_TRUE(matches::save_index(folder, index));
    const std::string text = read_text(folder / "index.json");
    EXPECT_EQ(text.find("extra"), std::string::npos);
    EXPECT_EQ(text.find("unknown"), std::string::npos);
    EXPECT_EQ(matches::read_index(folder), index);
}

// The unsigned members take "-0" as the 0 it is; a fraction, a number in quotes or one out of range is still refused.
TEST_F(MatchIndex, MinusZeroIsZeroInEveryIntegerMember)
{
    const std::string entry = R"({"id":")" + id_of(1) + R"(","source":"valve","added_at":"2024-05-01T12:34:56Z",
        "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/a.dem","ours":false,"bytes":-0,"gone":false},
        "state":"ready","reader":-0,"attempts":-0,"read_for":-0,"score":[-0,-0],"rounds":-0,"kills":-0})";
    write_file(folder / "index.json",
               R"({"version":-0,"settings":{"budget_bytes":-0},"matches":[)" + entry + R"(],"player":-0})");
    CapturedLog log;
    auto index = matches::read_index(folder);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_TRUE(fs::exists(folder / "index.json"));
    EXPECT_EQ(index.settings.budget_bytes, 0u);
    EXPECT_EQ(index.player, 0u);
    ASSERT_EQ(index.matches.size(), 1u);
    const matches::Entry& read = index.matches[0];
    EXPECT_EQ(read.demo.bytes, 0u);
    EXPECT_EQ(read.attempts, 0u);
    EXPECT_EQ(read.reader, 0u);
    EXPECT_EQ(read.read_for, 0u);
    EXPECT_EQ(read.score, (std::array<std::uint32_t, 2>{0, 0}));
    EXPECT_EQ(read.rounds, 0u);
    EXPECT_EQ(read.kills, 0u);

    for (std::string refused : {R"(-0.0)", R"(-1)", R"("0")", R"(0.5)", R"(4294967296)"}) {
        SCOPED_TRACE(refused);
        fs::remove_all(folder);
        write_file(folder / "index.json", R"({"version":1,"matches":[)" + entry + "," +
                                              std::regex_replace(entry, std::regex(R"("attempts":-0)"),
                                                                 R"("attempts":)" + refused) + "]}");
        CapturedLog refusal;
        EXPECT_EQ(matches::read_index(folder).matches.size(), 1u);
        EXPECT_EQ(refusal.count("an entry of the match library's index cannot be read; leaving it out"), 1u);
    }
}

// However many entries do not read, the log gets two lines: the first with its reason, then their count. Entries of
// every kind count alike (a number, an empty object, a short array), and the readable ones are kept in their order.
TEST_F(MatchIndex, UnreadableEntriesCostTwoLinesOfLogHoweverManyThereAre)
{
    auto good = [&](int n) {
        return R"({"id":")" + id_of(n) + R"(","source":"valve","added_at":"2024-05-01T12:34:56Z",
            "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/a.dem","ours":false,"bytes":9,"gone":false},
            "state":"ready"})";
    };
    constexpr int zeros = 200000;
    std::string text = R"({"version":1,"matches":[)" + good(1);
    text.reserve(text.size() + 2 * zeros + 200);
    for (int i = 0; i < zeros; ++i)
        text += ",0";
    text += ",{},[1,2]," + good(2) + ",\"x\"]}";
    write_file(folder / "index.json", text);
    CapturedLog log;
    auto index = matches::read_index(folder);
    ASSERT_EQ(index.matches.size(), 2u);
    EXPECT_EQ(index.matches[0].id, id_of(1));
    EXPECT_EQ(index.matches[1].id, id_of(2));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("leaving it out error=invalid type: integer `0`, expected struct Entry"),
              std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("error matches.index: an entry of the match library's index cannot be read; "
                                  "leaving it out and " +
                                  std::to_string(zeros - 1 + 3) + " more like it"),
              std::string::npos)
        << log.lines()[1];
}

// A member repeated inside one entry costs that entry only; repeated at the top it still breaks the file.
TEST_F(MatchIndex, AMemberGivenTwiceInAnEntryDropsThatEntryOnly)
{
    auto entry = [&](int n, std::string extra) {
        return R"({"id":")" + id_of(n) + R"(","source":"valve","added_at":"2024-05-01T12:34:56Z",
            "file_time":"2024-05-01T12:00:00Z","demo":{"path":"/d/a.dem","ours":false,"bytes":9,"gone":false)" +
               extra;
    };
    write_file(folder / "index.json", R"({"version":1,"matches":[)" + entry(1, R"(},"state":"ready"})") + "," +
                                          entry(2, R"(},"state":"ready","state":"failed"})") + "," +
                                          entry(3, R"(,"bytes":9},"state":"ready"})") + "," +
                                          entry(4, R"(},"state":"ready","unknown":1,"unknown":2})") + "]}");
    CapturedLog log;
    auto index = matches::read_index(folder);
    ASSERT_EQ(index.matches.size(), 2u);
    EXPECT_EQ(index.matches[0].id, id_of(1));
    EXPECT_EQ(index.matches[1].id, id_of(4));
    EXPECT_EQ(log.count("an entry of the match library's index cannot be read; leaving it out"), 2u);
    EXPECT_EQ(log.count("duplicate field `state`"), 1u);
    EXPECT_TRUE(fs::exists(folder / "index.json"));

    for (std::string text : {R"({"version":1,"matches":[],"matches":[]})",
                             R"({"version":1,"settings":{"budget_bytes":1,"budget_bytes":2}})"}) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        write_file(folder / "index.json", text);
        CapturedLog broken;
        EXPECT_EQ(matches::read_index(folder), matches::Index{});
        EXPECT_EQ(broken.count("the match library's index is broken; starting empty and keeping it aside"), 1u);
        EXPECT_EQ(broken_files(folder).size(), 1u);
    }
}

TEST_F(MatchIndex, TheFileIsWrittenPrettyWithEveryMemberInItsOrder)
{
    matches::Index index;
    index.settings.budget_bytes = 5;
    matches::Entry e = entry(id_of(1));
    e.name = "a \"quoted\".dem";
    e.added_at = base::Timestamp::from_sys_time(std::chrono::sys_seconds{std::chrono::seconds{1714566896}}) +
                 std::chrono::milliseconds(250);
    e.file_time = base::Timestamp::from_sys_time(std::chrono::sys_seconds{std::chrono::seconds{1714566000}});
    e.score = std::array<std::uint32_t, 2>{13, 11};
    e.won = true;
    index.matches.push_back(e);
    index.forgotten = {id_of(3), id_of(2)};
    index.source_gone.push_back(
        {replay::Source::valve, "123", base::Timestamp::from_sys_time(std::chrono::sys_seconds{std::chrono::seconds{0}})});
    auto text = matches::serialize_index(index);
    ASSERT_TRUE(text);
    const std::string expected = R"({
  "version": 1,
  "settings": {
    "budget_bytes": 5,
    "watch_downloads": true
  },
  "matches": [
    {
      "id": "00000000000000000000000000000001",
      "name": "a \"quoted\".dem",
      "source": "other",
      "source_match_id": null,
      "map": null,
      "added_at": "2024-05-01T12:34:56.250Z",
      "file_time": "2024-05-01T12:20:00Z",
      "demo": {
        "path": "/nowhere/00000000000000000000000000000001.dem",
        "ours": false,
        "bytes": 0,
        "gone": false
      },
      "state": "ready",
      "error": null,
      "reader": null,
      "attempts": 0,
      "read_for": null,
      "mine": false,
      "won": true,
      "score": [
        13,
        11
      ],
      "rounds": null,
      "kills": null,
      "deaths": null,
      "assists": null
    }
  ],
  "forgotten": [
    "00000000000000000000000000000002",
    "00000000000000000000000000000003"
  ],
  "player": null,
  "source_gone": [
    {
      "source": "valve",
      "source_match_id": "123",
      "at": "1970-01-01T00:00:00Z"
    }
  ]
})";
    EXPECT_EQ(*text, expected);
    matches::Index empty;
    EXPECT_NE(matches::serialize_index(empty)->find("\"matches\": [],"), std::string::npos);
}

// The JSON layer's own pretty text of what the file holds: the whole index written afresh, member by member.
std::string written_afresh(const std::string& bytes)
{
    auto document = base::json::parse(bytes);
    EXPECT_TRUE(document);
    if (!document)
        return {};
    base::json::Writer out({.layout = base::json::Layout::pretty});
    out.value(document->root());
    return std::move(out).finish().value();
}

TEST_F(MatchIndex, EveryWriteOfAChangedLibraryHasTheBytesOfTheWholeIndexWrittenAfresh)
{
    matches::Index index;
    for (int n = 1; n <= 6; ++n)
        index.matches.push_back(entry(id_of(n)));
    index.matches[2].score = std::array<std::uint32_t, 2>{16, 14};
    index.matches[4].name = "caf\u00e9 \"night\"\n.dem";
    ASSERT_TRUE(matches::save_index(folder, index));
    auto library = open();
    struct Change {
        std::string what;
        std::function<void(matches::Index&)> apply;
    };
    const Change changes[] = {
        {"one entry's state", [](matches::Index& i) { i.matches[3].state = matches::State::failed;
                                                       i.matches[3].error = "demo.unreadable"; }},
        {"one entry's nested demo", [](matches::Index& i) { i.matches[0].demo.path = "/d/\u00e9 \"x\".dem"; }},
        {"an entry appended", [](matches::Index& i) { i.matches.push_back(entry(id_of(7), matches::State::queued)); }},
        {"an entry appended while another changed", [](matches::Index& i) {
             i.matches[0].kills = 9;
             i.matches.push_back(entry(id_of(8), matches::State::reading)); }},
        {"the last entry removed", [](matches::Index& i) { i.matches.pop_back(); }},
        {"an entry moved to the end", [](matches::Index& i) {
             std::rotate(i.matches.begin() + 1, i.matches.begin() + 2, i.matches.end()); }},
        {"an entry removed", [](matches::Index& i) { i.matches.erase(i.matches.begin() + 2); }},
        {"an entry changed back", [](matches::Index& i) { i.matches[2].state = matches::State::ready;
                                                           i.matches[2].error.reset(); }},
        {"another entry under a kept id", [&](matches::Index& i) { i.matches[1] = entry(i.matches[1].id, matches::State::queued);
                                                                  i.matches[1].kills = 3; }},
        {"the settings and the forgotten only", [&](matches::Index& i) { i.settings.budget_bytes = 7;
                                                                        i.forgotten.insert(id_of(40)); }},
        {"every entry gone", [](matches::Index& i) { i.matches.clear(); }},
        {"an entry back after all were gone", [&](matches::Index& i) { i.matches.push_back(entry(id_of(5))); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        matches::Index now;
        {
            auto guard = matches::lock_library(*library);
            change.apply(guard->index);
            matches::mark_changed(guard);
            now = guard->index;
        }
        const std::string bytes = read_text(folder / "index.json");
        EXPECT_EQ(bytes, written_afresh(bytes));
        EXPECT_EQ(bytes, matches::serialize_index(now).value());
        EXPECT_EQ(matches::read_index(folder), now);
    }
}

// The entries' texts made ahead of the first write after a start are what that write builds on: whatever changed
// after them, noted or not, the file holds the whole index as written afresh.
TEST_F(MatchIndex, TextsMadeAheadOfTheFirstWriteGiveItTheBytesOfTheWholeIndex)
{
    struct Change {
        std::string what;
        std::function<void(matches::LibraryGuard&)> apply;
    };
    const Change changes[] = {
        {"the player only", [](matches::LibraryGuard& g) { g->index.player = 76561198000000002ULL;
                                                            matches::mark_noted_changed(g); }},
        {"one entry noted", [](matches::LibraryGuard& g) { g->index.matches[3].kills = 21;
                                                            matches::note_changed(g, g->index.matches[3]);
                                                            matches::mark_noted_changed(g); }},
        {"one entry, none noted", [](matches::LibraryGuard& g) { g->index.matches[0].name = "other.dem";
                                                                  matches::mark_changed(g); }},
        {"an entry removed", [](matches::LibraryGuard& g) { g->index.matches.erase(g->index.matches.begin() + 1);
                                                             matches::mark_changed(g); }},
        {"an entry appended", [](matches::LibraryGuard& g) { g->index.matches.push_back(entry(id_of(9)));
                                                              matches::mark_noted_changed(g); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        matches::Index index;
        for (int n = 1; n <= 6; ++n)
            index.matches.push_back(entry(id_of(n)));
        index.matches[4].name = "caf\u00e9 \"night\"\n.dem";
        ASSERT_TRUE(matches::save_index(folder, index));
        auto library = open();
        matches::make_entry_texts_ahead(*library);
        // Changed after the texts were made and before any write, unnoted as a start leaves every entry: the write
        // compares them all.
        library->data.lock()->index.matches[5].deaths = 4;
        matches::Index now;
        {
            auto guard = matches::lock_library(*library);
            change.apply(guard);
            now = guard->index;
        }
        const std::string bytes = read_text(folder / "index.json");
        EXPECT_EQ(bytes, written_afresh(bytes));
        EXPECT_EQ(bytes, matches::serialize_index(now).value());
        EXPECT_EQ(matches::read_index(folder), now);
    }
}

// Each text says what it shares with the text made before it, which the file's writer then neither reads back
// nor compares: never more than the two have in common, wherever the change lies, and less by no more than one
// entry's text (an entry takes under 1 KB). A text that repeats the last keeps its number.
TEST_F(MatchIndex, EachTextSharesWithTheOneBeforeItWhatItSaysAndNoMore)
{
    matches::Index index;
    for (int n = 1; n <= 5; ++n)
        index.matches.push_back(entry(id_of(n)));
    struct Change {
        std::string what;
        std::function<void(matches::Index&)> apply;
    };
    const Change changes[] = {
        {"an entry appended", [](matches::Index& i) { i.matches.push_back(entry(id_of(6), matches::State::queued)); }},
        {"the last entry changed", [](matches::Index& i) { i.matches.back().state = matches::State::reading; }},
        {"nothing", [](matches::Index&) {}},
        {"the forgotten only", [](matches::Index& i) { i.forgotten.insert(id_of(40)); }},
        {"the first entry changed", [](matches::Index& i) { i.matches[0].kills = 30; }},
        {"a middle entry changed in length", [](matches::Index& i) { i.matches[2].name += "-longer"; }},
        {"the last entry removed", [](matches::Index& i) { i.matches.pop_back(); }},
        {"an entry moved to the end", [](matches::Index& i) {
             std::rotate(i.matches.begin() + 1, i.matches.begin() + 2, i.matches.end()); }},
        {"an entry removed from the middle", [](matches::Index& i) { i.matches.erase(i.matches.begin() + 1); }},
        {"the settings", [](matches::Index& i) { i.settings.watch_downloads = false; }},
        {"every entry gone", [](matches::Index& i) { i.matches.clear(); }},
        {"an entry back after all were gone", [](matches::Index& i) { i.matches.push_back(entry(id_of(5))); }},
    };
    matches::EntryTexts texts;
    // A text points into the kept entry texts, which the next text changes: it is joined before that.
    auto made = matches::serialize_index_text(index, texts).value();
    base::ContentsLineage before = made.lineage;
    std::string old_text = made.joined();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(index);
        auto now = matches::serialize_index_text(index, texts).value();
        const std::string new_text = now.joined();
        ASSERT_EQ(new_text, matches::serialize_index(index).value());
        std::size_t common = 0;
        while (common < old_text.size() && common < new_text.size() && old_text[common] == new_text[common])
            ++common;
        if (old_text == new_text) {
            EXPECT_TRUE(texts.repeats_last());
            EXPECT_EQ(now.lineage.number, before.number);
        } else {
            EXPECT_EQ(now.lineage.since, before.number);
            EXPECT_NE(now.lineage.number, before.number);
            EXPECT_LE(now.lineage.unchanged, common);
            EXPECT_GE(now.lineage.unchanged + 1000, common);
        }
        before = now.lineage;
        old_text = new_text;
    }
}

// The kept texts tell a changed entry by its digest: a change of any one member of an entry, each in turn from an
// entry that sets every member, and one back to what it was, makes the text the whole index makes afresh.
TEST_F(MatchIndex, AChangeOfAnyMemberOfAnEntryIsWrittenByTheKeptTexts)
{
    matches::Entry full = entry(id_of(1));
    full.source_match_id = "3001";
    full.map = "de_nuke";
    full.error = "demo.unreadable";
    full.reader = 4;
    full.attempts = 1;
    full.read_for = 76561198000000001ULL;
    full.won = true;
    full.score = std::array<std::uint32_t, 2>{13, 9};
    full.rounds = 22;
    full.kills = 20;
    full.deaths = 15;
    full.assists = 4;
    using E = matches::Entry;
    const std::pair<std::string, std::function<void(E&)>> changes[] = {
        {"id", [](E& e) { e.id = id_of(2); }},
        {"name", [](E& e) { e.name += "x"; }},
        {"source", [](E& e) { e.source = replay::Source::faceit; }},
        {"source_match_id", [](E& e) { e.source_match_id = "3002"; }},
        {"source_match_id gone", [](E& e) { e.source_match_id.reset(); }},
        {"map", [](E& e) { e.map = "de_dust2"; }},
        {"map empty", [](E& e) { e.map = ""; }},
        {"added_at", [](E& e) { e.added_at = e.added_at + std::chrono::seconds(1); }},
        {"file_time", [](E& e) { e.file_time = e.file_time + std::chrono::nanoseconds(1000); }},
        {"demo.path", [](E& e) { e.demo.path += "x"; }},
        {"demo.ours", [](E& e) { e.demo.ours = !e.demo.ours; }},
        {"demo.bytes", [](E& e) { e.demo.bytes += 1; }},
        {"demo.gone", [](E& e) { e.demo.gone = !e.demo.gone; }},
        {"state", [](E& e) { e.state = matches::State::failed; }},
        {"error", [](E& e) { e.error = "demo.truncated"; }},
        {"error gone", [](E& e) { e.error.reset(); }},
        {"reader", [](E& e) { e.reader = 5; }},
        {"attempts", [](E& e) { e.attempts = 2; }},
        {"read_for", [](E& e) { e.read_for = 76561198000000002ULL; }},
        {"mine", [](E& e) { e.mine = !e.mine; }},
        {"won", [](E& e) { e.won = false; }},
        {"won unknown", [](E& e) { e.won.reset(); }},
        {"score", [](E& e) { e.score = std::array<std::uint32_t, 2>{9, 13}; }},
        {"rounds", [](E& e) { e.rounds = 23; }},
        {"kills", [](E& e) { e.kills = 21; }},
        {"kills unknown", [](E& e) { e.kills.reset(); }},
        {"deaths", [](E& e) { e.deaths = 16; }},
        {"assists", [](E& e) { e.assists = 5; }},
    };
    matches::Index index;
    index.matches = {entry(id_of(7)), full, entry(id_of(8))};
    matches::EntryTexts texts;
    ASSERT_TRUE(matches::serialize_index(index, texts));
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(index.matches[1]);
        EXPECT_EQ(matches::serialize_index(index, texts).value(), matches::serialize_index(index).value());
        index.matches[1] = full;
        EXPECT_EQ(matches::serialize_index(index, texts).value(), matches::serialize_index(index).value());
    }
}

// A step whose change leaves the file's bytes as they are (a change undone, the player of this run only) replaces no
// file: a link taken to the index before it still names the index after it. Once a write failed, the same bytes are
// written again by the next step, and a real change always is.
TEST_F(MatchIndex, AStepThatLeavesTheBytesAsTheyAreWritesNothing)
{
    matches::Index index;
    index.player = 5;
    for (int n = 1; n <= 3; ++n)
        index.matches.push_back(entry(id_of(n)));
    ASSERT_TRUE(matches::save_index(folder, index));
    auto library = open();
    struct Step {
        std::string what;
        std::function<void(matches::LibraryData&)> apply;
        bool written;
    };
    const Step steps[] = {
        {"a first change", [](matches::LibraryData& d) { d.index.matches[0].kills = 4; }, true},
        {"a change undone", [](matches::LibraryData& d) {
             d.index.matches[1].state = matches::State::failed;
             d.index.matches[1].state = matches::State::ready; }, false},
        {"the player of this run only", [](matches::LibraryData& d) { d.player.reset(); }, false},
        {"an entry changed to what it was", [](matches::LibraryData& d) { d.index.matches[0].kills = 4; }, false},
        {"the forgotten", [&](matches::LibraryData& d) { d.index.forgotten.insert(id_of(9)); }, true},
        {"two entries swapped", [](matches::LibraryData& d) {
             std::swap(d.index.matches[0], d.index.matches[2]); }, true},
        {"nothing, after a write that failed", [&](matches::LibraryData&) {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        fs::remove(root / "before");
        fs::create_hard_link(folder / "index.json", root / "before");
        if (step.what.starts_with("nothing")) {
            // The last change's write fails; the one after it, with nothing new, writes the same bytes.
            fs::rename(folder / "index.json", root / "aside");
            fs::create_directories(folder / "index.json" / "in the way");
            {
                auto guard = matches::lock_library(*library);
                guard->index.matches[1].deaths = 2;
                matches::mark_changed(guard);
                EXPECT_FALSE(guard.release());
            }
            fs::remove_all(folder / "index.json");
            fs::rename(root / "aside", folder / "index.json");
        }
        matches::Index now;
        {
            auto guard = matches::lock_library(*library);
            step.apply(*guard);
            matches::mark_changed(guard);
            now = guard->index;
            EXPECT_TRUE(guard.release());
        }
        EXPECT_EQ(!fs::equivalent(root / "before", folder / "index.json"), step.written);
        EXPECT_EQ(matches::read_index(folder), now);
    }
}

TEST_F(MatchIndex, AnUnreadableFileIsLeftInPlace)
{
    fs::create_directories(folder / "index.json"); // a folder where the file should be
    CapturedLog log;
    EXPECT_EQ(matches::read_index(folder), matches::Index{});
    EXPECT_EQ(log.count("the match library's index could not be opened"), 1u);
    EXPECT_TRUE(fs::is_directory(folder / "index.json"));
}

// The child adds one match per guard, each release rewriting the index, until it is killed. It tells the parent on
// `started` once its first match is saved, so that a slow start on a busy machine is never what the kill interrupts.
[[noreturn]] void add_matches_until_killed(const fs::path& folder, int first, int started)
{
    auto library = matches::open_library(folder, std::make_shared<matches::NoDemoReader>(),
                                         std::make_shared<matches::NoReplayFolders>());
    for (int n = first;; ++n) {
        if (n == first + 1) {
            [[maybe_unused]] auto written = ::write(started, "x", 1);
            ::close(started);
        }
        auto guard = matches::lock_library(*library);
        matches::Entry e;
        char id[33];
        std::snprintf(id, sizeof id, "%032x", n);
        e.id = id;
        e.name = std::string(200, 'x'); // a larger file makes a kill inside a write likelier
        e.demo.path = "/demos/" + e.id + ".dem";
        guard->index.matches.push_back(e);
        matches::mark_changed(guard);
    }
}

TEST_F(MatchIndex, KilledWhileRewritingNeverLosesAMatchNorLeavesAnUnreadableIndex)
{
    std::mt19937 random(12345);
    std::size_t known = 0;
    int next = 1;
    constexpr int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            add_matches_until_killed(folder, next, started[1]);
        }
        ::close(started[1]);
        char byte = 0;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        CapturedLog log;
        auto index = matches::read_index(folder);
        EXPECT_TRUE(broken_files(folder).empty());
        EXPECT_EQ(log.count("broken"), 0u);
        // Every match of the last round is still there, the child's first one too, and they are those added, in order.
        ASSERT_GT(index.matches.size(), known);
        for (std::size_t i = 0; i < index.matches.size(); ++i)
            ASSERT_EQ(index.matches[i].id, id_of(static_cast<int>(i) + 1));
        known = index.matches.size();
        next = static_cast<int>(known) + 1;
        // A new start sweeps the temporary file a kill may have left.
        matches::sweep_temp_files(folder);
        if (fs::exists(folder)) {
            for (const auto& item : fs::directory_iterator(folder))
                EXPECT_EQ(item.path().filename(), "index.json");
        }
    }
    EXPECT_GT(known, 0u);
}

} // namespace
