#pragma once
// Talking to the test's X display from outside the program under test. Kept apart from the test files: Xlib's
// macros (None, Bool, ...) collide with GoogleTest's names.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {

// A window is "titled `title`" when its title is `title`, or a page's title followed by it ("Arenas · Marrowfin" is
// titled "Marrowfin"): the launcher's window takes the title of the page it shows.

// Asks the shown top-level window titled `title` to close, as a window manager's close button does; false when no such
// window exists or the display cannot be opened.
bool close_window(const std::string& title);

// How many colours the shown top-level window titled `title` has on the screen: 1 for a window that draws nothing
// but its background. None when no such window is shown or the display cannot be opened.
std::optional<std::size_t> window_colours(const std::string& title);

// Where the shown top-level window titled `title` lies on its screen, in pixels, with the screen's size. None when
// no such window is shown or the display cannot be opened.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int screen_width = 0;
    int screen_height = 0;
};
std::optional<Placement> window_placement(const std::string& title);

// Clicks the first pointer button at a point of the screen, as a player's mouse does: the pointer moves there, and the
// button goes down and up. False when the display cannot be opened or has no way to take such input.
bool click_at(int x, int y);

// Presses and releases each key in turn at the display, as a player's keyboard does, so that a screen reader that
// listens to the keyboard beside the window takes its own keys first: each an X key name ("Down", "i", "H" with Shift
// held). False when the display cannot be opened, has no way to take such input or knows no such key.
bool press_keys_at_display(const std::vector<std::string>& keys);

// Another program's hold of a key combination: Control+Shift+Caps Lock grabbed on the display's root window for as
// long as the object lives, as a program that took it first holds it. held() is false when the display cannot be
// opened or refused the grab.
class HeldOverlayCombination {
public:
    HeldOverlayCombination();
    ~HeldOverlayCombination();
    HeldOverlayCombination(const HeldOverlayCombination&) = delete;
    HeldOverlayCombination& operator=(const HeldOverlayCombination&) = delete;
    bool held() const { return held_; }

private:
    void* display_ = nullptr;
    bool held_ = false;
};

// Top-level windows titled `title` that another client maps and destroys over and over on a thread of its own, for as
// long as the object lives: what the readers above meet when a launcher's window closes while they list the screen.
class FlickeringWindows {
public:
    explicit FlickeringWindows(std::string title);
    ~FlickeringWindows();
    FlickeringWindows(const FlickeringWindows&) = delete;
    FlickeringWindows& operator=(const FlickeringWindows&) = delete;
    // How many windows were made and destroyed so far.
    std::size_t flickered() const;

private:
    struct State;
    State* state_ = nullptr;
};

// What the display's clipboard holds as UTF-8 text, as a program pasting it gets it from the program that copied;
// none when nothing is on it, the owner does not answer within 5 s, or the text is longer than 64 KiB.
std::optional<std::string> clipboard_text();

} // namespace desktop::testing
