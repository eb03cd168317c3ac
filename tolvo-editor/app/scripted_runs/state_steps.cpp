/*
 * Writes the editor's save state, arena record and stored revisions as single lines of text, so
 * that a scripted run can be checked from its output. The state and arenaid steps only read the
 * App and share one rendering of the record, while apirev asks the service for a document and
 * reads it again locally. The three steps return true even when a fetch or a read fails: the
 * failure becomes part of the printed line, and the step is not handed on.
 */
#include "tolvo-editor/app/scripted_runs/state_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/api/calls.h"
#include "tolvo-editor/services/api/service_members.h"
#include "arena-format/document.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"
#include "base/quoted.h"
#include "base/json/writer.h"

#include <ostream>

namespace editor::debug {

namespace {

// A text in its debug form: in quotes, with quotes, backslashes and control characters escaped.
std::string debug_quoted(std::string_view text)
{
    // Escaping control characters keeps a report on one line, even when a tooltip contains a line
    // break.
    return base::quoted(text, base::QuotedControls::common_escapes_and_braced_hex);
}

// `show` runs only when there is a value. The wrapper keeps a missing owner, None, distinct from
// an owner whose text is "None", which prints as Some("None").
template <typename T, typename Show>
std::string optional_debug(const std::optional<T>& value, Show show)
{
    return value ? "Some(" + show(*value) + ")" : std::string("None");
}

// A member as text (a string without its quotes unless `as_json`), empty when missing.
std::string member_text(const base::json::Value& document, std::string_view name, bool as_json = false)
{
    // A document that is not an object gives the same empty text as a missing member.
    const auto* object = document.get_if<base::json::Object>();
    const base::json::Value* member = object ? object->find(name) : nullptr;
    if (!member)
        return {};
    if (const auto* text = member->get_if<std::string>(); text && !as_json)
        return *text;
    auto written = base::json::to_text(*member);
    return written ? *written : std::string();
}

// True once one entry of the list has a "Flight" member, whatever that member's value. A missing
// list, one that is not an array, or an empty one gives false.
bool has_flight(const base::json::Value& document)
{
    const auto* object = document.get_if<base::json::Object>();
    const base::json::Value* zeduvas = object ? object->find("Zeduvas") : nullptr;
    const auto* list = zeduvas ? zeduvas->get_if<base::json::Array>() : nullptr;
    if (!list)
        return false;
    for (const base::json::Value& zeduva : *list)
        if (const auto* entry = zeduva.get_if<base::json::Object>(); entry && entry->find("Flight"))
            return true;
    return false;
}

} // namespace

std::string status_debug(const app::App& app)
{
    const backend::SaveStatus status = app::save_status(app);
    return "SaveStatus { label: " + debug_quoted(status.label) + ", state: " + debug_quoted(status.state) +
           ", tooltip: " + debug_quoted(status.tooltip) + " }";
}

std::string current_debug(const app::App& app)
{
    const auto& origin = app.backend.state().origin;
    // The whole record is optional, and so are owner and team within it, hence the nested calls.
    // For `saved_text` only its presence is shown, not the text.
    return optional_debug(origin, [](const backend::ArenaOrigin& o) {
        return "ArenaOrigin { id: " + debug_quoted(o.id) +
               ", owner: " + optional_debug(o.owner, [](const std::string& t) { return debug_quoted(t); }) +
               ", saved: " + (o.saved_text ? "true" : "false") + ", revision: " + std::to_string(o.revision) +
               ", is_new: " + (o.is_new ? "true" : "false") +
               ", team: " + optional_debug(o.team, [](const base::Uuid& t) { return debug_quoted(t.to_string()); }) +
               ", may_change: " + (o.may_change ? "true" : "false") + " }";
    });
}

bool step_state(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    out << "state: " << status_debug(app) << " current=" << current_debug(app) << '\n';
    return true;
}

bool step_arenaid(app::App& app, gui::FrameHost&, std::string_view, std::ostream& out)
{
    out << "arena: id=" << ::arena::json::str_field(app.document.arena, "Id") << " current=" << current_debug(app)
        << '\n';
    return true;
}

bool step_apirev(app::App& app, gui::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::string_view trimmed = base::trim_ascii(argument);
    // The comparison uses the trimmed argument, so " current " also selects the open document.
    const std::string id =
        std::string(trimmed == "current" ? ::arena::json::str_field(app.document.arena, "Id") : trimmed);
    // The one step that waits inside its frame: the run wants the service's answer before its next step.
    auto fetched = api::get_arena_document(app.backend.state().handle, id);
    if (!fetched) {
        out << "apirev: " << argument << ": " << api::problem_message(fetched.error()) << '\n';
        return true;
    }
    const base::json::Value& document = fetched->document;
    std::string editor_revision;
    // The service's own members are taken out first, then the rest goes through text because
    // `read_document` parses text. `editor_revision` ends up as the computed revision or as
    // "unreadable: " and a message.
    auto text = base::json::to_text(api::without_service_members(document));
    if (!text) {
        editor_revision = "unreadable: " + text.error().message;
    } else if (auto checked = ::arena::read_document(*text); checked) {
        editor_revision = checked->revision;
    } else {
        editor_revision = "unreadable: " + checked.error().front();
    }
    // "Revision" is written as JSON, so a number 7 prints as 7 and a string as "7" in quotes. A
    // missing member leaves nothing after its equals sign.
    out << "apirev: " << trimmed << " stored=" << member_text(document, "RulesRevision")
        << " editor=" << editor_revision << " revision=" << member_text(document, "Revision", true)
        << " flights=" << (has_flight(document) ? "true" : "false") << '\n';
    return true;
}

} // namespace editor::debug
