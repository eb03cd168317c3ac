/*
 * Reads, checks and writes the notes of one match, kept as JSON in notes.json in the match's
 * folder. The record tables near the top describe the JSON, their member readers nesting from list
 * to stroke to point. A submitted note passes through read_new_note and then make_note, which
 * takes the notes already kept to choose an id but neither adds to them nor writes, so the caller
 * appends and calls write_notes. A file whose content can't be used is renamed aside before an
 * empty list is returned, so that the next write doesn't replace it. Nothing here holds a lock or
 * remembers anything between calls.
 */
#include "core/matches/notes/notes.h"

#include "core/matches/notes/clean_note_text.h"
#include "core/matches/write_atomically.h"

#include "base/utf8.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/string_readers.h"
#include "base/json/writer.h"
#include "base/overloaded.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fs = std::filesystem;
using base::json::RawError;
using base::json::RawValue;
using namespace matches::notes;

namespace {

constexpr auto read_u32 = base::json::read_whole_number<std::uint32_t>;
constexpr auto read_i32 = base::json::read_whole_number<std::int32_t>;

// Kept points are whole numbers, unlike the doubles of a new note; make_note rounds between the
// two.
base::Result<Point, RawError> read_point(const RawValue& value)
{
    return base::json::read_fixed_array<3>(value, read_i32);
}

base::Result<Stroke, RawError> read_stroke(const RawValue& value)
{
    return base::json::read_list(value, read_point);
}

base::Result<std::vector<Stroke>, RawError> read_strokes(const RawValue& value)
{
    return base::json::read_list(value, read_stroke);
}

// Takes coordinates as sent, fractions included; their range is checked in make_note.
base::Result<std::vector<std::array<double, 3>>, RawError> read_new_stroke(const RawValue& value)
{
    return base::json::read_list(value, base::json::read_number_array<3>);
}

base::Result<std::vector<std::vector<std::array<double, 3>>>, RawError> read_new_strokes(const RawValue& value)
{
    return base::json::read_list(value, read_new_stroke);
}

// The member names and types must match what write_json writes, or a file just written would be
// taken for broken at the next read. A note without "strokes" reads as one with text alone.
constexpr base::json::Record<Note, 6> note_record{"Note",
                                                  {
                                                      base::json::required<&Note::id, read_u32>("id"),
                                                      base::json::required<&Note::round, read_u32>("round"),
                                                      base::json::required<&Note::tick, read_u32>("tick"),
                                                      base::json::required<&Note::text, base::json::read_text>("text"),
                                                      base::json::defaulted<&Note::strokes, read_strokes>("strokes"),
                                                      base::json::required<&Note::created_at,
                                                                           base::json::read_timestamp>("created_at"),
                                                  }};

base::Result<Note, RawError> read_note(const RawValue& value)
{
    return note_record.read(value);
}

base::Result<std::vector<Note>, RawError> read_note_list(const RawValue& value)
{
    return base::json::read_list(value, read_note);
}

// The version is required in the file, so the 0 here is only the value before reading.
struct NotesFile {
    std::uint32_t version = 0;
    std::vector<Note> notes;
};

constexpr base::json::Record<NotesFile, 2> notes_file_record{
    "NotesFile",
    {
        base::json::required<&NotesFile::version, read_u32>("version"),
        base::json::defaulted<&NotesFile::notes, read_note_list>("notes"),
    }};

// Text and strokes may each be left out, as a note can be only words or only a drawing; make_note
// refuses one with neither. The id and the time are not read from the sender.
constexpr base::json::Record<NewNote, 4> new_note_record{
    "NewNote",
    {
        base::json::required<&NewNote::round, read_u32>("round"),
        base::json::required<&NewNote::tick, read_u32>("tick"),
        base::json::defaulted<&NewNote::text, base::json::read_text>("text"),
        base::json::defaulted<&NewNote::strokes, read_new_strokes>("strokes"),
    }};

// A clock set before 1970 gives 0, so the file name made from this never has a minus sign.
std::int64_t unix_seconds_now()
{
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    return seconds < 0 ? 0 : seconds;
}

// Joins CR LF into one line feed first, because clean_note_text turns each of the two into its
// own: "a\r\nb" would otherwise gain an empty line. Trimming comes last, since dropping a control
// character can leave white space at an end.
std::string cleaned(std::string_view text)
{
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the line feed that follows stands for both
        joined += text[i];
    }
    std::string clean = clean_note_text(joined);
    return std::string(base::trim_white_space(clean));
}

} // namespace

std::string matches::notes::code(const NoteError& error)
{
    return std::visit(base::Overloaded{
                          [](const note_error::NoMatch&) { return std::string("note.no_match"); },
                          [](const note_error::NotFound&) { return std::string("note.not_found"); },
                          [](const note_error::Empty&) { return std::string("note.empty"); },
                          [](const note_error::Text&) { return std::string("note.text"); },
                          [](const note_error::TooMany&) { return std::string("note.too_many"); },
                          [](const note_error::Strokes&) { return std::string("note.strokes"); },
                          [](const note_error::Moment&) { return std::string("note.moment"); },
                          [](const note_error::Io&) { return std::string("note.io"); },
                          [](const note_error::Unreadable&) { return std::string("note.unreadable"); },
                      },
                      error);
}

// Checks the shape only; the limits on text, strokes and round are make_note's.
base::Result<NewNote, RawError> matches::notes::read_new_note(const RawValue& value)
{
    return new_note_record.read(value);
}

// A missing file gives an empty list, and unusable content gives an empty list once the file is
// moved aside. An error means the notes are still in place but unread, so a caller that wrote a
// new list then would lose them.
base::Result<std::vector<Note>, std::string> matches::notes::read_notes_kept(const fs::path& match_folder)
{
    const fs::path file = match_folder / "notes.json";
    auto bytes = base::read_file(file, notes_file_limit);
    std::string reason;
    if (!bytes) {
        if (bytes.error().code == std::errc::no_such_file_or_directory)
            return std::vector<Note>{};
        // A failure to open says nothing about the content, so the file stays where it is and may
        // be readable next time.
        if (bytes.error().code != std::errc::file_too_large) {
            spdlog::error("matches.notes: a match's notes could not be opened error={}", bytes.error().to_string());
            return base::unexpected("the notes there could not be read: " + bytes.error().to_string());
        }
        // Longer than any the launcher writes: kept aside unread, as a broken one is.
        reason = "the file is larger than " + std::to_string(notes_file_limit) + " bytes";
    } else if (auto document = base::json::parse(*bytes, {.max_values = notes_most_values}); !document) {
        reason = document.error().to_string();
    } else {
        // A later version is put aside rather than read, since writing it back as version 1 would
        // drop whatever that version added.
        auto read = notes_file_record.read(document->root());
        if (!read)
            reason = read.error().located(*bytes).to_string();
        else if (read->version >= 2)
            reason = "version " + std::to_string(read->version) + " is newer than this launcher";
        else
            return std::move(read->notes);
    }
    // kept_aside finds these files by the same prefix, so the two must change together.
    fs::path aside = match_folder / ("notes.json.broken-" + std::to_string(unix_seconds_now()));
    spdlog::error("matches.notes: a match's notes are broken; starting empty and keeping them aside error={} aside={}",
                  reason, aside.string());
    std::error_code error;
    fs::rename(file, aside, error);
    // The broken file still has its name here; an empty list would let the next write replace it.
    if (error) {
        spdlog::error("matches.notes: the broken notes could not be moved aside error={}", error.message());
        return base::unexpected("the broken notes there could not be moved aside: " + error.message());
    }
    return std::vector<Note>{};
}

// The caller can't tell a match without notes from one whose notes failed to open, so a change to
// the list must start from read_notes_kept instead. This too may move a broken file aside.
std::vector<Note> matches::notes::read_notes(const fs::path& match_folder)
{
    return read_notes_kept(match_folder).value_or(std::vector<Note>{});
}

// The first check that fails decides the error: text, strokes, emptiness, moment, then count.
// `current` must be the match's whole list, or the new id may repeat one in use.
base::Result<Note, NoteError> matches::notes::make_note(const std::vector<replay::RoundHeader>& rounds,
                                                        const std::vector<Note>& current, const NewNote& note,
                                                        base::Timestamp now)
{
    // Cleaned before it is counted, so the limit applies to the text as stored.
    std::string text = cleaned(note.text);
    if (base::utf8_character_count(text) > most_text_characters)
        return base::unexpected(NoteError{note_error::Text{}});
    if (note.strokes.size() > most_strokes)
        return base::unexpected(NoteError{note_error::Strokes{}});
    std::vector<Stroke> strokes;
    for (const auto& sent : note.strokes) {
        // An empty stroke is dropped, though it has already counted towards most_strokes above.
        if (sent.empty())
            continue;
        if (sent.size() > most_stroke_points)
            return base::unexpected(NoteError{note_error::Strokes{}});
        Stroke stroke;
        stroke.reserve(sent.size());
        for (const auto& point : sent) {
            Point rounded{};
            for (std::size_t axis = 0; axis < 3; ++axis) {
                double value = point[axis];
                // Written as a negation so that NaN is refused too: every comparison with it is
                // false. It must precede the cast, which is undefined for a value that doesn't
                // fit.
                if (!(std::fabs(value) <= largest_coordinate))
                    return base::unexpected(NoteError{note_error::Strokes{}});
                rounded[axis] = static_cast<std::int32_t>(std::round(value)); // halves away from zero
            }
            stroke.push_back(rounded);
        }
        strokes.push_back(std::move(stroke));
    }
    // Tested after cleaning, so a text of spaces with only empty strokes counts as empty.
    if (text.empty() && strokes.empty())
        return base::unexpected(NoteError{note_error::Empty{}});
    const replay::RoundHeader* round = nullptr;
    for (const auto& header : rounds)
        if (header.number == note.round) {
            round = &header;
            break;
        }
    // Both ends belong to the round: from 100 to 200 takes ticks 100 and 200 and refuses 201. An
    // unknown round gives the same error.
    if (!round || note.tick < round->from || note.tick > round->to)
        return base::unexpected(NoteError{note_error::Moment{}});
    if (current.size() >= most_notes)
        return base::unexpected(NoteError{note_error::TooMany{}});
    // Starting from 0 gives the first note id 1. Gaps are not filled: ids 1, 2 and 5 give 6.
    std::uint32_t highest = 0;
    for (const Note& existing : current)
        highest = std::max(highest, existing.id);
    std::uint32_t id = highest + 1;
    // A file may hold the largest id there is: the next would be 0, then 0 again, and a deletion could take the
    // wrong note. The lowest id no note holds serves instead; among at most 200 notes there is one below 202.
    if (highest == std::numeric_limits<std::uint32_t>::max()) {
        // Ids 1, 2 and 4294967295 give 3.
        id = 1;
        while (std::any_of(current.begin(), current.end(), [&](const Note& n) { return n.id == id; }))
            ++id;
    }
    return Note{id, note.round, note.tick, std::move(text), std::move(strokes), now};
}

// Used for both the file and the answer, so a member added here appears in both. Strokes nest as a
// list of strokes, each a list of [x, y, z].
void matches::notes::write_json(base::json::Writer& out, const Note& note)
{
    out.begin_object();
    out.key("id").integer(note.id);
    out.key("round").integer(note.round);
    out.key("tick").integer(note.tick);
    out.key("text").string(note.text);
    out.key("strokes").begin_array();
    for (const Stroke& stroke : note.strokes) {
        out.begin_array();
        for (const Point& point : stroke)
            out.begin_array().integer(point[0]).integer(point[1]).integer(point[2]).end_array();
        out.end_array();
    }
    out.end_array();
    out.key("created_at").string(base::format_rfc3339(note.created_at));
    out.end_object();
}

namespace {

// The notes under one member, after the members `before` writes.
template <typename Before>
std::string notes_object(const std::vector<matches::notes::Note>& notes, Before before)
{
    base::json::Writer out;
    out.begin_object();
    before(out);
    out.key("notes").begin_array();
    for (const matches::notes::Note& note : notes)
        matches::notes::write_json(out, note);
    out.end_array();
    out.end_object();
    auto text = std::move(out).finish();
    // Every text of a note was read as JSON text or cleaned from it, so it is UTF-8.
    return text ? std::move(*text) : std::string();
}

} // namespace

// read_notes_kept refuses version 2 and up, so raising this number alone would make it put aside
// the files written here.
std::string matches::notes::serialize_notes(const std::vector<Note>& notes)
{
    return notes_object(notes, [](base::json::Writer& out) { out.key("version").integer(1); });
}

// The member is written only when true; its absence means no.
std::string matches::notes::answer_json(const std::vector<Note>& notes, bool kept_aside)
{
    return notes_object(notes, [kept_aside](base::json::Writer& out) {
        if (kept_aside)
            out.key("kept_aside").boolean(true);
    });
}

// Looks in the folder at each call, so it stays true for as long as such a file lies there. A
// folder that can't be listed gives false, without an exception.
bool matches::notes::kept_aside(const fs::path& match_folder)
{
    std::error_code error;
    for (fs::directory_iterator entry(match_folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().starts_with("notes.json.broken-"))
            return true;
    }
    return false;
}

// Writes the whole list, not a change to it: a note missing from `notes` is gone from the file.
base::Result<void, base::IoError> matches::notes::write_notes(const fs::path& match_folder,
                                                              const std::vector<Note>& notes)
{
    return write_atomically(match_folder, "notes.json", serialize_notes(notes));
}
