#pragma once
// What an arena may hold at most, and how far out: no map reaches past the game world's ±16384 u, no run lasts past
// 300 s, and the editor and the run walk every bot, variant and key of an arena, so their counts are bounded before
// that walk. Both the document's read and the editor's problems list hold an arena to these.
#include "arena-format/arena.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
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

// The typed arena's bots, variants and position keys held to the limits above; one problem per fault, in document
// order ("bot b1: Pos is outside any map (a position stays within ±16384 u)").
void check_reach(const Arena& arena, Findings& findings);

// The same rules on the arena as JSON, as the editor holds it, each fault one finished sentence.
std::vector<std::string> reach_problems(const base::json::Value& arena);

// The first count of the arena as JSON past its limit above (its bots, a bot's variants, a variant's keys), as the
// same sentence `reach_problems` gives. It only counts, so it can stand before anything is built from a document.
std::optional<std::string> over_count_limit(const base::json::Value& arena);
// The same for the bots alone: past them no bot is walked at all, where a bot's variants or keys past theirs leave
// the other bots to be walked.
std::optional<std::string> over_bot_limit(const base::json::Value& arena);

// The ids of the arena as JSON longer than an id holds (arena::most_id_characters), said once for each kind as the
// document's checks say them ("bot ids are longer than an id holds (128 characters): 2 of them, the first '...'"):
// the editor holds a longer one, and the document's read refuses it.
std::vector<std::string> id_length_problems(const base::json::Value& arena);

} // namespace arena::validate
