#pragma once
// The rows of the Problems window and of the selected object's problems: what each problem is about, its message,
// its fix buttons and "Show"; a click is kept for the frame and acted on after the rows are drawn.
#include "tolvo-editor/document/problem_entry.h"

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace editor::app {
struct App;
}

namespace editor::problems {

// "Show": select the problem's object and fly to it.
struct ShowObject {
    bool operator==(const ShowObject&) const = default;
};
using RowAction = std::variant<validate::ProblemAction, ShowObject>;

// The last click of a frame on a problem row, with a copy of its problem; a later click replaces it.
struct PendingAction {
    validate::ProblemEntry problem;
    RowAction action;
};

// What the row's heading names: the object's description, or "Arena" when the problem names none or its object is
// gone.
std::string problem_heading(const app::App& app, const validate::ProblemEntry& problem);

// The buttons of one fix: a button with the fix's label, or, for a list to pick from, a button "<label>…" opening a
// menu of the list. Gives the fix chosen this frame: a pick from "Pick another…" is the release target picked, a
// pick from "Show which…" the object picked.
std::optional<validate::ProblemAction> fix_buttons(const validate::ProblemAction& fix);

// The fix buttons and "Show" of one row, then its message. "Show" (only when `may_show` and the problem names an
// object) wins over a fix clicked in the same frame.
void row_actions(const validate::ProblemEntry& problem, std::optional<RowAction>& action, bool may_show);

// One block per problem: heading, message and buttons, 4 points apart. A click is kept in `pending`.
void problem_rows(std::span<const validate::ProblemEntry> problems, const app::App& app,
                  std::optional<PendingAction>& pending);

// Acts on a kept click: "Show" selects the object (the camera's flight comes with the view), a fix is applied.
void apply_row_action(app::App& app, const PendingAction& pending);

} // namespace editor::problems

namespace editor::app {

// The contents of the Problems window: the rows, or "No problems: the arena is ready to play."; with an error among
// them, the note that the arena saves as a draft. A click on a row is acted on after the window.
void problems_window(App& app);

} // namespace editor::app

namespace editor::ui {

// The rows of the selected object's problems inside the properties panel: the last clicked row is kept in `kept`.
void problem_rows(std::span<const validate::ProblemEntry> problems, std::optional<problems::PendingAction>& kept);

} // namespace editor::ui
