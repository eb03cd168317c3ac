#pragma once
// What the dock drew in the current frame (cleared at its start, never saved): the panels with their rectangles, the
// free area the fixed bars left, every tab and strip drawn, and the tab being dragged. The tab drag and the script
// read these.
#include "tolvo-editor/services/files/dock_layout.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace editor::dock {

struct Rect {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
    bool contains(float x, float y) const { return x >= min_x && x <= max_x && y >= min_y && y <= max_y; }
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    bool operator==(const Rect&) const = default;
};

struct DrawnTab {
    std::size_t index = 0; // within its group
    std::size_t area = 0;
    DockTab tab = DockTab::Arenas;
    Rect rect;
};

struct DrawnStrip {
    std::size_t area = 0;
    Rect rect;
};

struct FrameState {
    std::optional<Rect> free_area; // what the fixed bars left, measured after the tools bar
    std::optional<Rect> left, right, bottom; // the panels laid out this frame
    std::vector<DrawnTab> tabs;
    std::vector<DrawnStrip> strips;
    std::optional<Rect> new_arena_button; // the Arenas strip's button, when drawn
    std::optional<Rect> copy_address_button; // the Copy button of a dialog's address, when drawn
    std::optional<DockTab> dragged;
};

// A drop target of the dragged tab: an area, with a place in its strip when the pointer is over the strip.
struct DropTarget {
    std::size_t area = 0;
    std::optional<std::size_t> index;
    float bar_x = 0; // the insertion bar's x, in strip mode
    bool operator==(const DropTarget&) const = default;
};

// The five drop zones in area order: the panel halves (or 110-point strips along the free area's sides where a
// panel is not shown) and the bottom panel (or a band along the bottom). Empty before the free area is measured.
std::vector<std::pair<std::size_t, Rect>> drop_zones(const FrameState& frame);

// The target under the pointer: a strip first (the first tab whose centre lies right of the pointer, else the end),
// then the first zone that holds it; none elsewhere.
std::optional<DropTarget> drop_target(const FrameState& frame, float x, float y);

} // namespace editor::dock
