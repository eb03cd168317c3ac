#pragma once
// The timeline's view arithmetic: fitting, zooming and panning its time axis and the ruler's steps and labels (its
// state is in views/shared, as the world view and the variant operations read it too).
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_state.h"

#include <string>

namespace editor::timeline_ui {

// Fits the time axis to a newly opened arena: with motion anywhere, the zoom shows it within the window's width
// (clamped to 2 to 120 points a second) from 0.
void fit_to_motion(TimelineView& view, double longest, float window_width);
// Zoom and view start after a zoom by `factor` about the point `anchor_x` (tracks area from `left`): the time under
// the anchor stays where it was; zoom stays within 2 and 2000, the view start at or above 0.
void zoom_about(TimelineView& view, float factor, float anchor_x, float left);
// The view start after a pan by `dx` points; never below 0.
void pan_by(TimelineView& view, float dx);

// The ruler's tick step in frames for `points_per_frame`: the first of 1, 2, 5, 10, 15, 30, 60, 120 that is at least
// 7 points wide, else 240.
int tick_step(double points_per_frame);
// The ruler's label step in seconds: the first of 0.1, 0.25, 0.5, 1, 2, 5, 10 at least 60 points wide, else 30.
double label_step(double zoom);
// The ruler's text at time `t`: "<seconds>:<frame>" at `fps` frames a second ("2:15" for 2.5 s at 30).
std::string ruler_label(double t, double fps);

} // namespace editor::timeline_ui
