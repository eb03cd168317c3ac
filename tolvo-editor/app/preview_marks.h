#pragma once
// What the run preview draws over the view's image while it is open: the stand-in and the bots in the colours of
// their states, the run's standing targets and its bomb, the crosshair through the player's eyes, the outcome banner
// and the message an event shows. A window of its own, "preview_view", that takes no input and is clipped to the
// view, so that clicks still reach the view underneath.
namespace editor::preview {
struct Preview;
}
namespace editor::overlay {
class ViewPainter;
}
namespace editor::dock {
struct Rect;
}

namespace editor::app {

struct App;

// Everything above over the central view this frame.
void preview_marks(const App& app, const dock::Rect& central);
// Each standing target in front of the camera as a disc of its set's colour with a white rim.
void draw_preview_targets(const preview::Preview& preview, const overlay::ViewPainter& view);
// The bomb's ring and its countdown, or "C4 exploded".
void draw_preview_bomb(const preview::Preview& preview, const overlay::ViewPainter& view);

} // namespace editor::app
