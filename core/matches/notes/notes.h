#pragma once
// A match's notes, "notes.json" in its folder: each a short text, strokes drawn on the radar or both, pinned to a
// round and a tick. Reading never fails (a broken file is kept aside), a new note is checked against its limits
// and the match's rounds before it is made, and the notes are written whole.
#include "replay/match_header.h"

#include "base/io_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"
#include "base/time.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace matches::notes {

inline constexpr std::size_t most_text_characters = 500;
inline constexpr std::size_t most_strokes = 50;
inline constexpr std::size_t most_stroke_points = 500;
inline constexpr double largest_coordinate = 16384;
inline constexpr std::size_t most_notes = 200;
// The longest notes.json the launcher can write: every note at its most strokes and points (a point takes at most
// some 30 bytes of text), its text escaped at 12 bytes a character and room for the other members. A longer file is
// refused by its size before it is read.
inline constexpr std::uintmax_t notes_file_limit =
    most_notes * (most_strokes * most_stroke_points * 32 + most_text_characters * 12 + 4096);
// The JSON values such a file holds at most: a point is a list of three numbers, a note's members with room to
// spare. Past the parser's usual limit, which a full file would meet.
inline constexpr std::size_t notes_most_values = most_notes * (most_strokes * (most_stroke_points * 4 + 1) + 16) + 8;

using Point = std::array<std::int32_t, 3>;
using Stroke = std::vector<Point>;

struct Note {
    std::uint32_t id = 0;
    std::uint32_t round = 0;
    std::uint32_t tick = 0;
    std::string text;
    std::vector<Stroke> strokes;
    base::Timestamp created_at;
    bool operator==(const Note&) const = default;
};

// A note as the replay page sends it; coordinates may have fractions.
struct NewNote {
    std::uint32_t round = 0;
    std::uint32_t tick = 0;
    std::string text;
    std::vector<std::vector<std::array<double, 3>>> strokes;
};

namespace note_error {
struct NoMatch {
};
struct NotFound {
};
struct Empty {
};
struct Text {
};
struct TooMany {
};
struct Strokes {
};
struct Moment {
};
struct Io {
    std::string reason;
};
// The notes on disk could not be read, and are left where they are.
struct Unreadable {
    std::string reason;
};
} // namespace note_error
using NoteError = std::variant<note_error::NoMatch, note_error::NotFound, note_error::Empty, note_error::Text,
                               note_error::TooMany, note_error::Strokes, note_error::Moment, note_error::Io,
                               note_error::Unreadable>;

// "note.no_match", ..., "note.io", "note.unreadable".
std::string code(const NoteError& error);

// A NewNote from the page's JSON body.
base::Result<NewNote, base::json::RawError> read_new_note(const base::json::RawValue& value);

std::vector<Note> read_notes(const std::filesystem::path& match_folder);
// The same notes for a change that will write them back: fails, with the reason, while "notes.json" stays in place
// unread (it could not be opened, or it is broken and could not be moved aside), so that a write does not replace
// notes that were never read.
base::Result<std::vector<Note>, std::string> read_notes_kept(const std::filesystem::path& match_folder);
base::Result<Note, NoteError> make_note(const std::vector<replay::RoundHeader>& rounds,
                                        const std::vector<Note>& current, const NewNote& note, base::Timestamp now);
base::Result<void, base::IoError> write_notes(const std::filesystem::path& match_folder,
                                              const std::vector<Note>& notes);
// The compact JSON of the notes file.
std::string serialize_notes(const std::vector<Note>& notes);
// Whether notes of the match found broken lie aside in its folder ("notes.json.broken-<seconds>").
bool kept_aside(const std::filesystem::path& match_folder);
// The notes routes' answer: {"notes": [...]} in the stored order, with "kept_aside": true first when broken notes
// lie aside, so that the page can say they were damaged instead of showing none.
std::string answer_json(const std::vector<Note>& notes, bool kept_aside = false);
// One note: "id", "round", "tick", "text", "strokes", "created_at".
void write_json(base::json::Writer& out, const Note& note);

} // namespace matches::notes
