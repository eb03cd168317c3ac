#pragma once
// What is wrong with the arena's event rows: each row's own problems, in a fixed order, as the Events window shows
// them, and the validation family that turns them into entries of the Problems list together with clashing row ids
// and bots that only an event could wake. Both only read the arena.
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <string>
#include <vector>

namespace editor::events_panel {

// A row problem: level 1 warning, 2 error.
struct RowProblem {
    std::uint8_t level = 0;
    std::string text;
    bool operator==(const RowProblem&) const = default;
};

// The problems of `Events`[row]; empty when there is no such row.
std::vector<RowProblem> row_problems(const base::json::Value& arena, std::size_t row);
// The largest level of the list; none for an empty one.
std::optional<std::uint8_t> worst_level(const std::vector<RowProblem>& problems);

// Whether a condition's "Value" is one the game knows.
bool is_game_value(std::string_view value);

// The ids of bots that some action releases ("Release", else "PlayVariant", else "Rush": the first that is text),
// switched-off rows included.
std::set<std::string, std::less<>> released_bot_ids(const base::json::Value& arena);

// Appends the events' entries: "event_error", "event_warning" and "event_never_released".
void check_events(const base::json::Value& arena, std::vector<validate::ProblemEntry>& problems);

} // namespace editor::events_panel
