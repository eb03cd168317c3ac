// The editor's window opens centred on the work area of its monitor (the screen less the desktop's own bars); a
// window larger than that area opens at its top left corner, so that its title bar is on the screen.
#include "tolvo-editor/gui/window.h"

#include <gtest/gtest.h>

namespace {

using editor::gui::ScreenArea;

TEST(WindowPlace, TheWindowOpensCentredOnItsMonitorsWorkArea)
{
    struct Case {
        const char* what;
        ScreenArea area;
        int width, height;
        int x, y;
    };
    const Case cases[] = {
        {"the only monitor", {0, 0, 1920, 1080}, 1440, 900, 240, 90},
        {"a panel at the top", {0, 32, 1920, 1048}, 1440, 900, 240, 106},
        {"a second monitor to the right", {1920, 0, 2560, 1440}, 1440, 900, 2480, 270},
        {"a monitor left of the first", {-1280, 0, 1280, 1024}, 1440, 900, -1280, 62},
        {"an odd margin", {0, 0, 1441, 901}, 1440, 900, 0, 0},
        {"larger than the area", {100, 50, 1280, 720}, 1440, 900, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [x, y] = editor::gui::centred_in(c.area, c.width, c.height);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

} // namespace
