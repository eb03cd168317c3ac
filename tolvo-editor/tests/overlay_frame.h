#pragma once
// What the view's tests share: an arena given as JSON text, the camera looking straight down over the origin, and
// one frame of the GUI toolkit to draw the overlay into and read its colours back.
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/world_inputs.h"

#include "tolvo-editor/tests/fonts_frame.h"
#include "tolvo-editor/tests/json_value.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <set>
#include <string_view>

namespace editor::testing {

// An 800 x 600 view looking straight down from 1000 over the origin, +Y up the screen.
inline void look_down(render::Camera& camera)
{
    camera.width = 800;
    camera.height = 600;
    camera.eye = {0, 0, 1000};
    camera.yaw = 90;
    camera.pitch = -1.5f;
}

// A GUI context with ImGui's own fonts built and one frame begun, for drawing into its foreground painter.
struct OneFrame : FontsFrame {
    OneFrame() : FontsFrame(false) {}
};

// The colours of every vertex one frame of the overlay draws.
inline std::set<ImU32> overlay_colours(const view::WorldInputs& in)
{
    const OneFrame frame;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    overlay::draw_overlay(in, 0, 0, list);
    std::set<ImU32> colours;
    for (const ImDrawVert& v : list->VtxBuffer)
        colours.insert(v.col);
    return colours;
}

} // namespace editor::testing
