#pragma once
// The arena's ranking as the simulation and the pages use it: the document's `Ranking` record with its difficulty
// split into a fixed preset or the mark that the difficulty adapts to the player ("Smart").
#include "arena-format/enums.h"
#include "arena-format/settings.h"
#include "arena-format/values.h"

#include <optional>

namespace arena {

struct Ranking {
    std::optional<RankedKind> ranked;
    // None when the document names no difficulty or names "Smart".
    std::optional<DifficultyPreset> difficulty;
    bool smart_difficulty = false;
    KeptMembers extra_members;

    // Ranked and the kept members carry over; "Smart" sets the mark and leaves no preset; any other difficulty
    // becomes the preset of the same name. Never fails.
    static Ranking from_json(RankingJson json);

    bool operator==(const Ranking&) const = default;
};

} // namespace arena
