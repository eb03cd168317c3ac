#pragma once
// The shell's wiring of the timeline and of the bot view's motions: what they read and edit made from the App, the
// timeline panel's inputs for a frame, and its playback as the frame calls it.
#include "tolvo-editor/app/view_actions.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"

#include <chrono>

namespace editor::app {

struct App;

// The motions the App's document, bot view and loaded map show.
botview::Motions motions_of(const App& app);
// The bot view's edits of the App, their refusals as toasts.
botview::MotionEdit motion_edit_of(App& app);

// The timeline panel's inputs over `app` with the actions carried out on it, made where the shell calls the panel.
class TimelineWire {
public:
    explicit TimelineWire(App& app);
    TimelineWire(const TimelineWire&) = delete;
    TimelineWire& operator=(const TimelineWire&) = delete;

    timeline_ui::TimelineInputs& in() { return inputs_; }

private:
    ViewActions actions_;
    timeline_ui::TimelineInputs inputs_;
};

// The timeline panel across the bottom of `area` while it is open; what is left of the area for the view.
dock::Rect timeline_panel(App& app, dock::Rect area);
// Moves the playhead on by the time since the last frame while playing.
void frame_playback(App& app, std::chrono::steady_clock::time_point now);

} // namespace editor::app
