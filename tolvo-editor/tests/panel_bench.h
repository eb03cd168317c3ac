#pragma once
// The panels on their own inputs, without an App: the actions that record what a panel asked of the editor, and the
// bot panel's bench of an open arena, the bot view, the timeline, the settings and the panel's texts.
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::testing {

// What the panel asked for: the toasts shown, the settings saves, and the game server's records and checks.
struct RecordedActions final : views::Actions, bot_panel::PanelActions {
    std::vector<std::string> toasts;
    std::vector<ToastKind> toast_kinds;
    std::size_t saves = 0;
    std::vector<std::pair<std::size_t, std::optional<std::string>>> records;
    std::vector<std::pair<std::vector<std::string>, std::string>> checks;
    std::optional<std::pair<std::size_t, std::string>> target_pick;

    void toast(std::string text, float, ToastKind kind) override
    {
        toasts.push_back(std::move(text));
        toast_kinds.push_back(kind);
    }
    void set_tool(Tool) override {}
    void save_settings() override { ++saves; }
    void open_arena(const std::string&) override {}
    void show_tab(DockTab) override {}
    void run_hint(std::string_view, const guide::HintAction&) override {}
    void confirm(std::string, std::string, std::string, views::ConfirmAction) override {}
    void record_variant(std::size_t bot, std::optional<std::string> variant) override
    {
        records.emplace_back(bot, std::move(variant));
    }
    void check_in_game(std::vector<std::string> ids, std::string label) override
    {
        checks.emplace_back(std::move(ids), std::move(label));
    }
    bool picking_target(std::size_t bot, std::string_view kind) const override
    {
        return target_pick && target_pick->first == bot && target_pick->second == kind;
    }
    void toggle_target_pick(std::size_t bot, std::string_view kind) override
    {
        if (picking_target(bot, kind))
            target_pick.reset();
        else
            target_pick.emplace(bot, std::string(kind));
    }
};

struct PanelBench {
    PanelBench() = default;
    PanelBench(const PanelBench&) = delete;
    PanelBench& operator=(const PanelBench&) = delete;

    OpenDocument document;
    views::BotView bot_view;
    timeline_ui::TimelineView timeline;
    Settings settings;
    std::map<std::string, std::string, std::less<>> memory;
    std::vector<std::string> agent_models;
    std::map<std::string, std::string> agent_model_errors;
    RecordedActions actions;
    bot_panel::PanelInputs inputs{.document = document,
                                  .bot_view = bot_view,
                                  .timeline = timeline,
                                  .settings = settings,
                                  .memory = memory,
                                  .agent_models = agent_models,
                                  .agent_model_errors = agent_model_errors,
                                  .actions = actions,
                                  .panel_actions = actions};
};

} // namespace editor::testing
