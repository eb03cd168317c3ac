/*
 * Draws the team and agent rows for one bot and writes the click made in them back to the
 * document. appearance_section reads the snapshot, gathers the side's paths with agent_choices and
 * passes them to model_combo, which names them with model_label and thins them with
 * filter_matches. The rows only record a pick; set_team or set_agent runs once both rows are
 * drawn, as a single edit through edit_bot.
 */
#include "tolvo-editor/views/bot_panel/appearance_section.h"

#include "tolvo-editor/views/bot_panel/bot_panel.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/shared/widgets.h"
#include "sim/compile/bot_attributes.h"
#include "arena-format/text/lower_case.h"
#include "base/white_space.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>

namespace editor::bot_panel {

namespace {

using base::json::Value;

// The combo of agent models; the picked path ("" for the team default) when one was clicked.
std::optional<std::string> model_combo(PanelInputs& panel, const std::string& current, const std::vector<std::string>& choices,
                                       const std::string& empty_label)
{
    std::optional<std::string> picked;
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4);
    // Caps the open list at 360 high and leaves its width free. ImGui applies this to the next
    // window begun, so it has to come before BeginCombo.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, 360));
    const std::string face = current.empty() ? empty_label : model_label(current);
    if (ImGui::BeginCombo("##agent", face.c_str())) {
        // The filter text stays while the editor runs, so the list opens as it was left.
        std::string& filter = panel.memory["agent_filter"];
        // Gives the keyboard to the next widget, the filter field, so typing narrows the list
        // without a click on the field first.
        ImGui::SetKeyboardFocusHere();
        widgets::text_field("##agent_filter", filter, ImGui::CalcItemWidth(), "Filter");
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const std::string label = choices[i].empty() ? empty_label : model_label(choices[i]);
            // Skipping before PushID keeps the ID stack balanced. The team default is filtered
            // too, by its whole label.
            if (!filter_matches(filter, label))
                continue;
            // The ID is the index in the unfiltered list, so rows with equal labels stay apart and
            // a row keeps its ID while the filter changes.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(label.c_str(), choices[i] == current))
                picked = choices[i];
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return picked;
}

} // namespace

std::string model_label(std::string_view path)
{
    // "agents/models/ctm_sas/ctm_sas.vmdl" becomes "ctm_sas"; a path without a slash is taken
    // whole.
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".vmdl"))
        name.remove_suffix(5);
    return std::string(name);
}

// The words may occur in any order and inside longer words: "SAS ctm" matches "ctm_sas (team
// default)". A filter that is empty or only white space matches every label.
bool filter_matches(std::string_view filter, std::string_view label)
{
    const std::string haystack = ::arena::text::lower_case(label);
    const std::string needle = ::arena::text::lower_case(filter);
    // A view into `needle`, which therefore has to stay a named string for as long as the loop
    // runs.
    std::string_view rest = needle;
    while (!rest.empty()) {
        if (const std::size_t space = base::white_space_at_start(rest)) {
            rest.remove_prefix(space);
            continue;
        }
        std::size_t end = 0;
        // `rest` doesn't start with white space here, so `end` reaches at least 1 and each pass
        // shortens `rest`.
        while (end < rest.size() && base::white_space_at_start(rest.substr(end)) == 0)
            ++end;
        if (haystack.find(rest.substr(0, end)) == std::string::npos)
            return false;
        rest.remove_prefix(end);
    }
    return true;
}

std::vector<std::string> agent_choices(std::span<const std::string> models, bool ct)
{
    // The folder is part of the prefix because "ctm_" itself contains "tm_"; matching from the
    // start of the path keeps the CT models out of the T list.
    const std::string_view prefix = ct ? "agents/models/ctm_" : "agents/models/tm_";
    std::vector<std::string> out;
    for (const std::string& path : models)
        if (path.starts_with(prefix))
            out.push_back(path);
    return out;
}

void set_team(OpenDocument& document, std::size_t bot, bool ct)
{
    edit_bot(document, "Set bot team", bot, [&](Value& object) { arena::set_bot_team(object, ct); });
}

void set_agent(OpenDocument& document, std::size_t bot, std::string_view path)
{
    edit_bot(document, "Set bot agent", bot, [&](Value& object) { arena::set_bot_agent(object, path); });
}

void appearance_section(PanelInputs& panel, std::size_t bot, const Value& snapshot, std::span<const std::string> models)
{
    ui::section_heading("Appearance");
    const arena::BotRef shown(snapshot);
    const bool ct = shown.plays_ct();
    std::optional<bool> team_pick;
    ui::row("Team", [&] {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
        // Sized to its text, since a Selectable would otherwise fill the row and leave no room for
        // the one beside it. A click on the side already worn is no pick, so it makes no edit.
        if (ImGui::Selectable("T", !ct, 0, ImGui::CalcTextSize("T")) && ct)
            team_pick = false;
        ImGui::SameLine();
        if (ImGui::Selectable("CT", ct, 0, ImGui::CalcTextSize("CT")) && !ct)
            team_pick = true;
        ImGui::PopStyleVar();
    });
    const std::string current(shown.agent());
    // The empty path comes first and stands for the team default, so the list has one choice even
    // when `models` is empty.
    std::vector<std::string> choices = {""};
    for (std::string& path : agent_choices(models, ct))
        choices.push_back(std::move(path));
    const std::string empty_label =
        model_label(ct ? "agents/models/ctm_sas/ctm_sas.vmdl" : "agents/models/tm_phoenix/tm_phoenix.vmdl") +
        " (team default)";
    std::optional<std::string> agent_pick;
    ui::row("Agent", [&] { agent_pick = model_combo(panel, current, choices, empty_label); });
    // The agent the bot wears whether or not it names one: its own, else its side's default.
    const auto error = panel.agent_model_errors.find(sim::compile::bot_agent_model(snapshot));
    if (error != panel.agent_model_errors.end())
        ui::hint("This agent didn't load: " + error->second);
    // Written last, after the snapshot has been read. A team pick wins over an agent pick because
    // the agent list was built for the old side.
    if (team_pick)
        set_team(panel.document, bot, *team_pick);
    else if (agent_pick)
        set_agent(panel.document, bot, *agent_pick);
    ui::hint("In game the bot still plays on the side opposite the player; this sets the agent it wears.");
}

} // namespace editor::bot_panel
