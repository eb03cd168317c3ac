#pragma once
// What an arena may hold at most, and how far out: no map reaches past the game world's ±16384 u, no run lasts past
// 300 s, and the editor and the run walk every bot, variant and key of an arena, so their counts are bounded before
// that walk. Both the document's read and the editor's problems list hold an arena to these.
#include "arena-format/arena.h"
#include "base/json/raw_value.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena::validate {

struct Findings;

inline constexpr double farthest_coordinate = 16384;
// As long as the follower walks a bot's keys: a key later than this is never reached.
inline constexpr double latest_key_time = 300;
inline constexpr std::size_t most_bots = 4096;
inline constexpr std::size_t most_variants = 256;
// Keys of all a variant's tracks together.
inline constexpr std::size_t most_keys = 4096;
// Each other list of an arena's objects: as many as the bots, far past any arena made by hand or imported. Every
// one of them is walked by the editor's checks, lists and view each time the arena changes, and a few bytes of text
// each (`{}`) made a million of them in a few megabytes.
inline constexpr std::size_t most_objects = 4096;
// An arena's tags, each a word or two.
inline constexpr std::size_t most_tags = 1024;

// The lists counted against a limit besides the bots, by their dotted path in the document.
struct CountedList {
    std::string_view path;
    std::string_view noun; // as the refusal names them: "zones"
    std::size_t most;
};
inline constexpr CountedList counted_lists[] = {
    {"Player.Spawns", "player spawns", most_objects}, {"Zones", "zones", most_objects},
    {"Walls", "walls", most_objects},                 {"Points", "points", most_objects},
    {"Paths", "paths", most_objects},                 {"Zeduvas", "zeduvas", most_objects},
    {"Routes", "routes", most_objects},               {"World", "world parts", most_objects},
    {"Props", "props", most_objects},                 {"Targets", "target sets", most_objects},
    {"Events", "events", most_objects},               {"Solutions", "solutions", most_objects},
    {"Tags", "tags", most_tags},
};

// The typed arena's bots, variants and position keys held to the limits above; one problem per fault, in document
// order ("bot b1: Pos is outside any map (a position stays within ±16384 u)").
void check_reach(const Arena& arena, Findings& findings);

// The same rules on the arena as JSON, as the editor holds it, each fault one finished sentence; and each list of
// counted_lists past its count, as over_count_limit says it, which the typed arena never reaches past.
std::vector<std::string> reach_problems(const base::json::Value& arena);

// The first count of the arena past its limit above (its bots, then each list of counted_lists, then a bot's
// variants and a variant's keys), as the sentence that refuses it ("1000000 zones is more than an arena holds
// (4096)"; the bots' as `reach_problems` gives it). It only counts, so it stands before anything is made of a
// document: the one set of limits of every road an arena takes, the strict reader's, the editor's and the
// simulation's, on its parsed tree or on its JSON value alike.
std::optional<std::string> over_count_limit(const base::json::Value& arena);
std::optional<std::string> over_count_limit(const base::json::RawValue& arena);
// The same for the bots alone: past them no bot is walked at all, where a bot's variants or keys past theirs leave
// the other bots to be walked.
std::optional<std::string> over_bot_limit(const base::json::Value& arena);

// The ids of the arena as JSON longer than an id holds (arena::most_id_characters), said once for each kind as the
// document's checks say them ("bot ids are longer than an id holds (128 characters): 2 of them, the first '...'"):
// the editor holds a longer one, and the document's read refuses it.
std::vector<std::string> id_length_problems(const base::json::Value& arena);

} // namespace arena::validate
