/*
 * Draws the selected bot's motion into the world view from the lines that update_sight_cache left
 * in the view's state, and computes no visibility itself. draw_sight_trace first lays the coloured
 * segments or a single ring, then adds one badge through draw_badge: the first sighting with its
 * time, or the note that there is none. Heights above the bot's places are 3 units for the trace
 * and 92 for the badges.
 */
#include "tolvo-editor/views/world/sight_trace.h"

#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/gui/icons.h"

#include <fmt/format.h>

#include <string>

namespace editor::overlay {

namespace {

std::uint32_t rgba(int r, int g, int b, int a)
{
    return straight({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                     static_cast<std::uint8_t>(a)});
}

Float3 raised(const std::array<float, 3>& p, float up) { return {p[0], p[1], p[2] + up}; }

} // namespace

void draw_badge(ImDrawList& painter, std::string_view text, std::uint32_t colour, std::uint8_t icon, float x, float y)
{
    ImFont* font = ImGui::GetFont();
    constexpr float size = 11.5f;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, begin, end);
    // The 28 units beside the text are 22 before it, for the icon, and 6 after it. A text 60 wide
    // gives h = 44: the box is 88 wide, the 13-unit icon is centred 13 from its left edge, and the
    // text runs from 22 to 82.
    const float h = (extent.x + 28) / 2;
    painter.AddRectFilled(ImVec2(x - h, y - 10), ImVec2(x + h, y + 10), rgba(0, 0, 0, 170), 4);
    icons::paint_icon(painter, ImVec2(x - h + 13 - 6.5f, y - 6.5f), ImVec2(x - h + 13 + 6.5f, y + 6.5f), icon, colour);
    if (!text.empty())
        painter.AddText(font, size, ImVec2(x - h + 22, y - extent.y / 2), colour, begin, end);
}

void draw_sight_trace(const view::WorldInputs& in, const ViewPainter& view)
{
    const std::optional<view::SightLines>& lines = in.view.sight.lines;
    const Selection& selection = in.document.selection;
    // The kept lines can lag behind the selection while the pointer is held, so another bot's
    // trace is not drawn for this one.
    if (!lines || selection.kind != ObjectKind::Bot || selection.index != lines->bot)
        return;
    const auto& points = lines->positions;
    const std::vector<bool>& seen = lines->seen_by_player.seen;
    if (points.empty() || seen.size() != points.size())
        return;
    const std::uint32_t seen_red = rgba(242, 56, 56, 242);
    // One place makes no segment, so a bot that stands still gets a ring instead.
    if (points.size() == 1) {
        view.ring(raised(points[0], 3), 30, 32, seen[0] ? seen_red : rgba(76, 76, 76, 76), 2.5f);
    } else {
        // A segment takes the flag of the place it ends at: with flags no, yes, no the first
        // segment is red and the second dark. The flag of place 0 colours nothing here.
        for (std::size_t k = 1; k < points.size(); ++k) {
            const Float3 a = raised(points[k - 1], 3), b = raised(points[k], 3);
            if (seen[k]) {
                view.segment(a, b, seen_red, 5.0f);
            } else {
                view.segment(a, b, rgba(0, 0, 0, 110), 5.0f);
                view.segment(a, b, rgba(56, 56, 56, 56), 1.5f);
            }
        }
    }
    ImDrawList* painter = view.painter();
    if (!painter)
        return;
    const std::optional<std::size_t> first = lines->seen_by_player.first;
    // The index is checked against both lists, since the badge needs the place and its time.
    if (first && *first < points.size() && *first < lines->times.size()) {
        const auto p = view.project(raised(points[*first], 3));
        const auto u = view.project(raised(points[*first], 92));
        if (!p || !u)
            return;
        const ImVec2 at((*p)[0], (*p)[1]);
        painter->AddCircleFilled(at, 5, rgba(255, 59, 59, 255));
        painter->AddCircle(at, 5, rgba(0, 0, 0, 200), 0, 1.5f);
        view.segment(raised(points[*first], 3), raised(points[*first], 92), rgba(178, 41, 41, 178), 1.0f);
        draw_badge(*painter, fmt::format("seen at {:.2f} s", lines->times[*first]), rgba(255, 208, 208, 255), 11,
                   (*u)[0], (*u)[1]);
        return;
    }
    if (!lines->never_seen)
        return;
    if (const auto u = view.project(raised(points.back(), 92)))
        draw_badge(*painter, "never seen", rgba(200, 200, 200, 255), 12, (*u)[0], (*u)[1]);
}

} // namespace editor::overlay
