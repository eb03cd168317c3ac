#pragma once
// Members of an arena document whose JSON type is not the one the arena format gives them ("Bots" a text, a
// position of texts). The editor reads such a member as missing, so it would show the arena without it and a save
// would replace what the document holds: an arena with any of them is shown read-only, and one whose Id is of the
// wrong type is not opened at all (it can't be bound to its copy on the service).
#include "base/json/value.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace editor::arena {

struct WrongType {
    std::string path;     // "Bots", "Bots[0].Pos", "Player.Spawns[1].Yaw", as the arena format's reader names it
    std::string expected; // "a list", "an object", "a number", "a text", ...
    std::string found;    // the same words for what the document holds there

    // "Bots: a list was expected, not a text"; for a number too large for a double where a number goes, "Bots[2].Pos.X:
    // a number that is not finite can't be stored"
    std::string text() const;
    bool operator==(const WrongType&) const = default;
};

// At most this many are listed; the reading stops there (a document of thousands of wrong bots says enough).
inline constexpr std::size_t most_wrong_types = 32;

// Every member of a wrong type, in document order as far as the format's reader meets them. Members of a known type
// but a refused value (an unknown kind, a number out of range, a fraction where a whole number goes) and unknown
// members are not listed: the editor reads and checks those itself. Service members (Owner, Revision, RulesRevision) are not read.
// `too_large_numbers` are the paths where the document's text held a number too large for a double
// (base::json::too_large_numbers), which the general value holds as null: a null there is said to be that number.
std::vector<WrongType> wrong_types(const base::json::Value& arena, std::span<const std::string> too_large_numbers = {});

// The arena's own Id among them, or null: such a document is refused rather than shown.
const WrongType* wrong_id(const std::vector<WrongType>& wrong);

} // namespace editor::arena
