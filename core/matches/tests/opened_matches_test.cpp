/*
 * Checks what a library does with matches once their demos are read: keeping a few open with their
 * rounds, recovering from a lost match file, hiding findings read for another player, gathering a
 * map's points and unpacking demos for the editor. Most tests add a demo with add_demo_file and
 * make it ready with read_next_demo before they ask anything. Several then delete or rewrite a
 * file, or change the index under lock_library, so that an answer from a cache can be told from
 * one made anew. The tests at the end cover rules on requests and file names that need no library.
 */
#include "core/matches/tests/library_fixture.h"

#include "core/matches/list_view.h"
#include "core/matches/download/files.h"
#include "core/matches/practise.h"

#include <gtest/gtest.h>
#include <system_error>

#include <zstd.h>
#include <zlib.h>

namespace {

using namespace matches_test;
using matches::State;

using OpenedMatches = LibraryTest;

// Three ready matches a, b, c with match files, read for player 1.
std::vector<std::string> three_matches(matches::Library& library, const fs::path& outside)
{
    std::vector<std::string> ids;
    for (const char* name : {"a.dem", "b.dem", "c.dem"}) {
        // The stream is a temporary and closes at the end of the statement, so the demo is
        // complete before it is added.
        std::ofstream(outside / name) << "demo " << name;
        ids.push_back(matches::add_demo_file(library, outside / name, 1).value());
        // Read at once, so that nothing is left in the queue when the next demo is added.
        EXPECT_TRUE(matches::read_next_demo(library));
    }
    return ids;
}

// Gives the ids in the cache's own order, which puts the match used last in front.
std::vector<std::string> opened_ids(matches::Library& library)
{
    std::vector<std::string> ids;
    for (const auto& match : *library.opened.lock())
        ids.push_back(match->id);
    return ids;
}

TEST_F(OpenedMatches, TheTwoMostRecentlyUsedStayOpenWithTheirRounds)
{
    auto library = open();
    auto ids = three_matches(*library, outside);
    auto a = matches::open_match(*library, ids[0]);
    auto b = matches::open_match(*library, ids[1]);
    ASSERT_TRUE(a && b);
    // This second use also moves a to the front. The cache goes from b, a to a, b, so opening c
    // pushes out b although a was opened first.
    EXPECT_EQ(matches::open_match(*library, ids[0]), a); // no file read again
    matches::open_match(*library, ids[2]);
    EXPECT_EQ(opened_ids(*library), (std::vector<std::string>{ids[2], ids[0]}));

    auto round = matches::read_round(*library, ids[0], 2);
    ASSERT_NE(round, nullptr);
    // With the file gone, a round that still comes back can only be the cached one.
    fs::remove(folder / ids[0] / "match.json.zst");
    EXPECT_EQ(matches::read_round(*library, ids[0], 2), round); // cached: the file is not read again
    EXPECT_EQ(matches::read_round(*library, ids[0], 3), nullptr); // not cached and the file is gone
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits. It must be refused as it is, like
    // round 4 below, which the match does not have.
    EXPECT_EQ(matches::read_round(*library, ids[2], 4294967296ULL), nullptr);
    EXPECT_EQ(matches::read_round(*library, ids[2], 4), nullptr);
    matches::forget_opened(*library, ids[0]);
    EXPECT_EQ(opened_ids(*library), (std::vector<std::string>{ids[2]}));
    EXPECT_NE(a->header, nullptr); // a page holding it keeps it
}

TEST_F(OpenedMatches, AnUnreadableMatchFileIsReadAgainOrFailsWithoutItsDemo)
{
    auto library = open();
    auto ids = three_matches(*library, outside);
    // Only the match file goes; the demo is still there, so the match can be queued and read
    // again.
    fs::remove(folder / ids[0] / "match.json.zst");
    CapturedLog log;
    EXPECT_EQ(matches::open_match(*library, ids[0]), nullptr);
    EXPECT_EQ(log.count("a match file could not be read"), 1u);
    // The error is the reader's own sentence, said once.
    const std::string missing = std::make_error_code(std::errc::no_such_file_or_directory).message();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front(), "warning matches.open: a match file could not be read error=the match file could "
                                   "not be read: " + missing + " id=" + ids[0] + "\n");
    EXPECT_EQ(matches::entry_view(*library, ids[0])->state, State::queued);
    EXPECT_EQ(matches::library_status(*library).queued, 1u);

    ASSERT_TRUE(matches::read_next_demo(*library)); // written anew from the demo copy
    fs::remove(folder / ids[1] / "match.json.zst");
    // Without the match file and the demo there is nothing left to read from, so the match fails
    // instead of being queued.
    fs::remove(matches::entry_view(*library, ids[1])->demo.path);
    EXPECT_EQ(matches::open_match(*library, ids[1]), nullptr);
    auto failed = matches::entry_view(*library, ids[1]);
    EXPECT_EQ(failed->state, State::failed);
    // Its demo was never at fault: the row says that the launcher's copy of the match is damaged, not that a
    // newer game made the demo.
    EXPECT_EQ(failed->error, "match.damaged");
    EXPECT_EQ(matches::failure_id(failed->error), "matches-failed-damaged");
    // The reader's version is kept with the failure. Opening a library queues failed matches of an
    // older reader again.
    EXPECT_EQ(failed->reader, 5u);
    EXPECT_EQ(matches::open_match(*library, ids[1]), nullptr); // no longer ready: no file is looked at
}

TEST_F(OpenedMatches, AnotherPlayersFindingsAreHidden)
{
    auto library = open();
    auto ids = three_matches(*library, outside);
    auto own = matches::header_for_pages(*library, ids[0]);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->points.kills.empty());
    // The matches were read for player 1; from here on the library belongs to player 2. The guard
    // is released before the next calls, which look at the library themselves.
    auto guard = matches::lock_library(*library);
    guard->player = 2;
    ASSERT_TRUE(guard.release());
    auto hidden = matches::header_for_pages(*library, ids[0]);
    EXPECT_TRUE(hidden->points.kills.empty());
    EXPECT_FALSE(hidden->me);
    EXPECT_TRUE(hidden->markers.empty());
    // open_match still gives the full header, so the hiding must be done on a copy: emptying the
    // cached header would lose the findings for their own player too.
    EXPECT_FALSE(matches::open_match(*library, ids[0])->header->points.kills.empty());
    EXPECT_FALSE(matches::entry_view(*library, ids[0])->mine);
}

TEST_F(OpenedMatches, OverlayPointsTakeTheOwnMatchesOfAMapNewestFirst)
{
    auto library = open();
    auto ids = three_matches(*library, outside);
    {
        // The block ends the guard before the points are asked for, and mark_changed tells the
        // library that what it derived from the index is out of date.
        auto guard = matches::lock_library(*library);
        guard->index.matches[0].file_time = base::Timestamp{} + std::chrono::seconds(100);
        guard->index.matches[1].file_time = base::Timestamp{} + std::chrono::seconds(300);
        guard->index.matches[2].file_time = base::Timestamp{} + std::chrono::seconds(200);
        guard->index.matches[2].mine = false;
        matches::mark_changed(guard);
    }
    // Of the file times 100, 300 and 200 the last is not the player's own, which leaves 300 and
    // then 100: b before a.
    auto points = matches::overlay_points(*library, "de_dust2");
    EXPECT_EQ(points->matches, (std::vector<std::string>{ids[1], ids[0]}));
    EXPECT_EQ(points->kills.size(), 2u);
    // A mark's "of" is a place in the matches list, so the second kill, with 1, belongs to ids[0].
    EXPECT_EQ(points->kills[1].of, 1u);
    // The match left out is counted, not dropped in silence.
    EXPECT_EQ(points->skipped, 1u);
    EXPECT_EQ(matches::overlay_points(*library, "de_dust2"), points); // cached until a change
    EXPECT_EQ(matches::overlay_points(*library, "de_nuke")->matches.size(), 0u);
    // Nothing has changed, yet a new object comes back: asking for de_nuke took the place of the
    // cached answer. The old one is still held here, so its address cannot have been used again.
    EXPECT_NE(matches::overlay_points(*library, "de_dust2"), points);
}

// Seconds into the round are known only for a point with a tick inside a round the header has; a tick of 0 means
// the tick was not known, also in a round that starts at tick 0.
TEST_F(OpenedMatches, OverlaySecondsAreKnownOnlyForAKnownTickInAKnownRound)
{
    // Changed before any demo is read, because the fixture's reader hands out this header as the
    // result of a reading.
    replay::MatchHeader& header = reader->match.header;
    // With a round that starts at 0, a plain range check would take tick 0 for the round's first
    // moment.
    header.rounds[0].from = 0;
    header.points.kills = {
        {1, 2, 3, replay::Side::ct, 1, 0},    // tick not known
        {1, 2, 3, replay::Side::ct, 1, 36},   // 36 ticks at 64 a second
        {1, 2, 3, replay::Side::ct, 2, 100},  // before round 2's first tick (101)
        {1, 2, 3, replay::Side::ct, 2, 1986}, // 1885 ticks: 29.45 s
        {1, 2, 3, replay::Side::ct, 9, 500},  // no such round
    };
    auto library = open();
    std::ofstream(outside / "a.dem") << "demo a.dem";
    ASSERT_TRUE(matches::add_demo_file(*library, outside / "a.dem", 1));
    ASSERT_TRUE(matches::read_next_demo(*library));
    auto points = matches::overlay_points(*library, "de_dust2");
    std::vector<std::optional<double>> seconds;
    for (const matches::OverlayMark& mark : points->kills)
        seconds.push_back(mark.t);
    // Ticks are counted from the round's first one, divided by 64 and rounded to a tenth: 36 / 64
    // = 0.5625 gives 0.6, and (1986 - 101) / 64 = 29.45 gives 29.5.
    EXPECT_EQ(seconds, (std::vector<std::optional<double>>{std::nullopt, 0.6, std::nullopt, 29.5, std::nullopt}));
}

// Packs in a single call. The text is taken by value because zlib's input pointer is not const.
std::string gzipped(std::string plain)
{
    // compressBound allows for zlib's own short wrapping; the 32 bytes more leave room for the
    // longer gzip header and trailer.
    std::string packed(compressBound(plain.size()) + 32, '\0');
    z_stream stream{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip wrapping instead of its own.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    // The output has room for the worst case, so one call must reach the end of the stream;
    // another result would mean that the packed demo is cut short.
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

TEST_F(OpenedMatches, PackedDemosAreUnpackedForTheEditorOnce)
{
    auto library = open();
    std::string plain = "PBDEMS2";
    // Added on its own, because a string made from a literal ends at the first zero byte.
    plain.push_back('\0');
    plain += std::string(1000, 'p');
    auto plain_file = write_file(outside / "plain.dem", plain);
    auto plain_id = matches::add_demo_file(*library, plain_file, 1).value();
    EXPECT_EQ(matches::unpack_for_editor(*library, plain_id).value(), plain_file); // unchanged
    // The editor reads zstd itself, so the library's own copy ("demo.dem.zst", the usual case) goes to it as it is;
    // so do files too short to say what they are.
    std::string zstd_packed(ZSTD_compressBound(plain.size()), '\0');
    zstd_packed.resize(ZSTD_compress(zstd_packed.data(), zstd_packed.size(), plain.data(), plain.size(), 3));
    auto zst = write_file(outside / "c.dem.zst", zstd_packed);
    auto zst_id = matches::add_demo_file(*library, zst, 1).value();
    EXPECT_EQ(matches::unpack_for_editor(*library, zst_id).value(), zst);
    // Zero, one and two bytes. The last two are the beginnings of the gzip and bzip2 marks, and a
    // beginning alone must not make a file count as packed.
    for (const std::string& bytes : {std::string(), std::string("\x1F"), std::string("BZ")}) {
        SCOPED_TRACE(bytes.size());
        auto shorter = write_file(outside / "short.dem", bytes);
        EXPECT_EQ(matches::practise::unpack_demo(shorter, folder / "unpacked", id_of(5)).value(), shorter);
    }
    // The folder is made only when something is really unpacked.
    EXPECT_FALSE(fs::exists(folder / "unpacked"));

    // A gzip demo.
    auto gz = write_file(outside / "a.dem.gz", gzipped(plain));
    auto gz_id = matches::add_demo_file(*library, gz, 1).value();
    auto unpacked = matches::unpack_for_editor(*library, gz_id);
    ASSERT_TRUE(unpacked);
    // Named after the match and not after the demo, so demos with the same file name do not meet.
    EXPECT_EQ(*unpacked, folder / "unpacked" / (gz_id + ".dem"));
    EXPECT_EQ(read_text(*unpacked), plain);
    unpacked = matches::unpack_for_editor(*library, gz_id);
    ASSERT_TRUE(unpacked);
    fs::last_write_time(*unpacked, fs::last_write_time(gz) + std::chrono::seconds(5));
    // Other contents mark the unpacked copy: getting them back shows that the call took the file
    // that was there and did not unpack again.
    write_file(*unpacked, "reused", std::chrono::seconds(0));
    EXPECT_EQ(read_text(matches::unpack_for_editor(*library, gz_id).value()), "reused");
    // A damaged one: refused with a warning, the folder emptied.
    auto bad = write_file(outside / "b.dem.bz2", "BZh9 not really");
    auto bad_id = matches::add_demo_file(*library, bad, 1).value();
    CapturedLog log;
    EXPECT_EQ(matches::unpack_for_editor(*library, bad_id).error(), matches::UnpackError::Unpack);
    EXPECT_EQ(log.count("a demo could not be unpacked for the editor"), 1u);
    // The copy unpacked from the gzip demo goes too, not only what the damaged one left.
    EXPECT_TRUE(fs::is_empty(folder / "unpacked"));
    fs::remove(gz);
    EXPECT_EQ(matches::unpack_for_editor(*library, gz_id).error(), matches::UnpackError::DemoGone);
    EXPECT_EQ(matches::unpack_for_editor(*library, id_of(77)).error(), matches::UnpackError::NoMatch);
    // Of the three refusals only the damaged demo is logged; a missing demo or match is told by
    // its error alone.
    EXPECT_EQ(log.count("unpacked"), 1u);
}

// A library without a folder unpacks in a folder of this user's alone: what another user puts at a name in the
// shared temporary folder (a link to a folder of ours, a file planted where the unpacked demo goes) is not used.
TEST_F(OpenedMatches, WithoutALibraryFolderDemosAreUnpackedWhereNoOtherUserReaches)
{
    // Two folders of the test play the temporary folder shared by all users and the session folder
    // of this one.
    const fs::path shared = root / "tmp";
    const fs::path session = root / "session";
    fs::create_directories(shared);
    fs::create_directories(session);
    // The XDG base directory specification asks for a runtime folder that only its owner can
    // enter, which is mode 0700.
    fs::permissions(session, fs::perms::owner_all, fs::perm_options::replace);
    struct Variable {
        const char* name;
        std::optional<std::string> before;
    };
    // Keeps what the variables held, with nullopt for one that was not set, so that it can be
    // unset again rather than left empty. The value is copied before setenv, which may make
    // getenv's pointer useless.
    std::vector<Variable> variables;
    for (const auto& [name, value] : {std::pair{"TMPDIR", shared}, std::pair{"XDG_RUNTIME_DIR", session}}) {
        const char* before = std::getenv(name);
        variables.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    // Puts the variables back also when an ASSERT leaves the test early; otherwise later tests of
    // the same process would look into folders that belong to this one.
    struct Restore {
        std::vector<Variable>& variables;
        ~Restore()
        {
            for (const Variable& v : variables)
                v.before ? ::setenv(v.name, v.before->c_str(), 1) : ::unsetenv(v.name);
        }
    } restore{variables};
    const fs::path mine = root / "mine";
    write_file(mine / "keep.txt", "kept");
    // The planted link leads to a folder of ours. If it were followed, the demo would land beside
    // keep.txt, or the clearing of old unpacked demos would take that file.
    fs::create_directory_symlink(mine, shared / "tolvo-unpacked-demos");

    auto library = matches::open_library(std::nullopt, reader, ports);
    std::string plain = "PBDEMS2";
    plain.push_back('\0');
    plain += std::string(1000, 'p');
    auto gz = write_file(outside / "a.dem.gz", gzipped(plain));
    auto id = matches::add_demo_file(*library, gz, 1).value();
    auto unpacked = matches::unpack_for_editor(*library, id);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(read_text(*unpacked), plain);
    EXPECT_EQ(read_text(mine / "keep.txt"), "kept");
    EXPECT_FALSE(fs::exists(mine / (id + ".dem")));
    // The demo lies two levels down, in a folder of its own inside the session folder.
    EXPECT_EQ(unpacked->parent_path().parent_path(), session);
}

TEST(PractiseRequest, NeedsTheRoundAndAUsablePlayer)
{
    auto header = converted().header; // rounds 1 to 3
    using routes::matches::practise_player_id;
    using routes::matches::PractiseError;
    // The round is judged first: player 0 is usable, as the lines below show, yet round 4 is what
    // gets refused.
    EXPECT_EQ(practise_player_id(header, 4, std::nullopt).error(), PractiseError::Round);
    EXPECT_EQ(practise_player_id(header, 4, 0).error(), PractiseError::Round);
    EXPECT_EQ(practise_player_id(header, 1, std::nullopt).value(), std::nullopt);
    // The player is a place in the header's list, counted from 0, and the answer is that player's
    // Steam id as a number. Without a player the answer is a success that holds none.
    EXPECT_EQ(practise_player_id(header, 1, 0).value(), 76561198000000001ULL);
    EXPECT_EQ(practise_player_id(header, 1, 2).error(), PractiseError::Player);
    // Zero, nothing, a sign alone, a negative number, a space between digits, and 2^64, which is
    // one more than 64 bits can hold.
    for (std::string id : {"0", "", "+", "-5", "1 2", "18446744073709551616"}) {
        SCOPED_TRACE(id);
        header.players[1].steam_id = id;
        EXPECT_EQ(practise_player_id(header, 1, 1).error(), PractiseError::Player);
    }
    // A leading plus is taken, and 2^64 - 1 is the largest id that still fits.
    header.players[1].steam_id = "+18446744073709551615";
    EXPECT_EQ(practise_player_id(header, 1, 1).value(), 18446744073709551615ULL);
}

TEST(ValveDemoNames, AreMatch730TwoNumbersAndBzip2)
{
    using matches::download::files::is_valve_demo_name;
    EXPECT_TRUE(is_valve_demo_name("match730_3_4.dem.bz2"));
    // The first number has 20 digits, which is still accepted; with 21 the name is refused below.
    EXPECT_TRUE(is_valve_demo_name("match730_12345678901234567890_987654.dem.bz2"));
    // Each name breaks one rule: a number too long, the second or first number missing, a third
    // number, no .bz2, a capital letter, a letter after the digits.
    for (const char* name : {"match730_123456789012345678901_9.dem.bz2", "match730_12_.dem.bz2",
                             "match730__12.dem.bz2", "match730_1_2_3.dem.bz2", "match730_1_2.dem",
                             "Match730_1_2.dem.bz2", "match730_1_2a.dem.bz2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_valve_demo_name(name));
    }
}

TEST_F(OpenedMatches, NamedFilesOfAFolderAreRegularFilesOnly)
{
    write_file(outside / "match730_1_2.dem.bz2", "x");
    // The folder and the link have names that pass the name rule, so only their kind keeps them
    // out. For other.dem it is the other way round: a regular file with the wrong name.
    fs::create_directories(outside / "match730_1_3.dem.bz2");
    fs::create_symlink(outside / "match730_1_2.dem.bz2", outside / "match730_1_4.dem.bz2");
    write_file(outside / "other.dem", "x");
    auto files = matches::download::files::list_named_files(outside, matches::download::files::is_valve_demo_name);
    EXPECT_EQ(files, (std::vector<fs::path>{outside / "match730_1_2.dem.bz2"}));
}

} // namespace
