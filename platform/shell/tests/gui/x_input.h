#pragma once
// Real input for GUI tests: pointer clicks and key presses sent through the X server (XTest), so they reach
// windows, grabs and pages exactly as a user's would.
#include "platform/shell/gtk_internals.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <initializer_list>

namespace platform::shell::testing {

inline Display* x_display()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// Clicks the first button at a point of the window's inner area.
inline void click_in(const Window& window, int x, int y)
{
    auto toplevel = toplevel_of(window);
    ASSERT_TRUE(toplevel.has_value());
    gint origin_x = 0;
    gint origin_y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(*toplevel)), &origin_x, &origin_y);
    Display* display = x_display();
    XTestFakeMotionEvent(display, -1, origin_x + x, origin_y + y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

// Presses the keys in order, then releases them in reverse order.
inline void press_keys(std::initializer_list<KeySym> keys)
{
    Display* display = x_display();
    for (KeySym key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
    XFlush(display);
}

} // namespace platform::shell::testing
