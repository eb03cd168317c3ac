#pragma once
// The letter each key press typed, read from the keymap as the press arrived. The window system hands the window its
// key presses when the frame asks for them and looks their letters up in the keymap then; a typing tool, an
// on-screen keyboard or a remote desktop types a letter no key carries by setting a spare key's keymap entry just
// before pressing it and taking it back after, so a press looked up a frame later reads the entry of a later letter
// (repeated) or none (lost). A watcher of the window's own beside the frames looks each press up as it arrives.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

struct GLFWwindow;

namespace editor::gui {

// The most presses the watcher keeps for the frames to take: at it the oldest goes (its press is then typed as the
// window system looks it up).
inline constexpr std::size_t most_watched_presses = 1024;

// The longest the frames wait for the watcher to see a spare key's press they came to first.
inline constexpr std::chrono::milliseconds longest_wait_for_watcher { 50 };

// The most keys one keymap change may set for it to be a spare key's entry set for a letter (a typing tool sets one
// at a time); a change of more is another layout.
inline constexpr int most_spare_keys_changed = 4;

// The presses a watcher saw, in the order they came, each with the letter it typed then; the frames take them in the
// same order as the window system hands the same presses on. Safe to use from two threads.
class PressedLetterLog {
public:
    // A press of `keycode` that typed `letter` (none: no letter) when it came.
    void note_press(int keycode, std::optional<char32_t> letter);
    // The keymap entries of the keys `first` to `first + count - 1` changed: when they are few, those keys are
    // spare keys set for the letters they type, and from now on what their presses typed as they came stands.
    void note_keymap_change(int first, int count);

    // The press of `keycode` the window system hands on now. For a spare key, what it typed as it came (the inner
    // none: no letter); none when the window system's own lookup stands (a key whose entry never changed, or a press
    // the watcher has not seen yet, which the frames take as soon as it came).
    std::optional<std::optional<char32_t>> take(int keycode);

    // The watcher ended (its connection went): every press keeps the window system's own lookup from now on.
    void close();

private:
    struct Press {
        int keycode;
        std::optional<char32_t> letter;
    };
    mutable std::mutex mutex_;
    std::condition_variable noted_;
    std::deque<Press> presses_;
    std::set<int> spare_keys_;
    bool closed_ = false;
    // Presses the frames took before the watcher saw them, by key: the watcher's own note of each is let go.
    std::map<int, std::size_t> taken_early_;
};

// The watcher of a window's key presses on a connection of its own to the window system, on a thread of its own.
class PressWatcher {
public:
    // Watches `window`; none when it is no X11 window or the display can't be reached (the window system's own
    // lookups stand then).
    static std::unique_ptr<PressWatcher> start(GLFWwindow* window);
    ~PressWatcher();
    PressWatcher(const PressWatcher&) = delete;
    PressWatcher& operator=(const PressWatcher&) = delete;

    PressedLetterLog& log() { return log_; }

private:
    struct Connection;
    explicit PressWatcher(std::unique_ptr<Connection> connection);
    void run();

    PressedLetterLog log_;
    std::unique_ptr<Connection> connection_;
};

} // namespace editor::gui
