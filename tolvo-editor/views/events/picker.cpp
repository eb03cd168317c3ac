// The object fields of the Events window and the pick in the 3D view that fills them.
#include "tolvo-editor/views/events/panel.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <algorithm>

#include <fmt/format.h>
#include <vector>

namespace editor::events_panel {

namespace {

using base::json::Value;

// Text colour of a picker's closed box when picker_text flags its text, as nothing is chosen or
// the object is missing.
const ImVec4 red(0xec / 255.0f, 0x5b / 255.0f, 0x62 / 255.0f, 1);
const ImVec4 note_grey(0x8a / 255.0f, 0x8a / 255.0f, 0x8a / 255.0f, 1);

// Keeps the order of `kinds`. The result may be empty, and pick_hover relies on that to tell that
// no pick button is needed.
std::vector<EventRefKind> pickable_of(std::span<const EventRefKind> kinds)
{
    std::vector<EventRefKind> pickable;
    for (EventRefKind kind : kinds)
        if (view_pickable(kind))
            pickable.push_back(kind);
    return pickable;
}

// The object list of a picker's drop-down; the value picked in this frame.
std::optional<Value> object_list(const std::optional<SpecialEntry>& special, std::string_view current,
                                 const std::vector<Choice>& choices, std::span<const EventRefKind> kinds)
{
    // Selectable returns true only in the frame of the click, so this stays empty in all other
    // frames and the caller sees a choice once.
    std::optional<Value> result;
    // The special entry stands for an empty field, so it is the highlighted one when `current` is
    // empty.
    if (special && ImGui::Selectable(special->first.c_str(), current.empty()))
        result = special->second;
    for (const Choice& choice : choices)
        if (ImGui::Selectable(choice.text.c_str(), choice.id == current))
            result = Value(choice.id);
    // Only real objects count here: the note also appears under a special entry when the arena has
    // none of these kinds.
    if (choices.empty()) {
        ImGui::PushFont(gui::fonts().note);
        const std::string note = fmt::format("No {} in the arena yet", ref_kind_names(kinds, " / "));
        ImGui::TextColored(note_grey, "%s", gui::shown_text(note).c_str());
        ImGui::PopFont();
    }
    return result;
}

// The kind of arena object a clicked view object is, for the event fields.
std::optional<EventRefKind> ref_kind_of_object(ObjectKind kind)
{
    // Most kinds map to their namesake. Target becomes TargetSet, and World and Bomb both become
    // WorldPart, so a field that takes world parts accepts a click on either.
    switch (kind) {
    case ObjectKind::Spawn: return EventRefKind::Spawn;
    case ObjectKind::Bot: return EventRefKind::Bot;
    case ObjectKind::Zeduva: return EventRefKind::Zeduva;
    case ObjectKind::Route: return EventRefKind::Route;
    case ObjectKind::Zone: return EventRefKind::Zone;
    case ObjectKind::Wall: return EventRefKind::Wall;
    case ObjectKind::Point: return EventRefKind::Point;
    case ObjectKind::Path: return EventRefKind::Path;
    case ObjectKind::Prop: return EventRefKind::Prop;
    case ObjectKind::Target: return EventRefKind::TargetSet;
    case ObjectKind::World:
    case ObjectKind::Bomb: return EventRefKind::WorldPart;
    case ObjectKind::None: return std::nullopt;
    }
    // Reached only by a value that no case names. It counts as no kind, and apply_view_pick then
    // answers with its toast.
    return std::nullopt;
}

} // namespace

// The slot keeps a view of the name, not a copy, so its characters must live until apply_edit has
// run. A string literal does; a temporary string would not.
void queue(PendingEdit& slot, std::string_view name, Edit edit) { slot = QueuedEdit{name, std::move(edit)}; }

// The tests run from empty to missing to found, so each later one can rely on a non-empty id. For
// example, "z1" with no such object gives "z1 (missing)" in red.
std::pair<std::string, bool> picker_text(const Value& arena, std::span<const EventRefKind> kinds,
                                         std::string_view current, const std::optional<SpecialEntry>& special)
{
    if (current.empty() && special)
        return {special->first, false};
    // front() on an empty span is undefined, hence the check. With several kinds only the first is
    // named.
    if (current.empty())
        return {fmt::format("pick a {}", kinds.empty() ? std::string_view() : ref_kind_name(kinds.front())), true};
    if (!id_exists(arena, current, kinds))
        return {fmt::format("{} (missing)", current), true};
    for (const Choice& choice : object_choices(arena, kinds))
        if (choice.id == current)
            return {choice.text, false};
    // The id exists but the choices don't list it: the bare id is shown, and not as an error.
    return {std::string(current), false};
}

std::string pick_hover(std::span<const EventRefKind> kinds, bool now)
{
    const auto pickable = pickable_of(kinds);
    if (pickable.empty())
        return {};
    return fmt::format("Pick: click the {} in the view{}", ref_kind_names(pickable, " or "), now ? " (picking now)" : "");
}

// Returns the choice without queueing anything, so the caller decides which edit it becomes. The
// pick button reports nothing here: its result arrives later through apply_view_pick.
std::optional<Value> object_picker(EventsInputs& events, const Value& arena, std::span<const EventRefKind> kinds,
                                   std::string_view current, const std::optional<SpecialEntry>& special,
                                   const EventPick& field, const char* id)
{
    // Each picker uses the same "##objects" label, so `id` is what keeps two pickers in one row
    // apart. There is no return before the PopID below.
    ImGui::PushID(id);
    const auto [text, in_red] = picker_text(arena, kinds, current, special);
    std::optional<Value> result;
    ImGui::SetNextItemWidth(150);
    if (in_red)
        ImGui::PushStyleColor(ImGuiCol_Text, red);
    const bool open = ImGui::BeginCombo("##objects", text.c_str());
    // Popped before the list is drawn, so that red marks the closed box and not the entries inside
    // it.
    if (in_red)
        ImGui::PopStyleColor();
    // The choices are gathered for the list only while it is open, and EndCombo may be called only
    // when BeginCombo returned true.
    if (open) {
        result = object_list(special, current, object_choices(arena, kinds), kinds);
        ImGui::EndCombo();
    }
    // Worked out before the button is drawn, so "(picking now)" follows a click one frame later.
    const std::string hover = pick_hover(kinds, picking_now(events, field));
    if (!hover.empty()) {
        ImGui::SameLine();
        if (icons::icon_button(19, hover, 18).clicked)
            toggle_pick(events, field);
    }
    ImGui::PopID();
    return result;
}

bool picking_now(const EventsInputs& events, const EventPick& field)
{
    // The stored field alone is not enough: if the view's pick ended by another way, event_pick
    // may still hold the field, and picking() then makes the answer false.
    return events.windows.event_pick && *events.windows.event_pick == field && events.view_pick.picking();
}

// Pressing another field's button while one waits moves the pick: with A waiting, a press on B
// finds picking_now false for B, stores B and starts the view again for it.
void toggle_pick(EventsInputs& events, const EventPick& field)
{
    if (picking_now(events, field)) {
        events.windows.event_pick.reset();
        events.view_pick.end();
        return;
    }
    events.windows.event_pick = field;
    // The field keeps picking until its button is pressed again (or the rows it points into change), so that
    // clicks in the view can try one object after another.
    events.view_pick.start(field);
}

// Works in three steps: collect the kinds the field accepts, compare the clicked object with them,
// then write its id. The pick is not ended here, whether the click fits or not.
void apply_view_pick(EventsInputs& events, const EventPick& pick, ObjectKind kind, std::size_t index)
{
    const Value& arena = events.document.arena;
    std::vector<EventRefKind> accepted;
    // A pick without an action index points at a member of the row's trigger.
    if (!pick.action) {
        if (auto filter = ref_kind_of_member(pick.member))
            accepted.push_back(*filter);
    } else if (pick.picks_thrower()) {
        accepted.push_back(EventRefKind::Bot);
    } else if (const auto row = arena::event_row_at(arena, pick.row)) {
        // The pick outlives the frame that started it, so row and action are looked up again. If
        // either is gone or the action has no kind, `accepted` stays empty and the click is
        // refused.
        const auto actions = row->actions();
        if (*pick.action < actions.size())
            if (auto action = actions[*pick.action].kind())
                for (EventRefKind name : action_names(*action))
                    accepted.push_back(name);
    }
    const auto picked = ref_kind_of_object(kind);
    if (!picked || std::find(accepted.begin(), accepted.end(), *picked) == accepted.end()) {
        events.actions.toast(fmt::format("That's not a {}: pick again (target button), or choose from the list.",
                                         ref_kind_names(pickable_of(accepted), " or ")),
                             4, ToastKind::Info);
        return;
    }
    // An object without an id can't be referred to, so the click is dropped.
    const std::string id = id_at(arena, kind, index);
    if (id.empty())
        return;
    // Begun only after all the early returns, so a refused click leaves no undo step. `id` is a
    // string of its own and doesn't depend on the arena being changed.
    auto edit = begin_edit(events.document, "Pick event object");
    // The same three cases in the same order as the collection of `accepted` above; a new sort of
    // field needs a branch in both.
    if (!pick.action)
        set_when_member(edit.arena(), pick.row, pick.member, Value(id));
    else if (pick.picks_thrower())
        set_action_thrower(edit.arena(), pick.row, *pick.action, Value(id));
    else
        set_action_target(edit.arena(), pick.row, *pick.action, Value(id));
}

} // namespace editor::events_panel
