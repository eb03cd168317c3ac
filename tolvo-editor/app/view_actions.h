#pragma once
// The shell's side of the views' actions: each one carried out on the App the frame runs on. It holds only the
// App's address, so the shell makes one where it calls a view and hands it down.
#include "tolvo-editor/views/shared/actions.h"

namespace editor::app {

struct App;

class ViewActions final : public views::Actions {
public:
    explicit ViewActions(App& app) : app_(app) {}

    void toast(std::string text, float seconds, ToastKind kind) override;
    void set_tool(Tool tool) override;
    void save_settings() override;
    void open_arena(const std::string& id) override;
    void show_tab(DockTab tab) override;
    void confirm(std::string title, std::string text, std::string button, views::ConfirmAction action) override;
    void run_hint(std::string_view step_key, const guide::HintAction& action) override;

private:
    App& app_;
};

} // namespace editor::app
