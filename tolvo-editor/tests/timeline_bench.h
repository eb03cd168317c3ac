#pragma once
// The timeline and the bot view's motions on objects of the test's own, without an App: an open arena, the bot
// view, the timeline's state, the settings, the camera and actions that remember what they were asked.
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace editor::testing {

class TimelineActions final : public views::Actions {
public:
    void toast(std::string text, float, ToastKind) override { toasts.push_back(std::move(text)); }
    void set_tool(Tool chosen) override { tool = std::move(chosen); }
    void save_settings() override { ++saves; }
    void open_arena(const std::string&) override {}
    void show_tab(DockTab) override {}
    void run_hint(std::string_view, const guide::HintAction&) override {}
    void confirm(std::string title, std::string, std::string, views::ConfirmAction) override
    {
        confirms.push_back(std::move(title));
    }

    std::vector<std::string> toasts;
    Tool tool = BasicTool::Select;
    int saves = 0;
    std::vector<std::string> confirms;
};

struct TimelineBench {
    TimelineBench() = default;
    TimelineBench(const TimelineBench&) = delete;
    TimelineBench& operator=(const TimelineBench&) = delete;

    // Opens `arena` as the shell opens a document: nothing shown, rolled or in hand, the axis fitted to the motion
    // on a GUI context.
    void open(std::string_view arena)
    {
        auto raw = base::json::parse(arena).value();
        install(document, base::json::read_json_value(raw.root()).value());
        bot_view.chosen_variants.clear();
        bot_view.roll_preview = {};
        timeline.selected_key = {};
        timeline.key_drag = {};
        if (ImGui::GetCurrentContext())
            timeline_ui::fit_to_motion(timeline, botview::longest_motion(inputs.motions()), ImGui::GetIO().DisplaySize.x);
    }
    // An arena of these bots.
    void open_bots(std::string_view bots) { open(std::string(R"({"Id":"a1","Bots":[)") + std::string(bots) + "]}"); }

    botview::Motions motions() const { return inputs.motions(); }
    botview::MotionEdit edit() const { return inputs.edit(); }

    base::json::Value& bot(std::size_t i = 0)
    {
        return document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->at(i);
    }

    OpenDocument document;
    views::BotView bot_view;
    timeline_ui::TimelineView timeline;
    Settings settings;
    Tool tool = BasicTool::Select;
    render::Camera camera;
    bool view_dirty = false;
    TimelineActions actions;
    timeline_ui::TimelineInputs inputs{document, bot_view, timeline, 0,       settings,
                                       tool,     camera,   view_dirty, actions};
};

} // namespace editor::testing
