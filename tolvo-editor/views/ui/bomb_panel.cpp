#include "tolvo-editor/views/ui/bomb_panel.h"

#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/ui/list_rows.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace editor::bomb_panel {

namespace {

using arena::BombField;
using arena::BombRef;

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

void site_row(BombRef bomb, std::vector<BombEdit>& edits)
{
    label("Site");
    const std::string_view site = bomb.site();
    for (const char* letter : {"A", "B"}) {
        if (choice(letter, site == letter) && site != letter)
            edits.push_back(Set {BombField::Site, base::json::Value(std::string(letter))});
        ImGui::SameLine();
    }
    ImGui::NewLine();
}

void spot_row(BombRef bomb, std::vector<BombEdit>& edits)
{
    label("Spot");
    const auto at = bomb.spot().value_or(::arena::V3 {});
    const double values[3] = {at.x, at.y, at.z};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string axis(arena::axis_names[i]);
        if (auto v = ui::number_field(axis.c_str(), axis, values[i], 84,
                                      "Where the bomb lies (and a planter stands to plant): inside the site's trigger",
                                      {axis, "u"})) {
            arena::Vec3 moved {at.x, at.y, at.z};
            (i == 0 ? moved.x : i == 1 ? moved.y : moved.z) = *v;
            edits.push_back(Set {BombField::Spot, arena::xyz_value(moved)});
        }
        ImGui::SameLine();
    }
    if (ui::small_button("⌖"))
        edits.push_back(PickSpot {});
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Pick the floor where the bomb lies");
}

// A bot as the planter list names it: by its name and its id, or its id alone, the id being what the checks and
// the events name it by.
std::string planter_label(const arena::BotRef& bot)
{
    const std::string id(bot.id());
    return bot.name().empty() ? id : fmt::format("{} \u00b7 {}", bot.name(), id);
}

void planter_row(const ui::PropertiesTab& tab, BombRef bomb, std::vector<BombEdit>& edits)
{
    label("Planter");
    const std::string_view planter = bomb.planter();
    const auto bots = arena::bots_of(tab.document.arena);
    std::string face = "Spawned";
    // A planter naming no bot of the arena is shown as it stands, in red: read as "Spawned" it would hide the error
    // the checks list beside it.
    bool known = planter.empty();
    for (std::size_t i = 0; i < bots.size() && !known; ++i)
        if (arena::BotRef(bots[i]).id() == planter) {
            face = planter_label(arena::BotRef(bots[i]));
            known = true;
        }
    if (!known)
        face = std::string(planter);
    ImGui::SetNextItemWidth(150);
    if (!known)
        ImGui::PushStyleColor(ImGuiCol_Text, gui::palette::error.vec4());
    const bool opened = ImGui::BeginCombo("##planter", gui::shown_text(face).c_str());
    if (!known)
        ImGui::PopStyleColor();
    if (opened) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const base::json::Value& bot : bots)
            entries.emplace_back(arena::BotRef(bot).id(), planter_label(arena::BotRef(bot)));
        std::vector<ui::MemberEdit> picked;
        ui::planter_choice_list(planter.empty(), picked, entries, planter);
        // The list sets nothing but the planter.
        for (ui::MemberEdit& edit : picked)
            edits.push_back(Set {BombField::Planter, std::move(edit.value)});
        ImGui::EndCombo();
    }
}

void timing_row(BombRef bomb, std::vector<BombEdit>& edits)
{
    // The bomb comes no earlier than go-live: a time at or below 0 leaves the member out; the timer keeps to
    // 10 … 90 s, typed, dragged or stepped.
    label("plant at");
    const double plant_at = bomb.plant_at();
    if (auto v = ui::number_field("bomb_fold_plant_at", "s", plant_at, 84,
                                  "Seconds after go-live the bomb appears (a planter starts planting then; armed "
                                  "about 3.3 s later)",
                                  {"the plant time", "s"}, {.least = 0}))
        edits.push_back(plant_at_edit(*v));
    // The timer wraps under "plant at" when the two do not fit side by side.
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < 130)
        ImGui::NewLine();
    label("timer", 0);
    const double timer = bomb.timer();
    if (auto v = ui::number_field("bomb_fold_timer", "s", timer, 84, "Seconds from PlantAt to the explosion (10 … 90)",
                                  {"the timer", "s"}, {.least = 10, .most = 90}))
        edits.push_back(timer_edit(*v));
}

void kit_row(BombRef bomb, std::vector<BombEdit>& edits)
{
    label("Kit");
    const bool given = bomb.kit_given();
    if (choice("none (10 s)", !given) && given)
        edits.push_back(Set {BombField::Kit, std::nullopt});
    ImGui::SameLine();
    if (choice("given (5 s)", given) && !given)
        edits.push_back(Set {BombField::Kit, arena::given_kit()});
}

} // namespace

Set plant_at_edit(double seconds)
{
    if (seconds > 0)
        return {BombField::PlantAt, arena::number_value(seconds)};
    return {BombField::PlantAt, std::nullopt};
}

Set timer_edit(double seconds)
{
    const double clamped = std::isnan(seconds) ? 10 : std::clamp(seconds, 10.0, 90.0);
    if (clamped == 40)
        return {BombField::Timer, std::nullopt};
    return {BombField::Timer, arena::number_value(clamped)};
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
        if (auto refusal = set.field == BombField::Spot && set.value ? ui::point_refusal(*set.value) : std::nullopt) {
            tab.actions.toast(std::move(*refusal), 4, ToastKind::Error);
            continue;
        }
        // Only a write into a bomb makes the step.
        if (!arena::bomb_of(change.document().arena))
            continue;
        arena::set_bomb_member(change.arena(), set.field, set.value);
    }
}

void show(ui::PropertiesTab& tab)
{
    const base::json::Value arena = tab.document.arena;
    validate::Problems problems;
    validate::check_bomb(arena, problems);
    std::vector<BombEdit> edits;
    if (const auto bomb = arena::bomb_of(arena)) {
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
        gui::wrapped_text(problem.message);
        ImGui::PopStyleColor();
    }
    ImGui::PopFont();
    apply_edits(tab, edits);
}

} // namespace editor::bomb_panel
