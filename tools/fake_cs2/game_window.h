#pragma once
// The game client's window: a small titled X11 window owned by this process, so that a launcher can find the
// client's window and hand the keyboard back to it. Without a display there is simply no window.
#include <memory>
#include <string>

namespace fake_cs2 {

class GameWindow {
public:
    // Opens and maps the window on $DISPLAY; null when no display can be opened.
    static std::unique_ptr<GameWindow> open(const std::string& title);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    struct Impl;

private:
    explicit GameWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace fake_cs2
