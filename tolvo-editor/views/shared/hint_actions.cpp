/*
 * Carries out a guide button's action by visiting it with Run, which has one overload per action
 * kind. Tools go through `actions`, an object is selected in the document, and the remaining kinds
 * log a warning.
 */
#include "tolvo-editor/views/shared/hint_actions.h"

#include "tolvo-editor/document/tools.h"

#include <spdlog/spdlog.h>

#include <string>

namespace editor::guide {

namespace {

// std::visit needs a call for each alternative, so a HintAction kind that no overload here accepts
// does not compile. The members are filled by position and refer to run_hint_action's arguments,
// so a Run must not outlive that call.
struct Run {
    OpenDocument& document;
    views::Actions& actions;
    std::string_view step_key;

    void operator()(const UseTool& action) const
    {
        if (auto tool = tools::parse_tool(action.name))
            actions.set_tool(std::move(*tool));
        if (auto toast = tool_hint_toast(action.name))
            actions.toast(std::string(*toast), 4, ToastKind::Info);
    }
    void operator()(const SelectObject& action) const
    {
        auto found = arena::find_object(document.arena, action.id);
        if (!found)
            return;
        // Selecting one object leaves no further bots selected; the camera's flight to it comes with the view.
        select(document, found->index, found->kind);
        document.redraw = true;
    }
    void operator()(const OpenRecordPanel&) const { unavailable("open the Record panel"); }
    void operator()(const ImportDemo&) const { unavailable("import a demo"); }
    void operator()(const PreviewRun&) const { unavailable("preview the run"); }
    void operator()(const PlayInGame&) const { unavailable("play in game"); }
    void operator()(const NewArena&) const { unavailable("make a new arena"); }

    // `what` completes "cannot ... yet", so it has to be a verb phrase such as "import a demo".
    void unavailable(std::string_view what) const
    {
        spdlog::warn("editor.guide: this build cannot {} yet step={}", what, step_key);
    }
};

} // namespace

void run_hint_action(OpenDocument& document, views::Actions& actions, std::string_view step_key,
                     const HintAction& action)
{
    std::visit(Run{document, actions, step_key}, action);
}

} // namespace editor::guide
