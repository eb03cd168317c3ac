#pragma once
// What the timeline panel is drawn with: the open arena, the bot view and the timeline's own state, the loaded
// map's key, the settings it shows and changes, the active tool, the camera (for "From camera"), the view's
// redraw flag and the actions it raises. The shell builds one each frame (app/wire_timeline.h).
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/tool.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/toast.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "cs2-render/gpu/camera.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace editor::timeline_ui {

struct TimelineInputs {
    OpenDocument& document;
    views::BotView& bot_view;
    TimelineView& timeline;
    std::uint64_t map_state = 0;
    Settings& settings;
    const Tool& tool;
    const render::Camera& camera;
    bool& view_dirty;
    views::Actions& actions;
    // The loaded map's collision world; none without a map.
    const sim::timeline::HullWorld* world = nullptr;

    botview::Motions motions() const { return {document.arena, bot_view, map_state, world}; }
    // The bot view's edits, their refusals shown as toasts.
    botview::MotionEdit edit() const
    {
        views::Actions& shown = actions;
        return {document, bot_view, timeline, map_state,
                [&shown](std::string_view text) { shown.toast(std::string(text), 4.0f, ToastKind::Info); }, world};
    }
};

} // namespace editor::timeline_ui
