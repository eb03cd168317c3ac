// The field editors of one event row: its header, its trigger, its conditions and its actions. Each change becomes
// the frame's pending edit; numbers go through the arena's number rule.
#include "tolvo-editor/views/events/panel.h"

#include "tolvo-editor/views/shared/panel_details.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/value_builders.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/gui/shown_text.h"
#include "arena-format/enums.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace editor::events_panel {

namespace {

using base::json::Value;
using ::arena::ActionKind;

// The colours carry meaning in this panel: light is an ordinary value, grey is secondary text, red
// marks a stored value that is not among the choices (or a trigger not picked yet), and orange
// marks an action whose kind is unknown.
const ImVec4 light(0xe3 / 255.0f, 0xe3 / 255.0f, 0xe3 / 255.0f, 1);
const ImVec4 grey(0xb4 / 255.0f, 0xb4 / 255.0f, 0xb4 / 255.0f, 1);
const ImVec4 red(0xec / 255.0f, 0x5b / 255.0f, 0x62 / 255.0f, 1);
const ImVec4 orange(0xe8 / 255.0f, 0xa3 / 255.0f, 0x3d / 255.0f, 1);

// AlignTextToFramePadding lowers the text to the baseline of the framed widgets that share its
// line. The text goes through "%s", so a percent sign in it is not read as a format.
void label(ImFont* font, const ImVec4& colour, std::string_view text)
{
    ImGui::PushFont(font);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(colour, "%s", gui::shown_text(text).c_str());
    ImGui::PopFont();
}

// A missing member and one that holds no number both give the fallback, so a field can be drawn
// for either.
double number_or(const Value* value, double fallback) { return number_of(value).value_or(fallback); }

// The Layout filter's closed text: the layout's letter up to Z, its plain number from 26 on (the short form
// "L26" the other texts use would read "layout L26" here).
std::string layout_filter_text(std::int64_t layout)
{
    // 25 is the last layout with a letter and gives "layout Z"; 26 gives "layout 26".
    return layout < 26 ? "layout " + layout_letter(layout) : fmt::format("layout {}", layout);
}

// A missing member and one of another type both come back as an empty string. Callers that must
// tell "not set" from "set to nothing" test the pointer themselves.
std::string text_or_empty(const Value* value)
{
    const std::string* text = value ? value->get_if<std::string>() : nullptr;
    return text ? *text : std::string();
}

// A combo whose closed text is drawn in `colour`; true while it is open (EndCombo is then the caller's).
bool coloured_combo(const char* id, const std::string& text, float width, const ImVec4& colour)
{
    // The colour is meant for the closed text only, so it is popped right after BeginCombo. An
    // open list then gets `light`, or its entries would follow the surrounding text colour. That
    // second push happens only when the result is true, and end_coloured_combo takes it back.
    ImGui::SetNextItemWidth(width);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    const bool open = ImGui::BeginCombo(id, text.c_str());
    ImGui::PopStyleColor();
    if (open)
        ImGui::PushStyleColor(ImGuiCol_Text, light);
    return open;
}

// Call this only after coloured_combo returned true. The colour was pushed inside the list's
// window, so it is popped before EndCombo closes that window; the other order would leave ImGui's
// style stack unbalanced for it.
void end_coloured_combo()
{
    ImGui::PopStyleColor();
    ImGui::EndCombo();
}

bool drop_button(std::string_view tooltip) { return icons::icon_button(24, tooltip, 14).clicked; }

// A value sets the filter; nullopt is what the "Any (drop this filter)" button passes. The edit
// gets its own copy of the member's name.
void when_edit(PendingEdit& edit, std::size_t row, std::string_view member, std::optional<Value> value)
{
    queue(edit, "Set trigger filter", set_trigger_member_edit(row, std::string(member), std::move(value)));
}

void action_target_edit(PendingEdit& edit, std::size_t row, std::size_t action, Value value)
{
    queue(edit, "Set action target", set_action_target_edit(row, action, std::move(value)));
}

// The three-way combos of Headshot and ByPlayer.
void yes_no_either(const char* id, const Value* member, std::string_view yes, std::string_view no,
                   PendingEdit& edit, std::size_t row, std::string_view name)
{
    // Three states come from one pointer: true, false, and null for a member that is missing or
    // not a boolean, which reads "either".
    const bool* flag = member ? member->get_if<bool>() : nullptr;
    const std::string text(flag ? (*flag ? yes : no) : std::string_view("either"));
    ImGui::SetNextItemWidth(110);
    if (!ImGui::BeginCombo(id, text.c_str()))
        return;
    yes_no_either_choices(yes, no, member, name, edit, row);
    ImGui::EndCombo();
}

// Draws the widget of one trigger filter. A member that refers to an arena object gets the object
// picker and returns early; the rest are told apart by trigger_filter, and a member known to
// neither draws nothing. The result is never written to the arena here, only queued through
// `edit`.
void filter_widget(EventsInputs& events, std::string_view member, arena::TriggerRef when, PendingEdit& edit,
                   std::size_t row, const Value& arena)
{
    const Value* value = when.filter(member);
    // The "##" keeps the id out of the visible label, and the row number keeps the same filter of
    // two rows apart: member "bot" in row 3 gives "##bot3".
    const std::string id = fmt::format("##{}{}", member, row);
    if (auto kind = ref_kind_of_member(member)) {
        const std::array<EventRefKind, 1> kinds = {*kind};
        // The EventPick says which place the picked object belongs to. A trigger filter has a row
        // and a member but no action index, while the actions below pass their index.
        if (auto picked = object_picker(events, arena, kinds, text_or_empty(value), std::nullopt,
                                        EventPick{row, std::nullopt, std::string(member)}, id.c_str()))
            when_edit(edit, row, member, std::move(*picked));
        return;
    }
    const auto filter = trigger_filter(member);
    if (!filter)
        return;
    switch (*filter) {
    // An unset time is shown as 0, and the lower bound of 0 keeps negative times out.
    case TriggerFilter::Seconds:
        if (auto v = ui::number_field(id.c_str(), "s", number_or(value, 0), 70,
                                      "Seconds since the run went live (Timer) / the period (Every)",
                                      {"the time", "s"}, {.least = 0}))
            when_edit(edit, row, member, arena::number_value(*v));
        break;
    case TriggerFilter::Value:
        if (auto v = ui::number_field(id.c_str(), "=", number_or(value, 0), 70, "When the counter changes to this value",
                                      {"the counter value", ""}))
            when_edit(edit, row, member, arena::number_value(*v));
        break;
    case TriggerFilter::Counter: {
        // The text field works on this copy, so the arena keeps its old text until the queued edit
        // is applied.
        std::string text = text_or_empty(value);
        if (widgets::arena_text_field(id.c_str(), text, 80, "counter"))
            when_edit(edit, row, member, Value(text));
        break;
    }
    case TriggerFilter::Weapon:
        if (auto picked = panels::weapon_combo(id.c_str(), text_or_empty(value)))
            when_edit(edit, row, member, Value(*picked));
        break;
    case TriggerFilter::Layout: {
        // The closed text uses the number trigger_layout makes of the value, while the list gets
        // the raw value and can therefore tell that no number is stored.
        const std::int64_t shown = trigger_layout(value);
        ImGui::SetNextItemWidth(70);
        if (ImGui::BeginCombo(id.c_str(), layout_filter_text(shown).c_str())) {
            layout_choices(arena, value, edit, row);
            ImGui::EndCombo();
        }
        break;
    }
    case TriggerFilter::Variant: {
        // The choices depend on the trigger's bot. If the bot has the variants "a" and "b" and the
        // trigger names "c", the combo shows "c" in red, and the name stays stored until another
        // is picked.
        const std::string current = text_or_empty(value);
        const auto variants = variant_ids_of(arena, when.bot());
        const bool known = std::find(variants.begin(), variants.end(), current) != variants.end();
        if (coloured_combo(id.c_str(), current.empty() ? std::string("movement") : current, 110, known ? light : red)) {
            trigger_variant_choices(variants, current, edit, row);
            end_coloured_combo();
        }
        break;
    }
    case TriggerFilter::Headshot:
        yes_no_either(id.c_str(), value, "headshot", "not a headshot", edit, row, member);
        break;
    case TriggerFilter::ByPlayer:
        yes_no_either(id.c_str(), value, "by the player", "not by the player", edit, row, member);
        break;
    // Nothing is drawn for these here; a member with a reference kind has already returned with
    // the object picker above.
    case TriggerFilter::Zone:
    case TriggerFilter::Wall:
    case TriggerFilter::Point:
    case TriggerFilter::Bot:
    case TriggerFilter::Zeduva:
    case TriggerFilter::Target:
        break;
    }
}

// The signs the comparisons are shown with.
constexpr std::array<std::string_view, 6> compare_signs = {"=", "≠", "<", "≤", ">", "≥"};
// compare_signs runs parallel to this table: sign i is shown for operator i. A change to the
// enum's order or size needs the same change to the signs.
constexpr auto& compare_ops = ::arena::EnumNames<::arena::CompareOp>::variants;
constexpr auto& sounds = ::arena::EnumNames<::arena::EventSound>::variants;
// Indexed by the numeric value of a WorldState in the door list below, so the table's order has to
// follow the enum's values.
constexpr auto& world_states = ::arena::EnumNames<::arena::WorldState>::variants;
// The states a door action sets, in the list's order.
constexpr std::array<::arena::WorldState, 3> door_states = {::arena::WorldState::Open, ::arena::WorldState::Closed,
                                                            ::arena::WorldState::Locked};

using K = EventRefKind;

// Draws the action's main value, the one stored as its target. Kinds that name arena objects use
// the object picker; the others are chosen by their kind in the arena format, and those without a
// case draw nothing.
void main_value_widget(EventsInputs& events, std::size_t kind, const Value* value, std::size_t row, std::size_t index,
                       PendingEdit& edit, const Value& arena)
{
    const auto format = format_action_kind(kind);
    const std::string id = fmt::format("##main{}_{}", row, index);
    const auto names = action_names(kind);
    if (!names.empty()) {
        // Some actions accept `true` in place of an object's name, which the picker offers as one
        // extra entry. Its value takes the same path as a name, through action_target_edit. A
        // stored `true` is no string, so the picker gets an empty current name for it.
        std::optional<SpecialEntry> special;
        if (format == ActionKind::SetCheckpoint)
            special = SpecialEntry{"where the player stands", Value(true)};
        else if (format == ActionKind::BreakVents)
            special = SpecialEntry{"every vent and glass", Value(true)};
        if (auto picked = object_picker(events, arena, names, text_or_empty(value), special, EventPick{row, index, ""},
                                        id.c_str()))
            action_target_edit(edit, row, index, std::move(*picked));
        return;
    }
    // A kind that has neither object names nor a counterpart in the arena format has nothing to
    // edit here.
    if (!format)
        return;
    switch (*format) {
    case ActionKind::Give:
        if (auto picked = panels::weapon_combo(id.c_str(), text_or_empty(value)))
            action_target_edit(edit, row, index, Value(*picked));
        break;
    // Health is a whole number of at least 1. An action without a value still shows 0 until one is
    // entered.
    case ActionKind::SetHealth:
        if (auto v = ui::number_field(id.c_str(), "hp", number_or(value, 0), 70, {}, {"the health", "HP"},
                                      {.whole = true, .least = 1}))
            action_target_edit(edit, row, index, arena::number_value(*v));
        break;
    // No lower bound is passed, unlike for health.
    case ActionKind::Score:
        if (auto v = ui::number_field(id.c_str(), "+", number_or(value, 0), 70, {}, {"the score", ""}))
            action_target_edit(edit, row, index, arena::number_value(*v));
        break;
    case ActionKind::Win:
    case ActionKind::Fail:
    case ActionKind::Say:
    case ActionKind::Hud:
    case ActionKind::Increment:
    case ActionKind::Set: {
        // Six kinds share one text field and differ only in hint and width: a reason and a shown
        // text get 140, a counter's name 80.
        const bool reason = *format == ActionKind::Win || *format == ActionKind::Fail;
        const bool counter = *format == ActionKind::Increment || *format == ActionKind::Set;
        std::string text = text_or_empty(value);
        if (widgets::arena_text_field(id.c_str(), text, reason ? 140 : counter ? 80 : 140,
                                reason ? "reason (optional)" : counter ? "counter" : "text"))
            action_target_edit(edit, row, index, Value(text));
        break;
    }
    case ActionKind::Sound: {
        const std::string current = text_or_empty(value);
        ImGui::SetNextItemWidth(90);
        if (ImGui::BeginCombo(id.c_str(), current.c_str())) {
            sound_choices(current, edit, row, index);
            ImGui::EndCombo();
        }
        break;
    }
    default:
        break;
    }
}

// Draws the second value of the kinds that have one, after the main value. PlayVariant and Door do
// not call SameLine themselves; they rely on action_editor having done it for kinds with a
// parameter.
void extra_widgets(EventsInputs& events, std::size_t kind, arena::ActionRef action, std::size_t row, std::size_t index,
                   PendingEdit& edit, const Value& arena)
{
    const auto format = format_action_kind(kind);
    if (!format)
        return;
    const std::string id = fmt::format("##extra{}_{}", row, index);
    switch (*format) {
    case ActionKind::PlayVariant: {
        const Value* variant = action.variant();
        const std::string current = text_or_empty(variant);
        const auto variants = variant_ids_of(arena, text_or_empty(action.target()));
        // No variant at all is a valid state, "picked by weight", so it is not marked red. A name
        // is checked against the variants of the action's current target, so changing the target
        // can turn a name red that fitted before.
        const bool fits = !variant || std::find(variants.begin(), variants.end(), current) != variants.end();
        if (coloured_combo(id.c_str(), variant ? current : std::string("picked by weight"), 110, fits ? light : red)) {
            action_variant_choices(variants, variant, edit, row, index);
            end_coloured_combo();
        }
        break;
    }
    case ActionKind::Throw: {
        ImGui::SameLine();
        label(gui::fonts().note, grey, "by");
        ImGui::SameLine();
        const std::array<EventRefKind, 1> bots = {K::Bot};
        // The picker has to return some value for "a hidden thrower", so null stands for it and
        // becomes nullopt in the edit below. A picked bot is passed on as it is.
        if (auto picked = object_picker(events, arena, bots, action.thrower(),
                                        SpecialEntry{"a hidden thrower", Value(nullptr)}, EventPick::thrower(row, index),
                                        id.c_str()))
            queue(edit, "Edit action",
                  set_action_thrower_edit(row, index,
                                          picked->is_null() ? std::nullopt : std::optional<Value>(std::move(*picked))));
        break;
    }
    case ActionKind::Door: {
        const std::string state = text_or_empty(action.door_state());
        // The stored word is compared with the names of the three door states only. Another world
        // state's name, though valid elsewhere, counts as unknown here and is shown in red.
        const bool known = std::any_of(door_states.begin(), door_states.end(),
                                       [&](::arena::WorldState s) { return state == ::arena::enum_name(s); });
        // The placeholder "state" appears only when the member is missing. It is red as well,
        // since the empty text matches none of the three states.
        if (coloured_combo(id.c_str(), state.empty() && !action.door_state() ? std::string("state") : state, 80,
                           known ? light : red)) {
            for (::arena::WorldState door : door_states) {
                // Both the visible entry and the stored word come from the enum's name table, so
                // they cannot drift apart.
                const std::string_view word = world_states[static_cast<std::size_t>(door)].name;
                if (ImGui::Selectable(std::string(word).c_str(), state == word))
                    queue(edit, "Edit action", set_action_door_state_edit(row, index, std::string(word)));
            }
            end_coloured_combo();
        }
        break;
    }
    // The step has no lower bound, because a negative one counts down.
    case ActionKind::Increment:
        ImGui::SameLine();
        if (auto v = ui::number_field(id.c_str(), "by", action.amount(), 60, "May be negative", {"the step", ""}))
            queue(edit, "Edit action", set_action_amount_edit(row, index, arena::number_value(*v)));
        break;
    case ActionKind::Set:
        ImGui::SameLine();
        if (auto v = ui::number_field(id.c_str(), "to", action.counter_value(), 60, {}, {"the counter value", ""}))
            queue(edit, "Edit action", set_action_counter_value_edit(row, index, arena::number_value(*v)));
        break;
    // Both kinds show something for a while and share one duration. The bound of 0.1 rules out a
    // time of zero.
    case ActionKind::Hud:
    case ActionKind::Mark:
        ImGui::SameLine();
        if (auto v = ui::number_field(id.c_str(), "for s", action.shown_seconds(), 64, "Seconds (3 when not set)",
                                      {"the time shown", "s"}, {.least = 0.1}))
            queue(edit, "Edit action", set_action_seconds_edit(row, index, arena::number_value(*v)));
        break;
    default:
        break;
    }
}

} // namespace

void layout_choices(const Value& arena, const Value* layout, PendingEdit& edit, std::size_t row)
{
    // When the trigger holds no number, no entry is marked, even though the closed combo shows a
    // layout. The stored number is a double, so the layout number is converted before the
    // comparison.
    const auto current = number_of(layout);
    for (std::int64_t number : arena::bot_layouts(arena)) {
        // The layout's number serves as the ID, so an entry's identity does not rest on its text
        // alone.
        ImGui::PushID(static_cast<int>(number));
        if (ImGui::Selectable(("layout " + layout_letter(number)).c_str(), current && *current == static_cast<double>(number)))
            queue(edit, "Set trigger layout", set_trigger_layout_edit(row, number));
        ImGui::PopID();
    }
}

// Fills a list that is already open; opening and ending the combo is the caller's part. "either"
// passes nullopt instead of a boolean, which keeps "not set" distinct from false.
void yes_no_either_choices(std::string_view yes, std::string_view no, const Value* member, std::string_view name,
                           PendingEdit& edit, std::size_t row)
{
    const bool* flag = member ? member->get_if<bool>() : nullptr;
    if (ImGui::Selectable(std::string(yes).c_str(), flag && *flag))
        queue(edit, "Set trigger filter", set_trigger_flag_edit(row, std::string(name), true));
    // The pointer test comes first, so a missing flag marks "either" and not this entry.
    if (ImGui::Selectable(std::string(no).c_str(), flag && !*flag))
        queue(edit, "Set trigger filter", set_trigger_flag_edit(row, std::string(name), false));
    if (ImGui::Selectable("either", !flag))
        queue(edit, "Set trigger filter", set_trigger_flag_edit(row, std::string(name), std::nullopt));
}

void trigger_variant_choices(std::span<const std::string> names, std::string_view current, PendingEdit& edit,
                             std::size_t row)
{
    for (const std::string& name : names) {
        if (name.empty())
            break;
        if (ImGui::Selectable(name.c_str(), name == current))
            queue(edit, "Set trigger variant", set_trigger_variant_edit(row, name));
    }
}

void sound_choices(std::string_view current, PendingEdit& edit, std::size_t row, std::size_t action)
{
    // The name is what is shown, compared and stored, so a sound added to the enum appears here
    // without further work.
    for (const base::json::EnumVariant& sound : sounds)
        if (ImGui::Selectable(std::string(sound.name).c_str(), sound.name == current))
            queue(edit, "Set action sound", set_action_sound_edit(row, action, std::string(sound.name)));
}

void action_variant_choices(std::span<const std::string> names, const Value* variant, PendingEdit& edit,
                            std::size_t row, std::size_t action)
{
    const std::string current = text_or_empty(variant);
    // Weighted picking is the absence of a variant, so this entry queues a clearing edit instead
    // of storing a word for it.
    if (ImGui::Selectable("picked by weight", !variant))
        queue(edit, "Set action variant", clear_action_variant_edit(row, action));
    for (const std::string& name : names) {
        if (name.empty())
            break;
        // A missing variant also gives an empty `current`; the pointer test makes sure that only
        // the first entry is marked then.
        if (ImGui::Selectable(name.c_str(), variant && name == current))
            queue(edit, "Set action variant", set_action_variant_edit(row, action, name));
    }
}

// Puts the row's leading word in a column of fixed width, so the widgets after "When", "and", "do"
// and "then" start at the same place whatever the word's length.
void lead_word(std::string_view word)
{
    // Read before Dummy, which reserves the space and moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(34, 20));
    ImFont* font = gui::fonts().button;
    const float height = font->FontSize;
    ImGui::GetWindowDrawList()->AddText(font, 11.5f, ImVec2(at.x, at.y + (20 - height) / 2), gui::palette::label_text.u32(),
                                        word.data(), word.data() + word.size());
    // Text added straight to the draw list does not reach ImGui's log, so the word is written
    // there separately. The explicit length is needed because a string_view need not end in a
    // zero.
    ImGui::LogText("%.*s ", static_cast<int>(word.size()), word.data());
}

// The three buttons' widths are counted in row_header, which places them; a button added or
// resized here needs the same change there.
void row_controls(std::size_t row, std::size_t row_count, PendingEdit& edit)
{
    if (icons::icon_button(16, "Delete this row", 16).clicked)
        queue(edit, "Delete event", delete_event_edit(row));
    ImGui::SameLine();
    // The limit is passed to the button and tested again with the click, so no move is queued past
    // the end even if the button reports one. With three rows, row 2 gives 3 < 3 and cannot move
    // later, just as row 0 cannot move earlier.
    if (icons::icon_button(28, "Run it later (rows run in order)", 16, row + 1 < row_count).clicked && row + 1 < row_count)
        queue(edit, "Move event down", move_event_later_edit(row));
    ImGui::SameLine();
    if (icons::icon_button(27, "Run it earlier", 16, row > 0).clicked && row > 0)
        queue(edit, "Move event up", move_event_earlier_edit(row));
}

// Draws the title, the two switches, the chance and the row's tools on one line. `index` is the
// row's place in the list and is what the edits use to find it.
void row_header(std::string_view title, arena::EventRowRef row, PendingEdit& edit, std::size_t index,
                std::size_t row_count)
{
    label(gui::fonts().button, light, title);
    ImGui::SameLine();
    // The checkbox flips this copy only. After a click it holds the new state, which chooses the
    // edit's title and is the value the edit sets.
    bool enabled = row.enabled();
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    if (ImGui::Checkbox("on at start", &enabled))
        queue(edit, enabled ? "Turn event on" : "Turn event off", set_event_enabled_edit(index, enabled));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Off: the row doesn't match until a “switch on” action names it");
    ImGui::SameLine();
    bool once = row.once();
    if (ImGui::Checkbox("only the first time", &once))
        queue(edit, "Set event once", set_event_once_edit(index, once));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Fires at most once per run");
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::SameLine();
    // The chance is a percentage kept between 0 and 100.
    if (auto v = ui::number_field("chance", "chance %", row.chance(), 86,
                                  "Drawn on every match, before the conditions (100: always)", {"the chance", "%"},
                                  {.least = 0, .most = 100}))
        queue(edit, "Set event chance", set_event_chance_edit(index, arena::number_value(*v)));
    // Three icons of 16 and the two gaps between them: with a spacing of 8 that is 48 + 16 = 64.
    const float tools = 3 * 16 + 2 * ImGui::GetStyle().ItemSpacing.x;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - tools));
    row_controls(index, row_count, edit);
}

// Draws the trigger's kind and then its filters. Without a kind only the combo appears, since the
// list of filters comes from the kind.
void when_editor(EventsInputs& events, std::optional<std::size_t> kind, PendingEdit& edit, std::size_t row,
                 arena::TriggerRef when, const Value& arena)
{
    lead_word("When");
    ImGui::SameLine();
    const bool known = kind.has_value();
    const std::string text(known ? event_kinds()[*kind].text : std::string_view("pick an event"));
    if (coloured_combo(fmt::format("##kind{}", row).c_str(), text, 170, known ? light : red)) {
        for (std::size_t i = 0; i < EVENT_KIND_COUNT; ++i) {
            const std::string entry(event_kinds()[i].text);
            // With no kind set, `kind != i` holds for any entry, so the first pick is queued.
            // Picking the current kind again queues nothing.
            if (ImGui::Selectable(entry.c_str(), kind == i) && kind != i)
                queue(edit, "Set event trigger", set_trigger_kind_edit(row, i));
        }
        end_coloured_combo();
    }
    if (!known)
        return;
    const EventKindInfo& info = event_kinds()[*kind];
    std::vector<std::string_view> missing;
    for (std::string_view filter : info.filter_list()) {
        // `required` belongs to the kind, not to a single filter. A required kind draws all its
        // filters, set or not, and offers no drop button. Otherwise only the filters that are set
        // are drawn and the rest go to the menu: of three optional filters with one set, one gets
        // a widget and two are listed under "+ only …".
        const bool present = when.filter(filter) != nullptr;
        if (!present && !info.required) {
            missing.push_back(filter);
            continue;
        }
        ImGui::SameLine();
        filter_widget(events, filter, when, edit, row, arena);
        if (!info.required) {
            ImGui::SameLine();
            // The drop buttons of a row are made with identical arguments; the filter's name keeps
            // their IDs apart.
            ImGui::PushID(std::string(filter).c_str());
            if (drop_button("Any (drop this filter)"))
                when_edit(edit, row, filter, std::nullopt);
            ImGui::PopID();
        }
    }
    if (missing.empty())
        return;
    ImGui::SameLine();
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    // OpenPopup and BeginPopup must get the same name at the same level of the ID stack, so both
    // stand outside any PushID made here. The row number gives each row its own popup.
    const std::string popup = fmt::format("only{}", row);
    if (ImGui::SmallButton("+ only …"))
        ImGui::OpenPopup(popup.c_str());
    // The small grey style is undone before the popup begins, because the menu would otherwise be
    // drawn in it.
    ImGui::PopStyleColor();
    ImGui::PopFont();
    if (ImGui::BeginPopup(popup.c_str())) {
        filter_menu(missing, *kind, arena, when, edit, row);
        ImGui::EndPopup();
    }
}

void filter_menu(std::span<const std::string_view> names, std::size_t kind, const Value& arena, arena::TriggerRef when,
                 PendingEdit& edit, std::size_t row)
{
    for (std::string_view filter : names)
        if (ImGui::Selectable(filter_phrase(filter, kind).c_str())) {
            // The filter is added with a starting value that may depend on the arena and the rest
            // of the trigger. Once the edit is applied the filter counts as present, so
            // when_editor draws its widget and drops it from this menu.
            when_edit(edit, row, filter, when_filter_default(arena, when.value(), filter));
            ImGui::CloseCurrentPopup();
        }
}

// Edits one condition as value, operator and number. A counter needs an extra field for its name,
// because the combo says only "counter".
void condition_editor(arena::ConditionRef condition, PendingEdit& edit, std::size_t row, std::size_t index)
{
    ImGui::PushID(static_cast<int>(index));
    lead_word("and");
    ImGui::SameLine();
    const std::string value(condition.game_value());
    const auto counter_name = condition_counter(value);
    const bool counter = counter_name.has_value();
    // This text survives only if the value is neither a counter nor a listed game value: an
    // unlisted "foo" is shown as "foo (unknown)" and is kept until something else is picked.
    std::string shown = value + " (unknown)";
    if (counter)
        shown = "counter";
    for (const GameValue& known : game_values())
        if (known.name == value)
            shown = std::string(known.text);
    ImGui::SetNextItemWidth(90);
    if (ImGui::BeginCombo("##value", shown.c_str())) {
        for (const GameValue& known : game_values())
            if (ImGui::Selectable(std::string(known.text).c_str(), known.name == value))
                queue(edit, "Set condition value", set_condition_value_edit(row, index, std::string(known.name)));
        // The edit carries no name, so it is queued only when the value is not a counter yet; the
        // name field follows below once it is one.
        if (ImGui::Selectable("counter …", counter) && !counter)
            queue(edit, "Set condition value", set_condition_counter_edit(row, index));
        ImGui::EndCombo();
    }
    if (counter) {
        ImGui::SameLine();
        std::string name(*counter_name);
        // The field holds the bare name, and counter_game_value builds the complete game value
        // from it again before it is stored.
        if (widgets::arena_text_field("##counter", name, 70, "name"))
            queue(edit, "Set condition value", set_condition_value_edit(row, index, counter_game_value(name)));
    }
    ImGui::SameLine();
    const std::string_view op = condition.op();
    // An operator that is not in the table shows "?" and marks no entry, but the list can still
    // replace it.
    std::string sign = "?";
    for (std::size_t i = 0; i < compare_ops.size(); ++i)
        if (compare_ops[i].name == op)
            sign = std::string(compare_signs[i]);
    ImGui::SetNextItemWidth(40);
    if (ImGui::BeginCombo("##op", sign.c_str(), ImGuiComboFlags_NoArrowButton)) {
        for (std::size_t i = 0; i < compare_ops.size(); ++i)
            if (ImGui::Selectable(std::string(compare_signs[i]).c_str(), compare_ops[i].name == op))
                queue(edit, "Set condition operator", set_condition_op_edit(row, index, std::string(compare_ops[i].name)));
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (auto v = ui::number_field("than", "", condition.than(), 60, "Compared exactly", {"the value compared", ""}))
        queue(edit, "Edit condition", set_condition_than_edit(row, index, arena::number_value(*v)));
    ImGui::SameLine();
    if (drop_button("Remove this condition"))
        queue(edit, "Delete condition", remove_condition_edit(row, index));
    ImGui::PopID();
}

void add_condition_button(std::size_t row, PendingEdit& edit)
{
    // The indent passes the 34 wide column of lead_word, so the button stands under the widgets
    // and not under the words. It is taken back at the end, or the following rows would drift to
    // the right.
    ImGui::Indent(38);
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    if (ImGui::SmallButton("+ and …"))
        queue(edit, "Add condition", add_condition_edit(row));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("A condition: all must hold");
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::Unindent(38);
}

// Draws one action: its kind, its main value, its second value and its delay. An unknown kind gets
// no value widgets, but it can still be replaced, delayed or removed.
void action_editor(EventsInputs& events, std::size_t index, std::optional<std::size_t> kind, arena::ActionRef action,
                   std::size_t row, PendingEdit& edit, const Value& arena)
{
    ImGui::PushID(static_cast<int>(index));
    lead_word(index == 0 ? "do" : "then");
    ImGui::SameLine();
    const std::string text(kind ? action_kinds()[*kind].text : std::string_view("unknown action"));
    if (coloured_combo("##kind", text, 130, kind ? light : orange)) {
        // With an unknown kind `kind != i` holds for any entry, so a first pick is queued; the
        // current kind picked again is not.
        for (std::size_t i = 0; i < ACTION_KIND_COUNT; ++i)
            if (ImGui::Selectable(std::string(action_kinds()[i].text).c_str(), kind == i) && kind != i)
                queue(edit, "Set action kind", set_action_kind_edit(row, index, i));
        end_coloured_combo();
    }
    if (kind) {
        const Value* value = action.target();
        const auto format = format_action_kind(*kind);
        // These four kinds take no main value. A kind without a format counterpart compares
        // unequal to all four and so still reaches main_value_widget, which shows an object picker
        // if the kind names objects and nothing otherwise.
        const bool has_main = !(format == ActionKind::ClearUtility || format == ActionKind::Strip
                                || format == ActionKind::Refill || format == ActionKind::Restart);
        if (has_main) {
            ImGui::SameLine();
            main_value_widget(events, *kind, value, row, index, edit, arena);
        }
        // Keeps the second value on the action's line for the extra widgets that do not call
        // SameLine themselves.
        if (!action_kinds()[*kind].parameter.empty())
            ImGui::SameLine();
        extra_widgets(events, *kind, action, row, index, edit, arena);
    }
    ImGui::SameLine();
    // The delay counts from the event, not from the previous action: delays of 2 and 3 put the
    // second action one second after the first.
    if (auto v = ui::number_field("after", "after s", action.after(), 76,
                                  "Seconds after the event (0: at once, before the next row)",
                                  {"the time after the event", "s"}, {.least = 0}))
        queue(edit, "Edit action", set_action_after_edit(row, index, arena::number_value(*v)));
    ImGui::SameLine();
    if (drop_button("Remove this action"))
        queue(edit, "Delete action", remove_action_edit(row, index));
    ImGui::PopID();
}

// The row's menu for a further action. The button's font, colour and popup name are handled as in
// when_editor, with "then" instead of "only" to keep the two popups of a row apart.
void add_action_menu(std::size_t row, PendingEdit& edit)
{
    ImGui::Indent(38);
    ImGui::PushFont(gui::fonts().note);
    ImGui::PushStyleColor(ImGuiCol_Text, grey);
    const std::string popup = fmt::format("then{}", row);
    if (ImGui::SmallButton("+ then …"))
        ImGui::OpenPopup(popup.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
    if (ImGui::BeginPopup(popup.c_str())) {
        for (std::size_t i = 0; i < ACTION_KIND_COUNT; ++i)
            if (ImGui::Selectable(std::string(action_kinds()[i].text).c_str())) {
                // The new action is described only by its place in action_kinds, so the list and
                // the edit must use the same table.
                queue(edit, "Add action", add_action_edit(row, i));
                ImGui::CloseCurrentPopup();
            }
        ImGui::EndPopup();
    }
    ImGui::Unindent(38);
}

} // namespace editor::events_panel
