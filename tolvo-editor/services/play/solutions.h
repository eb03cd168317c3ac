#pragma once
// Solutions: recorded clears of the open arena, kept in its "Solutions" so that the game server can replay them.
// The player's last clear is fetched from the server, checked against this arena and its rules, named and appended.
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/services/play/game_link.h"
#include "tolvo-editor/toast.h"

#include "base/json/value.h"
#include "base/result.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::solution {

// What the solution checks need of the typed arena: its rules revision (none when it does not read as a Format 2
// arena) and, per solution in order, the Id of the player spawn its seed picks under the current rules (none when
// the arena has no player spawns).
struct SolutionAnalysis {
    std::optional<std::string> rules_revision;
    std::vector<std::pair<std::string, std::optional<std::string>>> expected_spawns;
    bool operator==(const SolutionAnalysis&) const = default;
};
// Kept for the last arena text this thread analysed, so an unchanged arena costs one write and one hash.
SolutionAnalysis analyse(const base::json::Value& arena);

// The arena's rules revision; nothing when it does not read as a Format 2 arena.
std::optional<std::string> rules_revision(const base::json::Value& arena);
// The open arena's rules revision, worked out again only once the document's revision moved.
std::optional<std::string> current_rules_revision(play::GameLink& link, const OpenDocument& document);

// "{Seconds:.1} s · {n} kill{s} · {difficulty}".
std::string summary_text(const base::json::Value& solution);

struct FromClear {
    base::json::Value solution;
    std::optional<std::string> stale_note;
};
// The fetched clear as a solution of this arena, or why it can't be one.
base::Result<FromClear, std::string> solution_from_last_clear(const base::json::Value& arena,
                                                              const base::json::Value& clear,
                                                              const std::string& current_revision);

// Appends to "Solutions" (made an array first when missing); nothing for an arena that is not an object.
void append_solution(base::json::Value& arena, base::json::Value solution);

// Appends the solution problems: repeated ids and times outside 0 … 120 s (errors); stale rules, a spawn the arena
// lacks, Smart without its Elo and a kill of a bot the arena lacks (warnings).
void check_solutions(const base::json::Value& arena, validate::Problems& problems);

// A last clear the worker fetched: stored as a new solution (replacing the one to re-record) in one undo step;
// gives the toast that says what happened.
ToastRequest store_last_clear(OpenDocument& document, play::GameLink& link, const base::json::Value& clear);

} // namespace editor::solution
