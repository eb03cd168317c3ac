#include "tolvo-editor/views/bot_panel/bot_panel.h"

#include "tolvo-editor/views/bot_panel/appearance_section.h"
#include "tolvo-editor/views/bot_panel/release_section.h"
#include "tolvo-editor/views/bot_panel/skill_section.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/variants/operations.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <array>
#include <string>

namespace editor::bot_panel {

namespace {

struct Choice {
    std::string_view value;
    std::string_view label;
};

struct EngageRow {
    std::string_view member;
    std::string_view label;
    std::array<Choice, 4> choices;
    std::size_t count;
};

constexpr std::array<EngageRow, 3> engage_rows = {{
    {"OnSight", "", {{{"Fight", "Stops and fights"}, {"Shoot", "Keeps moving and shoots"}, {"Rush", "Rushes you"},
                      {"Ignore", "Ignores you"}}}, 4},
    {"OnLost", "If it loses you", {{{"Hold", "Holds the angle"}, {"Resume", "Carries on"}, {"Rush", "Rushes"}}}, 3},
    {"AtEnd", "At the end", {{{"Hold", "Holds"}, {"Loop", "Plays again"}, {"Rush", "Rushes"}}}, 3},
}};

// The combo of one engage row; the chosen value when it differs from the current one.
std::optional<std::string_view> engage_row(const EngageRow& row, const std::string& current)
{
    std::optional<std::string_view> chosen;
    ui::row(row.label, [&] {
        std::string face = current;
        for (std::size_t i = 0; i < row.count; ++i)
            if (row.choices[i].value == current)
                face = std::string(row.choices[i].label);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        if (ImGui::BeginCombo(("##" + std::string(row.member)).c_str(), face.c_str())) {
            for (std::size_t i = 0; i < row.count; ++i) {
                const Choice& choice = row.choices[i];
                if (ImGui::Selectable(std::string(choice.label).c_str(), choice.value == current) &&
                    choice.value != current)
                    chosen = choice.value;
            }
            ImGui::EndCombo();
        }
    });
    return chosen;
}

// A section that the author opens and closes, its title at size 11.5; closed until opened.
bool section_header(const char* title)
{
    ImGui::PushFont(gui::fonts().button);
    const bool open = ImGui::CollapsingHeader(title);
    ImGui::PopFont();
    return open;
}

} // namespace

void set_bot_sub_member(OpenDocument& document, std::string_view name, std::size_t bot, std::string_view member,
                        std::string_view key, std::optional<base::json::Value> value,
                        std::span<const std::string_view> order)
{
    auto edit = begin_edit(document, name);
    base::json::Value* found = writers::bot(edit, bot);
    if (!found)
        return;
    base::json::Value& object = *found;
    const base::json::Value* current = ::arena::json::field(object, member);
    base::json::Value copy = current ? *current : base::json::Value(base::json::Object{});
    if (value)
        arena::set_field_in_order(copy, std::string(key), std::move(*value), order);
    else if (auto* members = copy.get_if<base::json::Object>())
        members->erase(key);
    const auto* members = copy.get_if<base::json::Object>();
    if (members && members->empty()) {
        if (auto* bot_members = object.get_if<base::json::Object>())
            bot_members->erase(member);
    } else {
        arena::set_field_in_order(object, std::string(member), std::move(copy), arena::bot_members());
    }
}

void show_engage(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot)
{
    static const base::json::Value none;
    const base::json::Value* found = ::arena::json::field(snapshot, "Engage");
    const base::json::Value engage = found ? *found : none;
    for (const EngageRow& row : engage_rows) {
        const base::json::Value* member = ::arena::json::field(engage, row.member);
        const std::string current = member && member->get_if<std::string>() ? *member->get_if<std::string>()
                                                                             : std::string(row.choices[0].value);
        const auto chosen = engage_row(row, current);
        if (!chosen)
            continue;
        if (row.member == "OnSight")
            variants::set_on_sight(panel.document, bot, *chosen);
        else
            set_bot_sub_member(panel.document, row.member == "OnLost" ? "Set what it does if it loses you"
                                                                    : "Set what it does at the end",
                               bot, "Engage", row.member, base::json::Value(*chosen), arena::engage_members());
    }
    if (::arena::json::str_field(engage, "AtEnd") == "Loop")
        ui::hint("Plays a variant again from its start each time one ends (a new one is picked by weight).");
}

void show(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot)
{
    ImGui::BeginDisabled(panel.read_only);
    ui::section_heading("Comes out");
    show_release(panel, bot, snapshot);
    show_variants(panel, bot, snapshot);
    ui::section_heading("When it sees you");
    show_engage(panel, bot, snapshot);
    ui::section_heading("Skill");
    show_skill(panel, bot, snapshot);
    if (section_header("Loadout##loadout"))
        loadout_section(panel, bot, snapshot);
    if (section_header("Appearance##appearance"))
        // The game's agent models are offered once the editor has read them; until then the team default only.
        appearance_section(panel, bot, snapshot, panel.agent_models);
    if (section_header("Advanced##advanced"))
        advanced_section(panel, bot, snapshot);
    ImGui::EndDisabled();
}

} // namespace editor::bot_panel
