#include "tolvo-editor/app/hint_actions.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/document/tools.h"

#include <spdlog/spdlog.h>

namespace editor::guide {

namespace {

struct Run {
    app::App& app;
    std::string_view step_key;

    void operator()(const UseTool& action) const
    {
        if (auto tool = tools::parse_tool(action.name))
            app::set_tool(app, std::move(*tool));
        if (auto toast = tool_hint_toast(action.name))
            app::show_toast(app, *toast, 4, ToastKind::Info);
    }
    void operator()(const SelectObject& action) const
    {
        auto found = arena::find_object(app.document.arena, action.id);
        if (!found)
            return;
        // Selecting one object leaves no further bots selected; the camera's flight to it comes with the view.
        select(app.document, found->index, found->kind);
        app.view_dirty = true;
    }
    void operator()(const OpenRecordPanel&) const { unavailable("open the Record panel"); }
    void operator()(const ImportDemo&) const { unavailable("import a demo"); }
    void operator()(const PreviewRun&) const { unavailable("preview the run"); }
    void operator()(const PlayInGame&) const { unavailable("play in game"); }
    void operator()(const NewArena&) const { unavailable("make a new arena"); }

    void unavailable(std::string_view what) const
    {
        spdlog::warn("editor.guide: this build cannot {} yet step={}", what, step_key);
    }
};

} // namespace

void run_hint_action(app::App& app, std::string_view step_key, const HintAction& action)
{
    std::visit(Run{app, step_key}, action);
}

} // namespace editor::guide
