#pragma once
// A solution: a recorded run that cleared the arena, with the rules revision it was recorded against.
#include "arena-format/enums.h"
#include "arena-format/recording.h"
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct SolutionKill {
    // Seconds into the run.
    double t = 0;
    // The Id of the bot killed.
    std::string bot;
    std::optional<bool> headshot;
    KeptMembers extra_members;
    bool operator==(const SolutionKill&) const = default;
};

struct Solution {
    std::string id;
    std::optional<std::string> name;
    std::uint64_t seed = 0;
    // The Id of the player spawn the run started from.
    std::string spawn;
    DifficultyChoice difficulty = DifficultyChoice::Normal;
    std::optional<double> elo;
    std::string rules_revision;
    double seconds = 0;
    FramesJson recording;
    std::vector<SolutionKill> kills;
    KeptMembers extra_members;
    bool operator==(const Solution&) const = default;
};

} // namespace arena
