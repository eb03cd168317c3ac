/*
 * Carries out script steps on the rows of the arena's "Events" array. Most steps split their
 * argument into a row and a rest, look the rest up through the events panel's functions, and only
 * then open an edit on the document; a row or name that doesn't fit prints a "script:" line and
 * leaves the arena as it was. The pick step works on the panel's picking instead, and the listing
 * step only prints. Each step returns true, also after a refused argument.
 */
#include "tolvo-editor/app/scripted_runs/event_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/event_checks.h"
#include "tolvo-editor/views/events/panel.h"
#include "arena-format/json/access.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string>

namespace editor::debug {

namespace {

namespace ev = events_panel;

// `rest` points into the step's argument and owns nothing, so it must not outlive that text.
struct RowAndRest {
    std::size_t row = 0;
    std::string_view rest;
};

// The whole text must be a decimal number that fits: "12" gives 12, while "", "-1", "12x" and an
// overflowing number give nothing.
std::optional<std::size_t> count_of(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "<row>[,<rest>]" naming an existing row; prints why otherwise.
std::optional<RowAndRest> row_and_rest(const app::App& app, std::string_view step, std::string_view argument,
                                       std::ostream& out)
{
    // Only the first comma splits, so "2,a,b" is row 2 with the rest "a,b". Without a comma,
    // substr takes the whole text as the row.
    const auto comma = argument.find(',');
    const auto row = count_of(argument.substr(0, comma));
    // Callers index the array with this row unchecked, so it has to be below the size: with 3
    // rows, 0 to 2 pass.
    if (!row || *row >= ::arena::json::array_field(app.document.arena, "Events").size()) {
        out << "script: " << step << ": no event row " << argument.substr(0, comma) << '\n';
        return std::nullopt;
    }
    return RowAndRest{*row, comma == std::string_view::npos ? std::string_view() : argument.substr(comma + 1)};
}

// evwhen:<row>,<event>: gives the row's trigger another kind.
bool step_evwhen(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto at = row_and_rest(app, "evwhen", argument, out);
    if (!at)
        return true;
    const auto kind = ev::event_kind_index(at->rest);
    if (!kind) {
        out << "script: evwhen: no event " << at->rest << '\n';
        return true;
    }
    auto edit = begin_edit(app.document, "Set event trigger");
    ev::set_event_kind(edit.arena(), at->row, *kind);
    return true;
}

// evonly:<row>,<member>: adds a filter to the row's trigger, if its kind takes that member.
bool step_evonly(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto at = row_and_rest(app, "evonly", argument, out);
    if (!at)
        return true;
    const auto rows = ::arena::json::array_field(app.document.arena, "Events");
    const base::json::Value* when = ::arena::json::field(rows[at->row], "When");
    const auto kind = ev::trigger_kind(rows[at->row]);
    if (!when || !kind || !ev::kind_takes(*kind, at->rest)) {
        out << "script: evonly: the trigger takes no " << at->rest << '\n';
        return true;
    }
    // The starting value is worked out before the edit begins, so `when` is not read once the
    // arena is changing.
    base::json::Value start = ev::when_filter_default(app.document.arena, *when, at->rest);
    auto edit = begin_edit(app.document, "Add trigger filter");
    ev::set_when_member(edit.arena(), at->row, at->rest, std::move(start));
    return true;
}

// evif:<row>: adds a condition to the row; text after a comma is ignored.
bool step_evif(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    if (const auto at = row_and_rest(app, "evif", argument, out)) {
        auto edit = begin_edit(app.document, "Add condition");
        ev::add_condition(edit.arena(), at->row);
    }
    return true;
}

// evdo:<row>,<action>: adds an action of the named kind to the row.
bool step_evdo(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto at = row_and_rest(app, "evdo", argument, out);
    if (!at)
        return true;
    const auto kind = ev::action_kind_index(at->rest);
    if (!kind) {
        out << "script: evdo: no action " << at->rest << '\n';
        return true;
    }
    auto edit = begin_edit(app.document, "Add action");
    ev::add_action(edit.arena(), at->row, *kind);
    return true;
}

// evpick:<row>,When.<member> or evpick:<row>,<action>[.<member>]: starts picking a value for that
// field. "1,0.X" means member X of action 0 in row 1; "1,0" leaves the member empty, and the
// "When." form leaves the action unset.
bool step_evpick(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const auto at = row_and_rest(app, "evpick", argument, out);
    if (!at)
        return true;
    ev::EventPick field{at->row, std::nullopt, ""};
    if (at->rest.starts_with("When.")) {
        field.member = std::string(at->rest.substr(5));
    } else {
        const auto dot = at->rest.find('.');
        const auto action = count_of(at->rest.substr(0, dot));
        if (!action) {
            out << "script: evpick: no field " << at->rest << '\n';
            return true;
        }
        field.action = *action;
        if (dot != std::string_view::npos)
            field.member = std::string(at->rest.substr(dot + 1));
    }
    app::EventsWiring events(app);
    // The toggle runs only when this field isn't being picked yet, so repeating the step keeps the
    // pick going.
    if (!ev::picking_now(events.inputs(), field))
        ev::toggle_pick(events.inputs(), field);
    return true;
}

// evrows: prints a summary line for each row, followed by that row's problems under the same
// label.
bool step_evrows(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    const auto rows = ::arena::json::array_field(app.document.arena, "Events");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string label = ev::row_label(rows[i], i);
        out << "event: " << label << ": " << ev::row_summary(rows[i]) << '\n';
        for (const ev::RowProblem& problem : ev::row_problems(app.document.arena, i))
            out << "event problem: " << label << ": " << (problem.level == 2 ? "Error " : "Warning ") << problem.text
                << '\n';
    }
    return true;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept.
const std::map<std::string_view, StepFunction>& event_steps()
{
    static const std::map<std::string_view, StepFunction> table = {
        {"evwhen", step_evwhen}, {"evonly", step_evonly}, {"evif", step_evif},
        {"evdo", step_evdo},     {"evpick", step_evpick}, {"evrows", step_evrows},
    };
    return table;
}

} // namespace editor::debug
