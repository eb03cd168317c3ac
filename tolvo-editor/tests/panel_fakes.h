#pragma once
// Stand-ins for what the shell gives the panels of the Properties tab: the common actions and the panel actions,
// each remembering what it was asked, and the tab's references over objects of the test's own.
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/ui/outline.h"
#include "tolvo-editor/views/ui/properties_tab.h"

#include <functional>
#include <string>
#include <vector>

namespace editor::testing {

class RecordingActions final : public views::Actions {
public:
    void toast(std::string text, float, ToastKind kind) override
    {
        toasts.push_back(std::move(text));
        kinds.push_back(kind);
    }
    void set_tool(Tool chosen) override { tool = std::move(chosen); }
    void save_settings() override { ++saves; }
    void open_arena(const std::string& id) override { opened.push_back(id); }
    void show_tab(DockTab tab) override { tabs.push_back(tab); }
    void run_hint(std::string_view step_key, const guide::HintAction&) override { hints.emplace_back(step_key); }
    void confirm(std::string title, std::string, std::string, views::ConfirmAction) override
    {
        confirms.push_back(std::move(title));
    }

    std::string last_toast() const { return toasts.empty() ? std::string() : toasts.back(); }

    std::vector<std::string> toasts;
    std::vector<ToastKind> kinds;
    Tool tool = BasicTool::Select;
    int saves = 0;
    std::vector<std::string> confirms;
    std::vector<std::string> opened;
    std::vector<DockTab> tabs;
    std::vector<std::string> hints; // the guide steps whose button was pressed
};

// Each call is remembered as a word with its argument ("show_layer 9", "pick_target t1", ...).
class RecordingPanel final : public ui::PanelActions {
public:
    void face_camera() override { calls.push_back("face_camera"); }
    void focus_selection() override { calls.push_back("focus_selection"); }
    void delete_object(ObjectKind kind, std::size_t index) override
    {
        calls.push_back("delete_object " + std::string(kind_info(kind)->layer) + " " + std::to_string(index));
    }
    void toggle_bulk_bot(std::size_t index) override { calls.push_back("toggle_bulk_bot " + std::to_string(index)); }
    void bot_section(std::size_t index, const base::json::Value&) override
    {
        calls.push_back("bot_section " + std::to_string(index));
    }
    void bulk_section(bool enabled, std::span<const std::size_t> indexes) override
    {
        calls.push_back("bulk_section " + std::to_string(enabled) + " " + std::to_string(indexes.size()));
        if (on_bulk_section)
            on_bulk_section();
    }
    void show_layer(ObjectKind kind) override { calls.push_back("show_layer " + std::to_string(static_cast<int>(kind))); }
    void pick_prop_place(std::optional<std::string> id) override { calls.push_back("pick_prop_place " + id.value_or("-")); }
    void pick_target(targets_panel::StartPick pick) override
    {
        calls.push_back(std::string(pick.grid ? "pick_target grid " : "pick_target zone ") + pick.id);
    }
    void pick_entity(std::string part_id) override { calls.push_back("pick_entity " + part_id); }
    void pick_bomb_spot() override { calls.push_back("pick_bomb_spot"); }
    void end_pick() override { calls.push_back("end_pick"); }
    void problem_action(const problems::PendingAction&) override { calls.push_back("problem_action"); }
    void duplicate_example(const std::optional<std::string>& key) override
    {
        calls.push_back("duplicate_example " + key.value_or("-"));
    }

    std::vector<std::string> calls;
    // What the bulk rows do this frame, as a click on one of them would (such as deleting the selected bots).
    std::function<void()> on_bulk_section;
};

// The Properties tab over a document and views' state of its own, with recording actions.
struct PropertiesObjects {
    OpenDocument document;
    views::Outline outline;
    views::Pointer pointer;
    views::Checks checks;
    views::Windows windows;
    RecordingActions actions;
    RecordingPanel panel;
    ui::PropertiesTab tab {.document = document,
                           .outline = outline,
                           .pointer = pointer,
                           .checks = checks,
                           .windows = windows,
                           .actions = actions,
                           .panel = panel};
};

// The Outline tab over objects of its own, with recording actions.
struct OutlineObjects {
    OpenDocument document;
    views::Outline outline;
    Settings settings;
    views::Checks checks;
    Tool tool = BasicTool::Select;
    RecordingActions actions;
    RecordingPanel panel;
    outline::OutlineTab tab {.document = document,
                             .outline = outline,
                             .settings = settings,
                             .checks = checks,
                             .tool = tool,
                             .actions = actions,
                             .panel = panel};
};

} // namespace editor::testing
