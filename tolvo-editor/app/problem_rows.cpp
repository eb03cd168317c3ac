#include "tolvo-editor/app/problem_rows.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/problem_fixes.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/views/settings_window/sections.h"
#include "tolvo-editor/views/shared/ui_widgets.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace editor::problems {

using validate::ProblemAction;
using validate::SettingsPage;

// A problem about a setting opens the window by its page's number, so the pages and the window's sections must not
// drift apart.
static_assert(arena_settings::SECTIONS.size() == static_cast<std::size_t>(SettingsPage::Advanced) + 1);
static_assert(arena_settings::SECTIONS[static_cast<std::size_t>(SettingsPage::Player)].title == "Player");
static_assert(arena_settings::SECTIONS[static_cast<std::size_t>(SettingsPage::WinAndLose)].title == "Win & lose");
static_assert(arena_settings::SECTIONS[static_cast<std::size_t>(SettingsPage::Pacing)].title == "Pacing");
static_assert(arena_settings::SECTIONS[static_cast<std::size_t>(SettingsPage::Solutions)].title == "Solutions");
static_assert(arena_settings::SECTIONS[static_cast<std::size_t>(SettingsPage::Locks)].title == "Locks");

void apply_row_action(app::App& app, const PendingAction& pending)
{
    if (const auto* fix = std::get_if<ProblemAction>(&pending.action)) {
        apply_fix(app, pending.problem, *fix);
        return;
    }
    if (!pending.problem.object_id) {
        select(app.document, 0, ObjectKind::None);
        if (auto page = validate::settings_page(pending.problem))
            app.windows.arena_settings_section = static_cast<std::uint8_t>(*page);
        return;
    }
    if (auto found = arena::find_object(app.document.arena, *pending.problem.object_id)) {
        select(app.document, found->index, found->kind);
        app.view_dirty = true;
        selection::focus_selection(app);
    }
}

} // namespace editor::problems

namespace editor::app {

void problems_window(App& app)
{
    // Edges on 1/32 of a point keep the wrapped rows from shimmering as the window moves.
    const float width = std::round(400.0f * 32) / 32;
    ImGui::PushItemWidth(width);
    std::optional<problems::PendingAction> pending;
    if (app.checks.opened_in_frame) {
        ImGui::TextUnformatted("Checking the arena…");
    } else if (app.checks.problems.empty()) {
        ImGui::TextUnformatted("No problems: the arena is ready to play.");
    } else {
        const std::vector<validate::ProblemEntry>& shown = app.checks.problems;
        // The area is as tall as its rows were in the last frame (a message may wrap, a row may have more buttons),
        // up to where it scrolls; a first frame guesses from the count.
        ImGuiStorage& kept = *ImGui::GetStateStorage();
        const ImGuiID rows_height = ImGui::GetID("problem_rows_height");
        const float guess = 64.0f * static_cast<float>(shown.size());
        const float height = std::clamp(kept.GetFloat(rows_height, guess), 64.0f, 320.0f);
        ImGui::BeginChild("problem_rows", ImVec2(width, height));
        problems::problem_rows(shown, app.document.arena, pending, problems::throw_checks_offered(app));
        const float drawn = ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y;
        ImGui::EndChild();
        kept.SetFloat(rows_height, drawn);
        if (validate::has_errors(app.checks.problems)) {
            ImGui::Separator();
            ui::hint("With errors the arena still saves as a draft, but it isn't ready to play.");
        }
    }
    ImGui::PopItemWidth();
    if (pending)
        problems::apply_row_action(app, *pending);
}

} // namespace editor::app
