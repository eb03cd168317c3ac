#pragma once
// The shell's wiring of the 3D view: its inputs made from the App for a frame or a step, the actions it raises
// carried out on the App, and its scripted-run steps as the runner calls them.
#include "tolvo-editor/app/view_actions.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"

#include <functional>
#include <ostream>
#include <span>
#include <string_view>

namespace editor::gui {
class FrameHost;
}

namespace editor::app {

struct App;

class WorldActionsOnApp final : public view::WorldActions {
public:
    explicit WorldActionsOnApp(App& app) : app_(app), chrome_(app) {}

    void toast(std::string text, float seconds, ToastKind kind) override;
    void set_tool(Tool tool) override;
    void save_settings() override;
    void open_arena(const std::string& id) override;
    void show_tab(DockTab tab) override;
    void confirm(std::string title, std::string text, std::string button, views::ConfirmAction action) override;
    void run_hint(std::string_view step_key, const guide::HintAction& action) override;
    void add_prop(Double3 at) override;
    void place_targets(Double3 at) override;

private:
    void show_layer(ObjectKind kind);

    App& app_;
    ViewActions chrome_;
};

// The view's inputs over `app` with the actions carried out on it; made where the shell calls the view (the view
// state made on first use).
struct WorldWire {
    explicit WorldWire(App& app);
    WorldWire(const WorldWire&) = delete;
    WorldWire& operator=(const WorldWire&) = delete;

    // The inputs, also of a wire made for one call (`WorldWire(app).in()`).
    view::WorldInputs& in() { return inputs; }

    WorldActionsOnApp actions;
    view::WorldInputs inputs;
};

// A scripted-run step of the view as the runner calls it: the step on the view's inputs made from the App.
using StepOnApp = std::function<bool(App&, gui::FrameHost&, std::string_view argument, std::ostream& out)>;
StepOnApp world_step(bool (*step)(view::WorldInputs&, std::string_view, std::ostream&));
// characters[:on|off|wait]: the view's step, with "wait" putting itself back at the front of the script with 10
// frames to pass until the characters are ready.
bool step_characters(App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);

} // namespace editor::app
