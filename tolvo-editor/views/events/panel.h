#pragma once
// The Events window: the list of the arena's event rows on the left, the editor of the selected row on the right
// (its header, trigger, conditions, actions and problems), and the fields that name arena objects, which can also
// take their object from a click in the 3D view. Nothing changes the document while it is drawn: each control
// queues one edit in the frame's slot (the last one queued wins), and the window runs it after both columns.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/event_edits.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/document/objects/event.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/windows.h"
#include "base/json/value.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace editor::events_panel {

// The 3D view's pick mode, as the Events window uses it: a field of a row waits for the view's next click.
class ViewPick {
public:
    virtual ~ViewPick() = default;
    // Whether the view waits for a click (for any field or tool).
    virtual bool picking() const = 0;
    // The view's next clicks answer `field` (apply_view_pick), until the pick ends.
    virtual void start(const EventPick& field) = 0;
    // Ends the view's pick.
    virtual void end() = 0;
};

// What the window draws from and writes: the open arena, the windows' state (the selected row, the field being
// picked), whether the arena is a built-in example, the editor's actions and the view's pick.
struct EventsInputs {
    OpenDocument& document;
    views::Windows& windows;
    bool read_only = false;
    views::Actions& actions;
    ViewPick& view_pick;
};

// A deferred change of the arena document with the name of its undo step ("Delete event").
struct QueuedEdit {
    std::string_view name;
    Edit edit;

    void operator()(base::json::Value& arena) const { edit(arena); }
};
// The frame's one deferred change of the arena document.
using PendingEdit = std::optional<QueuedEdit>;
// Replaces whatever the slot held.
void queue(PendingEdit& slot, std::string_view name, Edit edit);

// The whole window body, once per frame: disabled while the open arena is a built-in example.
void show_window(EventsInputs& events);
// Runs the frame's edit on the open arena (`before` is the copy the frame drew from): a pending pick ends when the
// rows' ids or their numbers of actions changed, the edit is one undo step under its name and the selected row is
// kept in range.
void apply_edit(EventsInputs& events, const base::json::Value& before, const QueuedEdit& edit);
// The window's rows list and row editor, drawn inside whatever frame enables or disables them.
void events_rows(EventsInputs& events);

// The events' grey lead word ("When", "and", "do", "then") in a cell 34 wide and 20 high.
void lead_word(std::string_view word);

// The three buttons at the end of a row: delete, run later, run earlier (the last two only where they move it).
void row_controls(std::size_t row, std::size_t row_count, PendingEdit& edit);
void row_header(std::string_view title, arena::EventRowRef row, PendingEdit& edit, std::size_t index,
                std::size_t row_count);
void when_editor(EventsInputs& events, std::optional<std::size_t> kind, PendingEdit& edit, std::size_t row,
                 arena::TriggerRef when, const base::json::Value& arena);
// The "+ only …" menu's body: one entry per filter name, by its phrase for the kind; a click queues the filter at
// its starting value and closes the menu.
void filter_menu(std::span<const std::string_view> names, std::size_t kind, const base::json::Value& arena,
                 arena::TriggerRef when, PendingEdit& edit, std::size_t row);
// Drop-down contents: one selectable entry per choice, the current one selected; a click queues the edit.
// Layouts in use as "layout A" ...; the member's true / false / either; a bot's movements; the eight sounds; "picked
// by weight" and a bot's movements for a movement action.
void layout_choices(const base::json::Value& arena, const base::json::Value* layout, PendingEdit& edit, std::size_t row);
void yes_no_either_choices(std::string_view yes, std::string_view no, const base::json::Value* member,
                           std::string_view name, PendingEdit& edit, std::size_t row);
void trigger_variant_choices(std::span<const std::string> names, std::string_view current, PendingEdit& edit,
                             std::size_t row);
void sound_choices(std::string_view current, PendingEdit& edit, std::size_t row, std::size_t action);
void action_variant_choices(std::span<const std::string> names, const base::json::Value* variant, PendingEdit& edit,
                            std::size_t row, std::size_t action);
void condition_editor(arena::ConditionRef condition, PendingEdit& edit, std::size_t row, std::size_t index);
void add_condition_button(std::size_t row, PendingEdit& edit);
void action_editor(EventsInputs& events, std::size_t index, std::optional<std::size_t> kind, arena::ActionRef action,
                   std::size_t row, PendingEdit& edit, const base::json::Value& arena);
void add_action_menu(std::size_t row, PendingEdit& edit);

// A field naming an object of the kinds: a choice box 150 wide with the objects, and a pick button when a kind can
// be clicked in the view. The value chosen from the list in this frame, or none.
using SpecialEntry = std::pair<std::string, base::json::Value>;
std::optional<base::json::Value> object_picker(EventsInputs& events, const base::json::Value& arena,
                                               std::span<const EventRefKind> kinds, std::string_view current,
                                               const std::optional<SpecialEntry>& special, const EventPick& field,
                                               const char* id);
// The shown text of a picker's closed box and whether it is drawn in red.
std::pair<std::string, bool> picker_text(const base::json::Value& arena, std::span<const EventRefKind> kinds,
                                         std::string_view current, const std::optional<SpecialEntry>& special);
// The hover text of a picker's pick button; empty when no kind can be clicked in the view.
std::string pick_hover(std::span<const EventRefKind> kinds, bool picking_now);

// Starts the pick of a field in the 3D view, or ends it when that field was already picking.
void toggle_pick(EventsInputs& events, const EventPick& field);
// Whether this field waits for a click in the view.
bool picking_now(const EventsInputs& events, const EventPick& field);
// A click in the view while a field waits: the clicked object's "Id" written into the field when its kind fits,
// else a toast; the edit is committed.
void apply_view_pick(EventsInputs& events, const EventPick& pick, ObjectKind kind, std::size_t index);

} // namespace editor::events_panel
