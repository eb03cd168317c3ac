/*
 * Draws problems as rows and collects the click made on them, without changing the arena.
 * problem_rows walks the rows in sight; each takes its heading from problem_heading and its
 * buttons from row_actions, which calls fix_buttons once per fix. A chosen fix or "Show" travels
 * back up through the row's `action` into `pending`, together with a copy of the problem, and the
 * caller acts on it later.
 */
#include "tolvo-editor/views/shared/problem_rows.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/shared/ui_widgets.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include <vector>

namespace editor::problems {

namespace {

using validate::ProblemAction;
using validate::ProblemEntry;

ImVec4 grey(int level)
{
    return ImVec4(level / 255.0f, level / 255.0f, level / 255.0f, 1);
}

// The list of a menu fix, or null for a fix that acts at once.
const validate::Choices* menu_of(const ProblemAction& fix)
{
    // A ChooseRelease whose list is null gives null here as well, and fix_buttons then draws a
    // plain button that returns the fix itself. The pointer refers to data held through `fix`, so
    // it must not outlive it.
    if (const auto* choose = std::get_if<validate::ChooseRelease>(&fix))
        return choose->choices.get();
    if (const auto* which = std::get_if<validate::SelectFirst>(&fix))
        return &which->objects;
    return nullptr;
}

void message_and_buttons(const ProblemEntry& problem, std::optional<RowAction>& action, bool may_show)
{
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(gui::shown_text(problem.message).c_str());
    ImGui::PopTextWrapPos();
    row_actions(problem, action, may_show);
}

} // namespace

std::string problem_heading(const base::json::Value& arena, const ProblemEntry& problem)
{
    if (!problem.object_id)
        return "Arena";
    auto found = arena::find_object(arena, *problem.object_id);
    if (!found)
        return "Arena";
    auto objects = objects_of_kind(arena, found->kind);
    // The index is checked again against the list of that kind, and the entry for null, because
    // the description below dereferences it. Each failed lookup ends in the same "Arena" heading.
    if (found->index >= objects.size() || !objects[found->index])
        return "Arena";
    return labels::describe_object(found->kind, *objects[found->index], found->index);
}

std::optional<ProblemAction> fix_buttons(const ProblemAction& fix)
{
    const std::string label = validate::fix_label(fix);
    const validate::Choices* menu = menu_of(fix);
    if (!menu)
        return ImGui::SmallButton(label.c_str()) ? std::optional(fix) : std::nullopt;
    const std::string button = label + "…";
    // Every menu fix uses the same pop-up name. The ids pushed by the row and by row_actions keep
    // the menus apart, so a caller drawing several fixes needs an id of its own around each.
    if (ImGui::SmallButton(button.c_str()))
        ImGui::OpenPopup("fix_menu");
    std::optional<ProblemAction> chosen;
    // A long list scrolls inside the pop-up rather than running off the window.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, pick_list_height));
    if (ImGui::BeginPopup("fix_menu")) {
        std::vector<ui::PickItem> items;
        items.reserve(menu->size());
        for (const auto& [value, text] : *menu)
            items.push_back({value, text});
        std::optional<std::string> picked;
        ui::pick_list(items, picked);
        // The pick list hands back only the value, so the whole entry is looked up again to regain
        // its text. If two entries shared a value, the first would be taken.
        const auto entry = picked ? std::find_if(menu->begin(), menu->end(),
                                                 [&](const auto& choice) { return choice.first == *picked; })
                                  : menu->end();
        if (entry != menu->end()) {
            // menu_of gives a list for just two kinds of fix, so the other branch can only be
            // SelectFirst. It returns the same kind of fix, narrowed to a list holding the one
            // picked entry.
            if (std::holds_alternative<validate::ChooseRelease>(fix))
                chosen = validate::SetReleaseTarget { entry->first };
            else
                chosen = validate::SelectFirst { { *entry } };
        }
        ImGui::EndPopup();
    }
    return chosen;
}

void row_actions(const ProblemEntry& problem, std::optional<RowAction>& action, bool may_show)
{
    // The ids count the fixes drawn in this row: with a main action and two more they are 0, 1 and
    // 2. Without them, fixes with equal labels would clash.
    int id = 0;
    auto one = [&](const ProblemAction& fix) {
        ImGui::PushID(id++);
        if (auto chosen = fix_buttons(fix))
            action = *chosen;
        ImGui::PopID();
        ImGui::SameLine();
    };
    if (problem.action)
        one(*problem.action);
    for (const ProblemAction& fix : problem.more_actions)
        one(fix);
    if (may_show && (problem.object_id || validate::settings_page(problem))) {
        // This runs after the fixes and overwrites `action`, which is what gives "Show" its
        // precedence.
        if (ui::small_button("Show"))
            action = ShowObject {};
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(problem.object_id ? "Select it and fly to it" : "Open it in Arena settings");
        ImGui::SameLine();
    }
    // Each button leaves the cursor on its own line through SameLine; this ends that line so that
    // the next item starts below.
    ImGui::NewLine();
}

ProblemEntry without_throw_checks(ProblemEntry problem)
{
    std::erase_if(problem.more_actions,
                  [](const ProblemAction& a) { return std::holds_alternative<validate::CheckThrows>(a); });
    // The main action is emptied without moving another fix into its place. The parameter is a
    // copy, so the caller's problem keeps its buttons.
    if (problem.action && std::holds_alternative<validate::CheckThrows>(*problem.action))
        problem.action.reset();
    return problem;
}

std::size_t problem_rows(std::span<const ProblemEntry> problems, const base::json::Value& arena,
                         std::optional<PendingAction>& pending, bool throw_checks)
{
    const auto has_throw_check = [](const ProblemEntry& problem) {
        const auto check = [](const ProblemAction& a) { return std::holds_alternative<validate::CheckThrows>(a); };
        return (problem.action && check(*problem.action)) ||
               std::any_of(problem.more_actions.begin(), problem.more_actions.end(), check);
    };
    const auto row = [&](std::size_t i) {
        // A copy only of a row drawn without its "Check in game".
        std::optional<ProblemEntry> shown;
        if (!throw_checks && has_throw_check(problems[i]))
            shown = without_throw_checks(problems[i]);
        const ProblemEntry& problem = shown ? *shown : problems[i];
        ImGui::PushID(static_cast<int>(i));
        ImGui::PushFont(gui::fonts().note);
        ImGui::PushStyleColor(ImGuiCol_Text, grey(94));
        ImGui::TextUnformatted(gui::shown_text(problem_heading(arena, problem)).c_str());
        ImGui::PopStyleColor();
        ImGui::PopFont();
        // A fresh value for each row means that a row without a click leaves `pending` as it was.
        std::optional<RowAction> action;
        message_and_buttons(problem, action, true);
        if (action)
            pending = PendingAction { problem, *action };
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::PopID();
    };
    std::size_t drawn = 0;
    ImGuiListClipper clipper;
    // The clipper counts in int, so the size is capped before the cast; a larger list would
    // otherwise turn into a wrong or negative count.
    clipper.Begin(static_cast<int>(std::min<std::size_t>(problems.size(), INT_MAX)));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i, ++drawn)
            row(static_cast<std::size_t>(i));
    clipper.End();
    return drawn;
}

} // namespace editor::problems
