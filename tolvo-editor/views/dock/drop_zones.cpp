/*
 * Works out where a dragged tab would land, purely from the rectangles recorded in the frame
 * state. drop_target tries the strips first, which give an exact place among the tabs, and then
 * falls back on the areas from drop_zones.
 */
#include "tolvo-editor/views/dock/frame_state.h"

namespace editor::dock {

namespace {

constexpr float strip_width = 110;

std::pair<Rect, Rect> halves(const Rect& r)
{
    const float middle = (r.min_y + r.max_y) / 2;
    return {{r.min_x, r.min_y, r.max_x, middle}, {r.min_x, middle, r.max_x, r.max_y}};
}

} // namespace

std::vector<std::pair<std::size_t, Rect>> drop_zones(const FrameState& frame)
{
    if (!frame.free_area)
        return {};
    const Rect f = *frame.free_area;
    const Rect left = frame.left ? *frame.left : Rect{f.min_x, f.min_y, f.min_x + strip_width, f.max_y};
    const Rect right = frame.right ? *frame.right : Rect{f.max_x - strip_width, f.min_y, f.max_x, f.max_y};
    // The band leaves out the side strips only where a side panel is missing. Beside a shown panel
    // it reaches under that panel's lower half, and the side then wins because drop_target takes
    // the first zone in area order.
    const Rect bottom = frame.bottom ? *frame.bottom
                                     : Rect{frame.left ? f.min_x : f.min_x + strip_width, f.max_y - strip_width,
                                            frame.right ? f.max_x : f.max_x - strip_width, f.max_y};
    const auto [left_top, left_bottom] = halves(left);
    const auto [right_top, right_bottom] = halves(right);
    return {{0, left_top}, {1, left_bottom}, {2, right_top}, {3, right_bottom}, {4, bottom}};
}

std::optional<DropTarget> drop_target(const FrameState& frame, float x, float y)
{
    for (const DrawnStrip& strip : frame.strips) {
        if (!strip.rect.contains(x, y))
            continue;
        DropTarget target{strip.area, 0, strip.rect.min_x};
        std::size_t count = 0;
        bool found = false;
        for (const DrawnTab& tab : frame.tabs) {
            if (tab.area != strip.area)
                continue;
            ++count;
            target.bar_x = tab.rect.max_x;
            // With tab centres at 50 and 130, a pointer at 100 gives index 1 and the bar at the
            // second tab's left edge. Past the last centre the index is the tab count.
            if (!found && (tab.rect.min_x + tab.rect.max_x) / 2 > x) {
                found = true;
                target.index = count - 1;
                target.bar_x = tab.rect.min_x;
                break;
            }
        }
        if (!found)
            target.index = count;
        return target;
    }
    for (const auto& [area, rect] : drop_zones(frame))
        if (rect.contains(x, y))
            return DropTarget{area, std::nullopt, 0};
    return std::nullopt;
}

} // namespace editor::dock
