/*
 * Lays out the whole bot panel and handles the rows for how a bot reacts to the player. show calls
 * the sections in their screen order with the same bot index and snapshot. show_engage goes
 * through the fixed table of engage_rows, lets engage_row draw each combo, and writes a changed
 * value at once. A row reports a value only when it differs from the current one, so drawing the
 * panel alone edits nothing.
 */
#include "tolvo-editor/views/bot_panel/bot_panel.h"

#include "tolvo-editor/views/bot_panel/appearance_section.h"
#include "tolvo-editor/views/bot_panel/release_section.h"
#include "tolvo-editor/views/bot_panel/skill_section.h"
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "tolvo-editor/views/variants/operations.h"
#include "arena-format/enums.h"

#include <imgui.h>

#include <array>
#include <string>

namespace editor::bot_panel {

namespace {

// One entry of a combo: `value` is what the arena stores, `label` what the user reads. Both are
// views, so their text has to outlive the table.
struct Choice {
    std::string_view value;
    std::string_view label;
};

// One rule and its combo. The array has room for the longest list; only the first `count` entries
// are real, and loops must stop there or they would offer blank ones. The first choice is also the
// one shown for a bot that doesn't set the rule.
struct EngageRow {
    arena::EngageRule rule;
    std::string_view label;
    std::array<Choice, 4> choices;
    std::size_t count;
};

const std::array<EngageRow, 3>& engage_rows()
{
    using ::arena::enum_name;
    using ::arena::OnSightMode;
    // Built on the first call and kept for the whole run, which lets engage_row return views into
    // it.
    static const std::array<EngageRow, 3> rows = {{
        {arena::EngageRule::OnSight, "",
         {{{enum_name(OnSightMode::Fight), "Stops and fights"}, {enum_name(OnSightMode::Shoot), "Keeps moving and shoots"},
           {enum_name(OnSightMode::Rush), "Rushes you"}, {enum_name(OnSightMode::Ignore), "Ignores you"}}},
         4},
        {arena::EngageRule::OnLost, "If it loses you",
         {{{enum_name(::arena::OnLost::Hold), "Holds the angle"}, {enum_name(::arena::OnLost::Resume), "Carries on"},
           {enum_name(::arena::OnLost::Rush), "Rushes"}}},
         3},
        {arena::EngageRule::AtEnd, "At the end",
         {{{enum_name(::arena::AtEnd::Hold), "Holds"}, {enum_name(::arena::AtEnd::Loop), "Plays again"},
           {enum_name(::arena::AtEnd::Rush), "Rushes"}}},
         3},
    }};
    return rows;
}

// The combo of one engage row; the chosen value when it differs from the current one.
std::optional<std::string_view> engage_row(const EngageRow& row, const std::string& current)
{
    std::optional<std::string_view> chosen;
    ui::row(row.label, [&] {
        // A stored value that matches no choice is shown as it stands, so it stays visible instead
        // of passing for one of the choices.
        std::string face = current;
        for (std::size_t i = 0; i < row.count; ++i)
            if (row.choices[i].value == current)
                face = std::string(row.choices[i].label);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
        // The "##" hides the label and leaves the rule's member name as the ID, which keeps the
        // combos apart.
        if (ImGui::BeginCombo(("##" + std::string(arena::engage_rule_member(row.rule))).c_str(), face.c_str())) {
            for (std::size_t i = 0; i < row.count; ++i) {
                const Choice& choice = row.choices[i];
                // The label is a view, which need not end in a null character, so it is copied
                // into a string for ImGui.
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
    // Popped again before the caller draws the body, so only the title gets this font.
    ImGui::PushFont(gui::fonts().button);
    const bool open = widgets::collapsing_section(title);
    ImGui::PopFont();
    return open;
}

} // namespace

void show_engage(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot)
{
    // A copy: the rows write the live document, which may be where the snapshot lives.
    const base::json::Value* found = arena::BotRef(snapshot).engage().value();
    const base::json::Value copy = found ? *found : base::json::Value();
    const arena::EngageRef engage(found ? &copy : nullptr);
    // Read before the rows are drawn, so the note below follows the state this call began with,
    // not a choice made in it.
    const bool loops = engage.loops();
    for (const EngageRow& row : engage_rows()) {
        const std::string current(engage.rule_or(row.rule, row.choices[0].value));
        const auto chosen = engage_row(row, current);
        if (!chosen)
            continue;
        // The reaction on sight is also held in the variants' keys, so it goes through the
        // variants' own operation; the other two rules are a single member and need only edit_bot.
        if (row.rule == arena::EngageRule::OnSight)
            variants::set_on_sight(panel.document, bot, *chosen);
        else
            edit_bot(panel.document,
                     row.rule == arena::EngageRule::OnLost ? "Set what it does if it loses you" : "Set what it does at the end",
                     bot, [&](base::json::Value& object) { arena::set_engage_rule(object, row.rule, *chosen); });
    }
    if (loops)
        ui::hint("Plays a variant again from its start each time one ends (a new one is picked by weight).");
}

void show(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot)
{
    // Greys out and blocks every widget up to EndDisabled. The pair is needed even when
    // `read_only` is false, because BeginDisabled pushes its state either way.
    ImGui::BeginDisabled(panel.read_only);
    ui::section_heading("Comes out");
    show_release(panel, bot, snapshot);
    show_variants(panel, bot, snapshot);
    ui::section_heading("When it sees you");
    show_engage(panel, bot, snapshot);
    ui::section_heading("Skill");
    show_skill(panel, bot, snapshot);
    // ImGui shows only the text before "##" in these titles. The body is drawn, and its snapshot
    // read, only while the section is open.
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
