#pragma once
// The rows of the Problems window and of the selected object's problems: what each problem is about, its message,
// its fix buttons and "Show"; a click is kept for the frame and acted on by the caller after the rows are drawn.
#include "tolvo-editor/document/problem_entry.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace editor::problems {

// "Show": select the problem's object and fly to it; for a problem about a setting, open the page of Arena settings
// that holds it.
struct ShowObject {
    bool operator==(const ShowObject&) const = default;
};
using RowAction = std::variant<validate::ProblemAction, ShowObject>;

// The last click of a frame on a problem row, with a copy of its problem; a later click replaces it.
struct PendingAction {
    validate::ProblemEntry problem;
    RowAction action;
};

// What the row's heading names in `arena`: the object's description, or "Arena" when the problem names none or its
// object is gone.
std::string problem_heading(const base::json::Value& arena, const validate::ProblemEntry& problem);

// The buttons of one fix: a button with the fix's label, or, for a list to pick from, a button "<label>…" opening a
// menu of the list. Gives the fix chosen this frame: a pick from "Pick another…" is the release target picked, a
// pick from "Show which…" the object picked. The menu is at most `pick_list_height` points high and scrolls.
inline constexpr float pick_list_height = 260;
std::optional<validate::ProblemAction> fix_buttons(const validate::ProblemAction& fix);

// The fix buttons and "Show" of one row, then its message. "Show" (only when `may_show` and the problem names an
// object or is about a setting) wins over a fix clicked in the same frame.
void row_actions(const validate::ProblemEntry& problem, std::optional<RowAction>& action, bool may_show);

// The problem without its "Check in game" buttons, for a game server that checks no throws.
validate::ProblemEntry without_throw_checks(validate::ProblemEntry problem);

// One block per problem of `arena`: heading, message and buttons, 4 points apart; "Check in game" only while
// `throw_checks`. Only the blocks in sight are drawn (the rest are counted by the height of the first): a list of
// tens of thousands costs a frame what a window of them does. A click is kept in `pending`. Gives the number of rows
// drawn.
std::size_t problem_rows(std::span<const validate::ProblemEntry> problems, const base::json::Value& arena,
                  std::optional<PendingAction>& pending, bool throw_checks = true);

} // namespace editor::problems
