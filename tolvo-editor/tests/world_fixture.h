#pragma once
// What the 3D view's tests hand the view instead of a whole App: each piece of state it reads (an empty document,
// default settings, a camera looking straight down over the origin, a fresh view state, ...) and actions that record
// what the view raised: the toast, the tool, the settings saves, the props and targets placed, the arenas opened and the tabs shown.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"

#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/overlay_frame.h"
#include "base/json/parse.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::testing {

// What the view raised, as it asked for it.
class RecordedWorldActions final : public view::WorldActions {
public:
    explicit RecordedWorldActions(Tool& tool) : tool_(tool) {}

    void toast(std::string text, float seconds, ToastKind kind) override
    {
        toasts.push_back(text);
        last_toast = Toast{std::move(text), seconds, kind};
    }
    void set_tool(Tool tool) override { tool_ = std::move(tool); }
    void save_settings() override { ++settings_saves; }
    void open_arena(const std::string& id) override { arenas_opened.push_back(id); }
    void show_tab(DockTab tab) override { tabs_shown.push_back(tab); }
    void run_hint(std::string_view step_key, const guide::HintAction&) override { hints.emplace_back(step_key); }
    void confirm(std::string title, std::string, std::string, views::ConfirmAction) override
    {
        confirms.push_back(std::move(title));
    }
    void add_prop(Double3 at) override { props_added.push_back(at); }
    void place_targets(Double3 at) override { targets_placed.push_back(at); }

    struct Toast {
        std::string text;
        float seconds = 0;
        ToastKind kind = ToastKind::Info;
    };
    std::optional<Toast> last_toast;
    std::vector<std::string> toasts;
    std::vector<std::string> confirms;
    int settings_saves = 0;
    std::vector<std::string> arenas_opened;
    std::vector<DockTab> tabs_shown;
    std::vector<std::string> hints; // the guide steps whose button was pressed
    std::vector<Double3> props_added;
    std::vector<Double3> targets_placed;

private:
    Tool& tool_;
};

// The pieces of the view's inputs, owned by the test, and the inputs over them.
struct WorldParts {
    WorldParts()
    {
        editor::install(document, base::json::Object {});
        camera.fov_y = 1.2217304706573486f; // the editor's camera: 70 degrees, as the App starts it
        look_down(camera);
    }
    WorldParts(const WorldParts&) = delete;
    WorldParts& operator=(const WorldParts&) = delete;

    // Opens `text` as the document (a new history, nothing selected), as the shell's replace does for the view.
    void open(std::string_view text)
    {
        auto raw = base::json::parse(text);
        ASSERT_TRUE(raw) << text;
        auto value = base::json::read_json_value(raw->root());
        ASSERT_TRUE(value) << text;
        open_value(std::move(*value));
    }
    void open_value(base::json::Value arena)
    {
        install(document, std::move(arena));
        bot_view.chosen_variants.clear();
        timeline.selected_key = {};
        timeline.key_drag = {};
        view::arena_replaced(*view_state);
        // The frame's rebuild after an opening, which here compiles nothing behind the frames (unless a test hands
        // compiles out itself), ends the bots' wait for their compiles.
        view::follow_crowd_wait(view_state->crowd_wait, true, 0, std::chrono::steady_clock::now());
    }
    // The built-in templates (and none of the user's) for what places by the arena's template.
    void with_templates()
    {
        templates = std::make_unique<templates::TemplateLibrary>(config_folder.path() / "templates");
    }
    // The member at a dotted path whose numbers index arrays ("Bots.0.Pos"), as JSON text; "none" when missing.
    std::string text(std::string_view path) const { return text_at(document.arena, path); }
    std::string toast() const { return actions.last_toast ? actions.last_toast->text : std::string(); }

    OpenDocument document;
    Settings settings;
    render::Camera camera;
    bool view_dirty = true;
    bool scene_dirty = true;
    std::shared_ptr<view::ViewState> view_state = std::make_shared<view::ViewState>();
    Tool tool = BasicTool::Select;
    views::Pointer pointer;
    views::BotView bot_view;
    timeline_ui::TimelineView timeline;
    view::RunPreview run_preview;
    services::GameFiles game_files;
    services::LoadedMap loaded_map;
    play::GameLink game_link;
    validate::ProblemMarks problem_marks;
    platform::testing::TempFolder config_folder;
    std::unique_ptr<templates::TemplateLibrary> templates;
    std::vector<base::json::Value> training_preview;
    bool modal_open = false;
    bool collision_overlay = false;
    RecordedWorldActions actions{tool};

    // The view's inputs over the pieces (made again on each call, so that the templates, the modal and the overlay
    // switch are read as they are now).
    view::WorldInputs& in()
    {
        inputs_.emplace(view::WorldInputs{document, settings, camera, view_dirty, scene_dirty, *view_state, tool,
                                          pointer, bot_view, timeline, run_preview, game_files, loaded_map, game_link,
                                          problem_marks, templates.get(), nullptr, training_preview,
                                          config_folder.path(), modal_open, collision_overlay, actions});
        return *inputs_;
    }
    // The same for a test's read-only helpers (the view reads only through const inputs there).
    const view::WorldInputs& in() const { return const_cast<WorldParts&>(*this).in(); }

private:
    std::optional<view::WorldInputs> inputs_;
};

} // namespace editor::testing
