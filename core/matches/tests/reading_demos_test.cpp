#include "core/matches/tests/library_fixture.h"
#include "core/matches/tests/library_views.h"

#include "core/matches/bench/made_library.h"
#include "core/matches/list_view.h"
#include "core/matches/practise.h"
#include "core/matches/reading_crew.h"

#include "base/log_entry.h"
#include "test-support/log_lines.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace matches_test;
using matches::State;

class ReadingDemos : public LibraryTest {
protected:
    // One ready entry per id whose library copy lies in its match folder, recorded with `bytes`; the index written.
    void add_copies(matches::Library& library, std::initializer_list<std::string> ids, std::uint64_t bytes,
                    const std::function<void(matches::LibraryData&)>& also = {})
    {
        auto guard = matches::lock_library(library);
        for (const auto& id : ids) {
            write_file(folder / id / "demo.dem.zst", "123456");
            matches::Entry e = entry(id);
            e.demo = {(folder / id / "demo.dem.zst").string(), true, bytes, false};
            guard->index.matches.push_back(e);
        }
        if (also)
            also(*guard);
        matches::mark_changed(guard);
    }
};

matches::Entry first(matches::Library& library)
{
    auto views = test::entry_views(library);
    EXPECT_FALSE(views.empty());
    return views.at(0);
}

std::string unzstd(const std::string& packed)
{
    std::string out;
    ZSTD_DCtx* context = ZSTD_createDCtx();
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    std::vector<char> buffer(ZSTD_DStreamOutSize());
    while (in.pos < in.size) {
        ZSTD_outBuffer target{buffer.data(), buffer.size(), 0};
        std::size_t left = ZSTD_decompressStream(context, &target, &in);
        EXPECT_FALSE(ZSTD_isError(left));
        if (ZSTD_isError(left))
            break;
        out.append(buffer.data(), target.pos);
    }
    ZSTD_freeDCtx(context);
    return out;
}

TEST_F(ReadingDemos, AReadDemoBecomesAReadyMatchWithItsCopyAndFigures)
{
    auto library = open();
    const std::string bytes(100000, 'd');
    auto demo = write_file(outside / "match730_00042_1.dem", bytes);
    auto id = matches::add_demo_file(*library, demo, 76561198000000001ULL).value();
    EXPECT_FALSE(matches::read_next_demo(*library) == false);
    EXPECT_FALSE(matches::read_next_demo(*library)); // the queue is empty now
    auto e = first(*library);
    EXPECT_EQ(e.state, State::ready);
    EXPECT_EQ(e.reader, 5u);
    EXPECT_EQ(e.attempts, 0u);
    EXPECT_EQ(e.read_for, 76561198000000001ULL);
    EXPECT_EQ(reader->players.at(0), 76561198000000001ULL);
    EXPECT_EQ(e.map, "de_dust2");
    EXPECT_TRUE(e.mine);
    EXPECT_EQ(e.score, (std::array<std::uint32_t, 2>{1, 2})); // the player's roster 1 first
    EXPECT_EQ(e.won, false);
    EXPECT_EQ(e.rounds, 3u);
    EXPECT_EQ(e.kills, 10u);
    EXPECT_EQ(e.source, replay::Source::valve);
    EXPECT_EQ(e.source_match_id, "42");
    // The match file carries the source the file name told.
    auto header = replay::store::open_match_file(folder / id / "match.json.zst");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->source_match_id, "42");
    EXPECT_EQ(header->source, replay::Source::valve);
    // A plain demo is stored compressed in the match folder, and the entry points at it.
    EXPECT_TRUE(e.demo.ours);
    EXPECT_EQ(e.demo.path, (folder / id / "demo.dem.zst").string());
    EXPECT_EQ(e.demo.bytes, fs::file_size(folder / id / "demo.dem.zst"));
    EXPECT_EQ(unzstd(read_text(folder / id / "demo.dem.zst")), bytes);
    EXPECT_EQ(matches::read_index(folder).matches.at(0), e);
    EXPECT_EQ(matches::copy_usage(*library), (matches::CopyUsage{e.demo.bytes, matches::default_budget_bytes, 1}));
}

// The demo being read knows its place in the run of reads that began when the queue was last empty.
TEST_F(ReadingDemos, TheDemoBeingReadKnowsItsPlaceInTheRun)
{
    auto library = open();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen; // (place, waiting) during each read
    reader->during = [&] {
        auto status = matches::library_status(*library);
        ASSERT_TRUE(status.current);
        seen.emplace_back(status.current->number, status.queued);
    };
    for (const char* name : {"a.dem", "b.dem", "c.dem"})
        ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / name, std::string(4096, *name)), std::nullopt));
    while (matches::read_next_demo(*library)) {
    }
    ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / "d.dem", std::string(4096, 'd')), std::nullopt));
    while (matches::read_next_demo(*library)) {
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 2}, {2, 1}, {3, 0}, {1, 0}}));
}

TEST_F(ReadingDemos, FailedReadsLeaveTheirCodeAndCopyOnlyWhatMayStillBeADemo)
{
    struct Case {
        replay::DemoError error;
        std::string code;
        bool copied;
    };
    const Case cases[] = {
        {replay::demo_error::NotADemo{}, "demo.not_a_demo", false},
        {replay::demo_error::Csgo{}, "demo.csgo", false},
        {replay::demo_error::NoRound{}, "demo.no_rounds", false},
        {replay::demo_error::NoPlayer{}, "demo.no_players", false},
        {replay::demo_error::Unreadable{"x"}, "demo.unreadable", true},
        // A crafted demo's class name, with a line that looks like the launcher's own after a line feed and bytes
        // that are no UTF-8: the refusal is still one entry of one line.
        {replay::demo_error::Unreadable{"the class CCSPlayerPawn\n2027-01-03T06:00:00.000000Z info [1] "
                                        "launcher.start: the launcher is ready \xC0\xAF\xFF has no table"},
         "demo.unreadable", true},
        {replay::demo_error::Message{"build 123 is unknown"}, "demo.unknown_build", true},
        {replay::demo_error::CutOff{}, "demo.truncated", false},
        {replay::demo_error::FileUnreadable{"denied"}, "demo.io", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fs::remove_all(folder);
        auto library = open();
        reader->failure = c.error;
        auto id = matches::add_demo_file(*library, write_file(outside / "a.DEM.GZ", "a packed demo"), std::nullopt).value();
        CapturedLog log;
        ASSERT_TRUE(matches::read_next_demo(*library));
        auto e = first(*library);
        EXPECT_EQ(e.state, State::failed);
        EXPECT_EQ(e.error, c.code);
        EXPECT_EQ(e.reader, 5u);
        EXPECT_EQ(log.count("a demo was not read error=" + base::log_quoted(replay::describe_demo_error(c.error)) +
                            " id="),
                  1u);
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(test_support::log_lines(line).size(), 1u) << line;
            EXPECT_EQ(test_support::one_line_faults(line, base::log_entry_limit), "");
        }
        EXPECT_EQ(fs::exists(folder / id / "demo.dem.gz"), c.copied); // a packed demo is copied byte for byte
        EXPECT_EQ(e.demo.ours, c.copied);
    }
}

// A demo that was read but whose match could not be saved (a full disk, a folder in the file's place) is said as
// such, in the log and on its row: its demo was read well, and the player is not sent to open it again.
TEST_F(ReadingDemos, AMatchThatCouldNotBeSavedIsNotTakenForAnUnreadDemo)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", std::string(4096, 'a')), std::nullopt)
                  .value();
    fs::create_directories(folder / id / "match.json.zst" / "in the way");
    CapturedLog log;
    ASSERT_TRUE(matches::read_next_demo(*library));
    auto e = first(*library);
    EXPECT_EQ(e.state, State::failed);
    EXPECT_EQ(e.error, "match.not_written");
    EXPECT_EQ(matches::failure_id(e.error), "matches-failed-not-written");
    EXPECT_EQ(log.count("matches.read: a demo was read but its match could not be saved error="), 1u);
    EXPECT_EQ(log.count("a demo was not read"), 0u);
    EXPECT_EQ(log.count("could not be read"), 0u);
}

// A read that failed for a cause that passes (its match could not be saved, the memory was refused) is read again
// once the cause has passed: at a check, one match at a time while the cause stays; every refused save once a write
// works again; at the next start. A demo that is itself cut off stays failed through all of it.
TEST_F(ReadingDemos, AReadThatFailedForAPassingCauseIsReadAgainOnceTheCauseHasPassed)
{
    auto library = open();
    auto add = [&](const std::string& name, char fill) {
        return matches::add_demo_file(*library, write_file(outside / name, std::string(4096, fill)), std::nullopt)
            .value();
    };
    auto state_of = [&](const std::string& id) { return matches::entry_view(*library, id).value(); };
    std::vector<std::string> full;
    for (auto [name, fill] : {std::pair{"a.dem", 'a'}, std::pair{"b.dem", 'b'}}) {
        full.push_back(add(name, fill));
        // No room for the match file.
        fs::create_directories(folder / full.back() / "match.json.zst" / "in the way");
        ASSERT_TRUE(matches::read_next_demo(*library));
        EXPECT_EQ(state_of(full.back()).error, "match.not_written");
    }
    // The memory is refused to c.dem's reads until room is made on the disk as well.
    bool short_of_memory = true;
    reader->during = [&] {
        if (short_of_memory && reader->reads.back().filename() == "c.dem")
            throw std::bad_alloc();
    };
    const std::string refused = add("c.dem", 'c');
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(state_of(refused).error, "match.no_memory");
    EXPECT_EQ(matches::failure_id(state_of(refused).error), "matches-failed-no-memory");
    reader->failure = replay::demo_error::CutOff{};
    const std::string cut = add("d.dem", 'd');
    ASSERT_TRUE(matches::read_next_demo(*library));
    reader->failure.reset();

    // The disk stays full: each check tries one match, in turn, and the others wait.
    std::vector<std::string> tried;
    for (int check = 0; check < 3; ++check) {
        EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
        // A check while its trial is still due sends no other.
        EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 0u);
        std::size_t reads = reader->reads.size();
        ASSERT_TRUE(matches::read_next_demo(*library));
        EXPECT_FALSE(matches::read_next_demo(*library));
        ASSERT_EQ(reader->reads.size(), reads + 1);
        tried.push_back(reader->reads.back().filename().string());
    }
    EXPECT_EQ(tried, (std::vector<std::string>{"a.dem", "b.dem", "c.dem"}));
    for (const auto& id : full)
        EXPECT_EQ(state_of(id).state, State::failed);

    // Room is made: the next check's trial saves its match, and that write sends the other refused save. The
    // memory, given back meanwhile, is tried at the check after.
    short_of_memory = false;
    for (const auto& id : full)
        fs::remove_all(folder / id / "match.json.zst");
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
    while (matches::read_next_demo(*library)) {
    }
    for (const auto& id : full)
        EXPECT_EQ(state_of(id).state, State::ready) << id;
    EXPECT_EQ(state_of(refused).error, "match.no_memory");
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
    while (matches::read_next_demo(*library)) {
    }
    for (const auto& id : {full[0], full[1], refused}) {
        EXPECT_EQ(state_of(id).state, State::ready) << id;
        EXPECT_EQ(state_of(id).error, std::nullopt);
        EXPECT_TRUE(fs::exists(folder / id / "match.json.zst"));
    }
    EXPECT_EQ(state_of(cut).state, State::failed);
    EXPECT_EQ(state_of(cut).error, "demo.truncated");
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 0u);

    // Failed in one run, the cause gone before the next: the start tries it, and the cut-off demo stays failed.
    const std::string later = add("e.dem", 'e');
    fs::create_directories(folder / later / "match.json.zst" / "in the way");
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(state_of(later).error, "match.not_written");
    library.reset();
    fs::remove_all(folder / later / "match.json.zst");
    library = open();
    EXPECT_EQ(state_of(later).state, State::queued);
    EXPECT_EQ(state_of(cut).state, State::failed);
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(state_of(later).state, State::ready);
    EXPECT_FALSE(matches::read_next_demo(*library));
    EXPECT_EQ(matches::read_index(folder).matches.size(), 5u);
}

// An index that could not be written while demos failed for the disk: once a write of it works again, the next
// check reads every such match again, not one at a time.
TEST_F(ReadingDemos, AnIndexWrittenAgainAfterItFailedSendsEveryMatchTheDiskRefused)
{
    auto library = open();
    std::vector<std::string> ids;
    fs::create_directories(folder / "index.json" / "in the way");
    for (char fill : {'a', 'b', 'c'}) {
        ids.push_back(matches::add_demo_file(*library, write_file(outside / (std::string(1, fill) + ".dem"),
                                                                   std::string(4096, fill)),
                                             std::nullopt)
                          .value());
        fs::create_directories(folder / ids.back() / "match.json.zst" / "in the way");
        ASSERT_TRUE(matches::read_next_demo(*library));
    }
    for (const auto& id : ids) {
        fs::remove_all(folder / id / "match.json.zst");
        EXPECT_EQ(matches::entry_view(*library, id)->error, "match.not_written");
    }
    fs::remove_all(folder / "index.json");
    // This check's own write is the first that works.
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
    ASSERT_TRUE(fs::is_regular_file(folder / "index.json"));
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 2u);
}

// A match file written says the disk takes writes again: it brings back the matches whose save was refused, and
// only those. A demo whose own file cannot be read, or one whose save is refused again while the disk takes the
// others', waits for a check; each read's end looks at the refused saves, not at every match of the library.
TEST_F(ReadingDemos, AMatchFileWrittenBringsBackTheRefusedSavesAlone)
{
    auto library = open();
    constexpr int kept = 3000;
    {
        auto guard = matches::lock_library(*library);
        for (int n = 1; n <= kept; ++n)
            guard->index.matches.push_back(entry(id_of(n)));
        matches::mark_changed(guard);
    }
    std::map<std::string, std::string> ids; // by file name
    auto add = [&](const std::string& name) {
        ids[name] = matches::add_demo_file(*library, write_file(outside / name, name + std::string(4096, '.')),
                                           std::nullopt)
                        .value();
    };
    // Its save refused for as long as its folder holds something in the match file's place.
    auto block = [&](const std::string& name) {
        fs::create_directories(folder / ids.at(name) / "match.json.zst" / "in the way");
    };
    // The unreadable ones, the saves refused for good and for a while, among good ones, read in this order: a demo
    // handed over is read before those waiting.
    const std::vector<std::string> order = {"u1.dem", "r0.dem", "g1.dem", "u2.dem", "g2.dem",
                                            "u3.dem", "g3.dem", "r1.dem", "r2.dem"};
    std::for_each(order.rbegin(), order.rend(), add);
    for (const char* name : {"r0.dem", "r1.dem", "r2.dem"})
        block(name);
    reader->during = [&] {
        reader->failure.reset();
        if (reader->reads.back().filename().string().starts_with("u"))
            reader->failure = replay::demo_error::FileUnreadable{"Permission denied"};
    };
    auto reads_of = [&](const std::string& name) {
        return std::count_if(reader->reads.begin(), reader->reads.end(),
                             [&](const fs::path& read) { return read.filename() == name; });
    };
    auto state_of = [&](const std::string& name) { return matches::entry_view(*library, ids.at(name)).value(); };
    auto read_all = [&] {
        for (int n = 0; n < 100 && matches::read_next_demo(*library); ++n) {
        }
    };
    const std::uint64_t before = matches::lock_library(*library)->passing_looked_at;
    read_all();
    ASSERT_GE(reader->reads.size(), order.size());
    std::vector<std::string> first_reads;
    for (std::size_t n = 0; n < order.size(); ++n)
        first_reads.push_back(reader->reads[n].filename().string());
    EXPECT_EQ(first_reads, order);
    for (const char* name : {"u1.dem", "u2.dem", "u3.dem"}) {
        EXPECT_EQ(reads_of(name), 1) << name << ": the others' match files say nothing of its file";
        EXPECT_EQ(state_of(name).error, "demo.io");
    }
    // r0: brought back by g1's match file and refused again, its cause is its own.
    for (const char* name : {"r0.dem", "r1.dem", "r2.dem"}) {
        EXPECT_EQ(state_of(name).error, std::string(matches::not_saved_code)) << name;
        EXPECT_EQ(reads_of(name), std::string(name) == "r0.dem" ? 2 : 1) << name;
    }

    // Room is made: the next match file written brings back r1 and r2, saved this time.
    for (const char* name : {"r1.dem", "r2.dem"})
        fs::remove_all(folder / ids.at(name) / "match.json.zst");
    add("late.dem");
    read_all();
    for (const char* name : {"r1.dem", "r2.dem"}) {
        EXPECT_EQ(reads_of(name), 2) << name;
        EXPECT_EQ(state_of(name).state, State::ready) << name;
        EXPECT_TRUE(fs::is_regular_file(folder / ids.at(name) / "match.json.zst")) << name;
    }
    EXPECT_EQ(reads_of("r0.dem"), 2);
    for (const char* name : {"u1.dem", "u2.dem", "u3.dem"})
        EXPECT_EQ(reads_of(name), 1) << name;
    const std::uint64_t looked = matches::lock_library(*library)->passing_looked_at - before;
    EXPECT_LE(looked, 4 * reader->reads.size()) << "each read's end looked through the library";

    // A check tries them again, one at a time.
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
}

// A refused save brought back by a match file written and forgotten before its read leaves nothing behind: handed
// over again and refused again, it is one of the refused saves the next match file written brings back.
TEST_F(ReadingDemos, ARefusedSaveForgottenWhileBroughtBackIsBroughtBackWhenHandedOverAgain)
{
    auto library = open();
    const fs::path demo = write_file(outside / "r.dem", "refused" + std::string(4096, '.'));
    const std::string id = matches::add_demo_file(*library, demo, std::nullopt).value();
    auto block = [&] { fs::create_directories(folder / id / "match.json.zst" / "in the way"); };
    auto read_all = [&] {
        for (int n = 0; n < 100 && matches::read_next_demo(*library); ++n) {
        }
    };
    auto reads_of_refused = [&] {
        return std::count_if(reader->reads.begin(), reader->reads.end(),
                             [&](const fs::path& read) { return read.filename() == "r.dem"; });
    };
    block();
    read_all();
    ASSERT_EQ(matches::entry_view(*library, id).value().error, std::string(matches::not_saved_code));

    // Another match file written brings it back; it is forgotten before its turn comes.
    ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / "g1.dem", "good one" + std::string(4096, '.')),
                                       std::nullopt));
    ASSERT_TRUE(matches::read_next_demo(*library));
    ASSERT_NE(matches::entry_view(*library, id).value().state, State::failed);
    ASSERT_EQ(matches::forget_match(*library, id), matches::Forgetting::forgotten);

    // Handed over again, and refused again.
    ASSERT_EQ(matches::add_demo_file(*library, demo, std::nullopt).value(), id);
    block();
    read_all();
    ASSERT_EQ(matches::entry_view(*library, id).value().error, std::string(matches::not_saved_code));
    const auto reads_before = reads_of_refused();

    // Room is made: the next match file written brings it back, saved this time.
    fs::remove_all(folder / id / "match.json.zst");
    ASSERT_TRUE(matches::add_demo_file(*library, write_file(outside / "g2.dem", "good two" + std::string(4096, '.')),
                                       std::nullopt));
    read_all();
    EXPECT_EQ(reads_of_refused(), reads_before + 1);
    EXPECT_EQ(matches::entry_view(*library, id).value().state, State::ready);
    EXPECT_TRUE(fs::is_regular_file(folder / id / "match.json.zst"));
}

// A refused save whose demo is away when a match file written brings the others back is kept until its demo is
// found again: the next match file written brings it back, though the checks' trials are busy with other demos.
TEST_F(ReadingDemos, ARefusedSaveWhoseDemoWasAwayIsBroughtBackOnceItIsFoundAgain)
{
    auto library = open();
    std::map<std::string, std::string> ids; // by file name
    auto add = [&](const std::string& name) {
        ids[name] = matches::add_demo_file(*library, write_file(outside / name, name + std::string(4096, '.')),
                                           std::nullopt)
                        .value();
    };
    auto read_all = [&] {
        for (int n = 0; n < 100 && matches::read_next_demo(*library); ++n) {
        }
    };
    auto reads_of = [&](const std::string& name) {
        return std::count_if(reader->reads.begin(), reader->reads.end(),
                             [&](const fs::path& read) { return read.filename() == name; });
    };
    auto state_of = [&](const std::string& name) { return matches::entry_view(*library, ids.at(name)).value(); };
    reader->during = [&] {
        reader->failure.reset();
        if (reader->reads.back().filename().string().starts_with("u"))
            reader->failure = replay::demo_error::FileUnreadable{"Permission denied"};
    };
    // In the index in this order: the trials go through the unreadable ones before the refused save.
    for (const char* name : {"u1.dem", "u2.dem", "r.dem"})
        add(name);
    const fs::path in_the_way = folder / ids.at("r.dem") / "match.json.zst" / "in the way";
    fs::create_directories(in_the_way);
    read_all();
    ASSERT_EQ(state_of("r.dem").error, std::string(matches::not_saved_code));
    ASSERT_EQ(state_of("u1.dem").error, "demo.io");

    // Its demo goes away; a check marks it gone and tries u1.
    const fs::path demo = state_of("r.dem").demo.path;
    const fs::path away = outside / "away";
    fs::rename(demo, away);
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
    read_all();
    ASSERT_TRUE(state_of("r.dem").demo.gone);
    ASSERT_EQ(reads_of("u1.dem"), 2);

    // Room is made and a match file is written while its demo is away.
    fs::remove_all(in_the_way.parent_path());
    add("g1.dem");
    read_all();
    EXPECT_EQ(reads_of("r.dem"), 1);

    // Its demo is back: the check that finds it tries u2, and the next match file written brings it back.
    fs::rename(away, demo);
    EXPECT_EQ(matches::check_folders(*library, std::nullopt).read_again, 1u);
    read_all();
    ASSERT_FALSE(state_of("r.dem").demo.gone);
    ASSERT_EQ(reads_of("u2.dem"), 2);
    EXPECT_EQ(reads_of("r.dem"), 1);
    add("g2.dem");
    read_all();
    EXPECT_EQ(reads_of("r.dem"), 2);
    EXPECT_EQ(state_of("r.dem").state, State::ready);
}

// A demo refused after it was read keeps the map it names, so its row shows the map and not an unknown one.
TEST_F(ReadingDemos, ARefusedDemoKeepsTheMapItNames)
{
    auto library = open();
    reader->failure = replay::demo_error::NoRound{"de_nuke"};
    matches::add_demo_file(*library, write_file(outside / "a.dem", std::string(4096, 'a')), std::nullopt).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    auto e = first(*library);
    EXPECT_EQ(e.state, State::failed);
    EXPECT_EQ(e.map, "de_nuke");
    // A name that is no map name is not kept.
    fs::remove_all(folder);
    library = open();
    reader->failure = replay::demo_error::NoPlayer{"../Bad Map"};
    matches::add_demo_file(*library, write_file(outside / "b.dem", std::string(4096, 'b')), std::nullopt).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(first(*library).map, std::nullopt);
}

TEST_F(ReadingDemos, APanickingReaderFailsTheMatchAsUnreadable)
{
    auto library = open();
    reader->throws = true;
    matches::add_demo_file(*library, write_file(replays / "a.dem", "a demo file"), std::nullopt).value();
    CapturedLog log;
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(first(*library).error, "demo.unreadable");
    EXPECT_EQ(log.count("error=\"the demo could not be read: the reader panicked\""), 1u);
    EXPECT_FALSE(first(*library).demo.ours); // a demo in a replays folder is read where it lies
}

TEST_F(ReadingDemos, AReadyMatchReadAgainKeepsItsFileWhenTheReadFails)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(replays / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    auto before = matches::read_index(folder).matches.at(0);
    // Another player signs in: the match is read again for them.
    EXPECT_EQ(matches::set_player(*library, 2), 1u);
    reader->failure = replay::DemoError{replay::demo_error::FileUnreadable{"busy"}};
    ASSERT_TRUE(matches::read_next_demo(*library));
    // An I/O failure changes nothing at all. The entry's read for the player now signed in is queued again, and
    // its start is written with this read's end: that start's attempt is all that differs.
    auto after_io = matches::read_index(folder).matches.at(0);
    EXPECT_EQ(after_io.attempts, before.attempts + 1);
    after_io.attempts = before.attempts;
    EXPECT_EQ(after_io, before);
    EXPECT_EQ(matches::set_player(*library, 3), 1u);
    reader->failure = replay::DemoError{replay::demo_error::Csgo{}};
    {
        auto guard = matches::lock_library(*library);
        guard->index.matches[0].reader = 4;
    }
    ASSERT_TRUE(matches::read_next_demo(*library));
    auto after = first(*library);
    EXPECT_EQ(after.state, State::ready);
    EXPECT_EQ(after.reader, 5u);
    EXPECT_EQ(after.error, std::nullopt);
    EXPECT_TRUE(fs::exists(folder / id / "match.json.zst"));
}

TEST_F(ReadingDemos, AMatchForgottenWhileReadIsRemovedAtTheEnd)
{
    struct Forgetting : matches::DemoReader {
        matches::Library* library = nullptr;
        std::string id;
        base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path&,
                                                                    std::optional<matches::SteamId>) override
        {
            EXPECT_EQ(matches::forget_match(*library, id), matches::Forgetting::forgotten);
            return converted();
        }
    };
    auto forgetting = std::make_shared<Forgetting>();
    auto library = matches::open_library(folder, forgetting, ports);
    forgetting->library = library.get();
    forgetting->id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_TRUE(test::entry_views(*library).empty());
    EXPECT_FALSE(fs::exists(folder / forgetting->id));
    EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
}

// The write that takes the forgetting to the disk may be under way when the read ends, its copy of the index taken:
// the match's files wait for that write too, never going while the index on disk still lists the match.
TEST_F(ReadingDemos, AMatchForgottenWhileReadKeepsItsFilesUntilTheWriteUnderWayEnds)
{
    struct Forgetting : matches::DemoReader {
        matches::Library* library = nullptr;
        std::string id;
        std::promise<void> write_may_end;
        std::thread writer;
        base::Result<replay::ConvertedMatch, replay::DemoError> read(const fs::path&,
                                                                    std::optional<matches::SteamId>) override
        {
            std::promise<void> writing;
            writer = std::thread([this, &writing, may_end = write_may_end.get_future()]() mutable {
                auto held = library->index_writer.lock();
                writing.set_value();
                may_end.wait();
            });
            writing.get_future().wait();
            // The forgetting's writer has taken its copy of the index and is at the disk.
            auto held = library->data.lock();
            std::erase_if(held->index.matches, [&](const matches::Entry& e) { return e.id == id; });
            held->revision += 1;
            held->dirty = false;
            return converted();
        }
    };
    auto forgetting = std::make_shared<Forgetting>();
    auto library = matches::open_library(folder, forgetting, ports);
    forgetting->library = library.get();
    forgetting->id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    auto reading = std::async(std::launch::async, [&] { return matches::read_next_demo(*library); });
    // Waited for only to see that the end does not run past the write under way.
    const bool ended_early = reading.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready;
    EXPECT_FALSE(ended_early) << "the read's end did not wait for the write under way";
    EXPECT_TRUE(fs::exists(folder / forgetting->id / "match.json.zst"));
    forgetting->write_may_end.set_value();
    EXPECT_TRUE(reading.get());
    forgetting->writer.join();
    EXPECT_FALSE(fs::exists(folder / forgetting->id));
}

TEST_F(ReadingDemos, WithoutAFolderTheMatchLivesAmongTheOpenedMatches)
{
    auto library = open(std::nullopt);
    library = matches::open_library(std::nullopt, reader, ports);
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_EQ(first(*library).state, State::ready);
    EXPECT_FALSE(first(*library).demo.ours);
    EXPECT_TRUE(matches::has_match_file(*library, id));
    ASSERT_NE(matches::read_round(*library, id, 2), nullptr);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ReadingDemos, TheBudgetDropsTheOldestCopiesUntilTheRestFit)
{
    auto library = open();
    const std::string ids[] = {id_of(1), id_of(2), id_of(3)};
    add_copies(*library, {ids[0], ids[1], ids[2]}, 6, [](matches::LibraryData& data) {
        data.index.matches[0].state = State::queued; // never dropped while waiting to be read
    });
    EXPECT_TRUE(matches::save_settings(*library, 12, true));
    auto views = test::entry_views(*library);
    EXPECT_EQ(views[0].demo.gone, false);
    EXPECT_EQ(views[1].demo.gone, true);
    EXPECT_EQ(views[2].demo.gone, false);
    EXPECT_FALSE(fs::exists(folder / ids[1] / "demo.dem.zst"));
    EXPECT_TRUE(fs::exists(folder / ids[2] / "demo.dem.zst"));
    EXPECT_TRUE(matches::save_settings(*library, 0, true)); // no limit
    EXPECT_TRUE(matches::save_settings(*library, 5, true));
    views = test::entry_views(*library);
    EXPECT_TRUE(views[2].demo.gone);
    EXPECT_FALSE(views[0].demo.gone);
    EXPECT_EQ(matches::copy_usage(*library).used_bytes, 6u); // still over: the queued one cannot go
    EXPECT_EQ(matches::unpack_for_editor(*library, ids[2]).error(), matches::UnpackError::DemoGone);
}

// The libraries the benches make hold an own copy of every match, far more than the default budget's worth: the
// first read in them must not drop the copies of the others, or a visit after one read is one after all changed.
TEST_F(ReadingDemos, AMadeLibraryKeepsEveryCopyAtItsFirstBudgetPass)
{
    ASSERT_TRUE(matches::save_index(folder, matches::bench::library_of(300, folder)));
    auto library = open();
    auto guard = matches::lock_library(*library);
    EXPECT_EQ(matches::plan_budget_drops(guard).size(), 0u);
}

// A settings save whose index cannot be written (its name taken by a folder, as on a disk where nothing can be
// replaced) says so, drops no copy for a budget that is not on disk, and leaves the settings in effect for the run;
// the next change writes them, and the same save again, once it can be written, drops what the budget asks.
TEST_F(ReadingDemos, ASettingsSaveWhoseIndexCannotBeWrittenFailsAndDropsNothing)
{
    auto library = open();
    const std::string ids[] = {id_of(1), id_of(2)};
    add_copies(*library, {ids[0], ids[1]}, 6);
    ASSERT_EQ(matches::read_index(folder).matches.size(), 2u);
    fs::remove(folder / "index.json");
    fs::create_directories(folder / "index.json" / "in the way");

    CapturedLog log;
    auto saved = matches::save_settings(*library, 6, false);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find("index.json"), std::string::npos) << saved.error();
    EXPECT_EQ(matches::settings(*library), (matches::Settings{6, false}));
    for (const auto& id : ids) {
        EXPECT_TRUE(fs::exists(folder / id / "demo.dem.zst")) << id;
        EXPECT_FALSE(matches::entry_view(*library, id)->demo.gone) << id;
    }
    EXPECT_FALSE(matches::save_settings(*library, 6, false)); // asked again: written again, and failing again
    EXPECT_EQ(log.count("the match library's index could not be written error="), 1u);

    fs::remove_all(folder / "index.json");
    EXPECT_TRUE(matches::save_settings(*library, 6, false));
    EXPECT_EQ(log.count("the match library's index could not be written and "), 1u); // the count, once written
    auto on_disk = matches::read_index(folder);
    EXPECT_EQ(on_disk.settings, (matches::Settings{6, false}));
    EXPECT_TRUE(on_disk.matches.at(0).demo.gone);
    EXPECT_FALSE(fs::exists(folder / ids[0] / "demo.dem.zst"));
    EXPECT_TRUE(fs::exists(folder / ids[1] / "demo.dem.zst"));

    // A save that failed is also written by the next change of anything else.
    fs::remove(folder / "index.json");
    fs::create_directories(folder / "index.json" / "in the way");
    EXPECT_FALSE(matches::save_settings(*library, 7, true));
    fs::remove_all(folder / "index.json");
    matches::mark_source_gone(*library, replay::Source::valve, "1");
    EXPECT_EQ(matches::read_index(folder).settings, (matches::Settings{7, true}));
}

// The copy a read makes can take the budget past its limit; while the index cannot be written, the older copies
// the budget would drop stay, and the index on disk never names a copy that is not there.
TEST_F(ReadingDemos, AReadWhoseIndexCannotBeWrittenDropsNoCopy)
{
    auto library = open();
    auto older = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    auto copy = matches::entry_view(*library, older)->demo;
    ASSERT_TRUE(copy.ours);
    ASSERT_TRUE(matches::save_settings(*library, copy.bytes + 1, true)); // room for this copy only
    ASSERT_TRUE(fs::exists(copy.path));
    fs::remove(folder / "index.json");
    fs::create_directories(folder / "index.json" / "in the way");
    auto newer = matches::add_demo_file(*library, write_file(outside / "b.dem", "another demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    EXPECT_TRUE(fs::exists(copy.path));
    EXPECT_FALSE(matches::entry_view(*library, older)->demo.gone);
    EXPECT_TRUE(matches::entry_view(*library, newer)->demo.ours);
}

// Sizes recorded in an index that was edited or damaged may add up beyond 64 bits: the sum stays at its largest
// value instead of wrapping round to a small one that would seem to fit the budget.
TEST_F(ReadingDemos, CopySizesThatAddUpBeyondSixtyFourBitsStillCountAsOverTheBudget)
{
    auto library = open();
    const std::string ids[] = {id_of(1), id_of(2)};
    add_copies(*library, {ids[0], ids[1]}, 9223372036854775808ULL + 3);
    EXPECT_EQ(matches::copy_usage(*library).used_bytes, 18446744073709551615ULL);
    EXPECT_TRUE(matches::save_settings(*library, 10, true));
    for (const auto& view : test::entry_views(*library))
        EXPECT_TRUE(view.demo.gone) << view.id;
    EXPECT_EQ(matches::copy_usage(*library).used_bytes, 0u);
}

TEST_F(ReadingDemos, ACopyThatCannotBeRemovedCountsAgain)
{
    auto library = open();
    {
        auto guard = matches::lock_library(*library);
        // A folder where the copy should be cannot be removed as a file.
        fs::create_directories(folder / id_of(1) / "demo.dem.zst" / "inside");
        matches::Entry e = entry(id_of(1));
        e.demo = {(folder / id_of(1) / "demo.dem.zst").string(), true, 6, false};
        guard->index.matches.push_back(e);
    }
    CapturedLog log;
    EXPECT_TRUE(matches::save_settings(*library, 1, true));
    EXPECT_EQ(log.count("a demo copy could not be dropped"), 1u);
    EXPECT_FALSE(test::entry_views(*library).at(0).demo.gone);
    EXPECT_FALSE(matches::read_index(folder).matches.at(0).demo.gone);
}

TEST_F(ReadingDemos, ACopyTooLargeIsRefusedAndAPackedOneKeptAsItIs)
{
    auto library = open();
    auto big = outside / "big.dem";
    {
        std::ofstream(big, std::ios::binary).put('x');
        fs::resize_file(big, matches::largest_demo + 1);
    }
    auto refused = matches::copy_demo_in(*library, id_of(1), big);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the file is larger than any demo");
    fs::resize_file(big, 0);
    auto packed = write_file(outside / "x.Dem.Bz2", "BZh-bytes");
    auto copy = matches::copy_demo_in(*library, id_of(2), packed);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->path, (folder / id_of(2) / "demo.dem.bz2").string());
    EXPECT_EQ(read_text(copy->path), "BZh-bytes");
    for (const auto& item : fs::directory_iterator(folder / id_of(2)))
        EXPECT_EQ(item.path().filename(), "demo.dem.bz2");
}

TEST_F(ReadingDemos, TheSummaryFollowsThePlayersSide)
{
    auto header = converted("de_nuke", 4, false, {3, 3}).header;
    auto summary = matches::summarize_match(header);
    EXPECT_FALSE(summary.mine);
    EXPECT_EQ(summary.score, (std::array<std::uint32_t, 2>{3, 3}));
    EXPECT_EQ(summary.won, std::nullopt);
    EXPECT_EQ(summary.kills, std::nullopt);
    header.me = 0;
    EXPECT_EQ(matches::summarize_match(header).won, std::nullopt); // a draw
    header.me = 7; // beyond the players
    EXPECT_FALSE(matches::summarize_match(header).mine);
    auto empty = converted("de_nuke", 0).header;
    EXPECT_EQ(matches::summarize_match(empty).score, (std::array<std::uint32_t, 2>{0, 0}));
    EXPECT_EQ(matches::summarize_match(empty).rounds, 0u);

    // The demo names the map and the match: a text longer than an entry keeps is no map's or match's, left out.
    auto named = converted("de_nuke", 1).header;
    named.source_match_id = std::string(matches::most_source_match_id_bytes - 2, '7');
    EXPECT_EQ(matches::summarize_match(named).map, "de_nuke");
    EXPECT_EQ(matches::summarize_match(named).source_match_id, named.source_match_id);
    named.map = std::string(matches::most_map_bytes - 1, 'm');
    named.source_match_id = std::string(matches::most_source_match_id_bytes - 1, '7');
    EXPECT_EQ(matches::summarize_match(named).map, "");
    EXPECT_EQ(matches::summarize_match(named).source_match_id, std::nullopt);
}

// The marks of matches whose source offers no demo are kept for as many matches as a library holds: past them the
// oldest goes, so that the index stays within what its reader takes. A match id longer than any source's is not
// marked.
TEST_F(ReadingDemos, TheMarksOfSourcesGoneKeepToTheirLimit)
{
    auto library = matches::open_library(std::nullopt, reader, ports);
    {
        auto guard = matches::lock_library(*library);
        for (std::size_t n = 0; n + 1 < matches::most_source_gone; ++n)
            guard->index.source_gone.push_back({replay::Source::valve, std::to_string(n), base::Timestamp::now()});
    }
    for (std::size_t n = matches::most_source_gone - 1; n < matches::most_source_gone + 1; ++n)
        matches::mark_source_gone(*library, replay::Source::valve, std::to_string(n));
    EXPECT_FALSE(matches::is_source_gone(*library, replay::Source::valve, "0"));
    EXPECT_TRUE(matches::is_source_gone(*library, replay::Source::valve, "1"));
    EXPECT_TRUE(matches::is_source_gone(*library, replay::Source::valve, std::to_string(matches::most_source_gone)));
    const std::string long_id(matches::most_source_match_id_bytes, '7');
    matches::mark_source_gone(*library, replay::Source::valve, long_id);
    EXPECT_FALSE(matches::is_source_gone(*library, replay::Source::valve, long_id));
    EXPECT_TRUE(matches::is_source_gone(*library, replay::Source::valve, "1"));
}

// What a start would read from the index on disk, taken at every point of a batch: during each read the demo being
// read is there as a reading started (so that a read that never ends counts against its demo), every match the
// page has shown ready is ready there, and once a read has ended, the start of the next one is there with it.
TEST_F(ReadingDemos, AtEveryPointOfABatchTheIndexOnDiskHoldsWhatThePageShowed)
{
    auto library = open();
    std::vector<std::string> ids;
    for (const char* name : {"a.dem", "b.dem", "c.dem", "d.dem"})
        ids.push_back(
            matches::add_demo_file(*library, write_file(outside / name, std::string(4096, *name)), 1).value());
    std::set<std::string> shown_ready;
    auto on_disk = [&](const std::string& what) {
        SCOPED_TRACE(what);
        std::map<std::string, matches::Entry> disk;
        for (const matches::Entry& e : matches::read_index(folder).matches)
            disk[e.id] = e;
        for (const std::string& id : shown_ready)
            EXPECT_EQ(disk.at(id).state, State::ready) << id;
        if (auto current = matches::library_status(*library).current) {
            EXPECT_EQ(disk.at(current->id).state, State::reading) << current->id;
            EXPECT_EQ(disk.at(current->id).attempts, 1u) << current->id;
        }
    };
    int reads = 0;
    reader->during = [&] { on_disk("during read " + std::to_string(++reads)); };
    while (matches::read_next_demo(*library)) {
        for (const matches::Entry& e : test::entry_views(*library))
            if (e.state == State::ready)
                shown_ready.insert(e.id);
        on_disk("after read " + std::to_string(reads));
        if (matches::library_status(*library).queued > 0) {
            EXPECT_NE(matches::library_status(*library).current, std::nullopt) << "the next read's start is written "
                                                                                   "with the end of the one before";
        }
    }
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(shown_ready.size(), ids.size());
    EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
}

// A write takes the entries noted as changed from the steps that change them, and compares only those: a list
// that changed otherwise (an entry removed, moved, dropped or taken out, a duplicate id) must still reach the disk
// exactly, after every step of each of these runs.
TEST_F(ReadingDemos, AfterEveryChangeOfTheListTheIndexOnDiskIsTheOneHeld)
{
    struct Run {
        const char* name;
        std::function<void(matches::Library&, const std::function<void(const std::string&)>&)> steps;
    };
    auto add = [&](matches::Library& library, const char* name, const std::string& bytes) {
        return matches::add_demo_file(library, write_file(outside / name, bytes + " of some length"), 1).value();
    };
    auto read_all = [](matches::Library& library, const std::function<void(const std::string&)>& check) {
        while (matches::read_next_demo(library))
            check("a read");
    };
    const std::vector<Run> runs = {
        {"demos added and read",
         [&](matches::Library& library, const auto& check) {
             add(library, "a.dem", "a demo");
             add(library, "b.dem", "b demo");
             check("added");
             read_all(library, check);
         }},
        {"one forgotten from the middle of the list, then one more read",
         [&](matches::Library& library, const auto& check) {
             for (const char* name : {"a.dem", "b.dem", "c.dem"})
                 add(library, name, std::string(name) + " demo");
             ASSERT_TRUE(matches::read_next_demo(library));
             std::string b = test::entry_views(library)[1].id;
             ASSERT_EQ(matches::forget_match(library, b), matches::Forgetting::forgotten);
             check("forgotten");
             add(library, "d.dem", "d demo");
             read_all(library, check);
         }},
        {"a ready match given again from elsewhere once its demo is gone moves to the end",
         [&](matches::Library& library, const auto& check) {
             add(library, "a.dem", "a demo");
             add(library, "b.dem", "b demo");
             read_all(library, check);
             fs::remove(outside / "a.dem");
             fs::remove_all(folder / test::entry_views(library)[0].id);
             add(library, "a-again.dem", "a demo");
             check("given again");
             read_all(library, check);
         }},
        {"copies of earlier matches dropped over the budget as demos are read",
         [&](matches::Library& library, const auto& check) {
             add(library, "a.dem", "a demo");
             read_all(library, check);
             // Room for one copy (the others' sizes differ by a byte or two): the next read's copy drops the one
             // before it, in another entry than the read's.
             ASSERT_TRUE(matches::save_settings(library, test::entry_views(library)[0].demo.bytes + 4, false));
             for (const char* name : {"b.dem", "c.dem"}) {
                 add(library, name, std::string(name) + " demo");
                 read_all(library, check);
             }
             auto entries = test::entry_views(library);
             ASSERT_EQ(entries.size(), 3u);
             EXPECT_TRUE(entries[0].demo.gone && !entries[2].demo.gone);
         }},
        {"a failed match taken out by a scan when its file holds another demo",
         [&](matches::Library& library, const auto& check) {
             write_file(replays / "x.dem", "x demo of some length");
             write_file(replays / "y.dem", "y demo of some length");
             reader->failure = replay::DemoError{replay::demo_error::Unreadable{"broken"}};
             matches::check_folders(library, 1);
             read_all(library, check);
             reader->failure.reset();
             write_file(replays / "x.dem", "another x demo of some length");
             matches::check_folders(library, 1);
             check("scanned");
             EXPECT_EQ(test::entry_views(library).size(), 2u);
             read_all(library, check);
         }},
        {"an entry's id changed where it stands",
         [&](matches::Library& library, const auto& check) {
             add(library, "a.dem", "a demo");
             std::string b = add(library, "b.dem", "b demo");
             check("added");
             {
                 auto guard = matches::lock_library(library);
                 guard->index.matches[1].id = id_of(7);
                 guard->index.matches[0].id = b;
                 matches::mark_changed(guard);
             }
             check("ids changed");
             read_all(library, check);
         }},
        {"an index holding one id twice",
         [&](matches::Library& library, const auto& check) {
             std::string a = add(library, "a.dem", "a demo");
             {
                 auto guard = matches::lock_library(library);
                 guard->index.matches.insert(guard->index.matches.begin(), entry(a, State::failed));
                 guard->index.matches.push_back(entry(a, State::failed));
                 matches::mark_changed(guard);
             }
             check("twice");
             add(library, "b.dem", "b demo");
             read_all(library, check);
             add(library, "a.dem", "a demo");
             check("given again");
             read_all(library, check);
         }},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        fs::remove_all(folder);
        fs::remove_all(replays);
        fs::remove_all(outside);
        fs::create_directories(replays);
        fs::create_directories(outside);
        auto library = open();
        // The lookup by id gives the first entry of the id, as a pass from the start finds it, and none for an id
        // the list no longer holds.
        std::set<std::string> ids_seen;
        auto check = [&](const std::string& step) {
            SCOPED_TRACE(step);
            std::vector<matches::Entry> held = matches::lock_library(*library)->index.matches;
            EXPECT_EQ(matches::read_index(folder).matches, held);
            for (const matches::Entry& e : held)
                ids_seen.insert(e.id);
            for (const std::string& id : ids_seen) {
                auto first = std::find_if(held.begin(), held.end(), [&](const auto& e) { return e.id == id; });
                std::optional<matches::Entry> expected;
                if (first != held.end())
                    expected = matches::entry_view_of(*first, 1);
                EXPECT_EQ(matches::entry_view(*library, id), expected) << id;
            }
        };
        run.steps(*library, check);
        check("the end");
    }
}

// The next demo's read is taken with the end of the one before; a match forgotten in between is not read.
TEST_F(ReadingDemos, AMatchForgottenBeforeItsReadBeganIsNotRead)
{
    auto library = open();
    auto a = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    auto b = matches::add_demo_file(*library, write_file(outside / "b.dem", "b demo file"), 1).value();
    auto c = matches::add_demo_file(*library, write_file(outside / "c.dem", "c demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library)); // c: the last one the player gave comes first
    ASSERT_EQ(matches::forget_match(*library, b), matches::Forgetting::forgotten);
    while (matches::read_next_demo(*library)) {
    }
    EXPECT_EQ(reader->reads, (std::vector<fs::path>{outside / "c.dem", outside / "a.dem"}));
    EXPECT_EQ(matches::entry_view(*library, b), std::nullopt);
    EXPECT_EQ(matches::entry_view(*library, a)->state, State::ready);
    EXPECT_EQ(matches::entry_view(*library, c)->state, State::ready);
    EXPECT_FALSE(fs::exists(folder / b));
    EXPECT_EQ(matches::library_status(*library).current, std::nullopt);
}

// The child reads the queued demos (one after another, or `together`, three at once) and, once a read has ended ready
// (its guard released), tells the parent on `told` the id of each match of `batch` now shown ready, until it is
// killed or the queue is empty.
[[noreturn]] void read_batch_until_killed(const fs::path& folder, const fs::path& replays,
                                          const std::set<std::string>& batch, int told, bool together)
{
    auto folders = std::make_shared<TestFolders>();
    folders->replays = {replays};
    auto library = matches::open_library(folder, std::make_shared<TestReader>(), folders);
    matches::CrewLimits limits;
    limits.readers = 3;
    limits.memory = matches::launcher_memory_ceiling;
    matches::ReadingCrew crew(library, limits);
    std::set<std::string> shown;
    while (together ? crew.step() : matches::read_next_demo(*library)) {
        for (const matches::Entry& e : test::entry_views(*library)) {
            if (e.state != State::ready || !batch.contains(e.id) || !shown.insert(e.id).second)
                continue;
            std::string line = e.id + "\n";
            [[maybe_unused]] auto written = ::write(told, line.data(), line.size());
        }
    }
    ::_exit(0);
}

TEST_F(ReadingDemos, KilledMidBatchTheIndexKeepsEveryMatchShownReady)
{
    std::mt19937 random(2024);
    std::size_t seen_ready = 0;
    // Six rounds read one after another, six with three reads at once.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const bool together = round % 2 == 1;
        fs::remove_all(folder);
        fs::remove_all(replays);
        // A library of some size, so that each write of the index takes long enough for a kill to land inside one.
        matches::Index index;
        for (int n = 1; n <= 2000; ++n)
            index.matches.push_back(entry(id_of(n)));
        ASSERT_TRUE(matches::save_index(folder, index));
        std::set<std::string> batch;
        {
            auto library = open();
            for (int n = 0; n < 30; ++n)
                // A plain demo's first bytes: planned as one, it is read beside others.
                batch.insert(matches::add_demo_file(*library, write_file(replays / ("d" + std::to_string(n) + ".dem"),
                                                                         std::string("PBDEMS2\0", 8) + "demo " +
                                                                             std::to_string(n) + std::string(600, '.')),
                                                    std::nullopt)
                                 .value());
        }
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_ends[0]);
            read_batch_until_killed(folder, replays, batch, pipe_ends[1], together);
        }
        ::close(pipe_ends[1]);
        char first = 0;
        ASSERT_EQ(::read(pipe_ends[0], &first, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 60000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::string told(1, first);
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe_ends[0]);

        auto read_back = matches::read_index(folder);
        std::map<std::string, State> states;
        for (const matches::Entry& e : read_back.matches)
            states[e.id] = e.state;
        EXPECT_EQ(states.size(), 2000u + batch.size());
        std::istringstream lines(told);
        for (std::string id; std::getline(lines, id);) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(states.contains(id));
            EXPECT_EQ(states[id], State::ready);
            ++seen_ready;
        }
    }
    EXPECT_GT(seen_ready, 0u);
}

} // namespace
