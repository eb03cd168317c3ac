#pragma once
// The part of the window a view draws over: its corners in window pixels, as the dock measured them.

namespace editor::view {

struct ViewArea {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
};

} // namespace editor::view
