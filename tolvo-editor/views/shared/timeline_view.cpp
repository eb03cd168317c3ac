/*
 * Does the arithmetic of the timeline's axis: zoom, pan and fit change the view passed in, while
 * the ruler helpers only compute steps and text.
 */
#include "tolvo-editor/views/shared/timeline_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace editor::timeline_ui {

void zoom_about(TimelineView& view, float factor, float anchor_x, float left)
{
    const double offset = anchor_x - left - 8;
    // The anchor's time has to be taken before the zoom changes. At zoom 100 from 0 s, an offset
    // of 200 is 2 s; doubling the zoom moves the start to 2 - 200 / 200 = 1 s.
    const double anchored = offset / view.zoom + view.view_start;
    view.zoom = std::clamp(view.zoom * factor, 2.0f, 2000.0f);
    view.view_start = std::max(anchored - offset / view.zoom, 0.0);
}

void fit_to_motion(TimelineView& view, double longest, float window_width)
{
    // Written as a negation so that NaN also leaves the view alone.
    if (!(longest > 0))
        return;
    view.zoom = std::clamp(static_cast<float>(std::max(window_width - 200.0f, 400.0f) / longest), 2.0f, 120.0f);
    view.view_start = 0;
}

void pan_by(TimelineView& view, float dx) { view.view_start = std::max(view.view_start - dx / view.zoom, 0.0); }

int tick_step(double points_per_frame)
{
    for (int step : {1, 2, 5, 10, 15, 30, 60, 120})
        if (step * points_per_frame >= 7)
            return step;
    return 240;
}

double label_step(double zoom)
{
    for (double step : {0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0})
        if (zoom * step >= 60)
            return step;
    return 30;
}

std::string ruler_label(double t, double fps)
{
    // At least 1, so that the division below never meets zero.
    const auto frames_per_second = std::max<long long>(std::llround(fps), 1);
    const long long frame = std::llround(t * fps);
    return fmt::format("{}:{:02}", frame / frames_per_second, frame % frames_per_second);
}

} // namespace editor::timeline_ui
