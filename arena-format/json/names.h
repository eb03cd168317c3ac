#pragma once
// How long a name of an arena's object (or of the arena) is kept. A name is only shown, in a list, a heading, a
// problem's text, and each of those copies it: without a length, thousands of bots named with thousands of letters
// took the editor past two gigabytes. A longer name is cut where the arena is read, so that a document whose names
// run on still opens and plays; nothing else of it changes.
#include "arena-format/arena.h"
#include "base/json/value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace arena {

// In characters (Unicode scalar values): a title of a few words, with room to spare.
inline constexpr std::size_t most_name_characters = 256;

// The first `most` characters of `name` (a UTF-8 text), or the whole name when it is no longer.
std::string_view cut_name(std::string_view name, std::size_t most = most_name_characters);

// In characters, as names: an id is a short word an author picks ("b1", "peek-left") to refer to an object from
// another; this is far past any such word. An id is written into every line that speaks of its object, so ids of
// thousands of letters took the editor past one and a half gigabytes with one such copy in each line.
inline constexpr std::size_t most_id_characters = 128;

// Where a longer id is read it is cut after most_id_characters characters and this mark follows, so that the cut id
// is still one character longer than an id holds: the checks refuse the arena for it, and quote it short.
inline constexpr std::string_view id_cut_mark = "\u2026";

// In characters, as names: every other text of an arena's records, whatever member holds it (a brief, a tag, what a
// row says or shows, a weapon's, a model's or a map's name, a reference to another object by its id, the texts of a
// recording's free members). The longest any of them needs is a brief of a few lines; a document may hold its 64 MiB in
// one, which every box, chip and line that shows it would copy again.
inline constexpr std::size_t most_text_characters = 1024;

// A longer text keeps its first most_text_characters - 1 characters and the mark, so that it is said to be cut and
// still holds no more than a text does; the same text is always cut the same, so references stay equal to the ids
// they name.
std::string_view cut_text_keeping(std::string_view text);
// Cuts `text` in place; true when it was longer.
bool cut_text(std::string& text);
// What is kept of `text`: the text itself, or its cut with the mark.
std::string kept_text(std::string_view text);

// Cuts every Id of the arena's objects that is longer than most_id_characters (those of its spawns, bots and their
// variants, zones, walls, points, paths, zeduvas, routes, world parts, props, target sets, events and solutions),
// leaving the mark after it, and every member that names one of them by its Id (a release's, a bomb's planter, a
// target set's zone, the win's target sets, a solution's spawn and kills, an event row's trigger and actions) alike,
// so that a reference still names the Id it named. Returns how many were cut.
std::size_t cut_ids(Arena& arena);

// Cuts to most_name_characters every name of the typed arena: its own, and those of its spawns, bots and their
// variants, zones, walls, points, paths, zeduvas, routes, world parts, props, target sets, solutions and bomb.
// Returns how many were cut.
std::size_t cut_names(Arena& arena);

} // namespace arena

namespace arena::json {

// The same on the arena as JSON: every "Name" that is a string, of the arena and of the objects in its lists.
std::size_t cut_names(base::json::Value& arena);

// Every string held in `value`, at any depth, whatever member holds it, cut as cut_text cuts (member names are left
// as they are). Returns how many were cut.
std::size_t cut_texts(base::json::Value& value);

} // namespace arena::json
