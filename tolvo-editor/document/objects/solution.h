#pragma once
// The arena's recorded solutions (clears the player can watch as a ghost) as the settings window lists them and the
// view draws the one shown: each one's id, name, the rules revision it was recorded under, its recording and its
// kills, and the removal of one.
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

// A bot killed in a solution: when (seconds into the recording) and which bot.
struct SolutionKill {
    double t = 0;
    std::string_view bot;
};

// One element of `Solutions`. Borrowed: valid while the arena is unchanged.
class SolutionRef {
public:
    explicit SolutionRef(const Value& solution) : solution_(&solution) {}

    const Value& value() const { return *solution_; }
    // `Id`, `Name` and `RulesRevision`; empty when missing or not a text.
    std::string_view id() const;
    std::string_view name() const;
    std::string_view rules_revision() const;
    // The recorded run (its frames are read by arena-format's read_frames); null when missing.
    const Value* recording() const;
    // The recording's frames per second; none when missing or not a number.
    std::optional<double> recording_rate() const;
    // The elements of `Kills` in order: `T` (0 when missing or not a number) and `Bot` (empty when not a text).
    std::vector<SolutionKill> kills() const;

private:
    const Value* solution_;
};

// The elements of `Solutions` in order; none when it is missing or no array.
std::vector<SolutionRef> solutions_of(const Value& arena);
// The first solution whose id is `id`; none when no solution has it.
std::optional<SolutionRef> solution_by_id(const Value& arena, std::string_view id);
// Removes the solution at `index`; `Solutions` goes when left empty. An index past the end changes nothing.
void remove_solution(Value& arena, std::size_t index);

} // namespace editor::arena
