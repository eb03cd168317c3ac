/*
 * Checks notes on a match at three levels: make_note, which turns a NewNote into a stored Note or
 * an error, read_notes and write_notes, which carry a list from and to notes.json, and the library
 * calls that work on a match by its id. Errors are compared through their code strings, and
 * warnings through a CapturedLog made before the call under test. In the library tests a demo has
 * to be added and then read with read_next_demo before its match takes a note. Many of them damage
 * or block files on disk between two calls and then look at what the file holds.
 */
#include "core/matches/tests/library_fixture.h"

#include "core/matches/write_atomically.h"

#include "base/json/parse.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace matches_test;
using namespace matches::notes;

using MatchNotes = LibraryTest;

// Ticks 100 and 200 lie between two rounds, so they serve as moments that belong to none.
std::vector<replay::RoundHeader> rounds()
{
    return converted().header.rounds; // 1: 1..99, 2: 101..199, 3: 201..299
}

// The defaults put a note at the first tick of round 1, a moment make_note accepts, so a test that
// gives only a text is judged on its text, its strokes or the number of notes.
NewNote note(std::string text, std::uint32_t round = 1, std::uint32_t tick = 1)
{
    NewNote n;
    n.round = round;
    n.tick = tick;
    n.text = std::move(text);
    return n;
}

// Folds success into "ok", so that one string comparison covers both outcomes and a failed
// expectation prints the code it got.
std::string code_of(const base::Result<Note, NoteError>& made)
{
    return made ? "ok" : code(made.error());
}

TEST(MakeNote, ChecksInOrderAndCleansTheText)
{
    const base::Timestamp now{};
    // "\r\n" and a lone "\r" each become one "\n", the tab becomes a space and the control
    // character is dropped. With no notes there yet, the first id is 1.
    auto made = make_note(rounds(), {}, note("a\r\nb\rc\td\x01"), now);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text, "a\nb\nc d");
    EXPECT_EQ(made->id, 1u);

    // U+3000, the ideographic space, counts as blank too, so the trimming cannot be limited to
    // ASCII spaces.
    EXPECT_EQ(code_of(make_note(rounds(), {}, note(" \n \u3000"), now)), "note.empty");
    // A stroke is enough to make a note: the same kind of blank text that was refused above is now
    // stored as an empty one.
    NewNote dot = note("  \n");
    dot.strokes = {{{1.0, 2.0, 3.0}}};
    made = make_note(rounds(), {}, dot, now);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text, "");

    // Length is measured after trimming: 504 characters come in, 500 remain and are accepted.
    EXPECT_EQ(code_of(make_note(rounds(), {}, note("  " + std::string(500, 'x') + "  "), now)), "ok");
    EXPECT_EQ(code_of(make_note(rounds(), {}, note(std::string(501, 'x')), now)), "note.text");
    // Each of these characters takes two bytes in UTF-8, so the text has 1000 bytes but 500
    // characters. Its acceptance shows that the limit counts characters.
    std::string wide;
    for (int i = 0; i < 500; ++i)
        wide += "\xC3\xA9";
    EXPECT_EQ(code_of(make_note(rounds(), {}, note(wide), now)), "ok");

    NewNote many = note("x");
    many.strokes.resize(51);
    EXPECT_EQ(code_of(make_note(rounds(), {}, many, now)), "note.strokes");
    // 50 strokes of 500 points, 25,000 points in all, still pass; one more point in a single
    // stroke is then enough for a refusal.
    many.strokes.assign(50, std::vector<std::array<double, 3>>(500, {1, 1, 1}));
    EXPECT_EQ(code_of(make_note(rounds(), {}, many, now)), "ok");
    many.strokes[0].push_back({1, 1, 1});
    EXPECT_EQ(code_of(make_note(rounds(), {}, many, now)), "note.strokes");

    NewNote edges = note("");
    // The bound of 16384 is itself allowed on both sides, and halves round away from zero: 2.5
    // becomes 3, -2.5 becomes -3 and -0.5 becomes -1, while 0.4 becomes 0.
    edges.strokes = {{{16384, -16384, 2.5}, {-2.5, 0.4, -0.5}}};
    made = make_note(rounds(), {}, edges, now);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->strokes, (std::vector<Stroke>{{{16384, -16384, 3}, {-3, 0, -1}}}));
    // A coordinate past the bound refuses the whole note; it is not pulled back to 16384.
    edges.strokes = {{{16384.5, 0, 0}}};
    EXPECT_EQ(code_of(make_note(rounds(), {}, edges, now)), "note.strokes");

    // Both ends of a round belong to it: round 2 takes ticks 101 and 199. The ticks just outside,
    // and a round the match does not have, give the same code.
    EXPECT_EQ(code_of(make_note(rounds(), {}, note("x", 2, 101), now)), "ok");
    EXPECT_EQ(code_of(make_note(rounds(), {}, note("x", 2, 199), now)), "ok");
    EXPECT_EQ(code_of(make_note(rounds(), {}, note("x", 2, 100), now)), "note.moment");
    EXPECT_EQ(code_of(make_note(rounds(), {}, note("x", 2, 200), now)), "note.moment");
    EXPECT_EQ(code_of(make_note(rounds(), {}, note("x", 4, 1), now)), "note.moment");

    auto with_id = [](std::uint32_t id) {
        Note n;
        n.id = id;
        return n;
    };
    std::vector<Note> current = {with_id(1), with_id(2), with_id(7)};
    // The new id is one past the largest, 7 + 1 = 8. The gap from 3 to 6 is not filled as long as
    // there is room above.
    EXPECT_EQ(make_note(rounds(), current, note("x"), now)->id, 8u);
    // A file may hold the largest id a note can have: the one after it would be 0, and then the same id twice, so
    // that a deletion could take the wrong note. The new note takes the lowest id no note holds.
    current = {with_id(1), with_id(2), with_id(4), with_id(4294967295u)};
    EXPECT_EQ(make_note(rounds(), current, note("x"), now)->id, 3u);
    // The count is checked before the new note joins: 199 notes leave room for one more, 200 leave
    // none.
    current.assign(199, Note{});
    EXPECT_EQ(code_of(make_note(rounds(), current, note("x"), now)), "ok");
    current.assign(200, Note{});
    EXPECT_EQ(code_of(make_note(rounds(), current, note("x"), now)), "note.too_many");
    EXPECT_EQ(code_of(make_note(rounds(), current, note(""), now)), "note.empty"); // an earlier check wins
}

// A notes file longer than any the launcher writes is refused by its size, unread: kept aside like a broken one,
// the match starting with no notes.
TEST_F(MatchNotes, AFileLongerThanAnyTheLauncherWritesIsKeptAsideUnread)
{
    WEIGHS_MEMORY();
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner scope closes the stream, so that the text is on disk before the file is
        // resized.
        std::ofstream out(folder / "notes.json", std::ios::binary);
        out << R"({"version":1,"notes":[]})";
    }
    // One byte past the limit is the smallest size that has to be refused. The bytes added after
    // the text read as zeros.
    fs::resize_file(folder / "notes.json", matches::notes::notes_file_limit + 1);
    CapturedLog log;
    // The peak is reset only after the file has been made, so that the preparation is not weighed.
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    EXPECT_TRUE(read_notes(folder).empty());
    // The peak is in KiB, so the read may raise it by less than 8 MiB. That is how the test tells
    // that the contents were not taken into memory.
    EXPECT_LT(test_support::peak_kib() - before, 8 * 1024);
    EXPECT_FALSE(fs::exists(folder / "notes.json"));
    EXPECT_EQ(log.count("a match's notes are broken; starting empty and keeping them aside"), 1u);
    EXPECT_EQ(log.count("the file is larger than " + std::to_string(matches::notes::notes_file_limit) + " bytes"), 1u);
    fs::remove_all(folder);
}

// Counts a value together with everything nested in it; member names do not count.
// {"version":1,"notes":[]} gives 3: the object, the number and the empty array. The comparison
// with notes_most_values holds only while the parser counts in the same way.
std::size_t values_in(const base::json::RawValue& value)
{
    std::size_t count = 1;
    if (value.is_array())
        for (const auto& element : value.elements())
            count += values_in(element);
    if (value.is_object())
        for (const auto& member : value.members())
            count += values_in(member.value);
    return count;
}

// The fullest file the launcher can write parses within the notes' own value limit, which lies past the parser's
// usual one: a note at its most strokes and points, its text at its longest, counted once for every note allowed.
TEST(MatchNotesFile, TheFullestFileTheLauncherWritesStaysWithinItsValueLimit)
{
    Note full;
    full.id = 4'000'000'000u;
    full.round = 4'000'000'000u;
    full.tick = 4'000'000'000u;
    // A quote is written as \" and so takes two bytes for one character.
    full.text = std::string(most_text_characters, '"');
    full.strokes.assign(most_strokes, Stroke(most_stroke_points, Point{-16384, -16384, -16384}));
    const std::string one = serialize_notes({full});
    const std::string none = serialize_notes({});
    auto document = base::json::parse(one, {.max_values = notes_most_values});
    ASSERT_TRUE(document.has_value()) << document.error().to_string();
    // Subtracting the empty document leaves what a single note adds. With 50 strokes of 500
    // points, a point is 4 values (its array and three numbers), a stroke 2001 and the strokes
    // 100,050; the note object, its strokes array and its five plain members bring that to
    // 100,057.
    const std::size_t per_note = values_in(document->root()) - values_in(base::json::parse(none)->root());
    EXPECT_LE(values_in(base::json::parse(none)->root()) + most_notes * per_note, notes_most_values);
    EXPECT_GT(most_notes * per_note, base::json::most_values) << "the usual limit would refuse a full file";
}

// For each text three things must agree: how many notes come back, whether the file keeps its
// name, and whether the warning was logged.
TEST_F(MatchNotes, FilesAreReadLenientlyAndBrokenOnesKeptAside)
{
    struct Case {
        std::string text;
        bool broken;
        std::size_t notes;
    };
    // Missing notes or strokes read as empty and version 0 is taken. A missing version, a newer
    // one, a document that is no object or a note without its text and time makes the whole file
    // broken. An integer member takes -0 but not -0.0.
    const Case cases[] = {
        {R"({"version":1})", false, 0},
        {R"({"version":0,"notes":[]})", false, 0},
        {R"({"version":1,"notes":[{"id":1,"round":1,"tick":5,"text":"a","created_at":"2025-03-01T18:04:09.25Z"}]})",
         false, 1},
        {R"({"version":2,"notes":[]})", true, 0},
        {R"({})", true, 0},
        {R"([])", true, 0},
        {R"({"version":1,"notes":[{"id":1,"round":1,"tick":5}]})", true, 0},
        // "-0" is 0 in every integer member.
        {R"({"version":-0,"notes":[{"id":-0,"round":-0,"tick":-0,"text":"a","strokes":[[[-0,-0,-0]]],)"
         R"("created_at":"2025-03-01T18:04:09.25Z"}]})",
         false, 1},
        {R"({"version":1,"notes":[{"id":-0.0,"round":1,"tick":5,"text":"a","created_at":"2025-03-01T18:04:09Z"}]})",
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears what an earlier case left, including a file it had set aside.
        fs::remove_all(folder);
        write_file(folder / "notes.json", c.text);
        CapturedLog log;
        EXPECT_EQ(read_notes(folder).size(), c.notes);
        EXPECT_EQ(fs::exists(folder / "notes.json"), !c.broken);
        EXPECT_EQ(log.count("a match's notes are broken; starting empty and keeping them aside"), c.broken ? 1u : 0u);
        if (c.text.starts_with(R"({"version":2)")) {
            EXPECT_EQ(log.count("error=version 2 is newer than this launcher"), 1u);
        }
    }
    // No folder at all is the plain state of a match without notes: an empty list, and nothing
    // logged.
    fs::remove_all(folder);
    CapturedLog log;
    EXPECT_TRUE(read_notes(folder).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MatchNotes, NotesAreWrittenCompactAndReadBack)
{
    fs::create_directories(folder);
    // The quarter of a second shows that milliseconds survive the round trip. They are written
    // with three digits, .250, though the reader also takes .25.
    Note n{3, 1, 5, "a \"b\"", {{{1, -2, 3}}},
           base::Timestamp::from_sys_time(std::chrono::sys_seconds{std::chrono::seconds{1740852249}}) +
               std::chrono::milliseconds(250)};
    ASSERT_TRUE(write_notes(folder, {n}));
    EXPECT_EQ(read_text(folder / "notes.json"),
              R"({"version":1,"notes":[{"id":3,"round":1,"tick":5,"text":"a \"b\"","strokes":[[[1,-2,3]]],)"
              R"("created_at":"2025-03-01T18:04:09.250Z"}]})");
    EXPECT_EQ(read_notes(folder), std::vector<Note>{n});
    // A new note comes without an id or a time, and its text may be missing. Its coordinates stay
    // as sent, 1.5 here, because the rounding belongs to make_note.
    auto body = base::json::parse(R"({"round":2,"tick":150,"strokes":[[[1.5,2,3]]]})");
    auto read = read_new_note(body->root());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "");
    EXPECT_EQ(read->strokes.at(0).at(0)[0], 1.5);
}

TEST_F(MatchNotes, TheLibraryListsAddsAndDeletesNotesOfItsMatches)
{
    // The same steps must give the same answers with a folder and in memory; only what lies on
    // disk may differ.
    for (bool in_memory : {false, true}) {
        SCOPED_TRACE(in_memory);
        fs::remove_all(folder);
        auto library = in_memory ? matches::open_library(std::nullopt, reader, ports) : open();
        auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
        EXPECT_EQ(code(matches::notes_of(*library, id_of(9)).error()), "note.no_match");
        EXPECT_EQ(code(matches::add_note(*library, id, note("early")).error()), "note.no_match"); // not read yet
        ASSERT_TRUE(matches::read_next_demo(*library));
        EXPECT_EQ(matches::notes_of(*library, id).value(), std::vector<Note>{});
        for (int i = 1; i <= 4; ++i)
            ASSERT_TRUE(matches::add_note(*library, id, note("n" + std::to_string(i), 2, 150)));
        EXPECT_EQ(code(matches::add_note(*library, id, note("late", 9, 1)).error()), "note.moment");
        // A deletion hands back the notes that are left. They keep their ids, 1, 2 and 4, so an id
        // the page already holds still names the same note.
        auto left = matches::delete_note(*library, id, 3);
        ASSERT_TRUE(left);
        std::vector<std::uint32_t> ids;
        for (const auto& n : *left)
            ids.push_back(n.id);
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 4}));
        EXPECT_EQ(code(matches::delete_note(*library, id, 3).error()), "note.not_found");
        EXPECT_EQ(code(matches::delete_note(*library, id_of(9), 1).error()), "note.no_match");
        EXPECT_EQ(matches::notes_of(*library, id)->size(), 3u);
        EXPECT_EQ(fs::exists(folder / id / "notes.json"), !in_memory);
        EXPECT_EQ(fs::exists(folder), !in_memory);
        EXPECT_EQ(matches::forget_match(*library, id), matches::Forgetting::forgotten);
        // Forgetting a match has to drop its notes from the cache as well, in both kinds of
        // library.
        EXPECT_TRUE(library->notes_cache.lock()->empty());
    }
}

TEST_F(MatchNotes, AFailedWriteKeepsTheNotesThatWereThere)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    ASSERT_TRUE(matches::add_note(*library, id, note("kept")));
    const std::string before = read_text(folder / id / "notes.json");
    // A folder with something in it sits at the name the write goes through first, so the write
    // cannot make its file there. This works only while temporary_name gives the same name here as
    // it gives the write.
    fs::create_directories(folder / id / matches::temporary_name("notes.json") / "blocked");
    auto failed = matches::add_note(*library, id, note("lost"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(code(failed.error()), "note.io");
    const auto* io = std::get_if<note_error::Io>(&failed.error());
    ASSERT_NE(io, nullptr);
    EXPECT_FALSE(io->reason.empty());
    // The same bytes as before: the failed write did not reach the file itself.
    EXPECT_EQ(read_text(folder / id / "notes.json"), before);
}

// Notes that stay on disk because they could be neither read nor set aside are not replaced by a shorter list: the
// change is refused and the file keeps what it held.
TEST_F(MatchNotes, NotesThatCannotBeSetAsideAreNotOverwritten)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    ASSERT_TRUE(matches::add_note(*library, id, note("first")));
    ASSERT_TRUE(matches::add_note(*library, id, note("second")));
    // One damaged member makes the file broken; every aside name of the next minute is taken by a folder that a
    // file cannot be moved over.
    std::string damaged = read_text(folder / id / "notes.json");
    // Replaces the 8 characters "tick":1 of the first note, whose tick is note's default. A tick
    // cannot be negative, so this one member spoils both notes.
    damaged.replace(damaged.find("\"tick\":1"), 8, "\"tick\":-1");
    write_file(folder / id / "notes.json", damaged);
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
    // An aside name ends in the Unix time in seconds. The loop takes 61 of them, from one second
    // before now to 59 after, so the calls below must run within that minute.
    for (auto second = now - 1; second < now + 60; ++second)
        fs::create_directories(folder / id / ("notes.json.broken-" + std::to_string(second)) / "taken");
    auto added = matches::add_note(*library, id, note("third"));
    ASSERT_FALSE(added);
    EXPECT_EQ(code(added.error()), "note.io");
    EXPECT_EQ(read_text(folder / id / "notes.json"), damaged);
    auto deleted = matches::delete_note(*library, id, 1);
    ASSERT_FALSE(deleted);
    // Note 1 is in the damaged file, and the code is note.io rather than note.not_found, so the
    // page is not told that the note is gone.
    EXPECT_EQ(code(deleted.error()), "note.io");
    EXPECT_EQ(read_text(folder / id / "notes.json"), damaged);
    // Listing says that notes are there and could not be read, rather than showing none.
    auto listed = matches::notes_of(*library, id);
    ASSERT_FALSE(listed);
    EXPECT_EQ(code(listed.error()), "note.unreadable");
}

// Notes that cannot be opened at all (a folder where the file should be) are not listed as none: the page is told
// they could not be read, and the folder stays as it is.
TEST_F(MatchNotes, NotesThatCannotBeOpenedAreNotListedAsNone)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    // A folder cannot be read as a file by any user, so this fails even where file permissions
    // would not stop the read.
    fs::create_directories(folder / id / "notes.json" / "inside");
    CapturedLog log;
    auto listed = matches::notes_of(*library, id);
    ASSERT_FALSE(listed);
    EXPECT_EQ(code(listed.error()), "note.unreadable");
    const auto* unreadable = std::get_if<note_error::Unreadable>(&listed.error());
    ASSERT_NE(unreadable, nullptr);
    EXPECT_NE(unreadable->reason.find("notes.json"), std::string::npos) << unreadable->reason;
    EXPECT_EQ(log.count("a match's notes could not be opened"), 1u);
    EXPECT_TRUE(fs::is_directory(folder / id / "notes.json" / "inside"));
}

} // namespace

namespace {

// Notes found broken are set aside once and said so on every later read, so that the review never shows them as
// none; notes that were read, and a match without notes, say nothing of the kind.
TEST_F(MatchNotes, BrokenNotesSetAsideAreSaidSoOnEveryRead)
{
    auto library = open();
    auto id = matches::add_demo_file(*library, write_file(outside / "a.dem", "a demo file"), 1).value();
    ASSERT_TRUE(matches::read_next_demo(*library));
    // A text of nullopt means that no file is written at all, which is not the same as an empty
    // file: the first is a match without notes, the second is broken.
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool aside;
    };
    const Case cases[] = {
        {"no notes", std::nullopt, false},
        {"notes that read", R"({"version":1,"notes":[]})", false},
        {"notes cut in half", R"({"version":1,"notes":[{"id":1,"rou)", true},
        {"an empty file", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases go through one open library, so its answer must follow the folder as it is
        // now, from nothing set aside in the first two cases to a file set aside in the others.
        fs::remove_all(folder / id);
        fs::create_directories(folder / id);
        if (c.text)
            write_file(folder / id / "notes.json", *c.text);
        // The first read moves a broken file away; the second finds no notes.json and must still
        // say that notes were kept aside.
        for (int read = 0; read < 2; ++read) {
            auto listed = matches::notes_of(*library, id);
            ASSERT_TRUE(listed);
            EXPECT_TRUE(listed->empty());
            EXPECT_EQ(matches::notes_kept_aside(*library, id), c.aside) << "read " << read;
            // kept_aside appears in the answer only when it is true.
            EXPECT_EQ(answer_json(*listed, matches::notes_kept_aside(*library, id)),
                      c.aside ? R"({"kept_aside":true,"notes":[]})" : R"({"notes":[]})");
        }
    }
}

} // namespace
