/*
 * Draws the rows that decide when a bot comes out and writes the user's choices to the arena
 * document. show_release reads the stored trigger, draws its combo, then picks the rows that fit
 * it: a target row for a trigger that names a zone, point or bot, then a wait range, a delay or
 * neither. A row notes its change in a local optional while ImGui draws, and the edit runs once
 * the row is finished. The table behind choices() links a trigger's stored value to its text and
 * its target kind.
 */
#include "tolvo-editor/views/bot_panel/release_section.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/views/bot_panel/move_chip.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/ui/scrub_field.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

namespace editor::bot_panel {

namespace {

using base::json::Value;
using ::arena::ReleaseWhen;
using ::arena::enum_name;

const std::array<WhenChoice, 8>& choices()
{
    // The target column is looked up from the trigger's own name, so an entry below gives just the
    // trigger and its text. A trigger without a target gets an empty view.
    const auto choice = [](ReleaseWhen when, std::string_view label) {
        const std::string_view value = enum_name(when);
        const auto target = arena::release_target_of(value);
        return WhenChoice{value, label, target ? arena::release_target_member(*target) : std::string_view()};
    };
    // InTurn has to stay first: when_choice returns entry 0 for a value it doesn't find. The order
    // is also the order of the combo.
    static const std::array<WhenChoice, 8> list = {
        choice(ReleaseWhen::InTurn, "In turn"),
        choice(ReleaseWhen::Start, "Right away"),
        choice(ReleaseWhen::ZoneEntered, "When the player enters…"),
        choice(ReleaseWhen::PointSeen, "When the player sees…"),
        choice(ReleaseWhen::BotDied, "After … dies"),
        choice(ReleaseWhen::BotHurt, "After … is hurt"),
        choice(ReleaseWhen::BotOut, "When … comes out"),
        choice(ReleaseWhen::Event, "Only when an event says"),
    };
    return list;
}

// Pairs ids with labels: the combo shows labels but compares and stores ids, so a renamed object
// stays the target. `release` may be null for a bot without a Release.
void target_row(PanelInputs& panel, std::size_t bot, arena::ReleaseTarget target, const Value* release)
{
    // The member's name is also the word the row and the view's pick go by.
    const std::string_view kind = arena::release_target_member(target);
    const std::string id(arena::ReleaseRef(release).target(target));
    // A bot is never its own trigger: the bot list leaves it out.
    std::vector<std::pair<std::string, std::string>> entries;
    if (target == arena::ReleaseTarget::Bot) {
        entries = labels::other_bot_labels(panel.document.arena, bot);
    } else {
        const ObjectKind object_kind = target == arena::ReleaseTarget::Zone ? ObjectKind::Zone : ObjectKind::Point;
        const auto objects = ::arena::json::array_at_path(panel.document.arena, kind_info(object_kind)->collection);
        for (std::size_t i = 0; i < objects.size(); ++i)
            entries.emplace_back(std::string(::arena::json::id_of(objects[i])),
                                 labels::describe_object(object_kind, objects[i], i));
    }
    // The face has three cases: no id gives a prompt such as "Pick a zone", an id with no matching
    // entry shows as "z3 (missing)", and a match replaces either with the entry's label.
    std::string shown = id.empty() ? "Pick a " + base::ascii_lower(kind) : id + " (missing)";
    for (const auto& [entry_id, label] : entries)
        if (entry_id == id) {
            shown = label;
            break;
        }
    const bool picking = panel.panel_actions.picking_target(bot, kind);
    std::optional<std::string> chosen;
    ui::row(kind, [&] {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
        // Leaves 34 pixels at the right for the 4 pixel gap and the pick button that follow on the
        // same line.
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 34);
        if (ImGui::BeginCombo("##release_target", gui::shown_text(shown).c_str())) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // ImGui builds an item's id from its label, so the index keeps two entries with
                // the same label apart.
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::Selectable(gui::shown_text(entries[i].second).c_str(), entries[i].first == id))
                    chosen = entries[i].first;
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        const std::string hover =
            "Pick: click the " + base::ascii_lower(kind) + " in the view" + (picking ? " (picking now)" : "");
        if (icons::icon_button(19, hover, 20).clicked)
            panel.panel_actions.toggle_target_pick(bot, kind);
        ImGui::PopStyleVar();
    });
    // Runs after the popup and the style are closed. The entries own their strings, so the checks
    // below don't depend on what the edit does to the document.
    if (chosen)
        edit_bot(panel.document, "Set release target", bot,
                 [&](Value& object) { arena::set_release_target(object, target, *chosen); });
    if (entries.empty() && target == arena::ReleaseTarget::Zone)
        ui::hint("No zones yet: draw one with the Zone tool (Z), then pick it.");
    if (entries.empty() && target == arena::ReleaseTarget::Point)
        ui::hint("No points yet: place one with the Point tool (P), then pick it.");
}

void wait_row(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    const auto wait_values = arena::arena_wait_of(panel.document.arena);
    // The range shown comes from the first source that has one: the bot's own start range, then
    // the arena's wait, then 0.6 to 2 seconds.
    const auto arena_range = wait_values ? arena_wait(*wait_values) : std::pair{0.6, 2.0};
    const auto start_values = arena::BotRef(snapshot).randomness().start();
    const auto range = start_values ? start_range(*start_values) : arena_range;
    std::optional<std::pair<double, double>> edited;
    const auto refused = [&](std::string text) { panel.actions.toast(std::move(text), 4, ToastKind::Error); };
    // Starts from the range shown, so the first edit of a bot that follows the arena also stores
    // the arena's other end: with 0.6 to 2 shown, typing 1 as the shortest stores 1 to 2 on the
    // bot.
    const auto take = [&](bool min_edited, double value) { edited = edited_wait(range, min_edited, value); };
    // No wait is below nothing: either end takes 0 for a negative value, however it came, and shows it; text that
    // is no number is refused with why.
    const ui::NumberRule no_negative {.least = 0};
    const auto [soonest, latest] = ui::time_range;
    const ui::FieldRefusal shortest {"the shortest wait", "s", refused, {}, soonest, latest};
    const ui::FieldRefusal longest {"the longest wait", "s", refused, {}, soonest, latest};
    ui::row("Wait", [&] {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
        if (auto v = ui::number_field("wait_min", "", range.first, 54, "Shortest wait before it moves (s)", &shortest,
                                      no_negative))
            take(true, *v);
        ImGui::SameLine();
        ImGui::TextColored(gui::palette::muted_text.vec4(), "–");
        ImGui::SameLine();
        if (auto v = ui::number_field("wait_max", "", range.second, 54, "Longest wait (s)", &longest, no_negative))
            take(false, *v);
        ImGui::SameLine();
        ImGui::TextColored(gui::palette::muted_text.vec4(), "%s",
                           start_values ? "s" : "s (arena: same)");
        ImGui::PopStyleVar();
    });
    // Both ends are written together, since an edit of one can move the other.
    if (edited)
        set_start_range(panel.document, bot, *edited);
}

void delay_row(PanelInputs& panel, std::size_t bot, const Value* release)
{
    const double shown = arena::ReleaseRef(release).delay();
    std::optional<double> edited;
    ui::row("Delay", [&] {
        edited = ui::number_field("delay", "s", shown, 80, "Seconds between the trigger and the bot moving",
                                  {"the delay", "s", {}, {}, ui::time_range.first, ui::time_range.second},
                                  {.least = 0});
    });
    if (edited)
        edit_bot(panel.document, "Set release delay", bot, [&](Value& object) { arena::set_release_delay(object, *edited); });
}

} // namespace

const WhenChoice& when_choice(std::string_view when)
{
    for (const WhenChoice& choice : choices())
        if (choice.value == when)
            return choice;
    return choices()[0];
}

std::pair<double, double> edited_wait(std::pair<double, double> old, bool min_edited, double value)
{
    // A negative entry is 0 before the other end follows it, so that neither end goes below nothing.
    value = std::max(value, 0.0);
    // The edited end wins and pushes the other along. From 0.6 to 2, a shortest wait of 3 gives 3
    // to 3, and a longest wait of 0.2 gives 0.2 to 0.2.
    if (min_edited)
        return {value, std::max(old.second, value)};
    return {std::min(old.first, value), value};
}

void set_release_when(OpenDocument& document, std::size_t bot, std::string_view when)
{
    edit_bot(document, "Set when the bot comes out", bot, [&](Value& object) { arena::set_release_when(object, when); });
}

void set_start_range(OpenDocument& document, std::size_t bot, std::pair<double, double> range)
{
    edit_bot(document, "Set bot wait", bot, [&](Value& object) { arena::set_start_wait(object, range); });
}

void show_release(PanelInputs& panel, std::size_t bot, const Value& snapshot)
{
    const Value* found = arena::BotRef(snapshot).release().value();
    // A copy that lasts for the whole call, so the rows below read the same Release to the end.
    // When the bot has none, they get a null pointer instead.
    const std::optional<Value> release = found ? std::optional<Value>(*found) : std::nullopt;
    const std::string current(arena::ReleaseRef(release ? &*release : nullptr).trigger());
    const WhenChoice& choice = when_choice(current);
    std::optional<std::string_view> chosen;
    ui::row("When", [&] {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo("##release_when", std::string(choice.label).c_str())) {
            // The comparison comes after Selectable so that the current entry is still drawn.
            // Picking it again writes nothing, which matters because set_release_when leaves just
            // When in Release and would drop the target and the delay.
            for (const WhenChoice& entry : choices())
                if (ImGui::Selectable(std::string(entry.label).c_str(), entry.value == current) && entry.value != current)
                    chosen = entry.value;
            ImGui::EndCombo();
        }
    });
    if (chosen) {
        set_release_when(panel.document, bot, *chosen);
        // `current` and `choice` still describe the old trigger, so the rows below would be the
        // wrong ones for the rest of this frame.
        return;
    }
    if (const auto target = arena::release_target_named(choice.target))
        target_row(panel, bot, *target, release ? &*release : nullptr);
    // A bot that an event brings out has no timing row; one that comes out in turn gets a wait
    // range, and the other triggers get a single delay.
    if (current == enum_name(ReleaseWhen::Event))
        return;
    if (current == enum_name(ReleaseWhen::InTurn))
        wait_row(panel, bot, snapshot);
    else
        delay_row(panel, bot, release ? &*release : nullptr);
}

} // namespace editor::bot_panel
