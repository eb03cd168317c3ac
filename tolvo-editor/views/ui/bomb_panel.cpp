#include "tolvo-editor/views/ui/bomb_panel.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace editor::bomb_panel {

namespace {

constexpr std::array<std::string_view, 7> bomb_order = {"Name", "Site", "At", "Planter", "PlantAt", "Timer", "Kit"};

// The row's label; the controls start at the column (after the label when 0).
void label(const char* text, float column = 70)
{
    ImGui::PushFont(gui::fonts().note);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(gui::palette::label_text.vec4(), "%s", text);
    ImGui::PopFont();
    ImGui::SameLine(column);
}

bool choice(const char* text, bool selected)
{
    return ImGui::Selectable(text, selected, 0, ImVec2(ImGui::CalcTextSize(text).x, 0));
}

void site_row(const base::json::Value& bomb, std::vector<BombEdit>& edits)
{
    label("Site");
    const std::string_view site = ::arena::json::str_field(bomb, "Site");
    for (const char* letter : {"A", "B"}) {
        if (choice(letter, site == letter) && site != letter)
            edits.push_back(Set {"Site", base::json::Value(std::string(letter))});
        ImGui::SameLine();
    }
    ImGui::NewLine();
}

void spot_row(const base::json::Value& bomb, std::vector<BombEdit>& edits)
{
    label("Spot");
    const auto at = ::arena::json::xyz_field(bomb, "At").value_or(::arena::V3 {});
    const double values[3] = {at.x, at.y, at.z};
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        if (auto v = ui::number_field(axes[i], axes[i], values[i], 84,
                                      "Where the bomb lies (and a planter stands to plant): inside the site's trigger",
                                      {axes[i], "u"})) {
            arena::Vec3 moved {at.x, at.y, at.z};
            (i == 0 ? moved.x : i == 1 ? moved.y : moved.z) = *v;
            edits.push_back(Set {"At", arena::xyz_value(moved)});
        }
        ImGui::SameLine();
    }
    if (ui::small_button("⌖"))
        edits.push_back(PickSpot {});
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Pick the floor where the bomb lies");
}

void planter_row(const ui::PropertiesTab& tab, const base::json::Value& bomb, std::vector<BombEdit>& edits)
{
    label("Planter");
    const std::string_view planter = ::arena::json::str_field(bomb, "Planter");
    const auto bots = ::arena::json::array_at_path(tab.document.arena, "Bots");
    std::string face = "Spawned";
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (!planter.empty() && ::arena::json::id_of(bots[i]) == planter)
            face = labels::describe_object(ObjectKind::Bot, bots[i], i);
    ImGui::SetNextItemWidth(200);
    if (ImGui::BeginCombo("##planter", face.c_str())) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (std::size_t i = 0; i < bots.size(); ++i)
            entries.emplace_back(::arena::json::id_of(bots[i]), labels::describe_object(ObjectKind::Bot, bots[i], i));
        std::vector<ui::MemberEdit> picked;
        ui::planter_choice_list(planter.empty(), picked, entries, planter);
        for (ui::MemberEdit& edit : picked)
            edits.push_back(Set {std::move(edit.member), std::move(edit.value)});
        ImGui::EndCombo();
    }
}

void timing_row(const base::json::Value& bomb, std::vector<BombEdit>& edits)
{
    label("plant at");
    const double plant_at = ::arena::json::number_field(bomb, "PlantAt").value_or(0);
    if (auto v = ui::number_field("bomb_fold_plant_at", "s", plant_at, 84,
                                  "Seconds after go-live the bomb appears (a planter starts planting then; armed "
                                  "about 3.3 s later)",
                                  {"the plant time", "s", {}, "A plant time"}))
        edits.push_back(plant_at_edit(*v));
    // The timer wraps under "plant at" when the two do not fit side by side.
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < 130)
        ImGui::NewLine();
    label("timer", 0);
    const double timer = ::arena::json::number_field(bomb, "Timer").value_or(40);
    if (auto v = ui::number_field("bomb_fold_timer", "s", timer, 84, "Seconds from PlantAt to the explosion (10 … 90)",
                                  {"the timer", "s"}))
        edits.push_back(timer_edit(*v));
}

void kit_row(const base::json::Value& bomb, std::vector<BombEdit>& edits)
{
    label("Kit");
    const bool given = ::arena::json::str_field(bomb, "Kit") == "Given";
    if (choice("none (10 s)", !given) && given)
        edits.push_back(Set {"Kit", std::nullopt});
    ImGui::SameLine();
    if (choice("given (5 s)", given) && !given)
        edits.push_back(Set {"Kit", base::json::Value(std::string("Given"))});
}

} // namespace

Set plant_at_edit(double seconds)
{
    if (seconds > 0)
        return {"PlantAt", arena::number_value(seconds)};
    return {"PlantAt", std::nullopt};
}

Set timer_edit(double seconds)
{
    const double clamped = std::isnan(seconds) ? 10 : std::clamp(seconds, 10.0, 90.0);
    if (clamped == 40)
        return {"Timer", std::nullopt};
    return {"Timer", arena::number_value(clamped)};
}

void apply_edits(ui::PropertiesTab& tab, std::span<const BombEdit> edits)
{
    auto change = begin_edit(tab.document, "Change bomb");
    for (const BombEdit& edit : edits) {
        if (std::holds_alternative<PickSpot>(edit)) {
            tab.actions.toast("Click the floor where the planter plants (Esc cancels).", 4, ToastKind::Info);
            tab.pointer.picking_wake_bots.reset();
            tab.panel.pick_bomb_spot();
            continue;
        }
        const Set& set = std::get<Set>(edit);
        if (auto refusal = set.member == "At" && set.value ? ui::point_refusal(*set.value) : std::nullopt) {
            tab.actions.toast(std::move(*refusal), 4, ToastKind::Error);
            continue;
        }
        const base::json::Value* live = ::arena::json::field(change.document().arena, "Bomb");
        if (!live || !live->get_if<base::json::Object>())
            continue;
        base::json::Value& bomb = *change.arena().get_if<base::json::Object>()->find("Bomb");
        if (set.value)
            arena::set_field_in_order(bomb, set.member, *set.value, bomb_order);
        else
            bomb.get_if<base::json::Object>()->erase(set.member);
    }
}

void show(ui::PropertiesTab& tab)
{
    const base::json::Value arena = tab.document.arena;
    validate::Problems problems;
    validate::check_bomb(arena, problems);
    std::vector<BombEdit> edits;
    const base::json::Value* bomb = ::arena::json::field(arena, "Bomb");
    if (bomb && bomb->get_if<base::json::Object>()) {
        ImGui::PushID("bomb_fold");
        site_row(*bomb, edits);
        spot_row(*bomb, edits);
        planter_row(tab, *bomb, edits);
        timing_row(*bomb, edits);
        kit_row(*bomb, edits);
        ui::hint("The preview plays the plant and the explosion on time; it has no player, so it never defuses, and "
                 "the planter stays on its own spot.");
        ImGui::PopID();
    }
    ImGui::PushFont(gui::fonts().note);
    for (const validate::ProblemEntry& problem : problems) {
        if (problem.code.size() < 4 || !problem.code.starts_with("bomb"))
            continue;
        const ImVec4 colour = problem.level == 2 ? gui::palette::error.vec4()
                                                 : gui::palette::warning.vec4();
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        ImGui::TextWrapped("%s", problem.message.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::PopFont();
    apply_edits(tab, edits);
}

} // namespace editor::bomb_panel
