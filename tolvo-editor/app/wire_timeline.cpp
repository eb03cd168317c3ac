/*
 * Builds the timeline's and the motions' inputs afresh from the App on each call, borrowing its
 * document, bot view, timeline and loaded map. The panel and the playback each make a local
 * TimelineWire, so its inputs and the actions they refer to end with the call.
 */
#include "tolvo-editor/app/wire_timeline.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/timeline_ui/timeline_area.h"

#include <string>

namespace editor::app {

botview::Motions motions_of(const App& app)
{
    return {app.document.arena, app.bot_view, app.loaded_map.world_key, app.loaded_map.map_world.get(),
            app.document.revision};
}

botview::MotionEdit motion_edit_of(App& app)
{
    // The toast callback holds the App by reference, so the returned MotionEdit must not outlive
    // it.
    return {app.document, app.bot_view, app.timeline, app.loaded_map.world_key,
            [&app](std::string_view text) { show_toast(app, text, 4.0f, ToastKind::Info); },
            app.loaded_map.map_world.get()};
}

TimelineWire::TimelineWire(App& app)
    : actions_(app),
      inputs_{app.document, app.bot_view,   app.timeline,   app.loaded_map.world_key, app.settings,
              app.tool,     app.camera,     app.view_dirty, actions_, app.loaded_map.map_world.get()}
{
}

dock::Rect timeline_panel(App& app, dock::Rect area)
{
    TimelineWire wire(app);
    return timeline_ui::timeline_panel(wire.in(), area);
}

void frame_playback(App& app, std::chrono::steady_clock::time_point now)
{
    TimelineWire wire(app);
    timeline_ui::frame_playback(wire.in(), app.start.last_frame_at, now);
}

} // namespace editor::app
